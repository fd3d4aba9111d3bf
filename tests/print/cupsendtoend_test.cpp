/*
 * Runs an end-to-end printing check against a private CUPS scheduler. PrivateCups writes its own
 * configuration into a temporary folder, starts cupsd on a local socket and runs client programs
 * with CUPS_SERVER pointed at that socket. The enabled test adds a cups-pdf queue, makes it the
 * default, and starts this same test binary again, filtered to the disabled child test. The child
 * prints a report and a window image through the system printer service. The parent waits until
 * lpstat lists two completed jobs, then checks the page sizes of the new PDF files and the
 * orientation of the window image. The test skips itself when cupsd, lpadmin, the cups-pdf backend
 * or its driver is missing.
 */
#include "memoryreportsource.h"
#include "pdftools.h"
#include "print/printerservice.h"
#include "print/reportpreview.h"
#include "print/systemprinterservice.h"
#include "print/windowimageprinter.h"
#include "reportfixture.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace {

// The queue name is used in three places: lpadmin creates the queue under it, the child expects it
// as the default printer, and it begins every job line that lpstat prints, which the job-line
// pattern relies on.
const char* const QueueName = "tavimolen-e2e";
// This must match the disabled test's full name exactly. The parent passes it to --gtest_filter
// together with --gtest_also_run_disabled_tests, so the child test runs only when the parent
// starts it.
const char* const ChildTest = "CupsEndToEnd.DISABLED_ChildPrintsBothOutputs";

