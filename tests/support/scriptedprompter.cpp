/*
 * Answers each Prompter call by appending a Shown record of its kind and text, letting pending
 * events run as behind a real modal box, and then, for questions, popping the next answer from the
 * deque of that kind. A question whose deque is empty adds a non-fatal gtest failure and returns
 * false or nullopt, so the code under test goes on as if the user had said no or cancelled. Save
 * and open prompts share fileAnswers and fileRequests, so their answers must be queued in the
 * order the prompts come.
 */
#include "support/scriptedprompter.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A real box is modal: the program's timers and posted events go on running while it waits
// for its answer. Answering through a nested event loop gives them the same chance, so a test
// sees what happens behind a real box.
void runAsModalBox()
{
    QEventLoop loop;
    // The zero-delay timer quits the loop on its first pass, so exec returns after what is pending
    // has had a turn instead of blocking.
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::DialogExec);
}

} // namespace

QStringList ScriptedPrompter::textsOf(const QString& kind) const
{
    QStringList texts;
    for (const Shown& s : shown)
        if (s.kind == kind)
            texts << s.text;
    return texts;
}

void ScriptedPrompter::clear()
{
    yesNoAnswers.clear();
    okCancelAnswers.clear();
    fileAnswers.clear();
    colorAnswers.clear();
    fileRequests.clear();
    colorRequests.clear();
    // Unused answers are dropped too, so they cannot carry over into the next test.
    shown.clear();
}

void ScriptedPrompter::showError(const QString& message)
{
    // The error kind records errorBoxText(message) rather than the message itself, so errors()
    // returns the text the box would show.
    shown.append({QStringLiteral("error"), errorBoxText(message)});
    runAsModalBox();
}

void ScriptedPrompter::showMessage(const QString& text)
{
    shown.append({QStringLiteral("message"), text});
    runAsModalBox();
}

void ScriptedPrompter::showWarning(const QString& text)
{
    shown.append({QStringLiteral("warning"), text});
    runAsModalBox();
}

void ScriptedPrompter::showInformation(const QString& text)
{
    shown.append({QStringLiteral("information"), text});
    runAsModalBox();
}

bool ScriptedPrompter::askYesNo(const QString& text)
{
    shown.append({QStringLiteral("yesno"), text});
    runAsModalBox();
    // Recording and the modal pass come before the answer check, so even an unexpected question is
    // listed in shown.
    if (yesNoAnswers.empty()) {
        ADD_FAILURE() << "unexpected Yes/No question: " << text.toStdString();
        return false;
    }
    const bool answer = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return answer;
}

bool ScriptedPrompter::askOkCancel(const QString& text)
{
    shown.append({QStringLiteral("okcancel"), text});
    runAsModalBox();
    if (okCancelAnswers.empty()) {
        ADD_FAILURE() << "unexpected OK/Cancel question: " << text.toStdString();
        return false;
    }
    const bool answer = okCancelAnswers.front();
    okCancelAnswers.pop_front();
    return answer;
}

std::optional<QString> ScriptedPrompter::showSaveDialog(const FileRequest& request)
{
    shown.append({QStringLiteral("save"), request.title});
    runAsModalBox();
    // The request is kept before the answer is checked, so a test can inspect it even when the
    // prompt fails.
    fileRequests.append(request);
    if (fileAnswers.empty()) {
        ADD_FAILURE() << "unexpected save prompt: " << request.title.toStdString();
        return std::nullopt;
    }
    auto answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

std::optional<QString> ScriptedPrompter::askOpenFileName(const FileRequest& request)
{
    shown.append({QStringLiteral("open"), request.title});
    runAsModalBox();
    fileRequests.append(request);
    if (fileAnswers.empty()) {
        ADD_FAILURE() << "unexpected open prompt: " << request.title.toStdString();
        return std::nullopt;
    }
    auto answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

std::optional<QColor> ScriptedPrompter::askColor(const QColor& initial)
{
    // The chooser is recorded under the initial colour's name, e.g. "#0000ff" for pure blue.
    shown.append({QStringLiteral("color"), initial.name()});
    runAsModalBox();
    colorRequests.append(initial);
    if (colorAnswers.empty()) {
        ADD_FAILURE() << "unexpected colour chooser";
        return std::nullopt;
    }
    auto answer = colorAnswers.front();
    colorAnswers.pop_front();
    return answer;
}
