/*
 * Builds the label dialog: a grid of ten rows, each a colour text and a description, with a column
 * of buttons beside it at fixed positions. FormCreate splits each stored entry at its first comma
 * into the row's two cells. Each button first calls finishEditing, so the text of an open cell
 * editor is in its cell before the button acts on it. save joins each row back into
 * "colour,description", writes every row and then reloads the program's label list. The cell
 * delegate asks rowColor for each cell it paints, so a changed colour text shows as soon as the
 * grid repaints.
 */
#include "ui/tformsetlabels.h"

#include "base/drawnicon.h"

#include "base/apperror.h"
#include "base/guard.h"
#include "base/inputcomposition.h"
#include "base/prompter.h"
#include "settings/blanktext.h"
#include "settings/colortext.h"
#include "settings/labelentries.h"
#include "settings/settingsstore.h"
#include "ui/buttonglyphs.h"
#include "ui/fixeddialog.h"
#include "ui/focusedbuttonenter.h"
#include "ui/helpcontext.h"
#include "ui/helpwindow.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace {

// Read as the value of a missing entry and written for a row with an empty colour text: a white
// colour and an empty description.
const QString DefaultEntry = QStringLiteral("clWhite,");

// Paints both cells of a row in the row's label colour, selected or not, with the text
// 2 pixels in from the left and 4 down from the top, so each row previews its label.
class LabelCellDelegate : public QStyledItemDelegate
{
public:
    // The form is the delegate's QObject parent and owns it, so m_form stays valid for as long as
    // the delegate exists.
    explicit LabelCellDelegate(TFormSetLabels* form) : QStyledItemDelegate(form), m_form(form) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        InputComposition::watch(editor);
        return editor;
    }

    // setModelData runs each time an editor's text goes into its cell, including the commit that
    // finishEditing forces.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // A conversion not yet confirmed is part of what the user typed.
        InputComposition::confirm(editor);
        QStyledItemDelegate::setModelData(editor, model, index);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        // Both columns get the same fill because rowColor takes only the row; no selection
        // highlight is drawn, so a selected row keeps its label colour.
        painter->fillRect(option.rect, m_form->rowColor(index.row()));
        painter->setFont(option.font);
        // The text is always black, whatever the fill colour and the palette.
        painter->setPen(Qt::black);
        painter->drawText(option.rect.adjusted(2, 4, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.initFrom(option.widget);
            // The focus frame sits one pixel inside the cell, on top of the fill and the text.
            focus.rect = option.rect.adjusted(1, 1, -1, -1);
            option.widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
        }
    }

private:
    TFormSetLabels* m_form;
};

// The colour button's picture: three swatches of the basic colours.
QIcon colorGlyph()
{
    return drawnIcon(ButtonGlyphs::Size, [](QPainter& painter, QIcon::Mode) {
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        const QColor swatches[] = {Qt::red, Qt::yellow, Qt::blue};
        for (int i = 0; i < 3; ++i) {
            painter.setBrush(swatches[i]);
            // For i = 0, 1 and 2 the swatches start at x 1.5, 6.5 and 11.5, each 4 wide. The
            // middle one sits 6 lower (y 8.5 instead of 2.5), so the three zigzag. The half-pixel
            // positions put the 1-pixel pen on pixel centres.
            painter.drawRect(QRectF(1.5 + i * 5, 2.5 + (i % 2) * 6, 4, 7));
        }
    });
}

// The dialog has no layout: each button keeps the absolute geometry it is given here.
QPushButton* createButton(QWidget* parent, const char* name, const QString& caption, const QIcon& icon,
                          const QRect& geometry)
{
    auto* button = new QPushButton(icon, caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    return button;
}

} // namespace

