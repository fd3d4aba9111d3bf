/*
 * Tests SettingsStore, which keeps named values in sections of an INI-style text file under the
 * user's config folder. Reads go to the file on every call and compare section and value names
 * without regard to case. A read returns the default when a section or value is absent, and throws
 * AppError when a stored value is not valid UTF-8. Writes take a lock file next to the settings
 * file, re-read the file, change only the one value and replace the file as a whole. A write that
 * changes nothing leaves the file alone, and a failed write throws AppError naming the section and
 * keeps the previous file.
 */
#include "settings/settingsstore.h"

#include "base/apperror.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as an empty array, so comparisons after a failure still
    // run.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    // Creates the parent folders first, since the settings folder may not exist yet in a fresh
    // home.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The message of the AppError that work throws, or "(no error)".
template <typename Work> QString errorOf(Work work)
{
    // Only AppError is caught; any other exception still fails the test.
    try {
        work();
    } catch (const AppError& error) {
        return error.message();
    }
    return QStringLiteral("(no error)");
}

class SettingsStoreTest : public ::testing::Test
{
protected:
    // Declared before store so the temporary home is set up when store finds its path; members are
    // constructed in declaration order.
    TempHome home;
    SettingsStore store;
    QString path() const { return store.filePath(); }
};

TEST_F(SettingsStoreTest, LivesInTheConfigFolderUnderTheExecutableName)
{
    EXPECT_EQ(store.filePath(), home.settingsFile());
    EXPECT_TRUE(store.filePath().endsWith(QStringLiteral("/.config/Holvik/Tavimolen/tests_settings.ini")));

    // The expected path is the same with and without XDG_CONFIG_HOME, which requires that variable
    // and $HOME/.config to agree in the temporary home.
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(SettingsStore().filePath(), home.settingsFile()) << "falls back to $HOME/.config";
}

// Selects which of the store's three readers a ReadCase calls.
enum class Reader
{
    String,
    Integer,
    Bool
};

struct ReadCase
{
    const char* name;
    QByteArray file; // nullptr-like empty with noFile for a fresh user
    // True means the case runs with no file at all, which differs from an existing empty file.
    bool noFile;
    Reader reader;
    const char* section;
    const char* value;
    QString defaultValue; // text, decimal integer, or "1"/"0"
    QString expected;     // same forms as defaultValue
};

// Runs the chosen reader and turns its result into text, so one table can hold string, integer and
// bool cases; integers come back in decimal and bools as "1" or "0".
QString readAsText(const SettingsStore& store, const ReadCase& c)
{
    const QString section = QString::fromUtf8(c.section);
    const QString name = QString::fromUtf8(c.value);
    switch (c.reader) {
    case Reader::String:
        return store.ReadString(section, name, c.defaultValue);
    case Reader::Integer:
        return QString::number(store.ReadInteger(section, name, c.defaultValue.toInt()));
    case Reader::Bool:
        return store.ReadBool(section, name, c.defaultValue == u"1") ? QStringLiteral("1")
                                                                     : QStringLiteral("0");
    }
    // Not reached for the three enumerators; it keeps the function from ending without a return.
    return QString();
}

