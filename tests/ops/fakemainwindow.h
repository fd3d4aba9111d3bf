#pragma once

#include "data/mainwindowhooks.h"

// Stands in for the main window, so that the task rules compute day counts as they do
// while the program runs.
class FakeMainWindow : public MainWindowHooks
{
public:
    bool onlyWorkDays = false;

    void focusProjectGrid() override {}
    bool onlyWorkDaysShown() const override { return onlyWorkDays; }
    void setProjectScale(ProjectScale) override {}
    void selectDays(const QDate&, const QDate&, bool) override {}
    void setTitle(const QString&) override {}
};
