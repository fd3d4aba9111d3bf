/*
 * Implements the prompter with Qt dialogs that run modally over whichever window is in front.
 * Every message and question goes through one message-box subclass that centres itself over its
 * owner once it has been shown. A file request builds a non-native file dialog with Japanese
 * captions, runs it and gives back the first chosen path or nothing, and a colour request does the
 * same with a colour dialog. parentWindow picks the owner for all of them: the active modal dialog
 * first, then the active window, then the main window while it is visible.
 */
#include "ui/messageboxprompter.h"

#include "ui/japanesefilecolumns.h"
#include "ui/tformmain.h"
#include "ui/windowplacement.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Title of error boxes and plain message boxes; warnings and information boxes carry their own
// titles.
const QString kAppTitle = QStringLiteral("Tavimolen");

// A message box that takes its place once its size is known: the box lays itself out while
// it is being shown, after Qt has placed it.
class CentredMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        // Runs after the base handler, so the placement uses the size the box reached while it
        // laid itself out during the show.
        WindowPlacement::centreOver(*this, parentWidget());
    }
};

// The box is made with no standard buttons and then given a single OK button with the accept role,
// so its caption is the one written here. exec blocks until the box closes, and its result is not
// needed.
void showBox(QMessageBox::Icon icon, const QString& title, const QString& text, QWidget* parent)
{
    CentredMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

// Gives true only when the accept button was the one clicked. Enter presses accept as the default
// button, Escape presses reject, and anything else also gives false.
bool askBox(const QString& text, const QString& accept, const QString& reject, QWidget* parent)
{
    CentredMessageBox box(QMessageBox::Question, QStringLiteral("確認"), text, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(accept, QMessageBox::YesRole);
    QPushButton* no = box.addButton(reject, QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

// The dialog is made on the heap and owned by the caller; runFileDialog deletes it. A
// selectedFilter outside the list (for example -1, or 3 with three filters) selects nothing, so
// Qt's first filter stays in effect.
QFileDialog* fileDialog(const FileRequest& request, QWidget* parent, QFileDialog::AcceptMode mode)
{
    auto* dialog = new QFileDialog(parent, request.title);
    dialog->setAcceptMode(mode);
    dialog->setNameFilters(request.filters);
    if (request.selectedFilter >= 0 && request.selectedFilter < request.filters.size())
        dialog->selectNameFilter(request.filters.at(request.selectedFilter));
    dialog->setDefaultSuffix(request.defaultSuffix);
    // Qt's own overwrite question would carry Qt's captions; ours follows the dialog.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    // Qt applies the label texts and the proxy model set below only to its own dialog, so a native
    // one would show neither.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    // A save accepts a name that does not exist yet; an open accepts only an existing file.
    dialog->setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.proposedName.isEmpty())
        dialog->selectFile(request.proposedName);
    dialog->setLabelText(QFileDialog::Accept, mode == QFileDialog::AcceptSave ? QStringLiteral("保存(&S)")
                                                                              : QStringLiteral("開く(&O)"));
    dialog->setLabelText(QFileDialog::Reject, QStringLiteral("キャンセル"));
    dialog->setLabelText(QFileDialog::FileName, QStringLiteral("ファイル名(&N):"));
    dialog->setLabelText(QFileDialog::FileType, QStringLiteral("ファイルの種類:"));
    dialog->setSizeGripEnabled(true);
    // The proxy model has the dialog as its parent, so it is destroyed along with the dialog.
    dialog->setProxyModel(new JapaneseFileColumns(dialog));
    return dialog;
}

// Gives nothing when the dialog is cancelled or when no file is selected; otherwise it gives the
// first selected path. The dialog is deleted in both cases.
std::optional<QString> runFileDialog(QFileDialog* dialog)
{
    std::optional<QString> result;
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        result = dialog->selectedFiles().constFirst();
    delete dialog;
    return result;
}

} // namespace

// Order of preference: an open modal dialog, so that a box raised from a dialog stays above it;
// then the active window; then the main window as the last fallback.
QWidget* MessageBoxPrompter::parentWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // Right after one box closes, before the window system has activated the window below
    // it again (a second question in a row), nothing is active: the main window owns the box.
    return FormMain && FormMain->isVisible() ? FormMain : nullptr;
}

void MessageBoxPrompter::showError(const QString& message)
{
    showBox(QMessageBox::Critical, kAppTitle, errorBoxText(message), parentWindow());
}

void MessageBoxPrompter::showMessage(const QString& text)
{
    showBox(QMessageBox::NoIcon, kAppTitle, text, parentWindow());
}

void MessageBoxPrompter::showWarning(const QString& text)
{
    showBox(QMessageBox::Warning, QStringLiteral("警告"), text, parentWindow());
}

void MessageBoxPrompter::showInformation(const QString& text)
{
    showBox(QMessageBox::Information, QStringLiteral("情報"), text, parentWindow());
}

bool MessageBoxPrompter::askYesNo(const QString& text)
{
    return askBox(text, QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)"), parentWindow());
}

bool MessageBoxPrompter::askOkCancel(const QString& text)
{
    return askBox(text, QStringLiteral("OK"), QStringLiteral("キャンセル"), parentWindow());
}

// Returns the chosen path with no overwrite question, because DontConfirmOverwrite leaves that
// question out of the dialog.
std::optional<QString> MessageBoxPrompter::showSaveDialog(const FileRequest& request)
{
    return runFileDialog(fileDialog(request, parentWindow(), QFileDialog::AcceptSave));
}

std::optional<QString> MessageBoxPrompter::askOpenFileName(const FileRequest& request)
{
    return runFileDialog(fileDialog(request, parentWindow(), QFileDialog::AcceptOpen));
}

std::optional<QColor> MessageBoxPrompter::askColor(const QColor& initial)
{
    QColorDialog dialog(initial, parentWindow());
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    // Cancelling gives nothing, so the caller can tell it apart from choosing the initial colour
    // again.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}
