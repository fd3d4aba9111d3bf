/*
 * Tests the saved form of a prepared report. A sample task report is written to a file and read
 * back, and every object on every page must match. Files that are foreign, empty, cut short, of a
 * newer format version or absent must instead make load throw an AppError whose message holds the
 * expected fragment.
 */
#include "print/preparedreport.h"

#include "base/apperror.h"
#include "reportfixture.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(PreparedReportFile, ReadsBackEveryPageAndObject)
{
    QTemporaryDir dir;
    // Forty tasks give two pages, so the round trip covers more than one page.
    const PreparedReport report = sampleTaskReport(40);
    report.save(dir.filePath("r.tvr"));
    const PreparedReport loaded = PreparedReport::load(dir.filePath("r.tvr"));
    EXPECT_EQ(loaded.paperMm, QSizeF(210, 297));
    ASSERT_EQ(loaded.pages.size(), 2);
    for (int p = 0; p < 2; ++p) {
        ASSERT_EQ(loaded.pages.at(p).objects.size(), report.pages.at(p).objects.size());
        for (int i = 0; i < report.pages.at(p).objects.size(); ++i) {
            const ReportObject& a = report.pages.at(p).objects.at(i);
            const ReportObject& b = loaded.pages.at(p).objects.at(i);
            SCOPED_TRACE(a.name.toStdString());
            EXPECT_EQ(b.name, a.name);
            EXPECT_EQ(b.text, a.text);
            EXPECT_EQ(b.rectMm, a.rectMm);
            EXPECT_EQ(b.fontFamily, a.fontFamily);
            EXPECT_EQ(b.fontPixels, a.fontPixels);
            EXPECT_EQ(b.bold, a.bold);
            EXPECT_EQ(b.alignment, a.alignment);
            EXPECT_EQ(b.frame, a.frame);
            EXPECT_EQ(b.fill, a.fill);
        }
    }
}

TEST(PreparedReportFile, RejectsWhatItCannotRead)
{
    QTemporaryDir dir;
    auto write = [&](const char* name, const QByteArray& data) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return dir.filePath(name);
    };
    QByteArray later;
    {
        QDataStream out(&later, QIODevice::WriteOnly);
        // Only a header: the same leading word a saved file starts with, then a version one past
        // FormatVersion, so load must refuse it on the version before it reads any page.
        out << quint32(0x54564d52) << quint32(PreparedReport::FormatVersion + 1);
    }
    QByteArray truncated;
    {
        QFile f(dir.filePath("full.tvr"));
        sampleTaskReport().save(f.fileName());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // The first 200 bytes of a real file keep a valid header but lose the rest, so reading
        // fails partway.
        truncated = f.readAll().left(200);
    }
    const struct
    {
        const char* name;
        QString path;
        const char* message;
    } rows[] = {
        {"not a report", write("a.pdf", "%PDF-1.4 something"), "準備済みレポートのファイルではありません"},
        {"empty file", write("empty.tvr", ""), "準備済みレポートのファイルではありません"},
        {"cut short", write("short.tvr", truncated), "準備済みレポートのファイルではありません"},
        {"a later format", write("later.tvr", later), "新しい形式"},
        {"missing file", dir.filePath("none.tvr"), "開けません"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            PreparedReport::load(row.path);
            // Reaching this line means load returned for a file it should refuse.
            ADD_FAILURE() << "loaded";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(row.message))) << e.what();
        }
    }
}

} // namespace
