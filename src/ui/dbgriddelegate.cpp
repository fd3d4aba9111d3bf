#include "ui/dbgriddelegate.h"

#include "base/inputcomposition.h"
#include "base/numericinput.h"
#include "ui/datasettablemodel.h"
#include "ui/japaneseinputswitch.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScopeGuard>

#include <algorithm>

namespace {

constexpr int MemoLines = 6;

} // namespace

DBGridDelegate::DBGridDelegate(const DataSetTableModel& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model)
{}

QWidget* DBGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                      const QModelIndex& index) const
{
    QWidget* editor = createBareEditor(parent, index);
    // The widget the input method types into: a combo box's line.
    auto* combo = qobject_cast<QComboBox*>(editor);
    QWidget* typed = combo && combo->lineEdit() ? combo->lineEdit() : editor;
    InputComposition::watch(typed);
    const GridColumn::Editor kind = m_model.column(index.column()).editor;
    if (kind == GridColumn::Editor::Number || kind == GridColumn::Editor::Date)
        NumericInput::install(typed);
    return editor;
}

QWidget* DBGridDelegate::createBareEditor(QWidget* parent, const QModelIndex& index) const
{
    // The sorting proxy reorders rows only, so view and model columns agree.
    const GridColumn& column = m_model.column(index.column());
    switch (column.editor) {
    case GridColumn::Editor::Combo: {
        auto* combo = new QComboBox(parent);
        combo->addItems(column.items);
        combo->setEditable(column.comboTakesText);
        if (combo->lineEdit())
            combo->lineEdit()->setAlignment(column.alignment);
        return combo;
    }
    case GridColumn::Editor::Date: {
        // A plain line for "yyyy/MM/dd": typing a date in one go works as in any text cell,
        // and the field parses it (an invalid date reaches the error box).
        auto* date = new QLineEdit(parent);
        date->setFrame(false);
        date->setPlaceholderText(QStringLiteral("yyyy/mm/dd"));
        // Lets an input method fall back to direct input for the digits.
        date->setInputMethodHints(Qt::ImhDate | Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText);
        // Wider than its column when need be, so a date being typed never scrolls its first
        // digits out of sight.
        connect(date, &QLineEdit::textChanged, date, [date] { fitDateEditor(*date); });
        return date;
    }
    case GridColumn::Editor::Memo: {
        auto* memo = new QPlainTextEdit(parent);
        memo->setTabChangesFocus(true);
        return memo;
    }
    case GridColumn::Editor::Number:
    case GridColumn::Editor::Text:
    case GridColumn::Editor::ReadOnly: {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        line->setAlignment(column.alignment);
        if (column.japaneseInput) {
            // Input methods choose their mode from the widget's preferred language.
            line->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
            line->setAttribute(Qt::WA_InputMethodEnabled);
            JapaneseInputSwitch::install(line);
        }
        if (column.editor == GridColumn::Editor::Number)
            line->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText);
        return line;
    }
    }
    return nullptr;
}

void DBGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(combo->findText(text));
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
        // Opened with its text selected, as the view does for line editors: a key that opens
        // the memo then starts the remark afresh instead of landing before the old text. A
        // refresh with the same text leaves the selection and caret alone.
        if (memo->toPlainText() != text) {
            memo->setPlainText(text);
            memo->selectAll();
        }
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(text);
    }
}

QString DBGridDelegate::editorText(QWidget* editor)
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    InputComposition::confirm(combo && combo->lineEdit() ? combo->lineEdit() : editor);
    if (combo)
        return combo->currentText();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(editor))
        return memo->toPlainText();
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        return line->text();
    return {};
}

void DBGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    model->setData(index, editorText(editor), Qt::EditRole);
}

void DBGridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    if (qobject_cast<QPlainTextEdit*>(editor)) {
        // The memo drops down from its cell, several lines high, as far as the view allows.
        QRect rect = option.rect;
        rect.setHeight(std::max(rect.height(), option.fontMetrics.lineSpacing() * MemoLines + 8));
        editor->setGeometry(rect);
        return;
    }
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && line->inputMethodHints().testFlag(Qt::ImhDate))
        fitDateEditor(*line);
}

void DBGridDelegate::fitDateEditor(QLineEdit& editor)
{
    const QFontMetrics metrics(editor.font());
    const int text = std::max(metrics.horizontalAdvance(QStringLiteral("0000/00/00")),
                              metrics.horizontalAdvance(editor.text()));
    // The line editor's own margin of two pixels on each side, its text margins, and room
    // for the caret.
    const QMargins margins = editor.textMargins() + editor.contentsMargins();
    const int needed = text + margins.left() + margins.right() + 2 * 2 + 3;
    if (editor.width() < needed)
        editor.resize(needed, editor.height());
}

bool DBGridDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(object);
    if (m_enterNextCell && editor && event->type() == QEvent::KeyPress &&
        !qobject_cast<QPlainTextEdit*>(editor)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
            return true;
        }
    }
    // Another window taking the focus (an error box about this very editor's text, another
    // program) leaves the editor as it is: handing its text on then would report a refused
    // value a second time and close the editor with the text the user is to correct.
    if (editor && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason)
        return false;
    if (editor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            m_tabPressed = true;
            const auto done = qScopeGuard([this] { m_tabPressed = false; });
            return QStyledItemDelegate::eventFilter(object, event);
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void DBGridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (m_selectionOnlyWithFocus && !(option->state & QStyle::State_Active))
        option->state &= ~QStyle::State_Selected;
    if (option->text.isEmpty() || option->text.contains(QLatin1Char('\n')))
        return;
    // The style's text margins on both sides, and a pixel to spare.
    const qreal available = option->rect.width() - 2 * 4 - 1;
    const qreal needed = QFontMetricsF(option->font).horizontalAdvance(option->text);
    if (needed <= available || available <= 0)
        return;
    const int stretch = int(100 * available / needed);
    if (stretch >= MinimumStretch)
        option->font.setStretch(stretch);
}