TFormSetLabels::TFormSetLabels(std::function<void()> readLabels, QWidget* parent)
    : QDialog(parent), m_readLabels(std::move(readLabels))
{
    // The size is fixed at 485 by 316, and the buttons and grid below are placed inside it by
    // absolute coordinates.
    shapeFixedDialog(*this, QStringLiteral("ラベルの設定"), QSize(485, 316),
                     QStringLiteral("ＭＳ Ｐゴシック"), 15);
    setHelpContext(this, HelpContext);
    HelpWindow::installHelpKey(this);

    createGrid();
    createButtons();
    // The tab order runs grid, colour, up, down, cancel, save, delete, so delete comes last
    // although it sits between down and cancel on screen.
    setTabOrder(StringGrid1, BitBtnColorDialog);
    setTabOrder(BitBtnColorDialog, BitBtnUp);
    setTabOrder(BitBtnUp, BitBtnDown);
    setTabOrder(BitBtnDown, BitBtnCancel);
    setTabOrder(BitBtnCancel, BitBtnSaveClose);
    setTabOrder(BitBtnSaveClose, BitBtnDelete);
    StringGrid1->setFocus();
    // No default button: Enter outside the buttons never saves or closes the dialog.
    FocusedButtonEnter::install(*this);

    // FormCreate runs through the error guard. A failure while reading leaves the rows read so far
    // filled and the rest empty, and the dialog is still built.
    runGuarded([this] { FormCreate(); });
}

void TFormSetLabels::createGrid()
{
    StringGrid1 = new QTableWidget(RowCount, 2, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setGeometry(20, 16, 293, 278);
    // A section holds its cell and one grid line: cells 24 high and 130 and 157 wide.
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Ten rows of 25 plus the 25-pixel header make 275 of the grid's 278 pixels. The two columns
    // take 131 + 158 = 289 of its 293. With both scroll bars off, every cell is always in view.
    StringGrid1->verticalHeader()->setDefaultSectionSize(24 + 1);
    QHeaderView* header = StringGrid1->horizontalHeader();
    header->setFixedHeight(24 + 1);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The fixed row is grey (clGray); styles ignore a header item's own background.
    header->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: #808080; color: black;"
                                         " border: none; border-right: 1px solid #404040;"
                                         " border-bottom: 1px solid #404040; padding-left: 2px; }"));
    StringGrid1->setColumnWidth(ColorColumn, 130 + 1);
    StringGrid1->setColumnWidth(CaptionColumn, 157 + 1);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setShowGrid(true);
    StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    // With AnyKeyPressed, typing on a selected cell opens its editor with the typed key.
    StringGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Tab leaves the grid for the colour button instead of stepping from cell to cell.
    StringGrid1->setTabKeyNavigation(false);
    StringGrid1->setItemDelegate(new LabelCellDelegate(this));
    // Every cell gets an item here, so cellText and setCellText can use item() directly for any
    // row from 0 to RowCount - 1 and either column.
    for (int row = 0; row < RowCount; ++row)
        for (int column : {ColorColumn, CaptionColumn})
            StringGrid1->setItem(row, column, new QTableWidgetItem);
    // A changed colour text recolours the whole row, not only the edited cell.
    connect(StringGrid1, &QTableWidget::itemChanged, StringGrid1->viewport(), qOverload<>(&QWidget::update));
    StringGrid1->setCurrentCell(0, ColorColumn);
}

