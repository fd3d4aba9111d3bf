/*
 * Tests CsvExporter by queuing answers in the scripted prompter, calling exportTasks and comparing
 * the file's bytes with the header plus one quoted, CRLF-ended line per task. The fixture builds
 * one exporter over the shared data. Its busy callback records each flag in cursor. Tests also
 * check the prompts shown, the dialog settings and that table controls end up enabled. Further
 * cases cover quoting and encoding, empty projects, replacing, keeping or cancelling, failures
 * with their Japanese messages and no leftover file, and reading while another SQLite connection
 * holds the write lock.
 */
#include "ops/csvexporter.h"

#include "ops/taskfixture.h"
#include "support/scriptedprompter.h"

#include "base/apperror.h"
#include "db/fieldref.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The header line in Windows-31J, written out byte by byte.
const QByteArray
    kHeader("\x22\x8a\x4a\x8e\x6e\x93\xfa\x22\x2c\x22\x8f\x49\x97\xb9\x93\xfa\x97\x82\x93\xfa\x22\x2c"
            "\x22\x93\xfa\x90\x94\x22\x2c\x22\x83\x5e\x83\x58\x83\x4e\x96\xbc\x22\x2c\x22\x8f\xea\x8f"
            "\x8a\x81\x41\x94\x7a\x92\x75\x22\x2c\x22\x92\x42\x90\xac\x93\x78\x22\x2c\x22\x94\xf5\x8d"
            "\x6c\x22\x0d\x0a");

