#include "settings/workdays.h"

#include "settings/settingsstore.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <chrono>
#include <sys/stat.h>

namespace {
constexpr std::array<WorkDays::Day, WorkDays::DayCount> MondayFirst{
    WorkDays::Monday, WorkDays::Tuesday,  WorkDays::Wednesday, WorkDays::Thursday,
    WorkDays::Friday, WorkDays::Saturday, WorkDays::Sunday,
};

// What identifies one version of the settings file. A write replaces the file, so its
// inode changes; an edit in place changes size or times.
struct FileStamp
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    // Modification and status-change times, in nanoseconds since the epoch.
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    static FileStamp of(const QString& path)
    {
        FileStamp stamp;
        struct stat info;
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            return stamp;
        auto nanoseconds = [](const auto& time) { return qint64(time.tv_sec) * 1000000000 + time.tv_nsec; };
        stamp.exists = true;
        stamp.device = info.st_dev;
        stamp.inode = info.st_ino;
        stamp.size = info.st_size;
        stamp.modifiedNs = nanoseconds(info.st_mtim);
        stamp.changedNs = nanoseconds(info.st_ctim);
        return stamp;
    }

    friend bool operator==(const FileStamp&, const FileStamp&) = default;

    // File times tick coarsely (a few milliseconds on Linux file systems, two seconds on
    // some others), so a file changed within that tick of the last read can change again
    // without its stamp changing. Only a stamp older than the coarsest tick proves that
    // nothing changed since.
    bool isSettled() const
    {
        if (!exists)
            return true;
        const qint64 settleNs = 2'000'000'000;
        const qint64 nowNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
        return std::max(modifiedNs, changedNs) + settleNs < nowNs;
    }
};

struct DayCountCache
{
    QString path;
    FileStamp stamp;
    std::optional<QByteArray> bytes;
    WorkDays days;
    bool valid = false;
};
} // namespace

QString WorkDays::valueName(Day day)
{
    static const std::array<QString, DayCount> Names{
        QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
        QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat"),
    };
    return Names[day];
}

int WorkDays::isoNumber(Day day)
{
    return day == Sunday ? 7 : int(day);
}

WorkDays::Day WorkDays::fromIsoNumber(int isoNumber)
{
    Q_ASSERT(isoNumber >= 1 && isoNumber <= 7);
    return isoNumber == 7 ? Sunday : Day(isoNumber);
}

WorkDays WorkDays::allDays()
{
    return fromSchedulerDays(0x7F);
}

WorkDays WorkDays::fromSchedulerDays(int bits)
{
    WorkDays days;
    days.m_days = quint8(bits & 0x7F);
    return days;
}

void WorkDays::setDay(Day day, bool workDay)
{
    if (workDay)
        m_days |= quint8(schedulerBit(day));
    else
        m_days &= quint8(~schedulerBit(day));
}

WorkDays WorkDays::read(const SettingsReader& settings, bool defaultValue)
{
    WorkDays days;
    for (int day = Sunday; day <= Saturday; ++day)
        days.setDay(Day(day), settings.ReadBool(Section, valueName(Day(day)), defaultValue));
    return days;
}

void WorkDays::write(const SettingsStore& store) const
{
    store.update([this](SettingsBatch& settings) {
        for (int day = Sunday; day <= Saturday; ++day)
            settings.WriteBool(Section, valueName(Day(day)), contains(Day(day)));
    });
}

WorkDays WorkDays::forDayCount()
{
    return forDayCount(SettingsStore());
}

WorkDays WorkDays::forDayCount(const SettingsStore& store)
{
    static DayCountCache cache;
    const FileStamp stamp = FileStamp::of(store.filePath());
    const bool samePath = cache.valid && cache.path == store.filePath();
    if (samePath && cache.stamp == stamp && stamp.isSettled())
        return cache.days;

    // The stamp is taken before the read: should the file change in between, the stamp no
    // longer matches at the next call, which then reads again. Right after a write the
    // stamp proves nothing, and every row reads the file; comparing the bytes then spares
    // the parsing.
    std::optional<QByteArray> bytes = store.readFile();
    if (samePath && bytes == cache.bytes) {
        cache.stamp = stamp;
        return cache.days;
    }
    cache.valid = false;
    const SettingsSnapshot snapshot(IniDocument::parse(bytes.value_or(QByteArray())));
    WorkDays days;
    for (Day day : MondayFirst)
        days.setDay(day, snapshot.ReadBool(Section, valueName(day), true));
    cache = {store.filePath(), stamp, std::move(bytes), days, true};
    return days;
}
