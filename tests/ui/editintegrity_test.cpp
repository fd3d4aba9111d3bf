/*
 * Drives the main window with the test mouse and keyboard, then reads the table files back with
 * plain SQLite and compares what was saved with what the grids, the chart and the data sets show.
 * Helpers open a cell editor on the current row and type into it, click navigator buttons and
 * render stored and shown task rows in one "caption|start|completion|message" form so the two
 * compare directly. Several tests loop over cases, each case with its own TempHome, data module
 * and form, deleted at the end of the case so the next starts empty.
 */
#include "formmainfixture.h"

#include "base/guard.h"
#include "scheduler/ganttview.h"
#include "scheduler/schedulercontrol.h"
#include "scheduler/schedulerevent.h"
#include "scheduler/schedulereventdialog.h"
#include "ui/dbgrid.h"
#include "ui/dbgriddelegate.h"
#include "ui/dbnavigator.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <sqlite3.h>

#include <functional>

// What the window shows against what the files hold, on the everyday paths where the two
// could drift apart: navigator buttons pressed with a cell editor open, moves between
// projects with a task pending, saves that re-sort a grid, refused values and rollbacks.
namespace {

using EditIntegrityTest = FormMainFixture;

// Rows of a table file read with plain SQLite, one text per row with its columns joined by
// "|" (empty for NULL); dates as the grids show them.
QStringList stored(const QString& table, const QString& columns, const QString& tail)
{
    QStringList rows;
    sqlite3* db = nullptr;
    const QString path = DtmTavimolen->DBDbTavimolen.tableFilePath(table);
    // The file is opened read-only on a connection of its own, so only what was committed to the
    // file is seen, not what a data set holds in memory.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 can return a handle even when it fails, so it is closed here as well.
        sqlite3_close(db);
        ADD_FAILURE() << "cannot open " << path.toStdString();
        return rows;
    }
    sqlite3_stmt* st = nullptr;
    // Columns, table and tail are pasted in as they are, e.g. "SELECT ProjectName, ProjectUnit,
    // ProjectStatus FROM ProjectMasterTable ORDER BY ParentID".
    const QString sql = QStringLiteral("SELECT %1 FROM %2 %3").arg(columns, table, tail);
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK);
    // A failed prepare leaves st null, which ends the loop at once and gives no rows.
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        QStringList values;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            // NULL columns become empty strings, so a task with no completion and no message ends
            // in "||", as in "a|2024/01/01||".
            values << (text ? QString::fromUtf8(text) : QString());
        }
        rows << values.join(QLatin1Char('|'));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// Start is cut to its first ten characters with dashes turned to slashes, so a value beginning
// "2024-01-01" reads "2024/01/01", the form the grid shows.
const QString TaskColumns =
    QStringLiteral("Caption, replace(substr(Start, 1, 10), '-', '/'), TaskCompleteField, Message");

QStringList storedTasks()
{
    // Tasks of all projects, ordered by ID.
    return stored(QStringLiteral("ProjectTable"), TaskColumns, QStringLiteral("ORDER BY ID"));
}

// One project's tasks in display order.
QStringList storedTasksOf(int project)
{
    return stored(QStringLiteral("ProjectTable"), TaskColumns,
                  QStringLiteral("WHERE ParentID = %1 ORDER BY DispOrder").arg(project));
}

QStringList storedProjects()
{
    return stored(QStringLiteral("ProjectMasterTable"),
                  QStringLiteral("ProjectName, ProjectUnit, ProjectStatus"),
                  QStringLiteral("ORDER BY ParentID"));
}

// The task grid's rows as they are shown, in the same form.
QStringList shownTasks(TFormMain& form)
{
    QStringList rows;
    QAbstractItemModel* model = form.cxGridTask->model();
    // View columns 3, 0, 5 and 6 are taken in that order so each row lines up with TaskColumns:
    // caption, start, completion, message.
    for (int row = 0; row < model->rowCount(); ++row)
        rows << QStringList{model->index(row, 3).data().toString(), model->index(row, 0).data().toString(),
                            model->index(row, 5).data().toString(), model->index(row, 6).data().toString()}
                    .join(QLatin1Char('|'));
    return rows;
}

void click(DBNavigator* navigator, DBNavigator::Button button)
{
    QTest::mouseClick(navigator->button(button), Qt::LeftButton);
}