void TFormSetLabels::createButtons()
{
    QStyle* style = this->style();
    BitBtnColorDialog = createButton(this, "BitBtnColorDialog", QStringLiteral("背景色選択"), colorGlyph(),
                                     QRect(352, 40, 113, 33));
    BitBtnUp = createButton(this, "BitBtnUp", QStringLiteral("上(&U)"), ButtonGlyphs::arrow(Qt::UpArrow),
                            QRect(352, 91, 113, 33));
    BitBtnDown = createButton(this, "BitBtnDown", QStringLiteral("下(&D)"),
                              ButtonGlyphs::arrow(Qt::DownArrow), QRect(352, 130, 113, 33));
    BitBtnDelete = createButton(this, "BitBtnDelete", QStringLiteral("削除(&E)"),
                                style->standardIcon(QStyle::SP_TrashIcon), QRect(352, 178, 113, 33));
    BitBtnCancel = createButton(this, "BitBtnCancel", QStringLiteral("キャンセル"),
                                style->standardIcon(QStyle::SP_DialogCancelButton), QRect(352, 222, 113, 33));
    BitBtnSaveClose =
        createButton(this, "BitBtnSaveClose", QStringLiteral("保存"),
                     style->standardIcon(QStyle::SP_DialogSaveButton), QRect(352, 261, 113, 33));

    connect(BitBtnColorDialog, &QPushButton::clicked, this, &TFormSetLabels::BitBtnColorDialogClick);
    connect(BitBtnUp, &QPushButton::clicked, this, &TFormSetLabels::BitBtnUpClick);
    connect(BitBtnDown, &QPushButton::clicked, this, &TFormSetLabels::BitBtnDownClick);
    connect(BitBtnDelete, &QPushButton::clicked, this, &TFormSetLabels::BitBtnDeleteClick);
    connect(BitBtnCancel, &QPushButton::clicked, this, &TFormSetLabels::BitBtnCancelClick);
    connect(BitBtnSaveClose, &QPushButton::clicked, this, &TFormSetLabels::BitBtnSaveCloseClick);
}

void TFormSetLabels::FormCreate()
{
    StringGrid1->setHorizontalHeaderItem(ColorColumn, new QTableWidgetItem(QStringLiteral("背景色文字列")));
    StringGrid1->setHorizontalHeaderItem(CaptionColumn, new QTableWidgetItem(QStringLiteral("説　明")));

    // One snapshot serves all ten rows, so the grid is filled from a single read of the settings.
    const SettingsSnapshot settings = SettingsStore().snapshot();
    for (int row = 0; row < RowCount; ++row) {
        // Row 0 reads Label1 and row 9 reads Label10. A missing entry reads as DefaultEntry, which
        // shows the colour text clWhite and an empty description.
        const QString entry =
            stripBlanks(settings.ReadString(LabelsSection, labelEntryName(row + 1), DefaultEntry));
        QString color, caption;
        if (!entry.isEmpty()) {
            // Unlike the loading of the label list, the dialog splits the stripped value.
            const qsizetype comma = entry.indexOf(QLatin1Char(','));
            if (comma >= 0) {
                color = entry.left(comma);
                caption = entry.mid(comma + 1);
            } else {
                caption = entry;
            }
        }
        setCellText(row, ColorColumn, color);
        setCellText(row, CaptionColumn, caption);
    }
}

QString TFormSetLabels::cellText(int row, int column) const
{
    // item() is never null here for a valid row and column, since createGrid filled every cell.
    return StringGrid1->item(row, column)->text();
}

void TFormSetLabels::setCellText(int row, int column, const QString& text)
{
    StringGrid1->item(row, column)->setText(text);
}

QColor TFormSetLabels::rowColor(int row) const
{
    try {
        // This runs for every cell painted. A text that fails to convert is not reported; its row
        // is only painted in the window colour.
        return resolveColor(StringToColor(cellText(row, ColorColumn)));
    } catch (const AppError&) {
        return StringGrid1->palette().color(QPalette::Base);
    }
}

void TFormSetLabels::BitBtnColorDialogClick()
{
    runGuarded([this] {
        // Committing the open editor first means the colour converted below is the text the user
        // typed, not the cell's older value.
        finishEditing();
        const int row = StringGrid1->currentRow();
        if (row < 0)
            return;
        const QString text = cellText(row, ColorColumn);
        // An empty colour text leaves m_chooserColor as it is, so the chooser opens on the last
        // colour picked (black at first). A text that fails to convert opens it on white.
        if (!isBlank(text)) {
            try {
                m_chooserColor = resolveColor(StringToColor(text));
            } catch (const AppError&) {
                m_chooserColor = Qt::white;
            }
        }
        // An empty result, as from a cancelled chooser, leaves both the cell and the remembered
        // colour unchanged.
        const std::optional<QColor> chosen = Prompter::instance().askColor(m_chooserColor);
        if (!chosen)
            return;
        m_chooserColor = *chosen;
        // The choice is stored as colour text, like a typed entry, so save writes it the same way.
        setCellText(row, ColorColumn, ColorToString(colorValueOf(*chosen)));
        StringGrid1->viewport()->update();
    });
}

