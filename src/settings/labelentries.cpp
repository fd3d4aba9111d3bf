/*
 * Maps slots 1 to 10 to value names and default entries. Blank slots are seeded at start-up within
 * one store update. Entries are read back through a SettingsReader, and parseEntry turns each one
 * into a colour value and a description using StringToColor.
 */
#include "settings/labelentries.h"

#include "settings/blanktext.h"
#include "settings/colortext.h"
#include "settings/settingsstore.h"

#include <array>

namespace {
// Index 0 holds slot 1. Every colour text here has to convert, since defaultLabels parses all of
// them.
const std::array<QString, LabelEntryCount> DefaultEntries{
    QStringLiteral("clWhite,なし"),     QStringLiteral("$008080FF,重要"),  QStringLiteral("clYellow,注意"),
    QStringLiteral("$00FFB062,要連絡"), QStringLiteral("clSilver,要準備"), QStringLiteral("clWhite,"),
    QStringLiteral("clWhite,"),         QStringLiteral("clWhite,"),        QStringLiteral("clWhite,"),
    QStringLiteral("clWhite,"),
};

// Splits an entry at its first comma into colour text and description; without a comma
// the colour text is empty and the whole entry is the description.
std::pair<qint32, QString> parseEntry(const QString& entry)
{
    const qsizetype comma = entry.indexOf(u',');
    const QString colorText = comma < 0 ? QString() : entry.first(comma);
    const QString caption = comma < 0 ? entry : entry.sliced(comma + 1);
    // StringToColor throws before any pair is returned, so a bad colour text never yields a
    // partial label.
    return {StringToColor(colorText), caption};
}
} // namespace

QString labelEntryName(int slot)
{
    Q_ASSERT(slot >= 1 && slot <= LabelEntryCount);
    return QStringLiteral("Label%1").arg(slot);
}

QString defaultLabelEntry(int slot)
{
    Q_ASSERT(slot >= 1 && slot <= LabelEntryCount);
    // Slots count from 1, so slot 3 reads index 2.
    return DefaultEntries[slot - 1];
}

QList<std::pair<qint32, QString>> defaultLabels()
{
    QList<std::pair<qint32, QString>> labels;
    for (const QString& entry : DefaultEntries)
        labels.append(parseEntry(entry));
    return labels;
}

void seedLabelEntries(const SettingsStore& store)
{
    store.update([](SettingsBatch& settings) {
        // Reads and writes use the same batch, so each check sees the batch as written so far. A
        // slot holding a user's entry is only read.
        for (int slot = 1; slot <= LabelEntryCount; ++slot) {
            const QString name = labelEntryName(slot);
            // With an empty default, a missing value reads as empty, and isBlank treats it like a
            // value of blanks.
            if (isBlank(settings.ReadString(LabelsSection, name, QString())))
                settings.WriteString(LabelsSection, name, defaultLabelEntry(slot));
        }
    });
}

void seedLabelEntries()
{
    seedLabelEntries(SettingsStore());
}

void loadLabelEntries(const std::function<void(qint32 color, const QString& caption)>& append,
                      const SettingsReader& settings)
{
    for (int slot = 1; slot <= LabelEntryCount; ++slot) {
        const QString entry = settings.ReadString(LabelsSection, labelEntryName(slot), QString());
        // A blank slot gets no append call, so callers may receive fewer than ten labels.
        if (isBlank(entry))
            continue;
        const auto [color, caption] = parseEntry(entry);
        append(color, caption);
    }
}

void loadLabelEntries(const std::function<void(qint32 color, const QString& caption)>& append)
{
    // One snapshot serves all ten reads, so the entries come from a single reading of the file.
    loadLabelEntries(append, SettingsStore().snapshot());
}