// Types text into a one-line editor, key by key where the test keyboard has the keys.
void typeInto(QLineEdit* line, const QString& text)
{
    // Everything is selected first, so the typed text replaces what the editor held instead of
    // adding to it.
    line->selectAll();
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    // Text with any character at or above 0x80, e.g. "月", is inserted in one piece instead of
    // clicked key by key.
    if (ascii)
        QTest::keyClicks(line, text);
    else
        line->insert(text);
}

// Opens the editor of a cell of the grid's current row and types into it, leaving it open.
QWidget* typeInCell(DBGrid* grid, int column, const QString& text)
{
    grid->setFocus();
    // The data set's current row is mapped to its view row, since the grid can show rows in
    // another order than the data set.
    const int row = grid->viewRow(grid->table().currentRow());
    grid->setCurrentIndex(grid->model()->index(row, column));
    grid->edit(grid->currentIndex());
    // The editor that edit() opens takes the focus, so it is found as the focus widget.
    QWidget* editor = QApplication::focusWidget();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // Only an editable combo gets typed text; a non-editable one is returned untouched for the
        // caller to set, as the project status case does.
        if (combo->lineEdit())
            typeInto(combo->lineEdit(), text);
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        typeInto(line, text);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
        memo->selectAll();
        QTest::keyClicks(memo, text);
    } else {
        ADD_FAILURE() << "no editor opened in column " << column;
    }
    return editor;
}

int projectId(int row)
{
    // ParentID of the project at that row of the project data set, used to filter stored tasks by
    // project.
    return DtmTavimolen->ProjectMasterTable.row(row).asInteger(QStringLiteral("ParentID"));
}

// Each case types into a cell and ends with a navigator button while the editor is still open,
// then checks that the files hold the typed value (or not, for Cancel), that no error box came and
// that both data sets are back in browse mode.
TEST_F(EditIntegrityTest, NavigatorButtonsTakeTheTextOfAnOpenEditor)
{
    enum class Grid
    {
        Project,
        Task,
        TaskList
    };
    struct Case
    {
        const char* name;
        Grid grid;
        // Pressed before typing (insert), then after typing; then the other grid's last
        // button, a move that would save anything left behind in a buffer.
        std::optional<DBNavigator::Button> before;
        int column;
        QString text;
        DBNavigator::Button after;
        QStringList projects;
        QStringList tasks;
    };
    // What the setup below stores: Alpha with unit 週 and no status, and tasks a and b with a start
    // and no completion or message.
    const QStringList projectsBefore{QStringLiteral("Alpha|週|")};
    const QStringList tasksBefore{QStringLiteral("a|2024/01/01||"), QStringLiteral("b|2024/01/02||")};
    const Case cases[] = {
        {"new project, name, post",
         Grid::Project,
         DBNavigator::Insert,
         0,
         QStringLiteral("Beta"),
         DBNavigator::Post,
         {QStringLiteral("Alpha|週|"), QStringLiteral("Beta||")},
         tasksBefore},
        {"project unit combo, post",
         Grid::Project,
         std::nullopt,
         3,
         QStringLiteral("月"),
         DBNavigator::Post,
         {QStringLiteral("Alpha|月|")},
         tasksBefore},
        {"new task, caption, post",
         Grid::Task,
         DBNavigator::Insert,
         3,
         QStringLiteral("c"),
         DBNavigator::Post,
         projectsBefore,
         {tasksBefore[0], tasksBefore[1], QStringLiteral("c|||")}},
        {"completion, post",
         Grid::Task,
         std::nullopt,
         5,
         QStringLiteral("30"),
         DBNavigator::Post,
         projectsBefore,
         {QStringLiteral("a|2024/01/01|30|"), tasksBefore[1]}},
        {"start date, post",
         Grid::Task,
         std::nullopt,
         0,
         QStringLiteral("2024/03/05"),
         DBNavigator::Post,
         projectsBefore,
         {QStringLiteral("a|2024/03/05||"), tasksBefore[1]}},
        {"drop-down memo, post",
         Grid::Task,
         std::nullopt,
         6,
         QStringLiteral("memo"),
         DBNavigator::Post,
         projectsBefore,
         {QStringLiteral("a|2024/01/01||memo"), tasksBefore[1]}},
        {"caption, next",
         Grid::Task,
         std::nullopt,
         3,
         QStringLiteral("moved"),
         DBNavigator::Next,
         projectsBefore,
         {QStringLiteral("moved|2024/01/01||"), tasksBefore[1]}},
        {"caption, cancel discards it", Grid::Task, std::nullopt, 3, QStringLiteral("dropped"),
         DBNavigator::Cancel, projectsBefore, tasksBefore},
        {"new task, cancel discards it", Grid::Task, DBNavigator::Insert, 3, QStringLiteral("dropped"),
         DBNavigator::Cancel, projectsBefore, tasksBefore},
        {"task list caption, its post",
         Grid::TaskList,
         std::nullopt,
         1,
         QStringLiteral("listed"),
         DBNavigator::Post,
         projectsBefore,
         {QStringLiteral("listed|2024/01/01||"), tasksBefore[1]}},
    };
    // Each case builds its own home and data module, so files left by one case cannot affect the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome ownHome;
        startDataModule();
        addProject(QStringLiteral("Alpha"));
        addTask(QStringLiteral("a"), {2024, 1, 1}, {2024, 1, 2});
        addTask(QStringLiteral("b"), {2024, 1, 2}, {2024, 1, 3});
        tasks().first();
        TFormMain& form = startForm();
        showActive(form);
        // Each grid is paired with its own navigator: 1 for projects, 2 for tasks, 3 for the task
        // list.
        DBGrid* grid = c.grid == Grid::Project ? form.cxGridProject
                       : c.grid == Grid::Task  ? form.cxGridTask
                                               : form.cxGridTaksList;
        DBNavigator* navigator = c.grid == Grid::Project ? form.DBNavigator1
                                 : c.grid == Grid::Task  ? form.DBNavigator2
                                                         : form.DBNavigator3;
        if (c.before)
            click(navigator, *c.before);
        typeInCell(grid, c.column, c.text);

        click(navigator, c.after);
        click(form.DBNavigator2, DBNavigator::Last);
        click(form.DBNavigator1, DBNavigator::Last);

        // The error texts are joined into the failure message, so an unexpected box shows what it
        // said.
        EXPECT_TRUE(testPrompter().errors().isEmpty()) << testPrompter().errors().join(u'\n').toStdString();
        EXPECT_EQ(storedProjects(), c.projects);
        EXPECT_EQ(storedTasks(), c.tasks);
        EXPECT_EQ(tasks().state(), DataSetState::Browse);
        EXPECT_EQ(projects().state(), DataSetState::Browse);
        // Form and data module are deleted here, at the end of the case, before its TempHome
        // restores the environment and removes the folder.
        delete FormMain;
        delete DtmTavimolen;
    }
}

