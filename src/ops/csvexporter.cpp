#include "ops/csvexporter.h"

#include "base/apperror.h"
#include "base/cp932.h"
#include "base/prompter.h"
#include "base/systemerrortext.h"
#include "data/tdtmtavimolen.h"
#include "db/record.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QScopeGuard>

#include <cerrno>

namespace {

const QStringList kHeader = {QStringLiteral("開始日"),     QStringLiteral("終了日翌日"),
                             QStringLiteral("日数"),       QStringLiteral("タスク名"),
                             QStringLiteral("場所、配置"), QStringLiteral("達成度"),
                             QStringLiteral("備考")};

void applicationBusyCursor(bool busy)
{
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

enum class FileStep
{
    Create,
    Write
};

// The message for a file that could not be created or written, with the cause in Japanese.
// The failing call has just set errno: it was cleared before the call, so a failure Qt finds
// without a system call (a folder at the chosen path) borrows no older error and is
// recognised here.
AppError fileError(FileStep step, const QString& path, int error)
{
    if (error == 0 && QFileInfo(path).isDir())
        error = EISDIR;
    const QString sentence = step == FileStep::Create ? QStringLiteral("CSVファイル %1 を作成できません。%2")
                                                      : QStringLiteral("CSVファイル %1 に書き込めません。%2");
    return AppError(sentence.arg(QDir::toNativeSeparators(path), systemErrorText(error)));
}

QString quotedValue(QString value)
{
    return QLatin1Char('"') + value.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

} // namespace

CsvExporter::CsvExporter(TDtmTavimolen& dataModule, BusyCursor busyCursor)
    : m_data(dataModule),
      m_busyCursor(busyCursor ? std::move(busyCursor) : BusyCursor(applicationBusyCursor)),
      m_fileName(QStringLiteral("Default.csv"))
{}

void CsvExporter::exportTasks()
{
    FileRequest request;
    request.title = QStringLiteral("CSVファイルへの出力");
    request.proposedName = m_fileName;
    request.filters = {QStringLiteral("CSVファイル (*.csv)"), QStringLiteral("テキストファイル (*.txt)"),
                       QStringLiteral("すべてのファイル (*.*)")};
    request.selectedFilter = 0;
    request.defaultSuffix = QStringLiteral("csv");
    request.confirmOverwrite = true;
    const std::optional<QString> path = Prompter::instance().askSaveFileName(request);
    if (!path)
        return;
    // The prompt keeps the name it was confirmed with, whatever becomes of the export.
    m_fileName = *path;
    writeTasks(*path);
    Prompter::instance().showMessage(QStringLiteral("CSVファイルへ保存しました。"));
}

void CsvExporter::writeTasks(const QString& path)
{
    Table& tasks = m_data.ProjectTable;
    m_busyCursor(true);
    const auto normalCursor = qScopeGuard([this] { m_busyCursor(false); });
    tasks.disableControls();
    const auto resume = qScopeGuard([&tasks] { tasks.enableControls(); });
    // Going to the first task saves a pending edit; the walk itself only reads the rows the
    // table holds, so it takes no lock that another copy of the program could be holding.
    tasks.first();

    // Nothing reaches the chosen path before commit(); a QSaveFile left without a commit
    // removes its temporary file.
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        throw fileError(FileStep::Create, path, errno);

    const int start = tasks.fieldIndex(QStringLiteral("Start"));
    const int finish = tasks.fieldIndex(QStringLiteral("Finish"));
    const int days = tasks.fieldIndex(QStringLiteral("CalcNissuu"));
    const int caption = tasks.fieldIndex(QStringLiteral("Caption"));
    const int location = tasks.fieldIndex(QStringLiteral("Location"));
    const int complete = tasks.fieldIndex(QStringLiteral("TaskCompleteField"));
    const int message = tasks.fieldIndex(QStringLiteral("Message"));

    writeLine(file, kHeader);
    while (!tasks.eof()) {
        const Record& task = tasks.currentRecord();
        writeLine(file,
                  {task.asDateTime(start).toDisplayDate(), task.asDateTime(finish).toDisplayDate(),
                   QString::number(task.asInteger(days)), task.asString(caption), task.asString(location),
                   QString::number(task.asInteger(complete)), task.asString(message)});
        tasks.next();
    }
    // commit() flushes the write buffer itself but, in Qt 6.4, renames the file even when
    // that flush fails (a full disk); an explicit flush first catches the failure.
    errno = 0;
    if (!file.flush() || !file.commit())
        throw fileError(FileStep::Write, path, errno);
}

void CsvExporter::writeLine(QSaveFile& file, const QStringList& values)
{
    QStringList quoted;
    quoted.reserve(values.size());
    for (const QString& value : values)
        quoted << quotedValue(value);
    const QByteArray bytes = Cp932::encode(quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n"));
    errno = 0;
    if (file.write(bytes) != bytes.size())
        throw fileError(FileStep::Write, file.fileName(), errno);
}
