#pragma once

#include "ops/fakemainwindow.h"
#include "support/temphome.h"

#include "base/datetime.h"
#include "data/tdtmtavimolen.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>

// A real data module (SQLite files in a temporary home) with a stand-in main window.
class TaskFixture : public ::testing::Test
{
protected:
    TaskFixture();
    ~TaskFixture() override;

    static QVariant at(int year, int month, int day, int hour = 0, int minute = 0);

    // Adds a project and makes it current; returns its ParentID.
    int addProject(const QString& unit);
    // Adds a task to the current project through the task table (so the save rule runs);
    // fields maps field names to values. Returns the task's ID.
    int addTask(const QVariantMap& fields);
    void selectTask(int id);
    int currentTaskId();

    // The current project's tasks in display order, as the task table holds them.
    QList<int> taskIds();
    QList<int> dispOrders();
    // One stored value, read from the file rather than from the task table.
    QVariant stored(int id, const QString& field);

    Table& tasks() { return data->ProjectTable; }

    TempHome home;
    FakeMainWindow window;
    std::unique_ptr<TDtmTavimolen> data;
};
