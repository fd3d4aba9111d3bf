#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <utility>

class SettingsReader;
class SettingsStore;

// The ten label entries of the settings: section "Labels", values "Label1" to "Label10",
// each a colour text, a comma and a description ("$008080FF,重要"). The value is split at
// its first comma, so a description may hold commas of its own.

constexpr int LabelEntryCount = 10;
inline const QString LabelsSection = QStringLiteral("Labels");

// "Label1" to "Label10" for slot 1 to 10.
QString labelEntryName(int slot);
// The value slot 1 to 10 receives when it is blank at start-up.
QString defaultLabelEntry(int slot);
// The ten default labels as (colour value, description), in slot order.
QList<std::pair<qint32, QString>> defaultLabels();

// Start-up seeding: every entry that is missing or holds only blanks gets its slot's
// default; any other value, a user's label, is never rewritten. The defaults are written
// together, so an interrupted start leaves all of them or none. Throws what the store
// throws.
void seedLabelEntries(const SettingsStore& store);
void seedLabelEntries();

// Reads the entries in slot order and hands each non-blank one to append as (colour
// value, description). The split works on the value as stored: blanks before the colour
// text stay part of it, blanks after the description stay part of the description. An
// entry whose colour text does not convert (no comma at all means an empty colour text)
// throws StringToColor's AppError: the labels before it have been handed over, it and the
// later ones have not.
void loadLabelEntries(const std::function<void(qint32 color, const QString& caption)>& append,
                      const SettingsReader& settings);
void loadLabelEntries(const std::function<void(qint32 color, const QString& caption)>& append);