// A CUPS scheduler of our own, in a private configuration and spool folder, listening on a
// local socket only; stopped by its process id.
class PrivateCups
{
public:
    // The owner gets full access to the folder, and group and others get read and enter rights.
    // This lets processes running as the lp user named in cups-files.conf reach the spool and log
    // folders inside it.
    PrivateCups()
    {
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                                QFileDevice::ExeGroup);
        // These subfolders are the paths that start() writes into both configuration files, so
        // they must exist before cupsd starts.
        for (const char* sub : {"conf", "spool/tmp", "cache", "state", "log", "run"})
            QDir(m_dir.path()).mkpath(sub);
    }
    // If cupsd is still running, it first gets up to ten seconds to stop on SIGTERM before it is
    // killed.
    ~PrivateCups()
    {
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate(); // SIGTERM to our own cupsd's PID
            if (!m_cupsd.waitForFinished(10000))
                m_cupsd.kill();
        }
    }

    // This path matches the Listen line of cupsd.conf, and client() hands it to every program as
    // CUPS_SERVER.
    QString socket() const { return m_dir.filePath("run/cups.sock"); }
    // Returns at most the last 2000 bytes of the scheduler's error log, or an empty text if the
    // log cannot be opened. It is only used in failure messages.
    QString errorLog() const
    {
        QFile log(m_dir.filePath("log/error_log"));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll().right(2000)) : QString();
    }

    // Starts cupsd; an empty text when it answers on its socket, otherwise why it did not.
    QString start()
    {
        const QString cupsd = QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/sbin"});
        if (cupsd.isEmpty())
            return "cupsd is not installed";
        const QString d = m_dir.path();
        // Every state, spool, cache and log path points into the temporary folder. Filters and
        // data are still read from the system's /usr/lib/cups and /usr/share/cups.
        write("conf/cups-files.conf",
              QStringLiteral("ServerRoot %1/conf\nRequestRoot %1/spool\nTempDir %1/spool/tmp\n"
                             "CacheDir %1/cache\nStateDir %1/state\n"
                             "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                             "PageLog %1/log/page_log\nServerBin /usr/lib/cups\n"
                             "DataDir /usr/share/cups\nUser lp\nGroup lp\n")
                  .arg(d));
        // The scheduler listens on the socket only and needs no authentication. The default
        // policy's Limit block has no Deny line, so every operation is allowed, which lets lpadmin
        // add and change the queue.
        write("conf/cupsd.conf", QStringLiteral("Listen %1/run/cups.sock\nWebInterface No\nBrowsing No\n"
                                                "LogLevel info\nDefaultAuthType None\n"
                                                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                                "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                                "  </Limit>\n</Policy>\n")
                                     .arg(d));
        // -f keeps cupsd in the foreground, so the process id QProcess holds is the scheduler's
        // own and the destructor stops the right process. -c and -s name the two files written
        // above.
        m_cupsd.start(cupsd, {"-f", "-c", d + "/conf/cupsd.conf", "-s", d + "/conf/cups-files.conf"});
        if (!m_cupsd.waitForStarted(5000))
            return "cupsd did not start: " + m_cupsd.errorString();
        // Polls up to 100 times, 100 ms apart, for about ten seconds in all, until lpstat -r
        // reports the scheduler as running. If cupsd exits early, the loop stops and the error log
        // plus cupsd's own output explain why.
        for (int i = 0; i < 100; ++i) {
            const auto status = client("lpstat", {"-r"});
            if (status && status->contains("is running"))
                return {};
            if (m_cupsd.state() == QProcess::NotRunning)
                break;
            QThread::msleep(100);
        }
        return "cupsd is not answering: " + errorLog() + QString::fromUtf8(m_cupsd.readAll());
    }

    // Runs a CUPS client program against this scheduler; its output, or nothing on failure.
    std::optional<QString> client(const QString& program, const QStringList& arguments,
                                  QProcessEnvironment env = QProcessEnvironment::systemEnvironment()) const
    {
        QProcess process;
        // env is taken by value, so adding CUPS_SERVER here does not change the caller's
        // environment.
        env.insert("CUPS_SERVER", socket());
        process.setProcessEnvironment(env);
        // Merged channels make error text part of the returned output. The parent also searches
        // this output for the child's gtest summary.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        // Waits up to 120 seconds. A timeout, a crash or any nonzero exit code gives std::nullopt
        // rather than partial output.
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            return std::nullopt;
        return QString::fromUtf8(process.readAll());
    }

private:
    // ASSERT_TRUE needs a function that returns void, which is why write returns nothing. A failed
    // open ends only this call, not start().
    void write(const char* name, const QString& text)
    {
        QFile file(m_dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

    // m_cupsd is destroyed before m_dir, so the temporary folder is removed only after the
    // scheduler has stopped.
    QTemporaryDir m_dir;
    QProcess m_cupsd;
};

// Where cups-pdf puts the files of the user running the test ("Out" of its configuration).
QString cupsPdfOutputFolder()
{
    const passwd* user = getpwuid(getuid());
    // The default output folder applies when the configuration has no "Out " line. If there are
    // several such lines, the last one wins.
    QString out = QStringLiteral("${HOME}/PDF");
    QFile conf("/etc/cups/cups-pdf.conf");
    if (conf.open(QIODevice::ReadOnly)) {
        for (const QString& line : QString::fromUtf8(conf.readAll()).split('\n')) {
            if (line.startsWith("Out "))
                out = line.mid(4).trimmed();
        }
    }
    // ${HOME} and ${USER} are expanded from the password entry of the user running the test. For
    // example, a home of /home/u turns "${HOME}/PDF" into /home/u/PDF.
    return out.replace("${HOME}", QString::fromLocal8Bit(user->pw_dir))
        .replace("${USER}", QString::fromLocal8Bit(user->pw_name));
}

// Files of the folder written since a moment, oldest first.
QFileInfoList filesSince(const QString& folder, const QDateTime& since)
{
    // The listing is sorted newest first and then reversed, so only *.pdf files with a
    // modification time at or after since remain, oldest first.
    QFileInfoList found;
    for (const QFileInfo& info :
         QDir(folder).entryInfoList({"*.pdf"}, QDir::Files, QDir::Time | QDir::Reversed)) {
        if (info.lastModified() >= since)
            found.append(info);
    }
    return found;
}

TEST(CupsEndToEnd, BothOutputsPrintOnTheDefaultQueue)
{
    if (QStandardPaths::findExecutable("lpadmin", {"/usr/sbin", "/sbin"}).isEmpty() ||
        !QFileInfo::exists("/usr/lib/cups/backend/cups-pdf"))
        GTEST_SKIP() << "CUPS administration tools or the cups-pdf backend are not installed";
    const QString ppd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
    if (!QFileInfo::exists(ppd))
        GTEST_SKIP() << "the cups-pdf driver " << ppd.toStdString() << " is missing";

    PrivateCups cups;
    // A scheduler that cannot start here counts as an environment limit and skips the test.
    // Failures after this point fail the test.
    if (const QString why = cups.start(); !why.isEmpty())
        GTEST_SKIP() << "cupsd cannot start here: " << why.toStdString();
    const QString lpadmin = QStandardPaths::findExecutable("lpadmin", {"/usr/sbin", "/sbin"});
    // -p creates the queue, -E enables it and makes it accept jobs, -v gives the cups-pdf device,
    // and -P gives the driver file.
    ASSERT_TRUE(cups.client(lpadmin, {"-p", QueueName, "-E", "-v", "cups-pdf:/", "-P", ppd}))
        << cups.errorLog().toStdString();
    // Makes the queue the scheduler's default. The child asserts that defaultPrinterName() returns
    // this queue.
    ASSERT_TRUE(cups.client(lpadmin, {"-d", QueueName}));

    const QString outFolder = cupsPdfOutputFolder();
    // Starting one second early keeps files written within the same second as this line inside
    // filesSince's at-or-after test.
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the child show a QWidget without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // The printing runs in a fresh process: libcups keeps the first server it talked to.
    const auto child =
        cups.client(QCoreApplication::applicationFilePath(),
                    {QString("--gtest_filter=") + ChildTest, "--gtest_also_run_disabled_tests"}, env);
    // client() returns nothing on a nonzero exit, so this fails if the child test failed. The next
    // check confirms the filter matched exactly one test.
    ASSERT_TRUE(child) << "the printing process failed";
    EXPECT_TRUE(child->contains("[  PASSED  ] 1 test")) << child->toStdString();

    // Both jobs complete, each leaving one file.
    const QRegularExpression jobLine(QString("^%1-\\d+").arg(QueueName), QRegularExpression::MultilineOption);
    // Polls lpstat's completed-jobs list up to 600 times, 100 ms apart, for about a minute, until
    // at least two lines begin with the queue name and a job number.
    std::optional<QString> completed;
    for (int i = 0; i < 600; ++i) {
        completed = cups.client("lpstat", {"-W", "completed", "-o", QueueName});
        if (completed && completed->count(jobLine) >= 2)
            break;
        QThread::msleep(100);
    }
    ASSERT_TRUE(completed);
    // Exactly two are expected, so an extra job also fails here.
    EXPECT_EQ(completed->count(jobLine), 2) << completed->toStdString();
    const QFileInfoList files = filesSince(outFolder, start);
    // The guard removes each PDF and the .page.png that renderFirstPage writes beside it, even
    // when a later ASSERT returns early.
    const auto removeFiles = qScopeGuard([&] {
        for (const QFileInfo& file : files) {
            QFile::remove(file.filePath());
            QFile::remove(file.filePath() + ".page.png");
        }
    });
    QStringList names;
    for (const QFileInfo& file : files)
        names.append(file.fileName() + " " + PdfTools::info(file.filePath()).value("Page size"));
    ASSERT_EQ(files.size(), 2) << "in " << outFolder.toStdString() << ": " << names.join(", ").toStdString()
                               << "\n"
                               << cups.errorLog().toStdString();
    // The files are sorted oldest first, so index 0 is the report, which the child prints first,
    // and index 1 is the window image.
    EXPECT_EQ(PdfTools::info(files.at(0).filePath()).value("Page size"), "595 x 842 pts (A4)")
        << "the report, portrait: " << names.join(", ").toStdString();
    // The queue turns a landscape job on its A4 sheet: the wide black window image runs down
    // the page.
    EXPECT_EQ(PdfTools::info(files.at(1).filePath()).value("Page size"), "595 x 842 pts (A4)");
    // The first page is rendered in gray at 30 dpi. darkArea then boxes the black window. An 800
    // by 500 image turned onto a portrait sheet gives a box taller than it is wide.
    const QImage image(PdfTools::renderFirstPage(files.at(1).filePath(), 30));
    const QRect dark = PdfTools::darkArea(image);
    EXPECT_GT(dark.height(), dark.width())
        << "the window image, landscape: " << names.join(", ").toStdString();
}

// Runs in the child process started above, with CUPS_SERVER pointing at the private cupsd.
TEST(CupsEndToEnd, DISABLED_ChildPrintsBothOutputs)
{
    // The system service is installed as the global instance while the two outputs print. It is
    // reset to null at the end, so no pointer to this stack object outlives the test.
    SystemPrinterService system;
    PrinterService::setInstance(&system);
    // This confirms that the CUPS_SERVER set by the parent reached libcups: the default printer is
    // the private queue.
    ASSERT_EQ(system.defaultPrinterName(), QueueName);
    ReportPreview preview(sampleTaskReport());
    preview.printReport();
    QWidget window;
    window.setWindowTitle("Tavimolen");
    window.resize(800, 500);
    // A black, filled background makes the printed window image dark, which is what the parent's
    // darkArea check looks for.
    window.setStyleSheet("background: black");
    window.setAutoFillBackground(true);
    window.show();
    WindowImagePrinter::print(&window, system);
    PrinterService::setInstance(nullptr);
}

} // namespace
