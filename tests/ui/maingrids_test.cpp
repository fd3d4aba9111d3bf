/*
 * Exercises the project, task and task-list grids of the main form together with their navigators,
 * footer, scheduler and task strip, using simulated clicks and keys and checking the data tables
 * and the recorded prompts. Most tests start the data module, add rows through the fixture helpers
 * and only then start the form, so the form opens on that data. Tests that loop over cases give
 * each case its own TempHome and delete FormMain and DtmTavimolen at its end. The test prompter
 * records every dialog and hands out answers queued in advance, so no real dialog blocks a test.
 */
#include "formmainfixture.h"

#include "scheduler/schedulercontrol.h"
#include "settings/colortext.h"
#include "ui/datasettablemodel.h"
#include "ui/dbgrid.h"
#include "ui/dbnavigator.h"
#include "ui/gridfooter.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

namespace {

using MainGridsTest = FormMainFixture;

// The vertical header text is the grid's record indicator. The tests expect "▶" for the current
// row, "I" while it is being edited and "*" for an inserted row.
QString indicatorOf(DBGrid* grid, int row)
{
    return grid->model()->headerData(row, Qt::Vertical).toString();
}

} // namespace

TEST_F(MainGridsTest, NavigatorDeleteAsksFirst)
{
    struct DeleteCase
    {
        const char* name;
        bool fromGrid;
        bool answer;
        int tasksLeft;
    };
    const DeleteCase cases[] = {{"navigator, キャンセル keeps the row", false, false, 2},
                                {"navigator, OK deletes it", false, true, 1},
                                {"Ctrl+Delete in the grid, キャンセル", true, false, 2},
                                {"Ctrl+Delete in the grid, OK", true, true, 1}};
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome ownHome;
        startDataModule();
        addProject(QStringLiteral("P"));
        addTask(QStringLiteral("a"), {2024, 1, 1}, {2024, 1, 2});
        addTask(QStringLiteral("b"), {2024, 1, 2}, {2024, 1, 3});
        TFormMain& form = startForm();
        // Clears the prompts of earlier work and queues the one answer the delete confirmation
        // consumes.
        testPrompter().clear();
        testPrompter().okCancelAnswers.push_back(c.answer);

        if (c.fromGrid)
            QTest::keyClick(form.cxGridTask, Qt::Key_Delete, Qt::ControlModifier);
        else
            QTest::mouseClick(form.DBNavigator2->button(DBNavigator::Delete), Qt::LeftButton);

        // Exactly one confirmation must be shown, whichever way the delete was started.
        ASSERT_EQ(testPrompter().shown.size(), 1);
        EXPECT_EQ(testPrompter().shown[0].kind, QStringLiteral("okcancel"));
        EXPECT_EQ(testPrompter().shown[0].text, QStringLiteral("レコードを削除しますか？"));
        EXPECT_EQ(tasks().recordCount(), c.tasksLeft);
        // The table and the grid's model must agree, so the model also drops the deleted row.
        EXPECT_EQ(form.cxGridTask->model()->rowCount(), c.tasksLeft);
        delete FormMain;
        delete DtmTavimolen;
    }
}

TEST_F(MainGridsTest, LeavingAGridPostsAsEachGridDoes)
{
    struct ExitCase
    {
        const char* name;
        bool projectGrid;
        bool newRow;
        DataSetState after;
    };
    // The project grid posts both an edited row and a new row when it loses focus. The task grid
    // posts a new task but leaves an edited task in edit.
    const ExitCase cases[] = {
        {"project being edited is posted", true, false, DataSetState::Browse},
        {"new project is posted", true, true, DataSetState::Browse},
        {"new task is posted", false, true, DataSetState::Browse},
        {"task being edited stays in edit", false, false, DataSetState::Edit},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome ownHome;
        startDataModule();
        addProject(QStringLiteral("P"));
        addTask(QStringLiteral("a"), {2024, 1, 1}, {2024, 1, 2});
        TFormMain& form = startForm();
        showActive(form);
        DBGrid* grid = c.projectGrid ? form.cxGridProject : form.cxGridTask;
        Table& table = grid->table();
        grid->setFocus();
        if (c.newRow)
            table.insert();
        else
            table.edit();
        table.fieldByName(c.projectGrid ? QStringLiteral("ProjectName") : QStringLiteral("Caption"))
            .setAsString(QStringLiteral("changed"));

        // Moving the focus to the spin box is what leaves the grid.
        form.SpinEditMove->setFocus();

        EXPECT_EQ(table.state(), c.after);
        EXPECT_EQ(table.recordCount(), c.newRow ? 2 : 1);
        EXPECT_TRUE(testPrompter().errors().isEmpty());
        // Discards whatever is still in edit before the form is deleted.
        table.cancel();
        delete FormMain;
        delete DtmTavimolen;
    }
}

