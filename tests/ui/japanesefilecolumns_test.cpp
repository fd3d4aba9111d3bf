/*
 * Checks that JapaneseFileColumns, set over a QFileSystemModel, shows Japanese type names and a
 * fixed date form for a file with an extension, a file without one, and a folder. The source model
 * loads its directory asynchronously, so the test waits for directoryLoaded before mapping any
 * index.
 */
#include "ui/japanesefilecolumns.h"

#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(JapaneseFileColumns, TypesAndDatesAsThePlatformWritesThem)
{
    QTemporaryDir dir;
    // Opening each file for writing is what creates it, empty.
    ASSERT_TRUE(QFile(dir.filePath(QStringLiteral("a.csv"))).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile(dir.filePath(QStringLiteral("README"))).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QFileSystemModel files;
    // The spy is attached before setRootPath so that a quickly emitted directoryLoaded is not
    // missed.
    QSignalSpy loaded(&files, &QFileSystemModel::directoryLoaded);
    files.setRootPath(dir.path());
    ASSERT_TRUE(loaded.wait(5000));
    JapaneseFileColumns columns;
    columns.setSourceModel(&files);

    const struct
    {
        const char* name;
        const char* type;
    } cases[] = {
        {"a.csv", "CSV ファイル"},
        {"README", "ファイル"},
        {"folder", "ファイル フォルダー"},
    };
    // A four-digit year, a two-digit month and day, then an hour of one or two digits and
    // two-digit minutes, for example "2027/04/20 9:05".
    const QRegularExpression date(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{1,2}:\\d{2}$"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Source indexes are mapped into the proxy, so the checks go through its columns.
        const QModelIndex row = columns.mapFromSource(files.index(dir.filePath(QString::fromUtf8(c.name))));
        ASSERT_TRUE(row.isValid());
        EXPECT_EQ(row.siblingAtColumn(JapaneseFileColumns::TypeColumn).data().toString(),
                  QString::fromUtf8(c.type));
        const QString modified = row.siblingAtColumn(JapaneseFileColumns::DateColumn).data().toString();
        EXPECT_TRUE(date.match(modified).hasMatch()) << modified.toStdString();
        // Column 0 must still show the plain file name.
        EXPECT_EQ(row.siblingAtColumn(0).data().toString(), QString::fromUtf8(c.name));
    }
}

} // namespace
