#pragma once

#include "base/prompter.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>

// A Prompter for tests: records every box it is shown and answers from a script.
// Questions with no scripted answer fail the test (an unexpected question is a fault).
class ScriptedPrompter : public Prompter
{
public:
    struct Shown
    {
        QString kind; // "error", "message", "warning", "information", "yesno", "okcancel", "save", "open",
                      // "color"
        QString text;
    };

    // Scripted answers, consumed in order by the questions of their kind.
    std::deque<bool> yesNoAnswers;
    std::deque<bool> okCancelAnswers;
    std::deque<std::optional<QString>> fileAnswers;
    std::deque<std::optional<QColor>> colorAnswers;
    QList<FileRequest> fileRequests;
    QList<QColor> colorRequests;

    QList<Shown> shown;

    QStringList textsOf(const QString& kind) const;
    QStringList errors() const { return textsOf(QStringLiteral("error")); }
    void clear();

    void showError(const QString& message) override;
    void showMessage(const QString& text) override;
    void showWarning(const QString& text) override;
    void showInformation(const QString& text) override;
    bool askYesNo(const QString& text) override;
    bool askOkCancel(const QString& text) override;
    std::optional<QString> askOpenFileName(const FileRequest& request) override;
    std::optional<QColor> askColor(const QColor& initial) override;

protected:
    std::optional<QString> showSaveDialog(const FileRequest& request) override;
};

// The prompter installed by the test main; reset before each test.
ScriptedPrompter& testPrompter();
