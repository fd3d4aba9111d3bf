#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

// Settings of a save or open prompt. Filters are "caption|pattern" pairs as the user sees them.
struct FileRequest
{
    QString title;
    QString proposedName;
    QStringList filters; // e.g. "CSVファイル (*.csv)"
    int selectedFilter = 0;
    QString defaultSuffix;
    // Ask "overwrite?" when the chosen file exists; No shows the prompt again.
    bool confirmOverwrite = true;
};

// Every message box, file prompt and colour chooser of the program goes through this
// interface, so tests can answer them without a modal window.
class Prompter
{
public:
    virtual ~Prompter() = default;

    // The application error box: title "Tavimolen", error icon, full stop added when missing.
    virtual void showError(const QString& message) = 0;
    // A plain box titled "Tavimolen" with one OK button.
    virtual void showMessage(const QString& text) = 0;
    // A warning box titled "警告" with one OK button.
    virtual void showWarning(const QString& text) = 0;
    // An information box titled "情報" with one OK button.
    virtual void showInformation(const QString& text) = 0;
    // A confirmation box titled "確認" with "はい(&Y)" and "いいえ(&N)"; true for Yes.
    virtual bool askYesNo(const QString& text) = 0;
    // A confirmation box titled "確認" with "OK" and "キャンセル"; true for OK.
    virtual bool askOkCancel(const QString& text) = 0;
    // A save prompt; the chosen path, or nothing when the user cancelled. The overwrite
    // question is a Yes/No box of our own, so it speaks the program's language and tests
    // answer it like any other question.
    std::optional<QString> askSaveFileName(FileRequest request);
    virtual std::optional<QString> askOpenFileName(const FileRequest& request) = 0;
    // A colour chooser started at initial; nothing when cancelled.
    virtual std::optional<QColor> askColor(const QColor& initial) = 0;

    // The one prompter of the running program (the message boxes, or a test's script).
    static Prompter& instance();
    static void setInstance(Prompter* prompter);

protected:
    // The bare save prompt, which never asks about overwriting itself.
    virtual std::optional<QString> showSaveDialog(const FileRequest& request) = 0;
};

// The question asked before an existing file is replaced.
QString overwriteQuestion(const QString& path);

// The error box text: the message with a full stop added when it ends in neither "." nor "。".
QString errorBoxText(const QString& message);
