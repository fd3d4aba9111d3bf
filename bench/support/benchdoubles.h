#pragma once

#include "base/prompter.h"
#include "data/mainwindowhooks.h"

#include <QString>

// Stand-ins for the user and the window, so the benchmarks run the data module's operations
// unattended: every question is answered Yes, every save prompt with savePath (none when it is
// empty), and an error is printed so a smoke run shows why a benchmark stopped.
class YesPrompter : public Prompter
{
public:
    QString savePath;

    void showError(const QString& message) override;
    void showMessage(const QString&) override {}
    void showWarning(const QString&) override {}
    void showInformation(const QString&) override {}
    bool askYesNo(const QString&) override { return true; }
    bool askOkCancel(const QString&) override { return true; }
    std::optional<QString> askOpenFileName(const FileRequest&) override { return std::nullopt; }
    std::optional<QColor> askColor(const QColor&) override { return std::nullopt; }

protected:
    std::optional<QString> showSaveDialog(const FileRequest&) override;
};

// A main window that shows every day and ignores what the data module tells it.
class PlainWindow : public MainWindowHooks
{
public:
    void focusProjectGrid() override {}
    bool onlyWorkDaysShown() const override { return false; }
    void setProjectScale(ProjectScale) override {}
    void selectDays(const QDate&, const QDate&, bool) override {}
    void setTitle(const QString&) override {}
};
