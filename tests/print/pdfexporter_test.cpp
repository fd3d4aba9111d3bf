/*
 * Tests PdfExporter::exportReport on the sample task report. The PdfExport fixture writes into a
 * temporary folder, and results are read back with the PdfTools wrappers or directly with qpdf.
 * The tests cover extracted Japanese text and embedded fonts, default and overridden document
 * information, viewer preferences, password encryption for each permission set, replacing an
 * existing file without leaving temporary files, an unwritable folder, and a progress callback
 * that both reports pages and can stop the export.
 */
#include "print/pdfexporter.h"

#include "base/apperror.h"
#include "pdftools.h"
#include "print/preparedreport.h"
#include "reportfixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// qpdf reads this setting from its headers, so it is defined before the include.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>

#include <gtest/gtest.h>

namespace {

class PdfExport : public ::testing::Test
{
protected:
    // The path is returned whether or not the export succeeded. Each caller checks the file's
    // contents instead.
    QString exportSample(const PdfExportSettings& settings = {}, const QString& name = "Tavimolen.pdf")
    {
        const QString path = dir.filePath(name);
        PdfExporter::exportReport(sampleTaskReport(), settings, path);
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(PdfExport, JapaneseTextExtractsExactly)
{
    const QString text = PdfTools::text(exportSample());
    for (const char* expected : {"プロジェクト名： 新社屋の建設", "印刷日：2026/12/12", "開始日", "終了日",
                                 "日数", "タスク名", "場所、配置", "達成度", "地鎮祭", "基礎工事", "東京本社",
                                 "50%", "雨天の場合は翌日に順延", "日数合計", "1,234", "2026/04/01"}) {
        SCOPED_TRACE(expected);
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << text.toStdString();
    }
    EXPECT_FALSE(text.contains(QChar(0x2F47))) << "日 must not extract as the Kangxi radical";
    const QString fonts = PdfTools::fonts(dir.filePath("Tavimolen.pdf"));
    EXPECT_TRUE(fonts.contains("IPAPMincho")) << fonts.toStdString();
    // No Noto font may be embedded, so the text must come from the substituted IPA family checked
    // above.
    EXPECT_FALSE(fonts.contains("Noto")) << fonts.toStdString();
}

TEST_F(PdfExport, DocumentInformationAndPageSize)
{
    const auto info = PdfTools::info(exportSample());
    // With empty settings, the document information takes these fixed values.
    EXPECT_EQ(info.value("Title"), "TavimolenPDF");
    EXPECT_EQ(info.value("Author"), "Tavimolen");
    EXPECT_EQ(info.value("Subject"), "TavimolenPDF");
    EXPECT_EQ(info.value("Creator"), "Tavimolen");
    EXPECT_EQ(info.value("Encrypted"), "no");
    EXPECT_EQ(info.value("Pages"), "1");
    EXPECT_EQ(info.value("Page size"), "595 x 842 pts (A4)");

    PdfExportSettings japanese;
    japanese.title = "工程表";
    japanese.author = "山田太郎";
    japanese.subject = "新社屋";
    japanese.creator = "タビモレン";
    const auto changed = PdfTools::info(exportSample(japanese, "j.pdf"));
    EXPECT_EQ(changed.value("Title"), "工程表");
    EXPECT_EQ(changed.value("Author"), "山田太郎");
    EXPECT_EQ(changed.value("Subject"), "新社屋");
    EXPECT_EQ(changed.value("Creator"), "タビモレン");
}

TEST_F(PdfExport, ViewerPreferencesTurnPrintScalingOff)
{
    QPDF pdf;
    pdf.processFile(exportSample().toLocal8Bit().constData());
    QPDFObjectHandle prefs = pdf.getRoot().getKey("/ViewerPreferences");
    ASSERT_TRUE(prefs.isDictionary());
    // PrintScaling must be the name /None. The five display keys must be present as explicit false
    // booleans, not merely absent.
    EXPECT_EQ(prefs.getKey("/PrintScaling").getName(), "/None");
    for (const char* key : {"/HideToolbar", "/HideMenubar", "/HideWindowUI", "/FitWindow", "/CenterWindow"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(prefs.getKey(key).isBool());
        EXPECT_FALSE(prefs.getKey(key).getBoolValue());
    }
}

TEST_F(PdfExport, PasswordEncryptsWithTheChosenPermissions)
{
    const struct
    {
        const char* name;
        bool print, modify, copy, annotate;
        const char* expected;
    } rows[] = {
        {"all four allowed", true, true, true, true, "print:yes copy:yes change:yes addNotes:yes"},
        {"nothing allowed", false, false, false, false, "print:no copy:no change:no addNotes:no"},
        {"print only", true, false, false, false, "print:yes copy:no change:no addNotes:no"},
        {"copy and annotate", false, false, true, true, "print:no copy:yes change:no addNotes:yes"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PdfExportSettings settings;
        settings.userPassword = "秘密pass";
        settings.allowPrint = row.print;
        settings.allowModify = row.modify;
        settings.allowCopy = row.copy;
        settings.allowAnnotate = row.annotate;
        // Each row writes its own file, named after the row.
        const QString path = exportSample(settings, QString::fromLatin1(row.name) + ".pdf");
        // The expected permission text is matched as pdfinfo prints it, after opening the file
        // with the user password.
        const auto info = PdfTools::info(path, settings.userPassword);
        EXPECT_TRUE(info.value("Encrypted").startsWith("yes")) << info.value("Encrypted").toStdString();
        EXPECT_TRUE(info.value("Encrypted").contains(row.expected)) << info.value("Encrypted").toStdString();
        EXPECT_TRUE(info.value("Encrypted").contains("AES-256")) << info.value("Encrypted").toStdString();
        EXPECT_EQ(info.value("Title"), "TavimolenPDF");
        EXPECT_TRUE(PdfTools::text(path, settings.userPassword).contains("新社屋の建設"));
        // Without the password, pdftotext cannot read the file and prints nothing to standard
        // output.
        EXPECT_TRUE(PdfTools::text(path).isEmpty()) << "no text without the password";
    }
}

TEST_F(PdfExport, ReplacesAnExistingFileWholeAndLeavesNoTemporaryFile)
{
    const QString path = dir.filePath("Tavimolen.pdf");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The old file is 4 MiB, larger than any export. A smaller file afterwards shows it was
        // replaced whole rather than overwritten in place.
        old.write(QByteArray(4 * 1024 * 1024, 'x'));
    }
    exportSample();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    EXPECT_LT(file.size(), 4 * 1024 * 1024);
    // Only the exported file may remain in the folder, with no leftover temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Tavimolen.pdf"});
}

TEST_F(PdfExport, UnwritableFolderIsAnError)
{
    // A missing folder is reported by throwing AppError, not by returning false.
    EXPECT_THROW(PdfExporter::exportReport(sampleTaskReport(), {}, dir.filePath("no/such/folder/a.pdf")),
                 AppError);
}

TEST_F(PdfExport, ProgressReportsEveryPage)
{
    // Forty rows fill exactly two pages of the sample report.
    const PreparedReport report = sampleTaskReport(40);
    ASSERT_EQ(report.pages.size(), 2);
    QList<std::pair<int, int>> calls;
    // The callback runs after each page with the pages done and the total. Returning true lets the
    // export continue.
    EXPECT_TRUE(PdfExporter::exportReport(report, {}, dir.filePath("p.pdf"), [&](int done, int total) {
        calls.append({done, total});
        return true;
    }));
    EXPECT_EQ(calls, (QList<std::pair<int, int>>{{1, 2}, {2, 2}}));
    EXPECT_EQ(PdfTools::info(dir.filePath("p.pdf")).value("Pages"), "2");
    EXPECT_TRUE(PdfTools::text(dir.filePath("p.pdf")).contains("追加作業"));
}

TEST_F(PdfExport, StoppedByTheProgressWritesNothingAndLeavesAnOldFileAlone)
{
    const QString path = dir.filePath("p.pdf");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    EXPECT_FALSE(
        PdfExporter::exportReport(sampleTaskReport(40), {}, path, [](int done, int) { return done < 1; }));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"p.pdf"}) << "no temporary file left";
}

} // namespace
