#pragma once

#include <QString>

class SettingsReader;
class SettingsStore;

// The main window's state as it is kept between runs.
struct MainWindowState
{
    bool progress = false;
    bool expandButton = false;
    bool onlyWeekDay = false;
    int top = 0;
    int left = 0;
    int height = 700;
    int width = 1000;
    int unitWidth = 35;
    int panelBottomLeftWidth = 353;
    int panelBottomHeight = 265;
};

// Reads and writes the main window's persisted state in the settings store: sections
// "Options" (the three display options), "Position" (outer placement), "Form" (the Gantt
// unit width) and "PanelSize" (the lower panels). Each read gives its default (those of
// MainWindowState) for a missing value and throws what the store throws.
// Placement values are kept within what a window system can place (about ±16.7 million
// pixels).
class MainWindowSettings
{
public:
    static inline const QString Options = QStringLiteral("Options");
    static inline const QString Position = QStringLiteral("Position");
    static inline const QString Form = QStringLiteral("Form");
    static inline const QString PanelSize = QStringLiteral("PanelSize");

    explicit MainWindowSettings(const SettingsStore& store);
    // Reads through values (a snapshot of the store, so that a window restoring all its
    // state reads the file once) and writes to the store.
    MainWindowSettings(const SettingsStore& store, const SettingsReader& values)
        : m_store(store), m_values(values)
    {}

    // Keys "Progress", "ExpandButton", "OnlyWeekDay".
    bool readOption(const QString& key) const;
    int readTop() const;
    int readLeft() const;
    int readHeight() const;
    int readWidth() const;
    int readUnitWidth() const;
    int readPanelBottomLeftWidth() const;
    int readPanelBottomHeight() const;

    // Writes the options, the placement (Top, Left, Height, Width), the unit width and the
    // panel sizes, in that order and in one update of the store: all of them or none.
    void write(const MainWindowState& state) const;

private:
    const SettingsStore& m_store;
    const SettingsReader& m_values;
};
