// Feeds arbitrary bytes to the settings file reader. The input is a file, optionally
// followed by NUL-separated section name, value name and value to write into it. Checks:
// reading never crashes; a document written out reads back to the same bytes; a written
// value reads back exactly, while the other values keep theirs.
#include "base/apperror.h"
#include "settings/inidocument.h"
#include "settings/settingssnapshot.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {
void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Reads one value through every reader; an unreadable value may only fail as it should.
void readAll(const IniDocument& document, const QString& section, const QString& name)
{
    const SettingsSnapshot snapshot(document);
    try {
        snapshot.ReadString(section, name, QString());
        snapshot.ReadString(section, name, QStringLiteral("d"));
        snapshot.ReadInteger(section, name, 0);
        snapshot.ReadBool(section, name, true);
    } catch (const AppError& error) {
        check(error.message() == QStringLiteral("'%1' のデータ型が不正です").arg(name));
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<QByteArray> parts = input.split('\0');
    const QByteArray file = parts[0];

    const IniDocument document = IniDocument::parse(file);
    const QByteArray written = document.toBytes();
    check(IniDocument::parse(written).toBytes() == written);

    if (parts.size() < 4)
        return 0;
    const QString section = QString::fromUtf8(parts[1]);
    const QString name = QString::fromUtf8(parts[2]);
    const QString value = QString::fromUtf8(parts[3]);
    readAll(document, section, name);
    if (!IniDocument::isValidSectionName(section) || !IniDocument::isValidValueName(name))
        return 0;

    // Another value of the file, named in the fifth part, must keep its bytes.
    const QString otherSection = parts.size() > 5 ? QString::fromUtf8(parts[4]) : QStringLiteral("Other");
    const QString otherName = parts.size() > 5 ? QString::fromUtf8(parts[5]) : QStringLiteral("Value");
    const bool sameValue = QString::compare(section, otherSection, Qt::CaseInsensitive) == 0 &&
                           QString::compare(name, otherName, Qt::CaseInsensitive) == 0;
    const std::optional<QByteArray> otherBefore = document.rawValue(otherSection, otherName);

    IniDocument changed = document;
    changed.setRawValue(section, name, IniDocument::encodeValue(value));
    const IniDocument reread = IniDocument::parse(changed.toBytes());
    const std::optional<QByteArray> raw = reread.rawValue(section, name);
    check(raw.has_value());
    check(IniDocument::decodeValue(*raw) == value);
    check(SettingsSnapshot(reread).ReadString(section, name, QString()) == value);
    if (!sameValue)
        check(reread.rawValue(otherSection, otherName) == otherBefore);
    return 0;
}
