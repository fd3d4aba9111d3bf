/*
 * Drives the main form's grids, the shift-amount spin box and the label dialog with the
 * composition and commit events an input method sends, then checks what reaches the tables or the
 * settings. The Cells table names each text cell by member pointers to its grid and navigator, so
 * one test body can loop over every cell, every way of opening the editor and every way of
 * leaving. fillData builds fixed rows, and valueOf reads them back from row 0. Each looped case
 * gets its own TempHome, starts the data module and form anew, and deletes both at its end.
 */
#include "formmainfixture.h"

#include "support/inputmethodevents.h"
#include "ui/dbgrid.h"
#include "ui/dbnavigator.h"
#include "ui/taskstrip.h"
#include "ui/tformsetlabels.h"

#include <QApplication>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

#include <functional>

// Japanese typed through an input method: a conversion shown and not yet confirmed when the
// user leaves the field is confirmed and saved, never lost, wherever the user goes next. The
// input method is played by sending the events it sends.
namespace {

// One editable text cell of the main form, located by member pointers so that the same entry
// resolves against each freshly created TFormMain.
struct Cell
{
    const char* name;
    DBGrid* TFormMain::*grid;
    int column;
    DBNavigator* TFormMain::*navigator;
    // Picks the table valueOf reads: projects when true, tasks otherwise.
    bool project;
    const char* field;
    // The text fillData leaves in this cell. It is the prefix expected when F2 opens the editor
    // and the new word is added at its end.
    QString old;
};

// The task list's column 1 shows the task caption, so that entry shares "旧タスク" with the task name
// entry.
const Cell Cells[] = {
    {"project name", &TFormMain::cxGridProject, 0, &TFormMain::DBNavigator1, true, "ProjectName",
     QStringLiteral("旧名")},
    {"task name", &TFormMain::cxGridTask, 3, &TFormMain::DBNavigator2, false, "Caption",
     QStringLiteral("旧タスク")},
    {"place", &TFormMain::cxGridTask, 4, &TFormMain::DBNavigator2, false, "Location",
     QStringLiteral("旧場所")},
    {"remark", &TFormMain::cxGridTask, 6, &TFormMain::DBNavigator2, false, "Message",
     QStringLiteral("旧備考")},
    {"task list name", &TFormMain::cxGridTaksList, 1, &TFormMain::DBNavigator3, false, "Caption",
     QStringLiteral("旧タスク")},
};

class InputMethodTest : public FormMainFixture
{
protected:
    // Two projects; the first has two tasks, the first of them with a place and a remark.
    static void fillData()
    {
        // The projects are added first and the first one is made current, so that addTask attaches
        // both tasks to "旧名".
        addProject(QStringLiteral("旧名"));
        addProject(QStringLiteral("二番"));
        projects().first();
        addTask(QStringLiteral("旧タスク"), QDate(2027, 4, 1), QDate(2027, 4, 3));
        // The place and remark are set in a separate edit and post on the task just added.
        tasks().edit();
        tasks().fieldByName(QStringLiteral("Location")).setAsString(QStringLiteral("旧場所"));
        tasks().fieldByName(QStringLiteral("Message")).setAsString(QStringLiteral("旧備考"));
        tasks().post();
        addTask(QStringLiteral("次"), QDate(2027, 4, 3), QDate(2027, 4, 5));
        // Makes the first task current again, so row 0 is the row the tests edit.
        tasks().first();
    }