class CsvExporterTest : public TaskFixture
{
protected:
    // The busy callback only appends to cursor, so one successful export leaves exactly {true,
    // false} there; the output file sits in the fixture's home folder.
    CsvExporterTest()
        : exporter(*data, [this](bool busy) { cursor << busy; }),
          path(home.path() + QStringLiteral("/tasks.csv"))
    {}
    // Queues the file answer, and a Yes for the overwrite question only when the file already
    // exists, so one helper serves both a first export and later exports to the same path.
    void exportTo(const QString& file)
    {
        testPrompter().fileAnswers.push_back(file);
        if (QFile::exists(file))
            testPrompter().yesNoAnswers.push_back(true); // replace it
        exporter.exportTasks();
    }
    // Returns an empty array when the file cannot be opened, so a missing file compares as empty
    // contents instead of stopping the test.
    static QByteArray contents(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The line expected for this task shows both dates without the time and a day count of 3, from
    // 16 to 19 April.
    int addExampleTask()
    {
        return addTask({{QStringLiteral("Start"), at(2012, 4, 16, 9, 30)},
                        {QStringLiteral("Finish"), at(2012, 4, 19)},
                        {QStringLiteral("Caption"), QStringLiteral("A")},
                        {QStringLiteral("TaskCompleteField"), 50}});
    }

    // Every flag the exporter passed to its busy callback, in call order.
    QList<bool> cursor;
    CsvExporter exporter;
    QString path;
};

TEST_F(CsvExporterTest, WritesTheExampleLineAndLeavesTheLastTaskCurrent)
{
    addProject(QStringLiteral("週"));
    const int first = addExampleTask();
    const int last = addTask({{QStringLiteral("Caption"), QStringLiteral("タスク")}});
    // The first task is selected, yet the last one is current afterwards, so the export walks
    // every row and leaves the cursor where the walk ended.
    selectTask(first);

    exportTo(path);

    // The second task has no dates, so both print as 1899/12/30 with a count of 0, and its caption
    // is written in the same encoding as the header.
    EXPECT_EQ(contents(path),
              kHeader +
                  "\"2012/04/16\",\"2012/04/19\",\"3\",\"A\",\"\",\"50\",\"\"\r\n"
                  "\"1899/12/30\",\"1899/12/30\",\"0\",\"\x83\x5e\x83\x58\x83\x4e\",\"\",\"0\",\"\"\r\n");
    EXPECT_EQ(currentTaskId(), last);
    EXPECT_EQ(testPrompter().textsOf(QStringLiteral("message")),
              QStringList{QStringLiteral("CSVファイルへ保存しました。")});
    // Busy is switched on once and off once for the whole export, not per row.
    EXPECT_EQ(cursor, (QList<bool>{true, false}));
    EXPECT_FALSE(tasks().controlsDisabled());

    // Exactly one file dialog is requested, proposing Default.csv with the CSV filter selected and
    // overwrite confirmation on.
    ASSERT_EQ(testPrompter().fileRequests.size(), 1);
    const FileRequest& request = testPrompter().fileRequests[0];
    EXPECT_EQ(request.title, QStringLiteral("CSVファイルへの出力"));
    EXPECT_EQ(request.proposedName, QStringLiteral("Default.csv"));
    EXPECT_EQ(request.filters,
              (QStringList{QStringLiteral("CSVファイル (*.csv)"), QStringLiteral("テキストファイル (*.txt)"),
                           QStringLiteral("すべてのファイル (*.*)")}));
    EXPECT_EQ(request.selectedFilter, 0);
    EXPECT_EQ(request.defaultSuffix, QStringLiteral("csv"));
    EXPECT_TRUE(request.confirmOverwrite);
}

// Each row adds a dateless task with a caption and remark and checks the rest of its line: every
// field is quoted, inner quotes are doubled, line breaks, blanks and commas are kept.
TEST_F(CsvExporterTest, ValuesAreQuotedAndConverted)
{
    struct Row
    {
        const char* name;
        QString caption;
        QString remark;
        QByteArray line;
    };
    const Row rows[] = {
        {"a quote inside a value is doubled", QStringLiteral("a\"b"), QStringLiteral("\"\""),
         "\"a\"\"b\",\"\",\"0\",\"\"\"\"\"\"\r\n"},
        {"line breaks stay inside the quotes", QStringLiteral("x"), QStringLiteral("one\r\ntwo\nthree"),
         "\"x\",\"\",\"0\",\"one\r\ntwo\nthree\"\r\n"},
        {"a character outside CP932 becomes '?'", QStringLiteral("A한B"), QString(),
         "\"A?B\",\"\",\"0\",\"\"\r\n"},
        {"blanks and commas are kept", QStringLiteral(" a, b "), QStringLiteral("c,"),
         "\" a, b \",\"\",\"0\",\"c,\"\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clearing the prompter drops the previous row's requests, so each row starts with fresh
        // answer queues.
        testPrompter().clear();
        // Only this row's task is expected in the file, so the export covers just the newly added
        // current project.
        addProject(QStringLiteral("週"));
        addTask({{QStringLiteral("Caption"), row.caption}, {QStringLiteral("Message"), row.remark}});
        // From the second row on, the file exists, so exportTo also queues the Yes for replacing
        // it.
        exportTo(path);
        // The two empty dates and the zero day count come before the caption in every row.
        EXPECT_EQ(contents(path), kHeader + "\"1899/12/30\",\"1899/12/30\",\"0\"," + row.line);
    }
}

// Without any project, and then with a project that has no tasks, the file still gets the header,
// and both runs show the success message.
TEST_F(CsvExporterTest, NoTasksOrNoProjectGiveTheHeaderOnly)
{
    exportTo(path);
    EXPECT_EQ(contents(path), kHeader);
    addProject(QStringLiteral("月"));
    exportTo(path);
    EXPECT_EQ(contents(path), kHeader);
    EXPECT_EQ(testPrompter().textsOf(QStringLiteral("message")).size(), 2);
}

TEST_F(CsvExporterTest, AnExistingFileIsReplacedOnlyAfterYesAndNoGoesBackToThePrompt)
{
    addProject(QStringLiteral("週"));
    addExampleTask();
    struct Row
    {
        const char* name;
        std::optional<QString> secondAnswer; // what the prompt shown again after No returns
    };
    const QByteArray old = "old contents\r\n";
    const Row rows[] = {
        {"No, then Yes for the same name", path},
        {"No, then cancel", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testPrompter().clear();
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        // The first answer names the existing file. After No, the dialog is shown again and
        // returns secondAnswer, where nullopt means the user cancelled.
        testPrompter().fileAnswers = {path, row.secondAnswer};
        testPrompter().yesNoAnswers = {false};
        // The Yes is queued only when a second name is given, because cancelling asks no further
        // question.
        if (row.secondAnswer)
            testPrompter().yesNoAnswers.push_back(true);
        exporter.exportTasks();

        // The question shows the path with native separators, followed by the Japanese overwrite
        // question.
        const QString question =
            QDir::toNativeSeparators(path) + QStringLiteral(" は既に存在します。\n上書きしますか？");
        const QStringList questions =
            row.secondAnswer ? QStringList{question, question} : QStringList{question};
        EXPECT_EQ(testPrompter().textsOf(QStringLiteral("yesno")), questions);
        ASSERT_EQ(testPrompter().fileRequests.size(), 2);
        // After No, the second dialog proposes the refused path instead of Default.csv.
        EXPECT_EQ(testPrompter().fileRequests[1].proposedName, path);
        if (row.secondAnswer) {
            // Replacing after the second Yes writes the header plus task lines over the old
            // contents.
            EXPECT_TRUE(contents(path).startsWith(kHeader));
            EXPECT_NE(contents(path), kHeader);
        } else {
            // Cancelling at the second dialog leaves the old file untouched and shows no success
            // message.
            EXPECT_EQ(contents(path), old);
            EXPECT_TRUE(testPrompter().textsOf(QStringLiteral("message")).isEmpty());
        }
    }
}

TEST_F(CsvExporterTest, CancelWritesNothingAndTheNextPromptProposesTheLastPath)
{
    addProject(QStringLiteral("週"));
    addExampleTask();
    // A nullopt answer is the cancelled dialog.
    testPrompter().fileAnswers.push_back(std::nullopt);
    exporter.exportTasks();
    EXPECT_FALSE(QFile::exists(path));
    // Cancelling happens before the busy cursor is switched on, so no flag is recorded.
    EXPECT_TRUE(cursor.isEmpty());
    EXPECT_TRUE(testPrompter().textsOf(QStringLiteral("message")).isEmpty());

    exportTo(path);
    testPrompter().fileAnswers.push_back(std::nullopt);
    exporter.exportTasks();
    // Requests 0 and 1 follow a cancel and propose Default.csv. Only after the completed export
    // does request 2 propose that file's path.
    ASSERT_EQ(testPrompter().fileRequests.size(), 3);
    EXPECT_EQ(testPrompter().fileRequests[1].proposedName, QStringLiteral("Default.csv"));
    EXPECT_EQ(testPrompter().fileRequests[2].proposedName, path);
}

TEST_F(CsvExporterTest, FailureNamesFileAndCauseInJapaneseAndLeavesAnExistingFileAsItWas)
{
    addProject(QStringLiteral("週"));
    // Two hundred lines of 46 bytes each come to about 9200 bytes, well past the 4096-byte limit
    // used by the last row.
    for (int i = 0; i < 200; ++i)
        addExampleTask();
    // An existing file at path must survive every failure, including the row that targets path
    // itself.
    const QByteArray old = "old contents\r\n";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    // An empty plain file, used below as if it were a folder in the middle of a path.
    const QString plainFile = home.path() + QStringLiteral("/notes.txt");
    {
        QFile f(plainFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString folder = home.path() + QStringLiteral("/folder.csv");
    const QString readOnly = home.path() + QStringLiteral("/readonly");
    // folder.csv exists as a folder, so choosing that name hits a folder instead of a file.
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("folder.csv")));
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("readonly")));
    // The owner may read and enter readonly but not create files in it.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Lists the plain files before any export, so a temporary file left behind by a failed write
    // would show up as a difference.
    const QStringList before = QDir(home.path()).entryList(QDir::Files);

    struct Row
    {
        const char* name;
        QString target;
        rlim_t fileSizeLimit; // writing fails once a file reaches this size
        const char* message;  // %1: the chosen file
    };
    const Row rows[] = {
        {"the folder does not exist", home.path() + QStringLiteral("/missing/tasks.csv"), RLIM_INFINITY,
         "CSVファイル %1 を作成できません。フォルダーが見つかりません。"},
        {"a file stands where a folder should be", plainFile + QStringLiteral("/tasks.csv"), RLIM_INFINITY,
         "CSVファイル %1 を作成できません。パスの途中に、フォルダーではなくファイルがあります。"},
        {"a folder has the chosen name", folder, RLIM_INFINITY,
         "CSVファイル %1 を作成できません。同じ名前のフォルダーがあります。"},
        {"the folder is read-only", readOnly + QStringLiteral("/tasks.csv"), RLIM_INFINITY,
         "CSVファイル %1 を作成できません。書き込む権限がありません。"},
        {"the file outgrows the size allowed while lines are written", path, 4096,
         "CSVファイル %1 に書き込めません。ファイルが大きすぎます。"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.target.startsWith(readOnly) && geteuid() == 0)
            continue; // permissions do not stop the superuser
        testPrompter().clear();
        cursor.clear();
        // Lowers the soft file-size limit for this row only. SIGXFSZ is ignored, so going over the
        // limit makes the write fail with an error instead of ending the test process.
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limit = saved;
        limit.rlim_cur = row.fileSizeLimit;
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);

        testPrompter().fileAnswers.push_back(row.target);
        // folder.csv and path already exist, so their rows need the Yes for replacing before the
        // failure shows.
        if (QFileInfo::exists(row.target))
            testPrompter().yesNoAnswers.push_back(true);
        // Every row must end in AppError; returning normally is reported as a failure.
        try {
            exporter.exportTasks();
            ADD_FAILURE() << "no error";
        } catch (const AppError& error) {
            // The expected message inserts the target in native separators for %1.
            EXPECT_EQ(error.message(),
                      QString::fromUtf8(row.message).arg(QDir::toNativeSeparators(row.target)));
        }
        // The limit and the signal handler are restored before checking, so the reads below and
        // later rows are not limited.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        // Even when path itself was the target and the write ran over the limit, the old contents
        // remain; the printed size helps when it differs.
        EXPECT_EQ(contents(path), old) << contents(path).size();
        EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), before); // no temporary file left
        EXPECT_TRUE(testPrompter().textsOf(QStringLiteral("message")).isEmpty());
        // A failed export still switches busy off and enables the controls again.
        EXPECT_EQ(cursor, (QList<bool>{true, false}));
        EXPECT_FALSE(tasks().controlsDisabled());
    }
    // Gives the owner write permission on readonly back after all rows.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

