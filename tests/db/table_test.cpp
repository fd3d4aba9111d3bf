/*
 * Exercises Table, a cursor-style data set over a stored table, through a master–detail pair.
 * Groups is the master and Items its detail, linked by GroupNo, with a calculated field, a
 * two-column unique index and a presentation order. The fixture creates both tables in a temporary
 * folder, links and opens them, and provides helpers that append and post rows. Each test drives
 * state changes such as append, edit, post, cancel and moves, then checks rows, state and signals.
 * A last test, outside the fixture, gives a table unusable data files and checks they stay
 * unchanged.
 */
#include "base/apperror.h"
#include "db/database.h"
#include "db/fieldref.h"
#include "db/table.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <ctime>
#include <functional>
#include <utility>

#include <gtest/gtest.h>

namespace {

// The tests address fields by this order: 0 ID, 1 GroupNo, 2 Pos, 3 Name, 4 At, 5 Doubled.
TableDef itemsDefinition()
{
    TableDef def;
    def.name = QStringLiteral("Items");
    FieldDef id{QStringLiteral("ID"), FieldType::AutoInc};
    FieldDef group{QStringLiteral("GroupNo"), FieldType::Integer};
    FieldDef order{QStringLiteral("Pos"), FieldType::Integer};
    // Size 10 limits Name to 10 bytes as counted in CP932, as the text-cutting test shows.
    FieldDef name{QStringLiteral("Name"), FieldType::Text, 10};
    FieldDef when{QStringLiteral("At"), FieldType::DateTime};
    FieldDef doubled{QStringLiteral("Doubled"), FieldType::Integer, 0, false, true};
    def.fields = {id, group, order, name, when, doubled};
    // Covers GroupNo and Pos; the unique-index test shows a repeated Pos refused within one group
    // and allowed in another.
    def.indexes = {
        {QStringLiteral("ItemsByGroupPos"), {QStringLiteral("GroupNo"), QStringLiteral("Pos")}, true, true}};
    // Rows are listed by Pos, with ID breaking ties. For example, Pos 20, 5 and 10 added in that
    // order list as 5, 10, 20.
    def.presentationOrder = {QStringLiteral("Pos"), QStringLiteral("ID")};
    return def;
}

TableDef groupsDefinition()
{
    TableDef def;
    def.name = QStringLiteral("Groups");
    def.fields = {{QStringLiteral("GroupNo"), FieldType::AutoInc},
                  {QStringLiteral("Title"), FieldType::Text, 255}};
    def.presentationOrder = {QStringLiteral("GroupNo")};
    return def;
}

class TableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        database.setDirectory(dir.path());
        groups.createTable();
        items.createTable();
        // From here on, items shows only the rows whose GroupNo equals that of the current groups
        // row, and follows groups as it moves.
        items.setMaster(&groups, QStringLiteral("GroupNo"), QStringLiteral("GroupNo"));
        // Field 5 gets twice field 2 whenever field 2 holds a value, so Pos 5 gives Doubled 10.
        items.onCalcFields = [](Table&, Record& r) {
            if (!r.isNull(2))
                r.setValue(5, r.asInteger(2) * 2);
        };
        groups.open();
        items.open();
    }

    void addGroup(const QString& title)
    {
        groups.append();
        groups.fieldByName(QStringLiteral("Title")).setAsString(title);
        groups.post();
    }

    void addItem(int group, int pos, const QString& name)
    {
        items.append();
        items.fieldByName(QStringLiteral("GroupNo")).setAsInteger(group);
        items.fieldByName(QStringLiteral("Pos")).setAsInteger(pos);
        items.fieldByName(QStringLiteral("Name")).setAsString(name);
        items.post();
    }

    // Names of the visible detail rows in presentation order, read from field 3 of each row.
    QStringList names()
    {
        QStringList result;
        for (int i = 0; i < items.rowCount(); ++i)
            result << items.row(i).asString(3);
        return result;
    }

    QTemporaryDir dir;
    Database database{QStringLiteral("TestDB")};
    Table groups{database, groupsDefinition()};
    Table items{database, itemsDefinition()};
};

