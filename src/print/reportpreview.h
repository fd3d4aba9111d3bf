#pragma once

#include "print/pdfexportsettings.h"
#include "print/preparedreport.h"
#include "print/reportpagesetup.h"

#include <QDialog>

#include <functional>
#include <utility>

class QAction;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class ReportPageView;

// The report's preview: a modal, maximised window showing the prepared pages at 100 % zoom,
// from which the user prints them on the default printer, saves and opens prepared reports,
// zooms, finds text (the matching objects highlighted), sets up the page, uses the tools
// (full screen, copying the page as a picture), moves between pages (also by typing a page
// number) and exports PDF.
//
// Every command is a public function, so tests drive the preview without showing it modally;
// the PDF export dialog runs through dialogRunner, which tests replace.
class ReportPreview : public QDialog
{
    Q_OBJECT

public:
    explicit ReportPreview(PreparedReport report, QWidget* parent = nullptr);

    // Shows the preview maximised and returns when the user closes it.
    void showModal();

    const PreparedReport& report() const { return m_report; }

    int pageCount() const { return int(m_report.pages.size()); }
    int currentPage() const { return m_page; } // 0-based
    void goToPage(int page);
    void firstPage() { goToPage(0); }
    void priorPage() { goToPage(m_page - 1); }
    void nextPage() { goToPage(m_page + 1); }
    void lastPage() { goToPage(pageCount() - 1); }

    double zoom() const { return m_zoom; } // 1.0 is 100 %
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    // Zooms so that the paper fills the width of the window, or shows the whole page.
    void fitPageWidth();
    void fitWholePage();

    // Tools: the preview over the whole screen and back, and the shown page as a picture on
    // the clipboard.
    void setFullScreen(bool on);
    bool isFullScreenShown() const { return isFullScreen(); }
    void copyPage();

    // Highlights every object whose text contains text (case-insensitively) and shows the page
    // of the first match; returns the number of matches. No match: an information box.
    int find(const QString& text);
    // Shows the page of the next match, after the last going back to the first.
    void findNext();
    // The highlighted objects of a page, by index.
    QList<int> highlightsOn(int page) const;

    // Prints all pages in one job on the default printer (through PrinterService).
    void printReport();
    // Saves the prepared report to a file the user chooses (through Prompter).
    void saveReport();
    // Replaces the shown report by one the user opens (through Prompter).
    void openReport();
    // Shows the export dialog, asks for the file name (and before overwriting), writes the PDF.
    void exportPdf();
    // The file the PDF prompt proposes: the last one chosen (kept by the caller from one
    // preview to the next), the export's default file name while empty.
    QString lastPdfPath;

    // A report built from data can be built again for other paper: rebuild makes it for a
    // page setup, setup is the one the shown report has. Without it (and once a saved report
    // is opened) page setup is unavailable.
    using Rebuild = std::function<PreparedReport(const ReportPageSetup&)>;
    void setRebuild(const ReportPageSetup& setup, Rebuild rebuild);
    bool canSetUpPage() const { return bool(m_rebuild); }
    const ReportPageSetup& currentPageSetup() const { return m_setup; }
    // Shows the page setup dialog and, when accepted with changes, rebuilds the report.
    void pageSetup();

    PdfExportSettings pdfSettings;
    // Runs a modal dialog (the export and page setup dialogs); true when it was accepted.
    // exec() unless replaced.
    std::function<bool(QDialog&)> dialogRunner;

private:
    void buildToolBar();
    // The zoom at which the paper fills the window's width, or fits in it whole.
    double fitZoom(bool wholePage) const;
    void showPage();
    void showNewReport(PreparedReport report);

    PreparedReport m_report;
    int m_page = 0;
    double m_zoom = 1.0;
    QList<std::pair<int, int>> m_matches; // (page, object)
    int m_match = -1;
    QScrollArea* m_scroll;
    ReportPageView* m_view;
    QSpinBox* m_pageNumber;
    QLineEdit* m_findText;
    QAction* m_pageSetupAction = nullptr;
    QAction* m_fullScreenAction = nullptr;
    Qt::WindowStates m_stateBeforeFullScreen;
    ReportPageSetup m_setup;
    Rebuild m_rebuild;
};
