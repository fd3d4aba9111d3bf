#pragma once

#include "data/mainwindowhooks.h"
#include "data/tdtmtavimolen.h"
#include "support/temphome.h"

#include <QStringList>

#include <memory>

// Records what the data module's rules ask of the main window.
class FakeMainWindow : public MainWindowHooks
{
public:
    bool onlyWorkDays = false;
    int focusRequests = 0;
    QStringList scales;
    QList<QDate> selections;
    QString title = QStringLiteral("Tavimolen");

    void focusProjectGrid() override { ++focusRequests; }
    bool onlyWorkDaysShown() const override { return onlyWorkDays; }
    void setProjectScale(ProjectScale scale) override
    {
        scales << (scale == ProjectScale::WeekOverDay ? QStringLiteral("week/day")
                                                      : QStringLiteral("year/month"));
    }
    void selectDays(const QDate& start, const QDate&, bool) override { selections << start; }
    void setTitle(const QString& t) override { title = t; }
};

// A data module created in an empty temporary home, as at a first start.
class DataModuleFixture
{
public:
    DataModuleFixture();
    ~DataModuleFixture();

    TDtmTavimolen& dm() { return *m_module; }
    Table& projects() { return m_module->ProjectMasterTable; }
    Table& tasks() { return m_module->ProjectTable; }
    const TempHome& home() const { return m_home; }

    void addProject(const QString& name, const QVariant& status = {},
                    const QString& unit = QStringLiteral("週"));
    // Appends a task to the current project; dates as "yyyy-MM-dd HH:mm" or empty.
    void addTask(const QString& caption, const QString& start = {}, const QString& finish = {});
    QStringList taskCaptions();

private:
    TempHome m_home;
    std::unique_ptr<TDtmTavimolen> m_module;
};
