#pragma once

#include <QDate>
#include <QString>

// The time scale a project's unit asks for.
enum class ProjectScale
{
    WeekOverDay,
    YearOverMonth,
};

// What the data module's rules need of the main window. The window registers itself at the
// top of its constructor; until then (while the tables open at start) no hook is set and the
// rules skip their window work.
class MainWindowHooks
{
public:
    virtual ~MainWindowHooks() = default;

    virtual void focusProjectGrid() = 0;
    // The check state of "労働日のみ表示する".
    virtual bool onlyWorkDaysShown() const = 0;
    virtual void setProjectScale(ProjectScale scale) = 0;
    // The scheduler's selected period; as weeks (asDays false) it widens to Monday..Sunday.
    virtual void selectDays(const QDate& start, const QDate& finish, bool asDays) = 0;
    virtual void setTitle(const QString& title) = 0;
};
