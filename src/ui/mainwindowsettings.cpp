#include "ui/mainwindowsettings.h"

#include "settings/settingsstore.h"

namespace {

const MainWindowState Defaults;

} // namespace

bool MainWindowSettings::readOption(const QString& key) const
{
    return m_store.ReadBool(Options, key, false);
}

int MainWindowSettings::readTop() const
{
    return m_store.ReadInteger(Position, QStringLiteral("Top"), Defaults.top);
}

int MainWindowSettings::readLeft() const
{
    return m_store.ReadInteger(Position, QStringLiteral("Left"), Defaults.left);
}

int MainWindowSettings::readHeight() const
{
    return m_store.ReadInteger(Position, QStringLiteral("Height"), Defaults.height);
}

int MainWindowSettings::readWidth() const
{
    return m_store.ReadInteger(Position, QStringLiteral("Width"), Defaults.width);
}

int MainWindowSettings::readUnitWidth() const
{
    return m_store.ReadInteger(Form, QStringLiteral("UnitWidth"), Defaults.unitWidth);
}

int MainWindowSettings::readPanelBottomLeftWidth() const
{
    return m_store.ReadInteger(PanelSize, QStringLiteral("PanelBottomLeftWidth"),
                               Defaults.panelBottomLeftWidth);
}

int MainWindowSettings::readPanelBottomHeight() const
{
    return m_store.ReadInteger(PanelSize, QStringLiteral("PanelBottomHeight"), Defaults.panelBottomHeight);
}

void MainWindowSettings::write(const MainWindowState& state) const
{
    m_store.WriteBool(Options, QStringLiteral("Progress"), state.progress);
    m_store.WriteBool(Options, QStringLiteral("ExpandButton"), state.expandButton);
    m_store.WriteBool(Options, QStringLiteral("OnlyWeekDay"), state.onlyWeekDay);
    m_store.WriteInteger(Position, QStringLiteral("Top"), state.top);
    m_store.WriteInteger(Position, QStringLiteral("Left"), state.left);
    m_store.WriteInteger(Position, QStringLiteral("Height"), state.height);
    m_store.WriteInteger(Position, QStringLiteral("Width"), state.width);
    m_store.WriteInteger(Form, QStringLiteral("UnitWidth"), state.unitWidth);
    m_store.WriteInteger(PanelSize, QStringLiteral("PanelBottomLeftWidth"), state.panelBottomLeftWidth);
    m_store.WriteInteger(PanelSize, QStringLiteral("PanelBottomHeight"), state.panelBottomHeight);
}