void TFormSetLabels::finishEditing()
{
    // A button pressed by its access key does not take the focus, so a cell editor may still
    // be open: moving the focus back to the grid puts the typed text into its cell first, and
    // the button acts on what the user sees.
    QWidget* focus = QApplication::focusWidget();
    // Only a widget inside the grid, such as an open cell editor, is affected; focus elsewhere in
    // the dialog is left where it is.
    if (focus && focus != StringGrid1 && StringGrid1->isAncestorOf(focus))
        StringGrid1->setFocus();
    // An editor opened by a composition has not taken the focus yet: its text goes in as well.
    if (QWidget* editor = StringGrid1->indexWidget(StringGrid1->currentIndex())) {
        QAbstractItemDelegate* delegate = StringGrid1->itemDelegate();
        // The commit comes before the close, so the editor's text is in the cell before the editor
        // is discarded.
        emit delegate->commitData(editor);
        emit delegate->closeEditor(editor);
    }
}

void TFormSetLabels::swapRows(int first, int second)
{
    // Both columns are swapped, so each colour stays with its own description.
    for (int column : {ColorColumn, CaptionColumn}) {
        const QString text = cellText(first, column);
        setCellText(first, column, cellText(second, column));
        setCellText(second, column, text);
    }
}

void TFormSetLabels::BitBtnUpClick()
{
    runGuarded([this] {
        finishEditing();
        const int row = StringGrid1->currentRow();
        // On the top row, or with no current row, the button does nothing.
        if (row < 1)
            return;
        swapRows(row, row - 1);
        // The current cell follows the moved row and keeps its column, so repeated clicks keep
        // moving the same label.
        StringGrid1->setCurrentCell(row - 1, StringGrid1->currentColumn());
    });
}

void TFormSetLabels::BitBtnDownClick()
{
    runGuarded([this] {
        finishEditing();
        const int row = StringGrid1->currentRow();
        // Row 9, the last, cannot go down, and with no current row (-1) the button does nothing.
        if (row < 0 || row >= RowCount - 1)
            return;
        swapRows(row, row + 1);
        StringGrid1->setCurrentCell(row + 1, StringGrid1->currentColumn());
    });
}

void TFormSetLabels::BitBtnDeleteClick()
{
    runGuarded([this] {
        finishEditing();
        const int row = StringGrid1->currentRow();
        if (row < 0)
            return;
        // save writes an emptied row as DefaultEntry, "clWhite,".
        setCellText(row, ColorColumn, QString());
        setCellText(row, CaptionColumn, QString());
    });
}

void TFormSetLabels::save()
{
    finishEditing();
    const SettingsStore store;
    // All ten entries are written every time, whether or not they changed.
    for (int row = 0; row < RowCount; ++row) {
        const QString color = cellText(row, ColorColumn);
        // A row without a colour text is stored as a white label; its description is dropped.
        const QString entry =
            isBlank(color) ? DefaultEntry : color + QLatin1Char(',') + cellText(row, CaptionColumn);
        store.WriteString(LabelsSection, labelEntryName(row + 1), entry);
    }
    // Without a readLabels callback, the entries are only written. If the callback throws, accept
    // below is not reached.
    if (m_readLabels)
        m_readLabels();
    accept();
}

void TFormSetLabels::BitBtnSaveCloseClick()
{
    // An entry that does not convert makes readLabels throw: the entries are written by
    // then, and the dialog stays open for the correction.
    runGuarded([this] { save(); });
}

void TFormSetLabels::BitBtnCancelClick()
{
    // Nothing is written; the settings keep what they held when the dialog opened.
    reject();
}