TEST_F(MainGridsTest, TitleFollowsTheProjectChosenInTheGrid)
{
    startDataModule();
    addProject(QStringLiteral("Alpha"));
    addProject(QStringLiteral("   "));
    addProject(QStringLiteral(" A "));
    projects().first();
    TFormMain& form = startForm();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Tavimolen - Alpha"));

    // A name of only spaces gives the bare "Tavimolen", while " A " is shown with its spaces kept.
    // The last case returns to row 0.
    const std::pair<int, QString> cases[] = {{1, QStringLiteral("Tavimolen")},
                                             {2, QStringLiteral("Tavimolen -  A ")},
                                             {0, QStringLiteral("Tavimolen - Alpha")}};
    for (const auto& [row, title] : cases) {
        SCOPED_TRACE(row);
        // viewIndex turns a table row into the grid's index, so setting it should move the table's
        // current row too.
        form.cxGridProject->setCurrentIndex(form.cxGridProject->viewIndex(row, 0));
        EXPECT_EQ(projects().currentRow(), row);
        EXPECT_EQ(form.windowTitle(), title);
    }
}

TEST_F(MainGridsTest, ProjectUnitSetsTheGanttScale)
{
    startDataModule();
    addProject(QStringLiteral("monthly"), QStringLiteral("月"));
    addProject(QStringLiteral("no unit"), QString());
    addProject(QStringLiteral("weekly"), QStringLiteral("週"));
    projects().first();
    TFormMain& form = startForm();
    SchedulerControl* scheduler = form.cxSchedulerTavimolen;
    // "月" sets a monthly minor unit. The unitless project keeps Month, and "週" gives Week over
    // Day.
    EXPECT_EQ(scheduler->minorUnit(), ScaleUnit::Month);
    projects().next();
    EXPECT_EQ(scheduler->minorUnit(), ScaleUnit::Month);
    // Moving the table with next also moves the grid's current row.
    EXPECT_EQ(form.cxGridProject->currentIndex().row(), 1);
    projects().next();
    EXPECT_EQ(scheduler->majorUnit(), ScaleUnit::Week);
    EXPECT_EQ(scheduler->minorUnit(), ScaleUnit::Day);
}