// A task inserted while project A is current and left pending while the project navigator or a
// locate moves to B must be saved under A, and B's task grid must come up empty.
TEST_F(EditIntegrityTest, ANewTaskStaysInItsProjectWhenTheProjectNavigatorMovesOn)
{
    struct Case
    {
        const char* name;
        std::function<void(TFormMain&)> move;
    };
    const Case cases[] = {
        {"next project", [](TFormMain& form) { click(form.DBNavigator1, DBNavigator::Next); }},
        {"last project", [](TFormMain& form) { click(form.DBNavigator1, DBNavigator::Last); }},
        {"a locate",
         [](TFormMain&) { projects().locate(QStringLiteral("ProjectName"), QStringLiteral("B")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome ownHome;
        startDataModule();
        addProject(QStringLiteral("A"));
        addProject(QStringLiteral("B"));
        projects().first();
        // Project IDs are read before the form opens, so stored tasks can be filtered by project
        // afterwards.
        const int a = projectId(0), b = projectId(1);
        TFormMain& form = startForm();
        showActive(form);

        click(form.DBNavigator2, DBNavigator::Insert);
        typeInCell(form.cxGridTask, 0, QStringLiteral("2024/05/01"));
        typeInCell(form.cxGridTask, 3, QStringLiteral("typed in A"));
        c.move(form);

        EXPECT_TRUE(testPrompter().errors().isEmpty());
        EXPECT_EQ(storedTasksOf(a), QStringList{QStringLiteral("typed in A|2024/05/01||")});
        EXPECT_TRUE(storedTasksOf(b).isEmpty());
        // The window title follows the current project, so this shows that the move did reach B.
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Tavimolen - B"));
        EXPECT_TRUE(shownTasks(form).isEmpty());
        delete FormMain;
        delete DtmTavimolen;
    }
}

// A task insert refused by the database must stop the project move: A stays current in the data
// set, the title and the grid, and the pending row stays in insert mode with its text.
TEST_F(EditIntegrityTest, AFailingTaskSaveKeepsTheProjectWhereItIs)
{
    startDataModule();
    addProject(QStringLiteral("A"));
    addProject(QStringLiteral("B"));
    projects().first();
    TFormMain& form = startForm();
    showActive(form);
    Database& db = DtmTavimolen->DBDbTavimolen;
    // A temporary trigger aborts every insert into ProjectTable, the table that holds tasks; it is
    // qualified with the schema that holds that table, as the database reports it.
    db.execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON %1.ProjectTable "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                   .arg(db.schemaOf(QStringLiteral("ProjectTable"))));

    click(form.DBNavigator2, DBNavigator::Insert);
    typeInCell(form.cxGridTask, 3, QStringLiteral("pending"));
    click(form.DBNavigator1, DBNavigator::Next);

    // The failed save brings exactly one error box.
    EXPECT_EQ(testPrompter().errors().size(), 1);
    EXPECT_EQ(projects().fieldByName(QStringLiteral("ProjectName")).asString(), QStringLiteral("A"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Tavimolen - A"));
    EXPECT_EQ(form.cxGridProject->currentIndex().row(), 0);
    EXPECT_EQ(tasks().state(), DataSetState::Insert);
    EXPECT_EQ(tasks().fieldByName(QStringLiteral("Caption")).asString(), QStringLiteral("pending"));
    EXPECT_TRUE(storedTasks().isEmpty());
    // The pending insert is cancelled so the data set is not left in insert mode when the test
    // ends.
    tasks().cancel();
}

// Each case leaves an editor open, in the task grid or in the chart's caption editor, and ends in
// a way that must save the text (closing the window, the task navigator's Next) or drop it
// (Cancel); the current task afterwards is checked as well.
TEST_F(EditIntegrityTest, ClosingEndsEveryOpenEditorBeforeSaving)
{
    struct Case
    {
        const char* name;
        std::function<void(TFormMain&)> type;
        std::function<void(TFormMain&)> end;
        QStringList tasks;
        QString current;
    };
    const auto closeWindow = [](TFormMain& form) { EXPECT_TRUE(form.close()); };
    // Opens the chart's caption editor on the second task, b, and types "bar" over its text.
    const auto chartCaption = [](TFormMain& form) {
        GanttView* gantt = form.cxSchedulerTavimolen->ganttView();
        gantt->editCaption(tasks().row(1).asInteger(QStringLiteral("ID")));
        ASSERT_TRUE(gantt->captionEditor() && gantt->captionEditor()->isVisible());
        gantt->captionEditor()->selectAll();
        QTest::keyClicks(gantt->captionEditor(), QStringLiteral("bar"));
    };
    // Tasks are added with today's date, so the expected rows are built from today in the stored
    // form.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
    const Case cases[] = {
        {"new task in the grid, close",
         [](TFormMain& form) {
             click(form.DBNavigator2, DBNavigator::Insert);
             typeInCell(form.cxGridTask, 3, QStringLiteral("new"));
         },
         closeWindow,
         {QStringLiteral("a|%1||").arg(today), QStringLiteral("b|%1||").arg(today), QStringLiteral("new|||")},
         QStringLiteral("new")},
        {"chart caption, close",
         chartCaption,
         closeWindow,
         {QStringLiteral("a|%1||").arg(today), QStringLiteral("bar|%1||").arg(today)},
         QStringLiteral("a")},
        {"chart caption, the task navigator's next",
         chartCaption,
         [](TFormMain& form) { click(form.DBNavigator2, DBNavigator::Next); },
         {QStringLiteral("a|%1||").arg(today), QStringLiteral("bar|%1||").arg(today)},
         QStringLiteral("bar")},
        {"chart caption, cancel drops it",
         chartCaption,
         [](TFormMain&) { tasks().cancel(); },
         {QStringLiteral("a|%1||").arg(today), QStringLiteral("b|%1||").arg(today)},
         QStringLiteral("a")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome ownHome;
        startDataModule();
        addProject(QStringLiteral("P"));
        for (const char* caption : {"a", "b"}) {
            addTask(QString::fromLatin1(caption), QDate::currentDate(), QDate::currentDate().addDays(2));
            // Each task is reopened after addTask to set Options to SchedulerEvent::Enabled and
            // posted before the next task is added.
            tasks().edit();
            tasks().fieldByName(QStringLiteral("Options")).setAsInteger(SchedulerEvent::Enabled);
            tasks().post();
        }
        tasks().first();
        TFormMain& form = startForm();
        showActive(form);
        c.type(form);
        c.end(form);
        EXPECT_TRUE(testPrompter().errors().isEmpty());
        // A grid insert with only a caption stores no start, hence "new|||".
        EXPECT_EQ(storedTasks(), c.tasks);
        EXPECT_EQ(tasks().fieldByName(QStringLiteral("Caption")).asString(), c.current)
            << "the chart's save leaves the current task where it was";
        delete FormMain;
        delete DtmTavimolen;
    }
}

// After saves that move a row elsewhere in a sorted grid, the selection, the current index and,
// for tasks shown in the chart, the chart's selection must all point at the data set's current
// row.
TEST_F(EditIntegrityTest, TheHighlightIsTheCurrentRowAfterASaveReSorts)
{
    startDataModule();
    addProject(QStringLiteral("Alpha"));
    addProject(QStringLiteral("Beta"));
    addProject(QStringLiteral("Gamma"));
    for (const char* caption : {"a", "b", "c"}) {
        addTask(QString::fromLatin1(caption), {2024, 1, 1}, {2024, 1, 2});
        tasks().edit();
        tasks().fieldByName(QStringLiteral("Options")).setAsInteger(SchedulerEvent::Enabled);
        tasks().post();
    }
    tasks().first();
    // first then next makes b, at row 1, current before the form opens, so the insert below goes
    // in at row 1.
    tasks().next();
    TFormMain& form = startForm();
    showActive(form);
    // Exactly one selected row, and both it and the current index must map back to the data set's
    // current row; the chart is checked only for tasks whose Options is non-zero.
    auto expectOneThing = [&form](DBGrid* grid) {
        const QModelIndexList selected = grid->selectionModel()->selectedRows();
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(grid->tableRow(selected.first().row()), grid->table().currentRow());
        EXPECT_EQ(grid->tableRow(grid->currentIndex().row()), grid->table().currentRow());
        if (&grid->table() == &tasks() && tasks().fieldByName(QStringLiteral("Options")).asInteger() != 0) {
            EXPECT_EQ(form.cxSchedulerTavimolen->ganttView()->selectedIds(),
                      QList<qint64>{tasks().fieldByName(QStringLiteral("ID")).asInteger()});
        }
    };
    // Clicks the middle of a cell, so the grid's own mouse handling runs instead of a direct index
    // change.
    auto clickRow = [](DBGrid* grid, int viewRow, int column) {
        const QRect cell = grid->visualRect(grid->model()->index(viewRow, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    };

    // A new task above "b", filled in with Tab; the click on the row below ("b") saves it,
    // and the save moves it to the end.
    DBGrid* taskGrid = form.cxGridTask;
    click(form.DBNavigator2, DBNavigator::Insert);
    ASSERT_EQ(tasks().currentRow(), 1);
    QWidget* editor = typeInCell(taskGrid, 3, QStringLiteral("new"));
    QTest::keyClick(editor, Qt::Key_Tab);
    clickRow(taskGrid, 2, 3);
    EXPECT_EQ(tasks().fieldByName(QStringLiteral("Caption")).asString(), QStringLiteral("b"));
    expectOneThing(taskGrid);

    // "日付を後へ", selected row only, shifts the highlighted task.
    QTest::mouseClick(form.RadioSentakugyouNomi, Qt::LeftButton);
    // The shift asks a Yes/No question, which this queued true answers.
    testPrompter().yesNoAnswers.push_back(true);
    QTest::mouseClick(form.BitBtnRight, Qt::LeftButton);
    // Only b, the highlighted task, moves from 2024/01/01 to 2024/01/02; new has no start and
    // stays empty.
    EXPECT_EQ(storedTasks(), (QStringList{QStringLiteral("a|2024/01/01||"), QStringLiteral("b|2024/01/02||"),
                                          QStringLiteral("c|2024/01/01||"), QStringLiteral("new|||")}));
    expectOneThing(taskGrid);

    // A click on another task row moves the chart's selection with it.
    clickRow(taskGrid, 2, 3);
    EXPECT_EQ(tasks().fieldByName(QStringLiteral("Caption")).asString(), QStringLiteral("c"));
    expectOneThing(taskGrid);

    // The project grid: Alpha made complete sorts last once saved by the click on Beta.
    DBGrid* projectGrid = form.cxGridProject;
    // Alpha is made current through the data set, not by a click.
    projects().first();
    // An empty text opens the status combo without typing; the value is then picked from its list.
    QWidget* status = typeInCell(projectGrid, 2, QString());
    auto* combo = qobject_cast<QComboBox*>(status);
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(combo->findText(QStringLiteral("完了")));
    clickRow(projectGrid, 1, 0);
    EXPECT_EQ(projects().fieldByName(QStringLiteral("ProjectName")).asString(), QStringLiteral("Beta"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Tavimolen - Beta"));
    expectOneThing(projectGrid);
    // Picking 完了 stores status 9 for Alpha, while Beta and Gamma keep no status.
    EXPECT_EQ(storedProjects(), (QStringList{QStringLiteral("Alpha|週|9"), QStringLiteral("Beta|週|"),
                                             QStringLiteral("Gamma|週|")}));
    EXPECT_TRUE(testPrompter().errors().isEmpty());
}

// Each typed completion is tried ending with Enter and with the navigator's Post: values outside 0
// to 100 and non-numbers bring one error box and keep the row in edit mode with nothing stored,
// while 0 and 100 are saved.
TEST_F(EditIntegrityTest, CompletionOutsideZeroToHundredIsRefusedAndTheRowStaysInEditing)
{
    struct Case
    {
        QString typed;
        bool accepted;
    };
    const Case cases[] = {{QStringLiteral("200"), false}, {QStringLiteral("101"), false},
                          {QStringLiteral("-1"), false},  {QStringLiteral("abc"), false},
                          {QStringLiteral("100"), true},  {QStringLiteral("0"), true}};
    startDataModule();
    addProject(QStringLiteral("P"));
    addTask(QStringLiteral("a"), {2024, 1, 1}, {2024, 1, 2});
    TFormMain& form = startForm();
    showActive(form);
    const QString refused = QStringLiteral("達成度には 0 から 100 までの整数を入力してください。");
    for (const Case& c : cases) {
        for (const bool byEnter : {true, false}) {
            SCOPED_TRACE(
                (c.typed + (byEnter ? QStringLiteral(", Enter") : QStringLiteral(", post"))).toStdString());
            // The prompter is cleared for each attempt, so each expects exactly one box of its
            // own.
            testPrompter().clear();
            QWidget* editor = typeInCell(form.cxGridTask, 5, c.typed);
            if (byEnter) {
                QTest::keyClick(editor, Qt::Key_Return);
                // Lets events posted by the Enter key be handled before the checks.
                QApplication::processEvents();
            } else {
                click(form.DBNavigator2, DBNavigator::Post);
            }
            if (c.accepted) {
                // After Enter the row is also posted with the navigator, so both paths end stored
                // and in browse mode.
                if (byEnter)
                    click(form.DBNavigator2, DBNavigator::Post);
                EXPECT_TRUE(testPrompter().errors().isEmpty());
                EXPECT_EQ(storedTasks(), QStringList{QStringLiteral("a|2024/01/01|%1|").arg(c.typed)});
                EXPECT_EQ(tasks().state(), DataSetState::Browse);
                // The completion is cleared and posted again, so the next attempt starts from the
                // original empty value.
                tasks().edit();
                tasks().fieldByName(QStringLiteral("TaskCompleteField")).clear();
                tasks().post();
                continue;
            }
            EXPECT_EQ(testPrompter().errors(), QStringList{refused});
            EXPECT_EQ(tasks().state(), DataSetState::Edit);
            EXPECT_EQ(storedTasks(), QStringList{QStringLiteral("a|2024/01/01||")});
            if (!byEnter) {
                // The real error box takes the focus from the window; that must neither hand the
                // refused text on again (a second box) nor close the editor and lose the text.
                QWidget* open = form.cxGridTask->indexWidget(form.cxGridTask->currentIndex());
                ASSERT_NE(open, nullptr) << "the editor stays open with the text to correct";
                {
                    // Another top-level widget is shown and made active, then destroyed at the
                    // block's end, so the form loses and regains activation.
                    QWidget box;
                    box.show();
                    QApplication::setActiveWindow(&box);
                    QApplication::processEvents();
                }
                showActive(form);
                EXPECT_EQ(testPrompter().errors(), QStringList{refused});
                EXPECT_EQ(form.cxGridTask->indexWidget(form.cxGridTask->currentIndex()), open);
            }
            // Cancel drops the refused text and must close the editor before the next attempt.
            click(form.DBNavigator2, DBNavigator::Cancel);
            EXPECT_EQ(form.cxGridTask->indexWidget(form.cxGridTask->currentIndex()), nullptr);
        }
    }
}

// With no project saved, the task navigator's Insert is disabled, the Insert key and the chart's
// new-event path both bring the same refusal and create nothing, and the chart menu's first entry
// is disabled; adding one project turns both back on.
TEST_F(EditIntegrityTest, NoTaskCanBeCreatedWithoutASavedProject)
{
    TFormMain& form = start();
    showActive(form);
    const QString refused = QStringLiteral(
        "プロジェクトが登録されていないため、タスクを追加できません。先にプロジェクトを登録してください。");
    EXPECT_FALSE(form.DBNavigator2->button(DBNavigator::Insert)->isEnabled());

    form.cxGridTask->setFocus();
    QTest::keyClick(form.cxGridTask, Qt::Key_Insert);
    EXPECT_EQ(testPrompter().errors(), QStringList{refused});

    testPrompter().clear();
    // The dialog runner accepts at once, so the refusal has to come from newEvent itself and not
    // from a cancelled dialog.
    form.cxSchedulerTavimolen->setDialogRunner([](SchedulerEventDialog&) { return true; });
    runGuarded([&form] { form.cxSchedulerTavimolen->newEvent(); });
    EXPECT_EQ(testPrompter().errors(), QStringList{refused});

    EXPECT_EQ(tasks().state(), DataSetState::Browse);
    EXPECT_TRUE(storedTasks().isEmpty());
    EXPECT_TRUE(shownTasks(form).isEmpty());

    // The chart offers no new task either.
    const auto chartOffersNewTask = [&form] {
        QWidget* rows = form.cxSchedulerTavimolen->ganttView()->viewport();
        // The menu is opened at the middle of the chart rows, and only its first action is looked
        // at.
        const QPoint point(rows->width() / 2, rows->height() / 2);
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, rows->mapToGlobal(point));
        QApplication::sendEvent(rows, &event);
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // No popup opened means nothing is offered.
        if (!menu)
            return false;
        const bool offered = menu->actions().value(0) && menu->actions().value(0)->isEnabled();
        // The menu is closed so the next call opens a fresh one.
        menu->close();
        return offered;
    };
    EXPECT_FALSE(chartOffersNewTask());

    // Once a project is saved, the button and the chart's menu entry are there again.
    addProject(QStringLiteral("P"));
    EXPECT_TRUE(form.DBNavigator2->button(DBNavigator::Insert)->isEnabled());
    EXPECT_TRUE(chartOffersNewTask());
}

// A commit hook that returns non-zero turns each commit into a rollback, so each operation fails
// at its last step; afterwards there must be one error box and the grids must show the same tasks
// and single project that the files still hold.
TEST_F(EditIntegrityTest, AfterARefusedCommitTheWindowShowsWhatTheFilesHold)
{
    struct Case
    {
        const char* name;
        std::function<void(TFormMain&)> run;
    };
    const Case cases[] = {
        {"deleting a project with its tasks",
         [](TFormMain& form) {
             // The delete's OK/Cancel and Yes/No questions are each answered yes.
             testPrompter().okCancelAnswers.push_back(true);
             testPrompter().yesNoAnswers.push_back(true);
             click(form.DBNavigator1, DBNavigator::Delete);
         }},
        {"dates later, current and after",
         [](TFormMain& form) {
             QTest::mouseClick(form.RadioSentakugyouIkou, Qt::LeftButton);
             testPrompter().yesNoAnswers.push_back(true);
             QTest::mouseClick(form.BitBtnRight, Qt::LeftButton);
         }},
        {"moving a task down",
         [](TFormMain& form) { QTest::mouseClick(form.BitBtnDispDown, Qt::LeftButton); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome ownHome;
        startDataModule();
        addProject(QStringLiteral("P"));
        for (const char* caption : {"a", "b", "c"})
            addTask(QString::fromLatin1(caption), {2024, 1, 1}, {2024, 1, 2});
        tasks().first();
        const int project = projectId(0);
        TFormMain& form = startForm();
        showActive(form);
        testPrompter().clear();
        // The stored rows are taken before the hook is set, to compare both the files and the grid
        // with them afterwards.
        const QStringList before = storedTasksOf(project);
        sqlite3_commit_hook(
            DtmTavimolen->DBDbTavimolen.connection(), [](void*) { return 1; }, nullptr);

        c.run(form);

        // The hook is removed before the checks, so commits work again for the rest of the case.
        sqlite3_commit_hook(DtmTavimolen->DBDbTavimolen.connection(), nullptr, nullptr);
        ASSERT_EQ(testPrompter().errors().size(), 1);
        EXPECT_TRUE(testPrompter().errors().first().startsWith(
            QStringLiteral("変更をディスクに書き込めなかったため、この操作の変更は取り消されました")))
            << testPrompter().errors().first().toStdString();
        EXPECT_EQ(storedTasksOf(project), before);
        EXPECT_EQ(shownTasks(form), before);
        // The project that the first case deletes must still be there, in the data set and in its
        // grid.
        EXPECT_EQ(projects().recordCount(), 1);
        EXPECT_EQ(form.cxGridProject->model()->rowCount(), 1);
        EXPECT_EQ(tasks().state(), DataSetState::Browse);
        delete FormMain;
        delete DtmTavimolen;
    }
}

} // namespace

TEST_F(EditIntegrityTest, ARefusedValueLeftForAnotherControlStaysToBeCorrected)
{
    // Typed into a new project's cell, a value the field refuses, and then the focus moves on
    // to another control of the window: the refusal is reported once, nothing is saved, and
    // the text stays in its open editor, whatever the focus move was meant to start.
    struct Case
    {
        const char* name;
        std::function<void(TFormMain&)> leave;
    };
    const Case cases[] = {
        {"task navigator's insert", [](TFormMain& form) { click(form.DBNavigator2, DBNavigator::Insert); }},
        {"a click into the task grid",
         [](TFormMain& form) { form.cxGridTask->setFocus(Qt::MouseFocusReason); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome ownHome;
        startDataModule();
        addProject(QStringLiteral("Alpha"));
        TFormMain& form = startForm();
        showActive(form);
        // The new project gets a name, then "abc" in column 1, the StartYearMonth column, which
        // refuses it.
        click(form.DBNavigator1, DBNavigator::Insert);
        typeInCell(form.cxGridProject, 0, QStringLiteral("Beta"));
        QWidget* editor = typeInCell(form.cxGridProject, 1, QStringLiteral("abc"));
        // The prompter is cleared after typing, so the count below covers only what the focus move
        // brings.
        testPrompter().clear();

        c.leave(form);
        QApplication::processEvents();

        EXPECT_EQ(testPrompter().errors().size(), 1) << testPrompter().errors().join(u'/').toStdString();
        // Only Alpha is stored: the pending Beta row was not saved.
        EXPECT_EQ(storedProjects(), QStringList{QStringLiteral("Alpha|週|")});
        EXPECT_EQ(projects().state(), DataSetState::Insert);
        EXPECT_EQ(tasks().state(), DataSetState::Browse);
        DBGrid* grid = form.cxGridProject;
        ASSERT_EQ(grid->indexWidget(grid->currentIndex()), editor) << "the editor stays open";
        EXPECT_EQ(DBGridDelegate::editorText(editor), QStringLiteral("abc"));

        // Corrected, the row saves as typed.
        grid->setFocus();
        auto* line = qobject_cast<QLineEdit*>(editor);
        ASSERT_NE(line, nullptr);
        // The grid and then the line edit take the focus, so the editor is active again before its
        // text is replaced.
        line->setFocus();
        // typeInto selects everything first, so "202405" replaces "abc".
        typeInto(line, QStringLiteral("202405"));
        click(form.DBNavigator1, DBNavigator::Post);
        EXPECT_EQ(projects().state(), DataSetState::Browse);
        EXPECT_EQ(projects().fieldByName(QStringLiteral("StartYearMonth")).asString(),
                  QStringLiteral("202405"));
        delete FormMain;
        delete DtmTavimolen;
    }
}
