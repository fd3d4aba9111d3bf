#include "ui/mainwindowsettings.h"

#include "settings/settingsstore.h"

#include <algorithm>

namespace {

const MainWindowState Defaults;

// Stored placement may be edited by hand. Positions and sizes beyond what a window system
// can place (the largest widget size, in either direction) are brought to that bound, so
// that no sum of two of them overflows and a huge value still fails the work-area test
// instead of wrapping round to a small one.
constexpr int kPlacementLimit = 16777215;

int placement(int value)
{
    return std::clamp(value, -kPlacementLimit, kPlacementLimit);
}

} // namespace

MainWindowSettings::MainWindowSettings(const SettingsStore& store) : m_store(store), m_values(store) {}

bool MainWindowSettings::readOption(const QString& key) const
{
    return m_values.ReadBool(Options, key, false);
}

int MainWindowSettings::readTop() const
{
    return placement(m_values.ReadInteger(Position, QStringLiteral("Top"), Defaults.top));
}

int MainWindowSettings::readLeft() const
{
    return placement(m_values.ReadInteger(Position, QStringLiteral("Left"), Defaults.left));
}

int MainWindowSettings::readHeight() const
{
    return placement(m_values.ReadInteger(Position, QStringLiteral("Height"), Defaults.height));
}

int MainWindowSettings::readWidth() const
{
    return placement(m_values.ReadInteger(Position, QStringLiteral("Width"), Defaults.width));
}

int MainWindowSettings::readUnitWidth() const
{
    return m_values.ReadInteger(Form, QStringLiteral("UnitWidth"), Defaults.unitWidth);
}

int MainWindowSettings::readPanelBottomLeftWidth() const
{
    return m_values.ReadInteger(PanelSize, QStringLiteral("PanelBottomLeftWidth"),
                                Defaults.panelBottomLeftWidth);
}

int MainWindowSettings::readPanelBottomHeight() const
{
    return m_values.ReadInteger(PanelSize, QStringLiteral("PanelBottomHeight"), Defaults.panelBottomHeight);
}

void MainWindowSettings::write(const MainWindowState& state) const
{
    m_store.update([&state](SettingsBatch& settings) {
        settings.WriteBool(Options, QStringLiteral("Progress"), state.progress);
        settings.WriteBool(Options, QStringLiteral("ExpandButton"), state.expandButton);
        settings.WriteBool(Options, QStringLiteral("OnlyWeekDay"), state.onlyWeekDay);
        settings.WriteInteger(Position, QStringLiteral("Top"), state.top);
        settings.WriteInteger(Position, QStringLiteral("Left"), state.left);
        settings.WriteInteger(Position, QStringLiteral("Height"), state.height);
        settings.WriteInteger(Position, QStringLiteral("Width"), state.width);
        settings.WriteInteger(Form, QStringLiteral("UnitWidth"), state.unitWidth);
        settings.WriteInteger(PanelSize, QStringLiteral("PanelBottomLeftWidth"), state.panelBottomLeftWidth);
        settings.WriteInteger(PanelSize, QStringLiteral("PanelBottomHeight"), state.panelBottomHeight);
    });
}