TEST_F(MainGridsTest, TypingEditsTheRowEnterMovesOnEscCancels)
{
    startDataModule();
    addProject(QStringLiteral("Alpha"));
    TFormMain& form = startForm();
    showActive(form);
    DBGrid* grid = form.cxGridProject;
    grid->setFocus();
    grid->setCurrentIndex(grid->viewIndex(0, 0));
    EXPECT_EQ(indicatorOf(grid, 0), QStringLiteral("▶"));

    // The first key typed on the grid puts the table in edit and opens an editor, which then holds
    // the focus for the rest of the word.
    QTest::keyClicks(grid, QStringLiteral("B"));
    EXPECT_EQ(projects().state(), DataSetState::Edit);
    EXPECT_EQ(indicatorOf(grid, 0), QStringLiteral("I"));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("eta"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(projects().fieldByName(QStringLiteral("ProjectName")).asString(), QStringLiteral("Beta"));
    // Enter saves "Beta" and moves to column 1.
    EXPECT_EQ(grid->currentIndex().column(), 1); // Enter moved on to the next cell

    // Leave the next cell's editor with Esc, then Esc again cancels the row.
    if (QApplication::focusWidget() != grid)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // The first Esc only closes the next cell's editor. The one sent to the grid cancels the whole
    // row, restoring "Alpha".
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(projects().state(), DataSetState::Browse);
    EXPECT_EQ(projects().fieldByName(QStringLiteral("ProjectName")).asString(), QStringLiteral("Alpha"));
    EXPECT_EQ(indicatorOf(grid, 0), QStringLiteral("▶"));
}

TEST_F(MainGridsTest, TypingIntoAFilledCellReplacesItsText)
{
    // Every kind of text editor of the task grid: a key pressed on a filled cell starts the
    // text afresh, the remark's memo too, so what is typed never lands in front of old text.
    startDataModule();
    addProject(QStringLiteral("Alpha"));
    addTask(QStringLiteral("old caption"), {2024, 1, 1}, {2024, 1, 2});
    tasks().edit();
    tasks().fieldByName(QStringLiteral("Message")).setAsString(QStringLiteral("old remark"));
    tasks().post();
    TFormMain& form = startForm();
    showActive(form);
    const struct
    {
        int column;
        const char* field;
    } cells[] = {{3, "Caption"}, {6, "Message"}};
    for (const auto& cell : cells) {
        SCOPED_TRACE(cell.field);
        DBGrid* grid = form.cxGridTask;
        grid->setFocus();
        grid->setCurrentIndex(grid->viewIndex(0, cell.column));
        // The first key goes to the grid and opens the editor. The rest goes to the editor, so
        // "New" shows that the old text was dropped.
        QTest::keyClicks(grid, QStringLiteral("N"));
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, grid);
        QTest::keyClicks(editor, QStringLiteral("ew"));
        // The navigator's Post ends the edit, leaving the task in browse.
        QTest::mouseClick(form.DBNavigator2->button(DBNavigator::Post), Qt::LeftButton);
        EXPECT_EQ(tasks().state(), DataSetState::Browse);
        EXPECT_EQ(tasks().fieldByName(QString::fromLatin1(cell.field)).asString(), QStringLiteral("New"));
    }
}
TEST_F(MainGridsTest, CurrentRowFollowsBothWaysAlsoWhenSorted)
{
    startDataModule();
    addProject(QStringLiteral("b"));
    addProject(QStringLiteral("c"));
    addProject(QStringLiteral("a"));
    projects().first();
    TFormMain& form = startForm();
    DBGrid* grid = form.cxGridProject;

    // Before sorting, table row 1 ("c") is shown at view row 1.
    projects().next();
    EXPECT_EQ(grid->tableRow(grid->currentIndex().row()), 1);

    // Sorting reorders only the view: the table keeps b, c, a while the view shows a, b, c. The
    // current row stays on "c", now at view row 2.
    grid->sortByColumn(0, Qt::AscendingOrder); // a, b, c in the view only
    EXPECT_EQ(projects().row(0).asString(QStringLiteral("ProjectName")), QStringLiteral("b"));
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("a"));
    EXPECT_EQ(grid->currentIndex().data().toString(), QStringLiteral("c"));

    // Choosing view row 0 makes "a", table row 2, the current record.
    grid->setCurrentIndex(grid->model()->index(0, 0));
    EXPECT_EQ(projects().fieldByName(QStringLiteral("ProjectName")).asString(), QStringLiteral("a"));
    EXPECT_EQ(indicatorOf(grid, 0), QStringLiteral("▶"));
}

TEST_F(MainGridsTest, NewProjectRowTakesTheFocusToItsFirstCell)
{
    startDataModule();
    addProject(QStringLiteral("Alpha"));
    TFormMain& form = startForm();
    showActive(form);
    // The focus is put on the task grid and the project grid's current column on 2, so the insert
    // has to move both.
    form.cxGridTask->setFocus();
    form.cxGridProject->setCurrentIndex(form.cxGridProject->viewIndex(0, 2));

    QTest::mouseClick(form.DBNavigator1->button(DBNavigator::Insert), Qt::LeftButton);

    EXPECT_EQ(projects().state(), DataSetState::Insert);
    EXPECT_TRUE(form.cxGridProject->hasFocus());
    EXPECT_EQ(form.cxGridProject->currentIndex().column(), 0);
    // The indicator is read at the table's current row, where the inserted row sits.
    EXPECT_EQ(indicatorOf(form.cxGridProject, projects().currentRow()), QStringLiteral("*"));
}

