/*
 * Checks that the texts Qt draws by itself come out in Japanese once QtTranslations has loaded.
 * Each case builds a Qt dialog, button box or editor menu and collects its user-visible texts.
 * Every text must pass readsJapanese, and every case must yield at least one text. The locale's
 * short date form is checked as well. All of this runs while the QtTranslations object is in
 * scope.
 */
#include "app/qttranslations.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QDate>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The texts a user reads in a dialog Qt builds itself: labels, button captions and tool tips,
// column headers.
QStringList textsOf(const QWidget& dialog)
{
    QStringList texts;
    // isVisibleTo counts a widget that would show once the dialog is shown, so this works on a
    // dialog that was never shown. Labels that display a pixmap are skipped.
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->isVisibleTo(&dialog) && label->pixmap().isNull())
            texts << label->text();
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&dialog))
            continue;
        texts << button->text() << button->toolTip();
    }
    for (const QTreeView* view : dialog.findChildren<QTreeView*>()) {
        if (!view->isVisibleTo(&dialog))
            continue;
        // Hidden columns of the detail view are left out. The header texts come from the model's
        // header data.
        for (int c = 0; c < view->header()->count(); ++c)
            if (!view->isColumnHidden(c))
                texts << view->model()->headerData(c, Qt::Horizontal).toString();
    }
    // Empty strings are dropped so that a dialog whose widgets carry no text yields an empty list.
    // The test then fails that case instead of passing it vacuously.
    texts.removeAll(QString());
    return texts;
}

// The entries of an editor's own context menu.
template <class Editor> QStringList contextMenuTexts()
{
    Editor edit(QStringLiteral("text"));
    // createStandardContextMenu gives the caller a new menu, which the unique_ptr deletes.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

// Japanese, or one of the words that Japanese dialogs write in Latin letters too.
bool readsJapanese(QString text)
{
    static const QRegularExpression japanese(QStringLiteral("[\\x{3040}-\\x{30ff}\\x{4e00}-\\x{9fff}]"));
    static const QRegularExpression letters(QStringLiteral("[A-Za-z]"));
    // Mnemonic markers and colons go first, so "&OK" compares equal to "OK".
    text.remove(QLatin1Char('&')).remove(QLatin1Char(':'));
    // A text with no Latin letter at all passes. A text with letters passes only if it also holds
    // kana or a CJK ideograph, or is exactly OK or HTML.
    return text.contains(japanese) || !text.contains(letters) || text == QStringLiteral("OK") ||
           text == QStringLiteral("HTML");
}

TEST(QtTranslations, WhatQtDrawsItselfSpeaksJapanese)
{
    const QtTranslations translations;
    ASSERT_TRUE(translations.isLoaded()) << "qtbase_ja.qm is missing (Debian package qt6-translations-l10n)";

    const struct
    {
        const char* name;
        std::function<QStringList()> texts;
    } cases[] = {
        {"line editor context menu", [] { return contextMenuTexts<QLineEdit>(); }},
        {"memo editor context menu", [] { return contextMenuTexts<QPlainTextEdit>(); }},
        {"standard buttons",
         [] {
             QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                                  QDialogButtonBox::No | QDialogButtonBox::Close);
             QStringList texts;
             for (const QAbstractButton* button : box.buttons())
                 texts << button->text();
             return texts;
         }},
        {"colour chooser",
         [] {
             QColorDialog dialog;
             // The Qt-built dialog is forced, since a native one has no Qt child widgets to read.
             dialog.setOption(QColorDialog::DontUseNativeDialog);
             return textsOf(dialog);
         }},
        {"file dialog",
         [] {
             QFileDialog dialog;
             dialog.setOption(QFileDialog::DontUseNativeDialog);
             // The detail view brings the tree view's column headers into the check.
             dialog.setViewMode(QFileDialog::Detail);
             return textsOf(dialog);
         }},
    };
    // Dates that Qt formats itself (a date editor's calendar) take the Japanese form.
    EXPECT_EQ(QLocale().toString(QDate(2026, 12, 7), QLocale::ShortFormat), QStringLiteral("2026/12/07"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList texts = c.texts();
        EXPECT_FALSE(texts.isEmpty());
        for (const QString& text : texts)
            EXPECT_TRUE(readsJapanese(text)) << text.toStdString();
    }
}

} // namespace