    // Reads row 0 by field name rather than the current record, so the result does not depend on
    // where leaving the cell moved the cursor (for example, after clicking row 1).
    static QString valueOf(const Cell& cell)
    {
        Table& table = cell.project ? projects() : tasks();
        return table.row(0).asString(QString::fromLatin1(cell.field));
    }
};

TEST_F(InputMethodTest, AConversionLeftUnconfirmedInACellIsSaved)
{
    enum class Open
    {
        ByTyping, // the composition itself opens the editor
        WithF2,   // the editor is open first, the word is added at its end
    };
    struct Ending
    {
        const char* name;
        std::function<void(TFormMain&, const Cell&)> leave;
    };
    // The three ways of leaving a cell with an unconfirmed composition: moving the current row,
    // posting explicitly, or closing the window.
    const Ending endings[] = {
        {"another row clicked",
         [](TFormMain& form, const Cell& cell) {
             DBGrid* grid = form.*cell.grid;
             // Clicks the centre of row 1 in the same column, so the edited row loses the current
             // position and has to be saved before the move.
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                               grid->visualRect(grid->model()->index(1, cell.column)).center());
         }},
        {"the navigator's post",
         [](TFormMain& form, const Cell& cell) {
             QTest::mouseClick((form.*cell.navigator)->button(DBNavigator::Post), Qt::LeftButton);
         }},
        {"closing the window", [](TFormMain& form, const Cell&) { EXPECT_TRUE(form.close()); }},
    };
    // Five cells, two ways of opening and three endings give 30 cases, each run from scratch.
    for (const Cell& cell : Cells) {
        for (const Open open : {Open::ByTyping, Open::WithF2}) {
            for (const Ending& ending : endings) {
                SCOPED_TRACE(QStringLiteral("%1, %2, %3")
                                 .arg(QString::fromUtf8(cell.name),
                                      open == Open::ByTyping ? QStringLiteral("typed") : QStringLiteral("F2"),
                                      QString::fromUtf8(ending.name))
                                 .toStdString());
                // A fresh home for each case, so data saved by one case never shows up in the
                // next.
                TempHome ownHome;
                startDataModule();
                fillData();
                TFormMain& form = startForm();
                showActive(form);
                DBGrid* grid = form.*cell.grid;
                // Focus and current index are set before any composition, because the composition
                // events go to whatever has the focus.
                grid->setFocus();
                grid->setCurrentIndex(grid->model()->index(0, cell.column));
                QString expected;
                if (open == Open::ByTyping) {
                    // The kana are replaced by their conversion but never committed, so the saved
                    // value must come from the preedit text alone.
                    sendComposition(QStringLiteral("しけん"));
                    sendComposition(QStringLiteral("試験"));
                    expected = QStringLiteral("試験");
                } else {
                    // F2 opens the editor with the old text. The cursor is moved to its end so
                    // that the composition is appended rather than inserted at the start.
                    QTest::keyClick(grid, Qt::Key_F2);
                    QWidget* editor = QApplication::focusWidget();
                    if (auto* line = qobject_cast<QLineEdit*>(editor))
                        line->end(false);
                    else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor))
                        memo->moveCursor(QTextCursor::End);
                    else
                        FAIL() << "no editor";
                    sendComposition(QStringLiteral("かいはつ"));
                    sendComposition(QStringLiteral("開発"));
                    // For the project name this gives "旧名開発".
                    expected = cell.old + QStringLiteral("開発");
                }
                ending.leave(form, cell);
                EXPECT_TRUE(testPrompter().errors().isEmpty())
                    << testPrompter().errors().join(' ').toStdString();
                // Only the closing ending hides the form. In that case the form is restarted
                // before the value is read.
                if (!FormMain->isVisible())
                    restart();
                EXPECT_EQ(valueOf(cell), expected);
                // Both are deleted so that the next case's startDataModule and startForm build new
                // ones.
                delete FormMain;
                delete DtmTavimolen;
            }
        }
    }
}

TEST_F(InputMethodTest, TheCandidatesOfARemarkStartedByTypingOpenAtTheRemark)
{
    start();
    fillData();
    showActive(*FormMain);
    DBGrid* grid = FormMain->cxGridTask;
    grid->setFocus();
    // Column 6 is the remark, whose editor is a QPlainTextEdit rather than a line edit.
    grid->setCurrentIndex(grid->model()->index(0, 6));
    // One composition on a cell without an open editor is enough to open the memo.
    sendComposition(QStringLiteral("び"));
    auto* memo = qobject_cast<QPlainTextEdit*>(grid->indexWidget(grid->currentIndex()));
    ASSERT_NE(memo, nullptr);
    // Asked as the platform asks: the object with the focus, about its cursor.
    auto* focus = qobject_cast<QWidget*>(QGuiApplication::focusObject());
    ASSERT_NE(focus, nullptr);
    QInputMethodQueryEvent query(Qt::ImCursorRectangle);
    QApplication::sendEvent(focus, &query);
    // The cursor rectangle comes back in the focus object's own coordinates. Translating it by
    // that widget's global origin puts it in screen coordinates, like memoArea.
    const QRect cursor = query.value(Qt::ImCursorRectangle).toRect().translated(focus->mapToGlobal(QPoint()));
    const QRect memoArea(memo->mapToGlobal(QPoint()), memo->size());
    EXPECT_TRUE(memoArea.contains(cursor.center())) << "cursor at " << cursor.x() << "," << cursor.y();
}