TEST_F(MainGridsTest, TaskListRowsTakeTheirLabelColour)
{
    struct RowCase
    {
        const char* name;
        QVariant labelColor;
        std::optional<QColor> background;
        bool styled;
    };
    // The stored colour has red in its lowest byte: 0x0000FFFF gives (255,255,0) and 0x008080FF
    // gives (255,128,128). clDefault sets only the font.
    const RowCase cases[] = {
        {"empty keeps the list's style", QVariant(), std::nullopt, false},
        {"yellow", 0x0000FFFF, QColor(255, 255, 0), true},
        {"pink of 重要", 0x008080FF, QColor(255, 128, 128), true},
        {"default colour keeps the background, takes the font", clDefault, std::nullopt, true},
    };
    startDataModule();
    addProject(QStringLiteral("P"));
    for (const RowCase& c : cases)
        addTask(QString::fromUtf8(c.name), {2024, 1, 1}, {2024, 1, 2}, c.labelColor);
    TFormMain& form = startForm();
    QAbstractItemModel* model = form.cxGridTaksList->model();
    // Rows appear in the order the tasks were added, so row i is case i. Both columns must carry
    // the same style.
    for (int row = 0; row < int(std::size(cases)); ++row) {
        const RowCase& c = cases[row];
        SCOPED_TRACE(c.name);
        for (int column = 0; column < 2; ++column) {
            const QVariant background = model->index(row, column).data(Qt::BackgroundRole);
            EXPECT_EQ(background.isValid(), c.background.has_value());
            if (c.background) {
                EXPECT_EQ(background.value<QBrush>().color(), *c.background);
            }
            EXPECT_EQ(model->index(row, column).data(Qt::FontRole).isValid(), c.styled);
        }
    }
}

TEST_F(MainGridsTest, TaskStripButtonsRunTheTaskOperations)
{
    startDataModule();
    addProject(QStringLiteral("P"));
    addTask(QStringLiteral("a"), {2024, 1, 1}, {2024, 1, 2});
    addTask(QStringLiteral("b"), {2024, 1, 2}, {2024, 1, 3});
    tasks().first();
    TFormMain& form = startForm();
    showActive(form);
    auto startOf = [](int row) { return tasks().row(row).asDateTime(QStringLiteral("Start")).date(); };

    // Three days later, the current task and all after it.
    form.SpinEditMove->setValue(3);
    QTest::mouseClick(form.RadioSentakugyouIkou, Qt::LeftButton);
    // Each shift asks for confirmation. One yes is queued before each button press.
    testPrompter().yesNoAnswers.push_back(true);
    QTest::mouseClick(form.BitBtnRight, Qt::LeftButton);
    EXPECT_EQ(startOf(0), QDate(2024, 1, 4));
    EXPECT_EQ(startOf(1), QDate(2024, 1, 5));

    // Only the current one, three days earlier.
    QTest::mouseClick(form.RadioSentakugyouNomi, Qt::LeftButton);
    testPrompter().yesNoAnswers.push_back(true);
    // RadioSentakugyouNomi moves only the current task: 1/4 goes back to 1/1 while the second task
    // keeps 1/5.
    QTest::mouseClick(form.BitBtnLeft, Qt::LeftButton);
    EXPECT_EQ(startOf(0), QDate(2024, 1, 1));
    EXPECT_EQ(startOf(1), QDate(2024, 1, 5));

    // Moving the task down puts "b" in row 0 while "a" stays the current record. Moving it up
    // restores the order.
    QTest::mouseClick(form.BitBtnDispDown, Qt::LeftButton);
    EXPECT_EQ(tasks().row(0).asString(QStringLiteral("Caption")), QStringLiteral("b"));
    EXPECT_EQ(tasks().fieldByName(QStringLiteral("Caption")).asString(), QStringLiteral("a"));
    QTest::mouseClick(form.BitBtnDispUp, Qt::LeftButton);
    EXPECT_EQ(tasks().row(0).asString(QStringLiteral("Caption")), QStringLiteral("a"));

    // Alt+C presses "&CSV": the save prompt comes; cancelling it writes nothing.
    testPrompter().fileAnswers.push_back(std::nullopt);
    // The key goes to the window handle so the mnemonic is resolved by the window rather than by a
    // focused widget.
    QTest::keyClick(form.windowHandle(), Qt::Key_C, Qt::AltModifier);
    // A mnemonic presses the button visibly, so the click comes a moment later.
    ASSERT_TRUE(QTest::qWaitFor([] { return !testPrompter().fileRequests.isEmpty(); }));
    ASSERT_EQ(testPrompter().fileRequests.size(), 1);
    EXPECT_EQ(testPrompter().fileRequests[0].title, QStringLiteral("CSVファイルへの出力"));
    EXPECT_TRUE(testPrompter().errors().isEmpty());
}

