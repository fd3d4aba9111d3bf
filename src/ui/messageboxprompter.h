#pragma once

#include "base/prompter.h"

class QWidget;

// The Prompter of the running program: Qt's message boxes, file and colour dialogs with the
// program's Japanese titles and button texts.
class MessageBoxPrompter : public Prompter
{
public:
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

private:
    static QWidget* parentWindow();
};
