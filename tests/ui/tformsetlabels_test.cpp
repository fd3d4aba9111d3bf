/*
 * Tests the label settings dialog TFormSetLabels, a grid of ten rows, each holding a colour text
 * and a caption, kept as label entries in the settings of a temporary home. The tests cover
 * loading and splitting entries, painting rows in their colours, moving and deleting rows, the
 * colour chooser, saving and keyboard handling. LabelDialogTest seeds the default entries before
 * it builds the dialog and hands the dialog a callback that counts reload requests. Parameterised
 * suites reuse that fixture with tables of cases. Prompts and the colour chooser go through
 * testPrompter, whose scripted answers and recorded requests the tests check.
 */
#include "ui/tformsetlabels.h"

#include "settings/labelentries.h"
#include "settings/settingsstore.h"
#include "support/fileaccesscounter.h"
#include "support/scriptedprompter.h"
#include "support/temphome.h"
#include "ui/helpcontext.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// One grid row as text; the defaulted equality lets EXPECT_EQ compare whole lists of rows.
struct Row
{
    QString color;
    QString caption;
    friend bool operator==(const Row&, const Row&) = default;
};

// googletest finds this through argument-dependent lookup and uses it to print Row values in
// failure messages.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << '"' << row.color.toStdString() << "\" / \"" << row.caption.toStdString() << '"';
}

// The rows expected from the seeded entries, one per grid row; the last five have a white colour
// text and an empty caption.
const QList<Row> DefaultRows = {
    {"clWhite", "なし"},    {"$008080FF", "重要"}, {"clYellow", "注意"}, {"$00FFB062", "要連絡"},
    {"clSilver", "要準備"}, {"clWhite", ""},       {"clWhite", ""},      {"clWhite", ""},
    {"clWhite", ""},        {"clWhite", ""},
};

// A label dialog over the default entries in a temporary home; readLabels counts its calls
// and can be made to load the stored entries, as the main window's ReadLabels does.
class LabelDialogTest : public ::testing::Test
{
protected:
    LabelDialogTest()
    {
        // Seeding has to come before the dialog is built, because the first test sees the defaults
        // without calling FormCreate.
        seedLabelEntries();
        dialog = std::make_unique<TFormSetLabels>([this] {
            ++readLabelsCalls;
            // The per-entry callback ignores every entry, so this only makes the reload read the
            // stored settings.
            if (loadOnRead)
                loadLabelEntries([](qint32, const QString&) {});
        });
    }

    QList<Row> rows() const
    {
        QList<Row> result;
        for (int row = 0; row < TFormSetLabels::RowCount; ++row)
            result.append({dialog->cellText(row, TFormSetLabels::ColorColumn),
                           dialog->cellText(row, TFormSetLabels::CaptionColumn)});
        return result;
    }

    QString storedEntry(int slot) const
    {
        // The "<missing>" fallback tells an absent entry apart from one that was stored.
        return SettingsStore().ReadString(LabelsSection, labelEntryName(slot), QStringLiteral("<missing>"));
    }

    // Members are destroyed in reverse order, so the dialog is destroyed before the temporary
    // home.
    TempHome home;
    int readLabelsCalls = 0;
    bool loadOnRead = false;
    std::unique_ptr<TFormSetLabels> dialog;
};