TEST_F(MainGridsTest, LeavingTheProjectGridWhileTypingSavesWhatWasTyped)
{
    startDataModule();
    addProject(QStringLiteral("Alpha"));
    TFormMain& form = startForm();
    showActive(form);
    DBGrid* grid = form.cxGridProject;
    grid->setFocus();
    grid->setCurrentIndex(grid->viewIndex(0, 0));
    QTest::keyClicks(grid, QStringLiteral("G")); // opens the editor, which has the keyboard from then on
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("amma"));

    // Moving the focus leaves the grid while its editor is still open.
    form.SpinEditMove->setFocus();

    EXPECT_EQ(projects().state(), DataSetState::Browse);
    EXPECT_EQ(projects().fieldByName(QStringLiteral("ProjectName")).asString(), QStringLiteral("Gamma"));
    // The title keeps "Alpha" because it changes only when the current row moves.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Tavimolen - Alpha")); // the title follows moves, not saves
}

TEST_F(MainGridsTest, CellEditorsWriteThroughTheirFields)
{
    startDataModule();
    addProject(QStringLiteral("Alpha"));
    addTask(QStringLiteral("a"), {2024, 1, 1}, {2024, 1, 8});
    TFormMain& form = startForm();
    showActive(form);
    // Opens the editor of row 0 at the given column and returns whatever took the focus, which is
    // the editor when one opened.
    auto openEditor = [](DBGrid* grid, int column) {
        grid->setFocus();
        grid->setCurrentIndex(grid->viewIndex(0, column));
        grid->edit(grid->currentIndex());
        return QApplication::focusWidget();
    };
    // Focusing the spin box is the way every editor below is left.
    auto leave = [&form] { form.SpinEditMove->setFocus(); };

    // Status: a fixed list whose texts the field turns into codes.
    auto* status = qobject_cast<QComboBox*>(openEditor(form.cxGridProject, 2));
    ASSERT_NE(status, nullptr);
    EXPECT_FALSE(status->isEditable());
    EXPECT_EQ(status->count(), 3);
    status->setCurrentIndex(status->findText(QStringLiteral("完了")));
    leave();
    // Choosing "完了" is stored in the field as the code 9, not as its text.
    EXPECT_EQ(projects().fieldByName(QStringLiteral("ProjectStatus")).asInteger(), 9);

    // Unit: typed text is taken as it is.
    auto* unit = qobject_cast<QComboBox*>(openEditor(form.cxGridProject, 3));
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->isEditable());
    unit->setEditText(QStringLiteral("日"));
    leave();
    EXPECT_EQ(projects().fieldByName(QStringLiteral("ProjectUnit")).asString(), QStringLiteral("日"));

    // Start: a date typed in the program's date form, in one go.
    auto* date = qobject_cast<QLineEdit*>(openEditor(form.cxGridTask, 0));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->text(), QStringLiteral("2024/01/01"));
    date->selectAll();
    QTest::keyClicks(date, QStringLiteral("2024/01/03"));
    // Typed into a narrow column, the whole date stays in sight, its first digit included.
    EXPECT_GE(date->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x(),
              QFontMetrics(date->font()).horizontalAdvance(date->text()));
    QTest::keyClick(date, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(tasks().fieldByName(QStringLiteral("Start")).asDateTime().date(), QDate(2024, 1, 3));
    // After the change the task runs from 1/3 to 1/8, so its day count is 5. With one task the
    // footer's total is also 5.
    EXPECT_EQ(form.cxGridTask->model()->index(0, 2).data().toString(), QStringLiteral("5"));
    EXPECT_EQ(form.cxGridTaskFooter->text(), QStringLiteral("5"));

    // Remark: the memo takes several lines.
    auto* memo = qobject_cast<QPlainTextEdit*>(openEditor(form.cxGridTask, 6));
    ASSERT_NE(memo, nullptr);
    // A memo taller than one grid row leaves room for several lines.
    EXPECT_GT(memo->height(), form.cxGridTask->rowHeight(0));
    memo->setPlainText(QStringLiteral("一行目\n二行目"));
    leave();
    EXPECT_EQ(tasks().fieldByName(QStringLiteral("Message")).asString(), QStringLiteral("一行目\n二行目"));
    EXPECT_EQ(tasks().state(), DataSetState::Edit); // a changed task stays in edit after leaving its grid
}

