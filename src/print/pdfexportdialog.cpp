/*
 * Builds a modal form of four groups (options, document information, security, viewer) from a
 * PdfExportSettings value and hands back an edited copy. The constructor creates each control
 * through addLine or addCheck, which give it an object name and its starting value. settings()
 * later finds every control again by that name with findChild, so the dialog keeps no member per
 * control. The names passed in the constructor and the names looked up in settings() must stay
 * identical, one for one.
 */
#include "print/pdfexportdialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// m_initial keeps the whole incoming value, so settings() can return unchanged the fields that no
// control shows, such as defaultFileName.
PdfExportDialog::PdfExportDialog(const PdfExportSettings& settings, QWidget* parent)
    : QDialog(parent), m_initial(settings)
{
    setWindowTitle(QStringLiteral("PDFファイルへエクスポート"));
    auto* layout = new QVBoxLayout(this);
    // A dialog of fixed size: resizable, it would carry the window frame's resize strip under
    // its buttons and gain nothing from it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* options = new QGroupBox(QStringLiteral("オプション"), this);
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(
        addCheck("askBeforeOverwrite", QStringLiteral("上書きの前に確認する"), settings.askBeforeOverwrite));
    optionsLayout->addWidget(
        addCheck("showProgress", QStringLiteral("進行状況を表示する"), settings.showProgress));
    layout->addWidget(options);

    auto* info = new QGroupBox(QStringLiteral("文書情報"), this);
    auto* infoLayout = new QFormLayout(info);
    infoLayout->addRow(QStringLiteral("タイトル"), addLine("title", settings.title));
    infoLayout->addRow(QStringLiteral("作成者"), addLine("author", settings.author));
    infoLayout->addRow(QStringLiteral("サブタイトル"), addLine("subject", settings.subject));
    infoLayout->addRow(QStringLiteral("アプリケーション"), addLine("creator", settings.creator));
    layout->addWidget(info);

    auto* security = new QGroupBox(QStringLiteral("セキュリティ"), this);
    auto* securityLayout = new QFormLayout(security);
    // Both password fields start with the stored passwords and mask their text. Leaving both empty
    // turns protection off in PdfExportSettings::isProtected.
    securityLayout->addRow(QStringLiteral("ユーザーパスワード"),
                           addLine("userPassword", settings.userPassword, true));
    securityLayout->addRow(QStringLiteral("所有者パスワード"),
                           addLine("ownerPassword", settings.ownerPassword, true));
    securityLayout->addRow(addCheck("allowPrint", QStringLiteral("印刷を許可"), settings.allowPrint));
    securityLayout->addRow(addCheck("allowModify", QStringLiteral("変更を許可"), settings.allowModify));
    securityLayout->addRow(addCheck("allowCopy", QStringLiteral("コピーを許可"), settings.allowCopy));
    securityLayout->addRow(addCheck("allowAnnotate", QStringLiteral("注釈を許可"), settings.allowAnnotate));
    layout->addWidget(security);

    auto* viewer = new QGroupBox(QStringLiteral("ビューアー"), this);
    auto* viewerLayout = new QVBoxLayout(viewer);
    viewerLayout->addWidget(
        addCheck("hideToolbar", QStringLiteral("ツールバーを隠す"), settings.hideToolbar));
    viewerLayout->addWidget(
        addCheck("hideMenubar", QStringLiteral("メニューバーを隠す"), settings.hideMenubar));
    viewerLayout->addWidget(
        addCheck("hideWindowUI", QStringLiteral("ウィンドウのコントロールを隠す"), settings.hideWindowUI));
    viewerLayout->addWidget(
        addCheck("fitWindow", QStringLiteral("ウィンドウに合わせる"), settings.fitWindow));
    viewerLayout->addWidget(
        addCheck("centerWindow", QStringLiteral("ウィンドウを中央に"), settings.centerWindow));
    viewerLayout->addWidget(
        addCheck("printScaling", QStringLiteral("印刷時に拡大縮小する"), settings.printScaling));
    layout->addWidget(viewer);

    auto* buttons = new QDialogButtonBox(this);
    // OK is the default button, so Enter in a line edit accepts the dialog. The two roles reach
    // accept and reject through the box's accepted and rejected signals.
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Creates a line edit owned by the dialog, so Qt deletes it with the dialog; the caller places it
// in a layout. The object name is the key that settings() uses to read the text back.
QLineEdit* PdfExportDialog::addLine(const char* name, const QString& value, bool password)
{
    auto* edit = new QLineEdit(value, this);
    edit->setObjectName(QString::fromLatin1(name));
    if (password)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

// Follows the same pattern as addLine, for a check box: it is owned by the dialog, named for the
// lookup in settings(), and started from the stored flag.
QCheckBox* PdfExportDialog::addCheck(const char* name, const QString& caption, bool checked)
{
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

// Reads the controls as they stand now, not only after the dialog is accepted. It starts from
// m_initial, overwrites each shown field and keeps the rest.
PdfExportSettings PdfExportDialog::settings() const
{
    // findChild searches all of the dialog's descendants, including those inside the group boxes,
    // for the first child of that type and name.
    auto text = [this](const char* name) { return findChild<QLineEdit*>(QString::fromLatin1(name))->text(); };
    auto checked = [this](const char* name) {
        return findChild<QCheckBox*>(QString::fromLatin1(name))->isChecked();
    };
    PdfExportSettings s = m_initial;
    s.askBeforeOverwrite = checked("askBeforeOverwrite");
    s.showProgress = checked("showProgress");
    s.title = text("title");
    s.author = text("author");
    s.subject = text("subject");
    s.creator = text("creator");
    s.userPassword = text("userPassword");
    s.ownerPassword = text("ownerPassword");
    s.allowPrint = checked("allowPrint");
    s.allowModify = checked("allowModify");
    s.allowCopy = checked("allowCopy");
    s.allowAnnotate = checked("allowAnnotate");
    s.hideToolbar = checked("hideToolbar");
    s.hideMenubar = checked("hideMenubar");
    s.hideWindowUI = checked("hideWindowUI");
    s.fitWindow = checked("fitWindow");
    s.centerWindow = checked("centerWindow");
    s.printScaling = checked("printScaling");
    return s;
}