// Items typed as Pos 20, 5 and 10 list as a, b, c, and after the last post the current row is b,
// the one just saved. Moving to the empty second group empties items. Returning to the first group
// brings back its three rows with the cursor on the first, recNo counting from 1.
TEST_F(TableTest, DetailFollowsMasterAndKeepsPresentationOrder)
{
    addGroup(QStringLiteral("one"));
    addGroup(QStringLiteral("two"));
    groups.first();
    addItem(1, 20, QStringLiteral("c"));
    addItem(1, 5, QStringLiteral("a"));
    addItem(1, 10, QStringLiteral("b"));
    EXPECT_EQ(names(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(items.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("b"))
        << "the saved row stays current";
    EXPECT_EQ(items.row(0).asInteger(5), 10) << "calculated field computed on save";

    groups.next();
    EXPECT_TRUE(items.isEmpty());
    addItem(2, 5, QStringLiteral("x"));
    groups.first();
    EXPECT_EQ(names(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(items.recNo(), 1);
}

TEST_F(TableTest, UniqueIndexRefusesDuplicateWithinGroupOnly)
{
    addGroup(QStringLiteral("one"));
    addGroup(QStringLiteral("two"));
    groups.first();
    addItem(1, 1, QStringLiteral("a"));
    items.append();
    items.fieldByName(QStringLiteral("GroupNo")).setAsInteger(1);
    items.fieldByName(QStringLiteral("Pos")).setAsInteger(1);
    EXPECT_THROW(items.post(), AppError);
    EXPECT_EQ(items.state(), DataSetState::Insert) << "a refused save leaves the row being edited";
    items.cancel();
    groups.next();
    EXPECT_NO_THROW(addItem(2, 1, QStringLiteral("b")));
}

TEST_F(TableTest, ANewDetailRowSavesItsNewMasterFirst)
{
    groups.append();
    groups.fieldByName(QStringLiteral("Title")).setAsString(QStringLiteral("typed, not saved"));
    // groups is still in insert state with a typed title. Appending a detail row saves that master
    // first, as the Browse state and row count of 1 below confirm, so a new GroupNo exists to
    // copy.
    items.append();
    EXPECT_EQ(groups.state(), DataSetState::Browse);
    EXPECT_EQ(groups.rowCount(), 1);
    items.fieldByName(QStringLiteral("GroupNo"))
        .setAsInteger(groups.fieldByName(QStringLiteral("GroupNo")).asInteger());
    items.fieldByName(QStringLiteral("Pos")).setAsInteger(1);
    items.post();
    EXPECT_EQ(items.rowCount(), 1) << "the detail row belongs to the saved master";
}

TEST_F(TableTest, NavigationFlagsFollowTheRows)
{
    addGroup(QStringLiteral("g"));
    EXPECT_TRUE(items.eof()) << "an empty set is at its end at once";
    addItem(1, 1, QStringLiteral("a"));
    addItem(1, 2, QStringLiteral("b"));
    items.first();
    EXPECT_TRUE(items.bof());
    EXPECT_FALSE(items.eof());
    items.next();
    EXPECT_EQ(items.recNo(), 2);
    EXPECT_FALSE(items.eof());
    // Moving past the last row sets eof but leaves the cursor on that row, so recNo stays 2.
    items.next();
    EXPECT_TRUE(items.eof());
    EXPECT_EQ(items.recNo(), 2);
}

TEST_F(TableTest, TextIsCutToItsByteSizeInCp932)
{
    addGroup(QStringLiteral("g"));
    // Each of these characters takes two bytes in CP932, so 10 bytes hold five of them: 日本語テキ.
    addItem(1, 1, QStringLiteral("日本語テキスト"));
    EXPECT_EQ(items.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("日本語テキ"));
    // Here 'a' takes one byte and four double-byte characters bring the total to 9. A fifth would
    // make 11, so it is dropped.
    addItem(1, 2, QStringLiteral("a日本語テキスト"));
    EXPECT_EQ(items.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("a日本語テ"))
        << "a double-byte character that does not fit is left out whole";
}

TEST_F(TableTest, BookmarkFindsTheRowAfterItMoved)
{
    addGroup(QStringLiteral("g"));
    addItem(1, 1, QStringLiteral("a"));
    addItem(1, 2, QStringLiteral("b"));
    addItem(1, 3, QStringLiteral("c"));
    items.first();
    // Taken on row a at Pos 1. Raising its Pos to 99 moves it to the end of the presentation
    // order, third of three.
    const Table::Bookmark mark = items.bookmark();
    items.edit();
    items.fieldByName(QStringLiteral("Pos")).setAsInteger(99);
    items.post();
    items.first();
    items.gotoBookmark(mark);
    EXPECT_EQ(items.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("a"));
    EXPECT_EQ(items.recNo(), 3);
}

TEST_F(TableTest, SuspendedViewsHearOneResetWhenTheLastSuspensionEnds)
{
    addGroup(QStringLiteral("g"));
    QSignalSpy resets(&items, &Table::rowsReset);
    QSignalSpy changes(&items, &Table::rowChanged);
    // Suspensions nest, so two calls need two enableControls. Only the last one emits a single
    // rowsReset for everything posted in between, and no rowChanged is emitted.
    items.disableControls();
    items.disableControls();
    addItem(1, 1, QStringLiteral("a"));
    addItem(1, 2, QStringLiteral("b"));
    items.enableControls();
    EXPECT_EQ(resets.count(), 0);
    items.enableControls();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(TableTest, LastAutoIncValueNeverGoesDown)
{
    addGroup(QStringLiteral("g"));
    addItem(1, 1, QStringLiteral("a"));
    addItem(1, 2, QStringLiteral("b"));
    EXPECT_EQ(items.lastAutoIncValue(), 2);
    // The two deletes remove both rows. The counter still reports 2 and the next row gets ID 3, so
    // keys are not reused.
    items.last();
    items.deleteRecord();
    items.deleteRecord();
    EXPECT_TRUE(items.isEmpty());
    EXPECT_EQ(items.lastAutoIncValue(), 2);
    addItem(1, 1, QStringLiteral("c"));
    EXPECT_EQ(items.fieldByName(QStringLiteral("ID")).asInteger(), 3);
}

TEST_F(TableTest, CancelDiscardsEditsAndNewRows)
{
    addGroup(QStringLiteral("g"));
    addItem(1, 1, QStringLiteral("a"));
    items.edit();
    items.fieldByName(QStringLiteral("Name")).setAsString(QStringLiteral("z"));
    // displayText takes a row, then a column; column 3 is Name, which here shows the unsaved edit.
    EXPECT_EQ(items.displayText(0, 3), QStringLiteral("z")) << "views show the edit buffer";
    items.cancel();
    EXPECT_EQ(items.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("a"));
    items.insert();
    EXPECT_EQ(items.rowCount(), 2);
    items.cancel();
    EXPECT_EQ(items.rowCount(), 1);
    EXPECT_THROW(items.fieldByName(QStringLiteral("Name")).setAsString(QStringLiteral("x")), AppError)
        << "writing needs edit or insert state";
}

TEST_F(TableTest, MovingOffAModifiedRowPostsIt)
{
    addGroup(QStringLiteral("g"));
    addItem(1, 1, QStringLiteral("a"));
    addItem(1, 2, QStringLiteral("b"));
    items.first();
    items.edit();
    items.fieldByName(QStringLiteral("Name")).setAsString(QStringLiteral("a2"));
    // Moving off the edited row posts it, so the state is Browse and a refresh from storage shows
    // a2.
    items.next();
    EXPECT_EQ(items.state(), DataSetState::Browse);
    items.refresh();
    EXPECT_EQ(names(), (QStringList{"a2", "b"}));
}

TEST_F(TableTest, DateTimesRoundTripToTheMillisecond)
{
    addGroup(QStringLiteral("g"));
    items.append();
    items.fieldByName(QStringLiteral("Pos")).setAsInteger(1);
    items.fieldByName(QStringLiteral("GroupNo")).setAsInteger(1);
    const DateTime when = DateTime::fromDate(2022, 6, 6, 9, 30, 15, 123);
    items.fieldByName(QStringLiteral("At")).setAsDateTime(when);
    items.post();
    items.refresh();
    EXPECT_EQ(items.fieldByName(QStringLiteral("At")).asDateTime(), when);
}

TEST_F(TableTest, TheMasterMovesOnlyOnceItsDetailRowIsSaved)
{
    addGroup(QStringLiteral("one"));
    addGroup(QStringLiteral("two"));
    // As the task save rule does: a new detail row takes the master's current key.
    items.beforePost = [this](Table& t) {
        if (t.fieldByName(QStringLiteral("GroupNo")).isNull())
            t.fieldByName(QStringLiteral("GroupNo"))
                .setAsInteger(groups.fieldByName(QStringLiteral("GroupNo")).asInteger());
    };
    // Each master move is made while a new item typed under group one is still unsaved. The move
    // must save that item under group one before leaving, so group one gains one row per case.
    const std::pair<const char*, std::function<void()>> moves[] = {
        {"next", [this] { groups.next(); }},
        {"first", [this] { groups.first(); }},
        {"locate", [this] { groups.locate(QStringLiteral("Title"), QStringLiteral("two")); }},
        {"refresh", [this] { groups.refresh(); }},
        {"insert", [this] { groups.insert(); }},
    };
    int pos = 0;
    for (const auto& [name, move] : moves) {
        SCOPED_TRACE(name);
        groups.cancel();
        groups.locate(QStringLiteral("Title"), QStringLiteral("one"));
        items.append();
        items.fieldByName(QStringLiteral("Pos")).setAsInteger(++pos);
        move();
        EXPECT_EQ(items.state(), DataSetState::Browse);
        groups.cancel();
        groups.locate(QStringLiteral("Title"), QStringLiteral("one"));
        EXPECT_EQ(items.rowCount(), pos) << "saved under the row it was typed in";
    }

    // A refused detail save stops the move.
    items.append();
    items.fieldByName(QStringLiteral("Pos")).setAsInteger(1); // held already
    // Pos 1 is already used in group one, so the detail save fails and its exception stops
    // groups.next. The master stays on one and the item stays in insert state.
    EXPECT_THROW(groups.next(), AppError);
    EXPECT_EQ(groups.fieldByName(QStringLiteral("Title")).asString(), QStringLiteral("one"));
    EXPECT_EQ(items.state(), DataSetState::Insert);
    items.cancel();
}

TEST_F(TableTest, EditorLinksCommitBeforeCommandsAndAreDroppedByCancel)
{
    addGroup(QStringLiteral("g"));
    addItem(1, 1, QStringLiteral("a"));
    addItem(1, 2, QStringLiteral("b"));
    items.first();
    QObject owner;
    QString open; // the text of a pretend open editor on the current row's name
    // The first callback commits the pretend editor: if it holds text, it puts the row in edit and
    // writes the text, emptying it through std::exchange so it applies once. The second callback
    // drops the pending text.
    items.addEditorLink(
        &owner,
        [&] {
            if (open.isEmpty())
                return;
            items.edit();
            items.fieldByName(QStringLiteral("Name")).setAsString(std::exchange(open, QString()));
        },
        [&] { open.clear(); });

    open = QStringLiteral("a2");
    // post runs the commit callback first, so a2 is written and saved in the same call.
    items.post();
    EXPECT_EQ(names(), (QStringList{"a2", "b"}));
    open = QStringLiteral("a3");
    // Moving to the next row commits the editor text into row a, and leaving the modified row
    // posts it.
    items.next();
    EXPECT_EQ(names(), (QStringList{"a3", "b"}));
    open = QStringLiteral("gone");
    // cancel runs the drop callback instead, so 'gone' is never written and open ends up empty.
    items.cancel();
    items.first();
    EXPECT_EQ(names(), (QStringList{"a3", "b"}));
    EXPECT_TRUE(open.isEmpty());
}

TEST_F(TableTest, RolledBackRowsAreReadAgain)
{
    addGroup(QStringLiteral("g"));
    addItem(1, 1, QStringLiteral("a"));
    addItem(1, 2, QStringLiteral("b"));
    items.first();
    // Two ways a transaction ends without its changes. A commit hook that returns nonzero makes
    // the engine turn the commit into a rollback, and a direct ROLLBACK ends the transaction
    // before the scope closes.
    const std::pair<const char*, std::function<void()>> endings[] = {
        {"a commit the engine refuses",
         [this] {
             sqlite3_commit_hook(
                 database.connection(), [](void*) { return 1; }, nullptr);
         }},
        {"a transaction the engine rolled back by itself",
         [this] { sqlite3_exec(database.connection(), "ROLLBACK", nullptr, nullptr, nullptr); }},
    };
    for (const auto& [name, ending] : endings) {
        SCOPED_TRACE(name);
        // Inside the scope, the first row is deleted and the row then current is renamed and
        // posted. The block must end in AppError, after which the table again shows a and b in
        // Browse state.
        EXPECT_THROW(
            {
                TransactionScope transaction(database);
                items.first();
                items.deleteRecord();
                items.edit();
                items.fieldByName(QStringLiteral("Name")).setAsString(QStringLiteral("changed"));
                items.post();
                ending();
            },
            AppError);
        sqlite3_commit_hook(database.connection(), nullptr, nullptr);
        EXPECT_EQ(names(), (QStringList{"a", "b"}));
        EXPECT_EQ(items.state(), DataSetState::Browse);
    }
}

TEST_F(TableTest, AFailingCalculationLeavesTheRowsAsStored)
{
    addGroup(QStringLiteral("g"));
    addItem(1, 1, QStringLiteral("a"));
    bool failing = false;
    items.onCalcFields = [&failing](Table&, Record&) {
        if (failing)
            throw AppError(QStringLiteral("calc"));
    };
    items.append();
    items.fieldByName(QStringLiteral("GroupNo")).setAsInteger(1);
    items.fieldByName(QStringLiteral("Pos")).setAsInteger(2);
    items.fieldByName(QStringLiteral("Name")).setAsString(QStringLiteral("b"));
    failing = true; // as when the settings the calculation reads cannot be read
    EXPECT_THROW(items.post(), AppError);
    EXPECT_EQ(items.state(), DataSetState::Browse) << "stored, so not to be saved a second time";
    EXPECT_EQ(names(), (QStringList{"a", "b"}));

    // With the calculation still failing, refresh reads every row and throws only afterwards,
    // leaving the cursor on row 2.
    EXPECT_THROW(items.refresh(), AppError);
    EXPECT_EQ(names(), (QStringList{"a", "b"})) << "every row read, though none calculated";
    EXPECT_EQ(items.recNo(), 2);
    failing = false;
}

TEST_F(TableTest, TypedDatesAreCalendarDatesWhereTheClocksSkipMidnight)
{
    // On 2023-09-03 the clocks in Santiago jump from 00:00 to 01:00.
    const QByteArray oldTz = qgetenv("TZ");
    // Setting TZ and calling tzset changes the process's local time zone for the C library. The
    // previous value is restored at the end, or unset if there was none.
    qputenv("TZ", "America/Santiago");
    tzset();
    addGroup(QStringLiteral("g"));
    items.append();
    FieldRef at = items.fieldByName(QStringLiteral("At"));
    const std::pair<const char*, DateTime> cases[] = {
        {"2023/9/3", DateTime::fromDate(2023, 9, 3)},
        {"2023/9/3 0:30", DateTime::fromDate(2023, 9, 3, 0, 30)},
        {"2023-9-3", DateTime::fromDate(2023, 9, 3)},
        {"2023/9/4 12:05:30", DateTime::fromDate(2023, 9, 4, 12, 5, 30)},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        // Each text must parse to exactly the given calendar date and time, including 0:30 on the
        // day the clocks skip.
        at.setText(QString::fromLatin1(text));
        EXPECT_EQ(at.asDateTime(), expected);
    }
    EXPECT_THROW(at.setText(QStringLiteral("2023/2/30")), AppError);
    items.cancel();
    if (oldTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldTz);
    tzset();
}

TEST_F(TableTest, IntegersBeyond32BitsAreRefusedNeverCut)
{
    addGroup(QStringLiteral("g"));
    addItem(1, 1, QStringLiteral("a"));
    // The calculation reads Pos as an integer, which would throw for the value written below, so
    // it is removed.
    items.onCalcFields = {};
    // Written by another program: the value is shown as it is and refused where computed with.
    sqlite3_exec(database.connection(), "UPDATE db_Items.Items SET Pos = 5000000000", nullptr, nullptr,
                 nullptr);
    // Pos now holds 5000000000, beyond 32 bits. displayText shows it in full, while asInteger
    // throws.
    items.refresh();
    EXPECT_EQ(items.displayText(0, 2), QStringLiteral("5000000000"));
    EXPECT_THROW(items.fieldByName(QStringLiteral("Pos")).asInteger(), AppError);

    items.edit();
    // 2 to the power of 32 does not fit a 32-bit field, so setValue refuses it.
    EXPECT_THROW(items.fieldByName(QStringLiteral("Pos")).setValue(qlonglong(1) << 32), AppError);
    items.cancel();

    // The key counter at its limit: the next row is refused before anything is written.
    sqlite3_exec(database.connection(), "UPDATE db_Items.sqlite_sequence SET seq = 2147483647", nullptr,
                 nullptr, nullptr);
    // The counter now holds 2147483647, the largest 32-bit integer, so the next ID would not fit.
    // The add throws, and after a refresh the table still holds only a.
    EXPECT_THROW(addItem(1, 2, QStringLiteral("b")), AppError);
    items.cancel();
    items.refresh();
    EXPECT_EQ(names(), QStringList{QStringLiteral("a")});
}

// A data file that is not a database of its table is reported and never touched.
TEST(TableFiles, UnusableFilesAreReportedAndLeftByteForByte)
{
    struct Case
    {
        const char* name;
        QByteArray content;
    };
    // Cases: text repeated 200 times, an empty file, and the engine's 16-byte header string
    // followed by 50 bytes, shorter than a full database header.
    const Case cases[] = {
        {"garbage", QByteArray("this is not a database at all, just text\n").repeated(200)},
        {"empty file", QByteArray()},
        {"truncated header", QByteArray("SQLite format 3\0", 16) + QByteArray(50, '\x01')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        Database database(QStringLiteral("TestDB"));
        database.setDirectory(dir.path());
        const QString path = database.tableFilePath(QStringLiteral("Groups"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();

        Table groups(database, groupsDefinition());
        EXPECT_TRUE(groups.exists());
        EXPECT_THROW(groups.open(), AppError);
        EXPECT_FALSE(groups.isActive());
        // Disconnecting releases the file before its bytes are compared with what was written and
        // before checking that no -wal file appeared beside it.
        database.disconnect();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.content);
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
    }
}

} // namespace
