#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QSaveFile;
class TDtmTavimolen;

// Writes the tasks of the current project to a CSV file chosen in a save prompt: a header
// line and one line per task in display order, every value in double quotes (a quote
// inside a value doubled), lines ended by CR LF, in Windows-31J. Dates are "yyyy/MM/dd";
// an empty date reads as 1899/12/30, an empty number as 0.
//
// The file is written to a temporary file beside the chosen path and renamed over it only
// when every line is written, so a failed export leaves an existing file as it was.
//
// Lives as long as the main window, because the prompt proposes "Default.csv" first and
// afterwards the path chosen last. TFormMain::BitBtn1Click calls exportTasks().
class CsvExporter
{
public:
    // Switches the application's busy cursor on (true) and off (false). The default sets
    // and restores QGuiApplication's override cursor, so it needs a QGuiApplication.
    using BusyCursor = std::function<void(bool busy)>;

    explicit CsvExporter(TDtmTavimolen& dataModule, BusyCursor busyCursor = {});

    // Shows the save prompt ("CSVファイルへの出力"); on cancel nothing happens. Otherwise
    // writes the file with the busy cursor shown and the task views suspended, leaving the
    // project's last task current, and shows "CSVファイルへ保存しました。". A file that cannot
    // be created, written or put in place throws AppError, whose message names the file and
    // the cause in Japanese; the completion message is then not shown.
    void exportTasks();

    // The name the next prompt proposes.
    const QString& proposedFileName() const { return m_fileName; }

private:
    void writeTasks(const QString& path);
    void writeLine(QSaveFile& file, const QStringList& values);

    TDtmTavimolen& m_data;
    BusyCursor m_busyCursor;
    QString m_fileName;
};