TEST_F(LabelDialogTest, ShowsTheDefaultEntriesEachRowInItsColour)
{
    EXPECT_EQ(rows(), DefaultRows);
    EXPECT_EQ(dialog->StringGrid1->horizontalHeaderItem(0)->text(), QStringLiteral("背景色文字列"));
    EXPECT_EQ(dialog->StringGrid1->horizontalHeaderItem(1)->text(), QStringLiteral("説　明"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ラベルの設定"));
    EXPECT_EQ(dialog->size(), QSize(485, 316));
    EXPECT_EQ(helpContextOf(dialog->StringGrid1), 8);

    // Only the first five rows have a named or hex colour. The test expects $008080FF to paint as
    // (255,128,128) and $00FFB062 as (98,176,255).
    const QList<QColor> expected = {QColor(255, 255, 255), QColor(255, 128, 128), QColor(255, 255, 0),
                                    QColor(98, 176, 255), QColor(192, 192, 192)};
    for (int row = 0; row < expected.size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(dialog->rowColor(row), expected[row]);
    }
}

TEST_F(LabelDialogTest, SplitsTheStrippedEntryAtItsFirstComma)
{
    const SettingsStore store;
    // The expected rows show how entries are read. Outer spaces are stripped and only the first
    // comma splits, so the caption keeps "a,b". Text without a comma becomes the caption with an
    // empty colour, and blank text leaves both cells empty.
    store.WriteString(LabelsSection, labelEntryName(1), QStringLiteral("  clRed,a,b  "));
    store.WriteString(LabelsSection, labelEntryName(2), QStringLiteral("no comma"));
    store.WriteString(LabelsSection, labelEntryName(3), QStringLiteral("   "));
    // FormCreate re-reads the entries written after construction.
    dialog->FormCreate();
    EXPECT_EQ(rows().mid(0, 3), (QList<Row>{{"clRed", "a,b"}, {"", "no comma"}, {"", ""}}));
}

TEST_F(LabelDialogTest, PaintsEachRowInItsColourAnUnreadableOneInTheWindowColourAndTheHeaderGrey)
{
    dialog->setCellText(2, TFormSetLabels::ColorColumn, QStringLiteral("not a colour"));
    dialog->setCellText(3, TFormSetLabels::ColorColumn, QStringLiteral("clRed"));
    // Setting the current cell keeps the selection on row 0, away from the rows sampled below.
    dialog->StringGrid1->setCurrentCell(0, 0);
    dialog->show();
    const QImage image = dialog->StringGrid1->viewport()->grab().toImage();
    // The view's Base colour is what a colour text that does not convert falls back to.
    const QColor window = dialog->StringGrid1->palette().color(QPalette::Base);
    struct Case
    {
        const char* name;
        int row;
        QColor color;
    } cases[] = {
        {"pink label", 1, QColor(255, 128, 128)},
        {"text that does not convert", 2, window},
        {"colour typed in", 3, QColor(255, 0, 0)},
        {"white label", 5, QColor(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both columns of a row are expected in the row's colour.
        for (int column : {0, 1}) {
            const QRect cell =
                dialog->StringGrid1->visualRect(dialog->StringGrid1->model()->index(c.row, column));
            // The bottom right corner is clear of the text drawn from the top left.
            EXPECT_EQ(image.pixelColor(cell.right() - 3, cell.bottom() - 3).rgb(), c.color.rgb());
        }
    }
    EXPECT_EQ(dialog->rowColor(2), window);

    const QImage header = dialog->StringGrid1->horizontalHeader()->grab().toImage();
    // Samples the first header section 6 pixels in from its right edge, near the top.
    EXPECT_EQ(header.pixelColor(dialog->StringGrid1->columnWidth(0) - 6, 3).rgb(),
              QColor(128, 128, 128).rgb())
        << "grey fixed row";
}

struct MoveCase
{
    const char* name;
    int startRow;
    bool up;
    int expectedCurrent;
    // Each entry is an index into DefaultRows, listed in grid order.
    QList<int> expectedOrder; // default row shown in each row afterwards
};

class LabelMoveTest : public LabelDialogTest, public ::testing::WithParamInterface<MoveCase>
{};

TEST_P(LabelMoveTest, ExchangesWithTheNeighbourAndFollowsTheRow)
{
    const MoveCase& c = GetParam();
    // The caption column is chosen so the checks below can show the move keeps the current column.
    dialog->StringGrid1->setCurrentCell(c.startRow, TFormSetLabels::CaptionColumn);
    if (c.up)
        dialog->BitBtnUpClick();
    else
        dialog->BitBtnDownClick();
    QList<Row> expected;
    for (int index : c.expectedOrder)
        expected.append(DefaultRows[index]);
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(dialog->StringGrid1->currentRow(), c.expectedCurrent);
    EXPECT_EQ(dialog->StringGrid1->currentColumn(), TFormSetLabels::CaptionColumn);
}

// Case names count rows from 1 while startRow counts from 0, so "UpOnRow5" starts at index 4 and
// swaps indices 3 and 4. The last lambda turns each case's name into the test name.
INSTANTIATE_TEST_SUITE_P(
    Rows, LabelMoveTest,
    ::testing::Values(MoveCase{"UpOnRow1DoesNothing", 0, true, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
                      MoveCase{"DownOnRow10DoesNothing", 9, false, 9, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
                      MoveCase{"DownOnRow2ExchangesRows2And3", 1, false, 2, {0, 2, 1, 3, 4, 5, 6, 7, 8, 9}},
                      MoveCase{"UpOnRow5ExchangesRows4And5", 4, true, 3, {0, 1, 2, 4, 3, 5, 6, 7, 8, 9}},
                      MoveCase{"UpOnRow10ExchangesRows9And10", 9, true, 8, {0, 1, 2, 3, 4, 5, 6, 7, 9, 8}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabelDialogTest, SaveWritesEveryRowReloadsTheLabelsAndCloses)
{
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    dialog->StringGrid1->setCurrentCell(2, 0);
    // Delete empties both cells of the current row, index 2.
    dialog->BitBtnDeleteClick();
    EXPECT_EQ(rows()[2], Row());
    dialog->setCellText(3, TFormSetLabels::ColorColumn, QString()); // description kept in the cell
    dialog->setCellText(4, TFormSetLabels::ColorColumn, QStringLiteral(" clRed "));
    dialog->setCellText(5, TFormSetLabels::CaptionColumn, QStringLiteral(" 後で "));
    // Moving a row moves the label to another entry.
    dialog->StringGrid1->setCurrentCell(1, 0);
    // Row 1 and the emptied row 2 swap, so 重要 goes to the third entry and the second entry gets
    // the empty row.
    dialog->BitBtnDownClick();
    // Created after the edits, the counter sees only the writes made by the save.
    FileAccessCounter settingsFile(SettingsStore().filePath());

    dialog->BitBtnSaveCloseClick();

    // Spaces around colours and captions are written as typed. An empty colour text is written as
    // "clWhite," and its caption is not written, as the fourth entry shows for the caption still
    // in row 3.
    const QStringList expected = {"clWhite,なし",   "clWhite,",       "$008080FF,重要", "clWhite,",
                                  " clRed ,要準備", "clWhite, 後で ", "clWhite,",       "clWhite,",
                                  "clWhite,",       "clWhite,"};
    for (int slot = 1; slot <= LabelEntryCount; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(storedEntry(slot), expected[slot - 1]);
    }
    EXPECT_EQ(settingsFile.writes(), 1) << "the ten entries go to the file together";
    // A successful save asks for one reload.
    EXPECT_EQ(readLabelsCalls, 1);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(testPrompter().errors().isEmpty());
}

TEST_F(LabelDialogTest, AColourTextThatDoesNotConvertIsSavedAndTheDialogStaysOpen)
{
    // Both saves call the reload, the failing one too, as the final count of 2 shows. This flag
    // makes those reloads read the stored entries, including the one that does not convert.
    loadOnRead = true;
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    dialog->setCellText(1, TFormSetLabels::ColorColumn, QStringLiteral("pink"));

    dialog->BitBtnSaveCloseClick();

    // Row index 1 goes to entry 2, and it is written even though its colour text does not convert.
    EXPECT_EQ(storedEntry(2), QStringLiteral("pink,重要"));
    EXPECT_EQ(testPrompter().errors(), QStringList{QStringLiteral("'pink' は整数ではありません.")});
    EXPECT_EQ(finished.count(), 0);

    // Corrected and saved again, the dialog closes.
    testPrompter().clear();
    dialog->setCellText(1, TFormSetLabels::ColorColumn, QStringLiteral("clFuchsia"));
    dialog->BitBtnSaveCloseClick();
    EXPECT_TRUE(testPrompter().errors().isEmpty());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(readLabelsCalls, 2);
}

// expectedPreset is the colour the chooser opens with. A null answer stands for cancelling the
// chooser, and expectedText is the colour cell afterwards.
struct ColorCase
{
    const char* name;
    QString colorText;
    QColor expectedPreset;
    std::optional<QColor> answer;
    QString expectedText;
};

class LabelColorTest : public LabelDialogTest, public ::testing::WithParamInterface<ColorCase>
{};

TEST_P(LabelColorTest, PresetsTheChooserAndWritesTheChosenColour)
{
    const ColorCase& c = GetParam();
    dialog->setCellText(6, TFormSetLabels::ColorColumn, c.colorText);
    dialog->StringGrid1->setCurrentCell(6, TFormSetLabels::CaptionColumn);
    // One answer is queued for the single chooser request.
    testPrompter().colorAnswers.push_back(c.answer);

    dialog->BitBtnColorDialogClick();

    ASSERT_EQ(testPrompter().colorRequests.size(), 1);
    EXPECT_EQ(testPrompter().colorRequests[0].rgb(), c.expectedPreset.rgb());
    EXPECT_EQ(dialog->cellText(6, TFormSetLabels::ColorColumn), c.expectedText);
    // The chooser only writes the colour column; the caption of row 6 stays empty.
    EXPECT_EQ(dialog->cellText(6, TFormSetLabels::CaptionColumn), QString());
}

// An exact match is written by name, as red, navy and money green show; any other colour is
// written as hex text. Text that does not convert presets white and empty text presets black.
INSTANTIATE_TEST_SUITE_P(
    Chooser, LabelColorTest,
    ::testing::Values(
        ColorCase{"PureRedWritesItsName", "$008080FF", QColor(255, 128, 128), QColor(255, 0, 0), "clRed"},
        ColorCase{"OtherColoursWriteHex", "clYellow", QColor(255, 255, 0), QColor(98, 176, 255), "$00FFB062"},
        ColorCase{"TextThatDoesNotConvertStartsOnWhite", "pink", QColor(255, 255, 255), QColor(0, 0, 128),
                  "clNavy"},
        ColorCase{"EmptyTextStartsOnBlack", "", QColor(0, 0, 0), QColor(192, 220, 192), "clMoneyGreen"},
        ColorCase{"CancelChangesNothing", "clSilver", QColor(192, 192, 192), std::nullopt, "clSilver"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabelDialogTest, AnEmptyRowStartsTheChooserOnTheLastColour)
{
    // Answers are used in order, one per chooser call.
    testPrompter().colorAnswers = {QColor(1, 2, 3), QColor(4, 5, 6)};
    dialog->StringGrid1->setCurrentCell(0, 0);
    dialog->BitBtnColorDialogClick();
    dialog->StringGrid1->setCurrentCell(2, 0);
    dialog->BitBtnDeleteClick();
    // Row 2 is empty now, yet the chooser is expected to open on the colour chosen earlier in this
    // dialog, not on black as in the EmptyTextStartsOnBlack case.
    dialog->BitBtnColorDialogClick();
    ASSERT_EQ(testPrompter().colorRequests.size(), 2);
    EXPECT_EQ(testPrompter().colorRequests[1].rgb(), QColor(1, 2, 3).rgb());
    // The second answer, (4,5,6), lands in the emptied row as hex text.
    EXPECT_EQ(dialog->cellText(2, 0), QStringLiteral("$00060504"));
}

TEST_F(LabelDialogTest, EscClosesWithoutSaving)
{
    dialog->setCellText(0, TFormSetLabels::ColorColumn, QStringLiteral("clRed"));
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    dialog->show();
    // Keys only reach the grid once the dialog is the active window.
    QApplication::setActiveWindow(dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    dialog->StringGrid1->setFocus();
    QTest::keyClick(dialog->StringGrid1, Qt::Key_Escape);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // Esc rejects the dialog: the first entry keeps its stored text and no reload is asked for.
    EXPECT_EQ(storedEntry(1), QStringLiteral("clWhite,なし"));
    EXPECT_EQ(readLabelsCalls, 0);

    // Cancel after the dialog has closed still asks for no reload.
    dialog->BitBtnCancelClick();
    EXPECT_EQ(readLabelsCalls, 0);
}

TEST_F(LabelDialogTest, AnAccessKeyActsOnTheTextBeingTyped)
{
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    dialog->StringGrid1->setCurrentCell(1, TFormSetLabels::ColorColumn);
    // Opening the inline editor moves focus away from the grid, as the next assertion checks.
    dialog->StringGrid1->editItem(dialog->StringGrid1->currentItem());
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, dialog->StringGrid1);
    // Ctrl+A selects the cell's text so the typed text replaces it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("clRed"));

    QSignalSpy clicked(dialog->BitBtnDown, &QPushButton::clicked);
    QTest::keyClick(editor, Qt::Key_D, Qt::AltModifier); // 下(&D)
    // The click signal comes after a delay, so the test waits for it instead of checking at once.
    ASSERT_TRUE(clicked.wait()); // an access key clicks after showing the button pressed

    // The text still being edited is committed before the move, so "clRed" goes down with 重要 into
    // row index 2.
    EXPECT_EQ(rows()[2], (Row{"clRed", "重要"}));
    EXPECT_EQ(rows()[1], DefaultRows[2]);
}

TEST_F(LabelDialogTest, TabOrderRunsGridColourUpDownCancelSaveDelete)
{
    QList<QWidget*> order;
    QWidget* widget = dialog->StringGrid1;
    // Walks the focus chain to collect seven stops, skipping widgets that take no focus and
    // widgets that are not direct children of the dialog, such as the grid's own parts.
    for (int i = 0; i < 7; ++i) {
        order.append(widget);
        do
            widget = widget->nextInFocusChain();
        while (widget->focusPolicy() == Qt::NoFocus || widget->parentWidget() != dialog.get());
    }
    const QList<QWidget*> expected = {dialog->StringGrid1, dialog->BitBtnColorDialog, dialog->BitBtnUp,
                                      dialog->BitBtnDown,  dialog->BitBtnCancel,      dialog->BitBtnSaveClose,
                                      dialog->BitBtnDelete};
    EXPECT_EQ(order, expected);
    // No button is default or auto-default, so Enter in the grid triggers none of them.
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        EXPECT_FALSE(button->autoDefault() || button->isDefault()) << button->objectName().toStdString();
}

} // namespace

TEST_F(LabelDialogTest, EnterPressesTheFocusedButtonAndNothingElse)
{
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    // Kept to show at the end that closing with Cancel wrote nothing.
    const QString stored = storedEntry(2);

    // In the grid Enter presses nothing: the dialog has no default button.
    dialog->StringGrid1->setFocus();
    dialog->StringGrid1->setCurrentCell(2, 0);
    QTest::keyClick(dialog->StringGrid1, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(rows(), DefaultRows);

    // On 下(&D) it moves the row down, and the dialog stays open.
    dialog->BitBtnDown->setFocus();
    // As the test expects, focusing this button makes it the default while it has focus.
    EXPECT_TRUE(dialog->BitBtnDown->isDefault());
    QTest::keyClick(dialog->BitBtnDown, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    // The current row, index 2 from the grid step above, moves down to index 3.
    EXPECT_EQ(rows()[3], DefaultRows[2]);

    // Back in the grid, no button is left to take Enter.
    dialog->StringGrid1->setFocus();
    // Once focus returns to the grid, the button focused before is expected to be default no more.
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
    QTest::keyClick(dialog->StringGrid1, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());

    // On キャンセル it closes the dialog without saving.
    dialog->BitBtnCancel->setFocus();
    // Enter on the focused Cancel button closes the dialog without saving or asking for a reload.
    QTest::keyClick(dialog->BitBtnCancel, Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(storedEntry(2), stored);
    EXPECT_EQ(readLabelsCalls, 0);
}