TEST_F(MainGridsTest, HeadersKeepTheWindowFontWhateverTheDataAtStart)
{
    // The header font must be this family at 15 pixels whatever data the form started with.
    const QFont expected = [] {
        QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
        font.setPixelSize(15);
        return font;
    }();
    auto check = [&](const char* name) {
        SCOPED_TRACE(name);
        FormMain->show();
        QApplication::processEvents();
        for (DBGrid* grid : {FormMain->cxGridProject, FormMain->cxGridTask, FormMain->cxGridTaksList}) {
            SCOPED_TRACE(grid->objectName().toStdString());
            const QFont header = grid->horizontalHeader()->font();
            EXPECT_EQ(header.family(), expected.family());
            EXPECT_EQ(header.pixelSize(), expected.pixelSize());
        }
    };
    // Checked with no project, then with one project, then with a task, restarting the form each
    // time so the headers are built on the new data.
    start();
    check("no project");
    addProject(QStringLiteral("Alpha"));
    restart();
    check("a project without tasks");
    addTask(QStringLiteral("a"), {2024, 1, 1}, {2024, 1, 8});
    restart();
    check("a project with a task");
}

TEST_F(MainGridsTest, TabPassesOverTheReadOnlyDayCount)
{
    startDataModule();
    addProject(QStringLiteral("Alpha"));
    addTask(QStringLiteral("a"), {2024, 1, 1}, {2024, 1, 8});
    addTask(QStringLiteral("b"), {2024, 1, 8}, {2024, 1, 9});
    TFormMain& form = startForm();
    showActive(form);
    DBGrid* grid = form.cxGridTask;
    const int dayCount = grid->dataModel()->columnOfField(QStringLiteral("CalcNissuu"));
    // The day count is column 2, between 終了日翌日 (column 1) and タスク名 (column 3), which is why Tab
    // skips from 1 to 3.
    ASSERT_EQ(dayCount, 2);
    grid->setFocus();

    // Past the grid's last cell (before its first) Tab goes on to the next control, the
    // current task staying where it was, as in every table of the desktop.
    struct Case
    {
        const char* name;
        int fromRow, fromColumn;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool inEditor;
        int toRow, toColumn;
        // leaves marks the cases where the focus must end outside the grid and no editor may
        // remain open.
        bool leaves = false;
    } cases[] = {
        {"Tab from 終了日翌日 to タスク名", 0, 1, Qt::Key_Tab, {}, false, 0, 3},
        {"Shift+Tab from タスク名 to 終了日翌日", 0, 3, Qt::Key_Backtab, Qt::ShiftModifier, false, 0, 1},
        {"Tab in the 終了日翌日 editor to タスク名", 0, 1, Qt::Key_Tab, {}, true, 0, 3},
        {"Tab in the last cell to the next row's first", 0, 6, Qt::Key_Tab, {}, false, 1, 0},
        {"Tab in the last task's last cell leaves the grid", 1, 6, Qt::Key_Tab, {}, false, 1, 6, true},
        {"Tab in the last task's 備考 editor leaves the grid", 1, 6, Qt::Key_Tab, {}, true, 1, 6, true},
        {"Tab in the last task's タスク名 editor stays", 1, 3, Qt::Key_Tab, {}, true, 1, 4},
        {"Shift+Tab in the first cell leaves the grid", 0, 0, Qt::Key_Backtab, Qt::ShiftModifier, false, 0, 0,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->setCurrentIndex(grid->viewIndex(c.fromRow, c.fromColumn));
        QWidget* target = grid;
        if (c.inEditor) {
            grid->edit(grid->currentIndex());
            target = QApplication::focusWidget();
            ASSERT_NE(target, grid);
        }
        QTest::keyClick(target, c.key, c.modifiers);
        QApplication::processEvents();
        EXPECT_EQ(grid->currentIndex().row(), c.toRow);
        EXPECT_EQ(grid->currentIndex().column(), c.toColumn);
        // recNo counts from 1, so the table's current record must be the row Tab landed on.
        EXPECT_EQ(tasks().recNo(), c.toRow + 1);
        QWidget* focus = QApplication::focusWidget();
        if (c.leaves) {
            EXPECT_TRUE(focus && focus != grid && !grid->isAncestorOf(focus))
                << (focus ? focus->metaObject()->className() : "no focus");
            EXPECT_EQ(grid->indexWidget(grid->currentIndex()), nullptr) << "no editor left open";
        } else if (focus != grid) {
            // An editor still open after a move is closed with Esc, so that the next case starts
            // on the grid itself.
            QTest::keyClick(focus, Qt::Key_Escape);
        }
        // Brings the focus back after the cases that left the grid.
        grid->setFocus();
    }
}

TEST_F(MainGridsTest, OnlyWorkDaysSwitchesTheChartAndEveryDayCountTogetherOrNotAtAll)
{
    // Monday 2024-01-01 to Monday 01-08: 7 days, 5 of them work days.
    settings().WriteBool(QStringLiteral("WorkDays"), QStringLiteral("Sat"), false);
    settings().WriteBool(QStringLiteral("WorkDays"), QStringLiteral("Sun"), false);
    startDataModule();
    addProject(QStringLiteral("Alpha"));
    addTask(QStringLiteral("a"), {2024, 1, 1}, {2024, 1, 8});
    addTask(QStringLiteral("b"), {2024, 1, 1}, {2024, 1, 8});
    tasks().first();
    TFormMain& form = startForm();
    showActive(form);
    DBGrid* grid = form.cxGridTask;
    auto dayCounts = [grid] {
        return QStringList{grid->model()->index(0, 2).data().toString(),
                           grid->model()->index(1, 2).data().toString()};
    };

    // A start the field refuses, left open in its editor.
    grid->setFocus();
    grid->setCurrentIndex(grid->viewIndex(0, 0));
    grid->edit(grid->currentIndex());
    auto* start = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(start, nullptr);
    start->selectAll();
    // "abc" is refused as a start, so it stays in the editor when the switch is triggered.
    QTest::keyClicks(start, QStringLiteral("abc"));
    form.DispOnlyWeekDay->trigger();

    // The switch reports one error and changes nothing: the action stays unchecked, the chart
    // shows every day, and each task still counts 7 days, 14 in the footer.
    EXPECT_EQ(testPrompter().errors().size(), 1);
    EXPECT_FALSE(form.DispOnlyWeekDay->isChecked()) << "the entry shows what is in effect";
    EXPECT_FALSE(form.cxSchedulerTavimolen->workDaysOnly());
    EXPECT_EQ(dayCounts(), (QStringList{"7", "7"}));
    EXPECT_EQ(form.cxGridTaskFooter->text(), QStringLiteral("14"));

    // Corrected, the switch goes through whole.
    start->selectAll();
    // With the start at 1/2, task a covers Tuesday to Friday, 4 work days. Task b still covers
    // Monday to Friday, 5 days. The footer is 9.
    QTest::keyClicks(start, QStringLiteral("2024/01/02"));
    form.DispOnlyWeekDay->trigger();
    // The count stays at one error, so the corrected start is taken without a new prompt.
    EXPECT_EQ(testPrompter().errors().size(), 1);
    EXPECT_TRUE(form.DispOnlyWeekDay->isChecked());
    EXPECT_TRUE(form.cxSchedulerTavimolen->workDaysOnly());
    EXPECT_EQ(dayCounts(), (QStringList{"4", "5"}));
    EXPECT_EQ(form.cxGridTaskFooter->text(), QStringLiteral("9"));
}