TEST_F(SettingsStoreTest, ReadingRules)
{
    // Label4 is present but empty, and Label5 keeps its leading and trailing blanks; two of the
    // cases below depend on this.
    const QByteArray labels = "[Labels]\nLabel1=clWhite,なし\nLabel4=\nLabel5=  clRed,a, b  \n";
    const ReadCase cases[] = {
        {"fresh user: text default", "", true, Reader::String, "Labels", "Label1", "clWhite,", "clWhite,"},
        {"fresh user: integer default", "", true, Reader::Integer, "Position", "Height", "700", "700"},
        {"fresh user: bool default true", "", true, Reader::Bool, "WorkDays", "Sun", "1", "1"},
        {"missing section, empty default", labels, false, Reader::String, "Options", "Label1", "", ""},
        {"missing section, non-empty default", labels, false, Reader::String, "Options", "Label1", "x", "x"},
        {"missing value, non-empty default", labels, false, Reader::String, "Labels", "Label2", "clWhite,",
         "clWhite,"},
        {"missing value, empty default", labels, false, Reader::String, "Labels", "Label2", "", ""},
        {"empty value is not replaced by the default", labels, false, Reader::String, "Labels", "Label4",
         "clWhite,", ""},
        {"value as stored, blanks kept", labels, false, Reader::String, "Labels", "Label5", "",
         "  clRed,a, b  "},
        {"names compare without case", labels, false, Reader::String, "LABELS", "label1", "", "clWhite,なし"},
        {"same name in another section is not seen", "[Form]\nLabel1=x\n[Labels]\n", false, Reader::String,
         "Labels", "Label1", "d", "d"},
        {"first of two equal names wins", "[Form]\nUnitWidth=40\nUnitWidth=50\n", false, Reader::Integer,
         "Form", "UnitWidth", "35", "40"},
        {"sections split in two blocks", "[Form]\na=1\n[Other]\n[form]\nUnitWidth=41\n", false,
         Reader::Integer, "Form", "UnitWidth", "35", "41"},
        {"escapes", "[S]\nv=a\\r\\nb\\\\c\\td\\\n", false, Reader::String, "S", "v", "", "a\r\nb\\c\\td\\"},
        {"CRLF line ends and byte-order mark", "\xEF\xBB\xBF[Form]\r\nUnitWidth=44\r\n", false,
         Reader::Integer, "Form", "UnitWidth", "35", "44"},
        {"value beginning with U+FEFF keeps it", "[S]\nv=\xEF\xBB\xBFx\n", false, Reader::String, "S", "v",
         "", QStringLiteral("\uFEFFx")},
        {"comment lines are no values", "[S]\n;v=1\n#v=2\n", false, Reader::String, "S", ";v", "d", "d"},
        {"negative integer", "[Position]\nLeft=-8\n", false, Reader::Integer, "Position", "Left", "0", "-8"},
        {"hexadecimal integer", "[Position]\nLeft=$10\n", false, Reader::Integer, "Position", "Left", "0",
         "16"},
        {"integer of letters gives the default", "[Position]\nHeight=abc\n", false, Reader::Integer,
         "Position", "Height", "700", "700"},
        {"empty integer gives the default", "[Position]\nHeight=\n", false, Reader::Integer, "Position",
         "Height", "700", "700"},
        {"integer out of range gives the default", "[Position]\nHeight=2147483648\n", false, Reader::Integer,
         "Position", "Height", "700", "700"},
        {"integer with a trailing blank gives the default", "[Position]\nHeight=5 \n", false, Reader::Integer,
         "Position", "Height", "700", "700"},
        {"missing integer gives the default", "[Position]\n", false, Reader::Integer, "Position", "Height",
         "700", "700"},
        {"bool 2 is true", "[Options]\nProgress=2\n", false, Reader::Bool, "Options", "Progress", "0", "1"},
        {"bool 0 is false", "[Options]\nProgress=0\n", false, Reader::Bool, "Options", "Progress", "1", "0"},
        {"bool -1 is true", "[Options]\nProgress=-1\n", false, Reader::Bool, "Options", "Progress", "0", "1"},
        {"bool word gives default true", "[WorkDays]\nSat=abc\n", false, Reader::Bool, "WorkDays", "Sat", "1",
         "1"},
        {"bool word gives default false", "[WorkDays]\nSat=abc\n", false, Reader::Bool, "WorkDays", "Sat",
         "0", "0"},
        {"bool empty gives the default", "[WorkDays]\nSat=\n", false, Reader::Bool, "WorkDays", "Sat", "1",
         "1"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from no file and writes its own bytes, unless it stands for a fresh
        // user.
        QFile::remove(path());
        if (!c.noFile)
            writeBytes(path(), c.file);
        EXPECT_EQ(readAsText(store, c), c.expected);
    }
    QFile::remove(path());
    // A read with no file must not create one, not even an empty one.
    store.ReadString(QStringLiteral("Labels"), QStringLiteral("Label1"), QString());
    EXPECT_FALSE(QFile::exists(path())) << "reading creates nothing";
}

TEST_F(SettingsStoreTest, WritesTextFormsAndEscapes)
{
    store.WriteString(QStringLiteral("Labels"), QStringLiteral("Label1"), QStringLiteral("clRed,a\\b\r\nc"));
    store.WriteInteger(QStringLiteral("Position"), QStringLiteral("Left"), -1280);
    store.WriteBool(QStringLiteral("Options"), QStringLiteral("Progress"), true);
    store.WriteBool(QStringLiteral("Options"), QStringLiteral("ExpandButton"), false);
    store.WriteString(QStringLiteral("Labels"), QStringLiteral("Label2"), QString());

    // Sections appear in the order of their first write, each followed by a blank line except the
    // last. Bools are stored as 1 and 0, and no byte-order mark is written.
    EXPECT_EQ(readBytes(path()), QByteArray("[Labels]\n"
                                            "Label1=clRed,a\\\\b\\r\\nc\n"
                                            "Label2=\n"
                                            "\n"
                                            "[Position]\n"
                                            "Left=-1280\n"
                                            "\n"
                                            "[Options]\n"
                                            "Progress=1\n"
                                            "ExpandButton=0\n"));
    EXPECT_EQ(store.ReadString(QStringLiteral("Labels"), QStringLiteral("Label1"), QString()),
              QStringLiteral("clRed,a\\b\r\nc"));
    EXPECT_EQ(store.ReadInteger(QStringLiteral("Position"), QStringLiteral("Left"), 0), -1280);
    EXPECT_TRUE(store.ReadBool(QStringLiteral("Options"), QStringLiteral("Progress"), false));
    EXPECT_FALSE(store.ReadBool(QStringLiteral("Options"), QStringLiteral("ExpandButton"), true));
    // The stored empty value wins over the default "d".
    EXPECT_EQ(store.ReadString(QStringLiteral("Labels"), QStringLiteral("Label2"), QStringLiteral("d")),
              QString());

    // A value that starts with U+FEFF and holds a literal backslash-n must read back unchanged.
    // The mark is not dropped, and the backslash is escaped so it does not turn into a newline.
    store.WriteString(QStringLiteral("Labels"), QStringLiteral("Label3"), QStringLiteral("\uFEFF\\n"));
    EXPECT_EQ(store.ReadString(QStringLiteral("Labels"), QStringLiteral("Label3"), QString()),
              QStringLiteral("\uFEFF\\n"));
}

TEST_F(SettingsStoreTest, WriteChangesOnlyItsValue)
{
    // A hand-edited file: CRLF ends, a comment, a value that is no UTF-8 text, a value name
    // in other letter case, and a blank line before the next section.
    writeBytes(path(), "; kept\r\n[Options]\r\nprogress=0\r\nBad=\xFF\xFE\r\n\r\n[Form]\r\nUnitWidth=35\r\n");
    // The stored name progress matches Progress without regard to case and keeps its own spelling.
    // OnlyWeekDay is new in Options and goes after that section's last value, before the blank
    // line. PanelSize is a new section added at the end.
    store.WriteBool(QStringLiteral("Options"), QStringLiteral("Progress"), true);
    store.WriteBool(QStringLiteral("Options"), QStringLiteral("OnlyWeekDay"), true);
    store.WriteInteger(QStringLiteral("PanelSize"), QStringLiteral("PanelBottomHeight"), 265);

    // The rewrite turns every CRLF into LF but keeps the comment, the blank line and the bytes of
    // Bad exactly.
    EXPECT_EQ(readBytes(path()), QByteArray("; kept\n[Options]\nprogress=1\nBad=\xFF\xFE\nOnlyWeekDay=1\n\n"
                                            "[Form]\nUnitWidth=35\n\n[PanelSize]\nPanelBottomHeight=265\n"));
}

TEST_F(SettingsStoreTest, WriteOfTheSameValueLeavesTheFileAlone)
{
    // A file replaced by a newly written one has a different inode, while a file left in place
    // keeps its own.
    auto inode = [this] {
        struct stat info
        {};
        ::stat(QFile::encodeName(path()).constData(), &info);
        return info.st_ino;
    };
    store.WriteInteger(QStringLiteral("Form"), QStringLiteral("UnitWidth"), 35);
    const auto before = inode();
    // The text "35" under names in other letter case equals the stored integer 35, so this write
    // changes nothing.
    store.WriteString(QStringLiteral("form"), QStringLiteral("unitwidth"), QStringLiteral("35"));
    EXPECT_EQ(inode(), before) << "the file was not replaced";
    store.WriteInteger(QStringLiteral("Form"), QStringLiteral("UnitWidth"), 36);
    EXPECT_NE(inode(), before) << "a change replaces the file";
}

// Closing with unchanged settings must work where nothing may be written: a write of the
// value already stored takes no lock. A folder in place of the lock file makes every lock fail.
TEST_F(SettingsStoreTest, WriteOfTheSameValueTakesNoLock)
{
    store.WriteInteger(QStringLiteral("Form"), QStringLiteral("UnitWidth"), 35);
    const QByteArray before = readBytes(path());
    // The first write left a lock file; replacing it with a folder makes any attempt to lock fail.
    ASSERT_TRUE(QFile::remove(path() + QStringLiteral(".lock")));
    ASSERT_TRUE(QDir().mkpath(path() + QStringLiteral(".lock")));

    // Writing the stored value again succeeds without a lock, while a real change fails with the
    // key error and leaves the file as it was.
    EXPECT_EQ(errorOf([&] { store.WriteInteger(QStringLiteral("Form"), QStringLiteral("UnitWidth"), 35); }),
              QStringLiteral("(no error)"));
    EXPECT_EQ(errorOf([&] { store.WriteInteger(QStringLiteral("Form"), QStringLiteral("UnitWidth"), 36); }),
              QStringLiteral("キー Form の作成に失敗しました"));
    EXPECT_EQ(readBytes(path()), before);
}

TEST_F(SettingsStoreTest, EveryReadSeesTheLatestWrite)
{
    // A second store on the same file; neither store may work from a copy of the contents it read
    // earlier.
    SettingsStore other(path());
    store.WriteInteger(QStringLiteral("Form"), QStringLiteral("UnitWidth"), 40);
    EXPECT_EQ(other.ReadInteger(QStringLiteral("Form"), QStringLiteral("UnitWidth"), 35), 40);
    other.WriteInteger(QStringLiteral("Form"), QStringLiteral("UnitWidth"), 41);
    // This write to another section re-reads the file first, so it keeps the 41 that other wrote.
    store.WriteInteger(QStringLiteral("Position"), QStringLiteral("Top"), 7);
    EXPECT_EQ(store.ReadInteger(QStringLiteral("Form"), QStringLiteral("UnitWidth"), 35), 41)
        << "a write keeps what another store wrote before it";
}

// Two copies of the program writing at the same time: each write re-reads the file under
// the lock, so neither loses a value the other wrote. Threads stand in for the processes;
// flock excludes separate open files just the same.
TEST_F(SettingsStoreTest, ConcurrentWritersLoseNothing)
{
    constexpr int PerWriter = 60;
    auto writer = [this](const QString& section) {
        // Each thread builds its own store and so opens its own files, as two copies of the
        // program would.
        const SettingsStore own(path());
        for (int i = 0; i < PerWriter; ++i)
            own.WriteInteger(section, QStringLiteral("V%1").arg(i), i);
    };
    std::thread first(writer, QStringLiteral("A"));
    std::thread second(writer, QStringLiteral("B"));
    first.join();
    second.join();

    int missing = 0;
    for (const QString& section : {QStringLiteral("A"), QStringLiteral("B")}) {
        for (int i = 0; i < PerWriter; ++i)
            missing += store.ReadInteger(section, QStringLiteral("V%1").arg(i), -1) != i;
    }
    EXPECT_EQ(missing, 0);
    // Hidden files are listed too, so a leftover temporary file whose name starts with a dot would
    // also show up.
    const QStringList leftovers = QFileInfo(path()).dir().entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(leftovers,
              QStringList({QStringLiteral("tests_settings.ini"), QStringLiteral("tests_settings.ini.lock")}))
        << "no temporary files are left behind";
}

TEST_F(SettingsStoreTest, ValueThatIsNoTextFailsItsRead)
{
    // Label1 holds bytes that are not valid UTF-8, and Progress holds a digit followed by one such
    // byte.
    writeBytes(path(), "[Labels]\nLabel1=\xC0\xAF\n[Options]\nProgress=1\xFF\n");
    const QString label =
        errorOf([&] { store.ReadString(QStringLiteral("Labels"), QStringLiteral("Label1"), QString()); });
    EXPECT_EQ(label, QStringLiteral("'Label1' のデータ型が不正です"));
    EXPECT_EQ(errorOf([&] {
                  store.ReadString(QStringLiteral("Labels"), QStringLiteral("Label1"), QStringLiteral("d"));
              }),
              label)
        << "a default does not hide an existing value";
    // Integer and bool reads of a value that is not text throw instead of falling back to their
    // default, unlike a value that is text but not a number.
    EXPECT_EQ(errorOf([&] { store.ReadBool(QStringLiteral("Options"), QStringLiteral("Progress"), false); }),
              QStringLiteral("'Progress' のデータ型が不正です"));
    EXPECT_EQ(errorOf([&] { store.ReadInteger(QStringLiteral("Options"), QStringLiteral("Progress"), 0); }),
              QStringLiteral("'Progress' のデータ型が不正です"));
    // The bad values fail only their own reads; an absent value in the same section still gives
    // its default.
    EXPECT_FALSE(store.ReadBool(QStringLiteral("Options"), QStringLiteral("Other"), false))
        << "other values of the section still read";
}

// Paths that no write can use, whoever runs the test (root included).
TEST_F(SettingsStoreTest, BlockedPathsFailTheWrite)
{
    const struct
    {
        const char* name;
        QString blocker; // a file made here, or a folder when it ends in "/"
    } cases[] = {
        {"a file where the folder should be", QStringLiteral("/.config/Holvik")},
        {"a folder where the file should be",
         QStringLiteral("/.config/Holvik/Tavimolen/tests_settings.ini/")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty .config, so the blocker from the previous case is gone.
        QDir(home.path() + QStringLiteral("/.config")).removeRecursively();
        if (c.blocker.endsWith(u'/'))
            QDir().mkpath(home.path() + c.blocker);
        else
            writeBytes(home.path() + c.blocker, "in the way");
        // Neither blocker depends on permissions, so the write fails even for root.
        EXPECT_EQ(
            errorOf([&] { store.WriteBool(QStringLiteral("Options"), QStringLiteral("Progress"), true); }),
            QStringLiteral("キー Options の作成に失敗しました"));
        // Reading past a blocker gives the default rather than an error.
        EXPECT_TRUE(store.ReadBool(QStringLiteral("Options"), QStringLiteral("Progress"), true))
            << "reads give defaults";
    }
}

TEST_F(SettingsStoreTest, UnwritableFolderFailsTheWriteAndKeepsTheFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    store.WriteInteger(QStringLiteral("Form"), QStringLiteral("UnitWidth"), 35);
    const QString folder = QFileInfo(path()).absolutePath();
    // Read and search only: the file can still be read, but no new file can be made in the folder,
    // and a write needs one to replace the settings file.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    const QString error =
        errorOf([&] { store.WriteInteger(QStringLiteral("Form"), QStringLiteral("UnitWidth"), 50); });
    // Write permission is restored before the checks, so the read that follows and any later
    // clean-up work on a normal folder.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(error, QStringLiteral("キー Form の作成に失敗しました"));
    EXPECT_EQ(store.ReadInteger(QStringLiteral("Form"), QStringLiteral("UnitWidth"), 0), 35);
}

// A disk that fills up while the new file is written: the write fails with the key error
// and the previous file stays whole. The file-size limit makes the write fail the way a
// full disk does.
TEST_F(SettingsStoreTest, FullDiskKeepsThePreviousFile)
{
    store.WriteString(QStringLiteral("Labels"), QStringLiteral("Label1"), QStringLiteral("clWhite,なし"));
    const QByteArray before = readBytes(path());

    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The limit allows the old file plus 8 bytes, so a file holding the added 200-character value
    // cannot be written in full.
    small.rlim_cur = rlim_t(before.size() + 8);
    ::setrlimit(RLIMIT_FSIZE, &small);
    const QString error = errorOf(
        [&] { store.WriteString(QStringLiteral("Labels"), QStringLiteral("Label2"), QString(200, u'x')); });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(error, QStringLiteral("キー Labels の作成に失敗しました"));
    EXPECT_EQ(readBytes(path()), before);
    // Two entries means the failed new file was removed and only the settings file and its lock
    // remain.
    EXPECT_EQ(QFileInfo(path()).dir().entryList(QDir::Files | QDir::Hidden).size(), 2)
        << "only the file and its lock";
}

} // namespace