TEST_F(InputMethodTest, NumberAndDateCellsTakeFullWidthDigits)
{
    struct Case
    {
        const char* name;
        DBGrid* TFormMain::*grid;
        int column;
        bool project;
        const char* field;
        QString confirmed;
        QString shown;
    };
    const Case cases[] = {
        {"start month", &TFormMain::cxGridProject, 1, true, "StartYearMonth", QStringLiteral("２０２７０１"),
         QStringLiteral("202701")},
        {"start", &TFormMain::cxGridTask, 0, false, "Start", QStringLiteral("２０２７／０４／２０"),
         QStringLiteral("2027/04/20")},
        {"day after the last", &TFormMain::cxGridTask, 1, false, "Finish",
         QStringLiteral("２０２７－０４－２５"), QStringLiteral("2027/04/25")},
        {"completion", &TFormMain::cxGridTask, 5, false, "TaskCompleteField", QStringLiteral("５０"),
         QStringLiteral("50")},
        {"completion in the task list", &TFormMain::cxGridTaksList, 0, false, "TaskCompleteField",
         QStringLiteral("　８０"), QStringLiteral("80")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome ownHome;
        startDataModule();
        fillData();
        TFormMain& form = startForm();
        showActive(form);
        DBGrid* grid = form.*c.grid;
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, c.column));
        QTest::keyClick(grid, Qt::Key_F2);
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(line, nullptr);
        // Selecting everything first makes the committed text replace the old value instead of
        // joining it.
        line->selectAll();
        sendComposition(c.confirmed);
        // The same text is composed and then committed, as an input method does when the user
        // confirms a conversion.
        sendConfirmed(c.confirmed);
        QTest::keyClick(line, Qt::Key_Return);
        QCoreApplication::processEvents(); // the delegate hands the text on after the key
        EXPECT_TRUE(testPrompter().errors().isEmpty()) << testPrompter().errors().join(' ').toStdString();
        Table& table = c.project ? projects() : tasks();
        // Enter may leave the row in edit, so it is posted before the formatted value is read.
        if (table.isEditing())
            table.post();
        // The display text is compared, not the stored value, so each case also checks the field's
        // formatting.
        EXPECT_EQ(table.displayText(0, table.fieldIndex(QString::fromLatin1(c.field))), c.shown);
        delete FormMain;
        delete DtmTavimolen;
    }
}

TEST_F(InputMethodTest, ARefusedDateSaysWhatToType)
{
    start();
    fillData();
    showActive(*FormMain);
    DBGrid* grid = FormMain->cxGridTask;
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 0));
    QTest::keyClick(grid, Qt::Key_F2);
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(line, nullptr);
    // April has only 30 days, so "4/31" cannot become a date and the field refuses it.
    line->setText(QStringLiteral("4/31"));
    QTest::keyClick(line, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate hands the text on after the key
    EXPECT_EQ(testPrompter().errors(),
              QStringList{QStringLiteral("開始日は 2027/04/20 のように、年/月/日 の形で入力してください。"
                                         "4/20 のように年を省くと今年の日付になります。")});
    // After the refusal the same line edit is still the cell's editor, so the user can correct the
    // text.
    EXPECT_EQ(grid->indexWidget(grid->currentIndex()), line) << "the text stays to be corrected";
}

TEST_F(InputMethodTest, TheShiftAmountTakesFullWidthDigits)
{
    start();
    showActive(*FormMain);
    QSpinBox* amount = FormMain->PanelBottomRightTop->SpinEditMove;
    amount->setFocus();
    // Selecting first makes "１２" replace the spin box's value rather than join it.
    amount->selectAll();
    sendComposition(QStringLiteral("１２"));
    sendConfirmed(QStringLiteral("１２"));
    QTest::keyClick(amount, Qt::Key_Return);
    EXPECT_EQ(amount->value(), 12);
}

TEST_F(InputMethodTest, TheLabelDialogSavesAConversionLeftInADescription)
{
    start();
    showActive(*FormMain);
    for (const bool byTyping : {true, false}) {
        SCOPED_TRACE(byTyping ? "typed" : "F2");
        // The dialog is built on the stack, so each pass of the loop gets a new one.
        TFormSetLabels dialog([] {}, FormMain);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QTableWidget* grid = dialog.StringGrid1;
        grid->setFocus();
        // Row 5, column 1 is the description that the expectation below reads back as "Label6",
        // stored after the colour name "clWhite".
        grid->setCurrentCell(5, 1);
        // Sent where the input method sends them: the grid until an editor has the focus.
        QObject* target = grid;
        if (!byTyping) {
            QTest::keyClick(grid, Qt::Key_F2);
            target = grid->indexWidget(grid->currentIndex());
        }
        sendComposition(QStringLiteral("かくにん"), target);
        sendComposition(QStringLiteral("確認"), target);
        // Saved by its access key or Enter elsewhere: the button takes no focus.
        dialog.BitBtnSaveCloseClick();
        EXPECT_TRUE(testPrompter().errors().isEmpty());
        EXPECT_EQ(settings().ReadString(QStringLiteral("Labels"), QStringLiteral("Label6"), QString()),
                  QStringLiteral("clWhite,確認"));
    }
}

} // namespace