namespace {

// The export saves a pending edit first and then only reads, so another copy of the program
// holding the write lock does not stop it.
TEST_F(CsvExporterTest, PostsAPendingEditThenReadsWithoutTheWriteLock)
{
    // The caption is changed in an open edit that is not yet saved when the export starts.
    addProject(QStringLiteral("週"));
    const int task = addExampleTask();
    tasks().edit();
    tasks().fieldByName(QStringLiteral("Caption")).setAsString(QStringLiteral("B"));

    exportTo(path);
    // The file shows the edited caption, and the stored row holds it too, so the edit is saved
    // before reading.
    EXPECT_TRUE(contents(path).contains("\"B\""));
    EXPECT_EQ(stored(task, QStringLiteral("Caption")).toString(), QStringLiteral("B"));

    // A second SQLite connection opens the same database and takes the write lock with BEGIN
    // IMMEDIATE. The second export must still succeed while that lock is held.
    sqlite3* other = nullptr;
    ASSERT_EQ(
        sqlite3_open((home.dataDir() + QStringLiteral("/ProjectTable.dat")).toUtf8().constData(), &other),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    testPrompter().clear();
    exportTo(path);
    // Rolls back and closes whatever the export did, so the lock does not outlive the test.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(testPrompter().textsOf(QStringLiteral("message")),
              QStringList{QStringLiteral("CSVファイルへ保存しました。")});
}

} // namespace
