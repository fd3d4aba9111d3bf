/*
 * Shows a prepared report one page at a time in a dialog. Each toolbar action calls one of the
 * public commands, most of them wrapped in runGuarded. The state is m_report, m_page, m_zoom and
 * the find results m_matches and m_match. A command that changes what is shown ends in showPage,
 * which updates the page spin box and hands the current page, paper size, zoom and highlights to
 * ReportPageView. Opening a report and rebuilding after page setup both go through showNewReport,
 * so the page and find state never point into pages that are gone.
 */
#include "print/reportpreview.h"

#include "base/guard.h"
#include "base/inputcomposition.h"
#include "base/numericinput.h"
#include "base/prompter.h"
#include "print/pdfexportdialog.h"
#include "print/pdfexporter.h"
#include "print/printerservice.h"
#include "print/reportpageview.h"
#include "print/reportpagesetupdialog.h"
#include "print/reportpainter.h"
#include "print/reportunits.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {
// Zoom stays between a quarter and four times actual size. Each step multiplies or divides by
// 1.25, so zooming in from 1.0 gives 1.25, 1.5625, … 3.8147, and then 4.768, which is clamped to
// 4.0; zooming out from 4.0 then gives 3.2, which is off that sequence.
constexpr double MinZoom = 0.25;
constexpr double MaxZoom = 4.0;
constexpr double ZoomStep = 1.25;

// Shared by saving and opening, so both prompts propose the same name and the single file type;
// only the title differs.
FileRequest preparedReportRequest(const QString& title)
{
    FileRequest request;
    request.title = title;
    request.proposedName = QStringLiteral("Tavimolen.tvr");
    request.filters = {QStringLiteral("準備済みレポート (*.tvr)")};
    request.defaultSuffix = QStringLiteral("tvr");
    return request;
}
} // namespace

ReportPreview::ReportPreview(PreparedReport report, QWidget* parent)
    : QDialog(parent), m_report(std::move(report)), m_scroll(new QScrollArea(this)),
      m_view(new ReportPageView(m_scroll)), m_pageNumber(new QSpinBox(this)), m_findText(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("プレビュー"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    // Set before any command can run; tests replace it after construction to answer the dialogs
    // without showing them.
    dialogRunner = [](QDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // buildToolBar adds its bar through layout(), so the layout must already be installed; the
    // scroll area is added afterwards and sits below the bar.
    buildToolBar();
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    layout->addWidget(m_scroll);
    // Fills the spin box and the view for page 0, or with no page when the report is empty.
    showPage();
}

void ReportPreview::buildToolBar()
{
    auto* bar = new QToolBar(this);
    layout()->addWidget(bar);
    // Returns the QAction so the caller can keep it, as with the page setup action. method is
    // copied into the action's lambda because that lambda outlives buildToolBar.
    auto add = [&](const QString& text, auto method) {
        return bar->addAction(text, this, [this, method] { runGuarded([&] { (this->*method)(); }); });
    };
    add(QStringLiteral("印刷"), &ReportPreview::printReport);
    add(QStringLiteral("開く"), &ReportPreview::openReport);
    add(QStringLiteral("保存"), &ReportPreview::saveReport);
    add(QStringLiteral("PDF"), &ReportPreview::exportPdf);
    bar->addSeparator();
    add(QStringLiteral("拡大"), &ReportPreview::zoomIn);
    add(QStringLiteral("縮小"), &ReportPreview::zoomOut);
    bar->addAction(QStringLiteral("100%"), this, [this] { setZoom(1.0); });
    add(QStringLiteral("ページ幅"), &ReportPreview::fitPageWidth);
    add(QStringLiteral("ページ全体"), &ReportPreview::fitWholePage);
    bar->addSeparator();
    m_findText->setPlaceholderText(QStringLiteral("検索"));
    m_findText->setMaximumWidth(200);
    bar->addWidget(m_findText);
    InputComposition::watch(m_findText);
    // The search button takes no focus: a conversion still shown in the box is searched for too.
    const auto findTyped = [this] {
        runGuarded([&] {
            InputComposition::confirm(m_findText);
            find(m_findText->text());
        });
    };
    // Return in the box and the search button share one handler, so both confirm any pending input
    // conversion before searching.
    connect(m_findText, &QLineEdit::returnPressed, this, findTyped);
    bar->addAction(QStringLiteral("検索"), this, findTyped);
    add(QStringLiteral("次を検索"), &ReportPreview::findNext);
    bar->addSeparator();
    m_pageSetupAction = add(QStringLiteral("ページ設定"), &ReportPreview::pageSetup);
    // Stays disabled until setRebuild supplies a rebuild function.
    m_pageSetupAction->setEnabled(false);

    auto* tools = new QToolButton(bar);
    tools->setObjectName(QStringLiteral("tools"));
    tools->setText(QStringLiteral("ツール"));
    tools->setPopupMode(QToolButton::InstantPopup);
    auto* toolsMenu = new QMenu(tools);
    // The checkable action passes its new checked state straight into setFullScreen.
    m_fullScreenAction = toolsMenu->addAction(QStringLiteral("全画面表示"), this,
                                              [this](bool on) { runGuarded([&] { setFullScreen(on); }); });
    m_fullScreenAction->setCheckable(true);
    toolsMenu->addAction(QStringLiteral("ページをコピー"), this, [this] { runGuarded([&] { copyPage(); }); });
    tools->setMenu(toolsMenu);
    bar->addWidget(tools);
    bar->addSeparator();

    add(QStringLiteral("最初"), &ReportPreview::firstPage);
    add(QStringLiteral("前へ"), &ReportPreview::priorPage);
    m_pageNumber->setObjectName(QStringLiteral("pageNumber"));
    // valueChanged fires only when editing finishes, so typing "12" goes to page 12 without first
    // jumping to page 1.
    m_pageNumber->setKeyboardTracking(false);
    m_pageNumber->setAlignment(Qt::AlignRight);
    NumericInput::install(m_pageNumber);
    bar->addWidget(m_pageNumber);
    // The spin box counts from 1 and goToPage counts from 0.
    connect(m_pageNumber, &QSpinBox::valueChanged, this, [this](int number) { goToPage(number - 1); });
    add(QStringLiteral("次へ"), &ReportPreview::nextPage);
    add(QStringLiteral("最後"), &ReportPreview::lastPage);
    bar->addSeparator();
    // Accepting ends the exec() started in showModal.
    bar->addAction(QStringLiteral("閉じる"), this, &QDialog::accept);
}

void ReportPreview::showModal()
{
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void ReportPreview::goToPage(int page)
{
    // With 5 pages, nextPage on the last page asks for page 5, which is clamped to 4; that equals
    // m_page, so nothing is repainted. With no pages the upper bound is max(-1, 0) = 0.
    const int clamped = std::clamp(page, 0, std::max(pageCount() - 1, 0));
    if (clamped == m_page)
        return;
    m_page = clamped;
    showPage();
}

void ReportPreview::setZoom(double zoom)
{
    // Every zoom change, including the fit commands, is clamped here before repainting.
    m_zoom = std::clamp(zoom, MinZoom, MaxZoom);
    showPage();
}

void ReportPreview::zoomIn()
{
    setZoom(m_zoom * ZoomStep);
}

void ReportPreview::zoomOut()
{
    setZoom(m_zoom / ZoomStep);
}

void ReportPreview::fitPageWidth()
{
    setZoom(fitZoom(false));
}

void ReportPreview::fitWholePage()
{
    setZoom(fitZoom(true));
}

double ReportPreview::fitZoom(bool wholePage) const
{
    // The room without scroll bars, less a pixel for the rounding of the paper to whole pixels.
    const QSizeF room = QSizeF(m_scroll->contentsRect().size()) -
                        QSizeF(2 * ReportPageView::Border + 1, 2 * ReportPageView::Border + 1);
    const QSizeF paper(ReportUnits::fromMm(m_report.paperMm.width()),
                       ReportUnits::fromMm(m_report.paperMm.height()));
    // The zoom is room pixels per report unit. For example, 210 mm of paper is 793.70 units, so
    // 900 px of room gives about 1.134.
    const double across = room.width() / paper.width();
    if (wholePage)
        return std::min(across, room.height() / paper.height());
    // A page that runs past the bottom brings the vertical scroll bar back: leave its width free.
    if (paper.height() * across > room.height())
        return (room.width() - m_scroll->verticalScrollBar()->sizeHint().width()) / paper.width();
    return across;
}

void ReportPreview::setFullScreen(bool on)
{
    // Returning early keeps m_stateBeforeFullScreen from being overwritten with a full-screen
    // state when the call is repeated.
    if (on == isFullScreen())
        return;
    if (on) {
        m_stateBeforeFullScreen = windowState();
        setWindowState(windowState() | Qt::WindowFullScreen);
    } else {
        // Restores the state saved on entry, such as the maximised state from showModal, with the
        // full-screen flag masked out.
        setWindowState(m_stateBeforeFullScreen & ~Qt::WindowFullScreen);
    }
    // Keeps the menu's check mark in step when setFullScreen is called directly; signals are
    // blocked so nothing connected to the action reacts to the change.
    const QSignalBlocker blocker(m_fullScreenAction);
    m_fullScreenAction->setChecked(on);
}

void ReportPreview::copyPage()
{
    // At the screen's resolution, so a scaled screen's copy is as sharp as the preview.
    QGuiApplication::clipboard()->setImage(m_view->pageImage(m_view->devicePixelRatioF()));
}

void ReportPreview::showPage()
{
    {
        // The spin box shows where the preview is; only the user's own changes move it.
        const QSignalBlocker blocker(m_pageNumber);
        // An empty report still gets the range 1 to 1, so setValue(1) is valid and the suffix
        // reads " / 0".
        m_pageNumber->setRange(1, std::max(pageCount(), 1));
        m_pageNumber->setSuffix(QStringLiteral(" / %1").arg(pageCount()));
        m_pageNumber->setValue(m_page + 1);
    }
    // m_page is in range here because goToPage clamps it, showNewReport resets it to 0 and
    // findNext takes it from a match.
    const PreparedPage* page = m_report.isEmpty() ? nullptr : &m_report.pages.at(m_page);
    m_view->setPage(page, m_report.paperMm, m_zoom, highlightsOn(m_page));
}

int ReportPreview::find(const QString& text)
{
    // Matches are rebuilt from scratch page by page and object by object, so findNext visits them
    // in reading order. Empty text finds nothing.
    m_matches.clear();
    m_match = -1;
    if (!text.isEmpty()) {
        for (int p = 0; p < pageCount(); ++p) {
            const auto& objects = m_report.pages.at(p).objects;
            for (int i = 0; i < objects.size(); ++i) {
                if (objects.at(i).text.contains(text, Qt::CaseInsensitive))
                    m_matches.append({p, i});
            }
        }
    }
    if (m_matches.isEmpty()) {
        // Repaints so that highlights from an earlier search disappear.
        showPage();
        Prompter::instance().showInformation(QStringLiteral("'%1' は見つかりません").arg(text));
        return 0;
    }
    // m_match is -1 here, so findNext moves to match 0 and shows its page.
    findNext();
    return int(m_matches.size());
}

void ReportPreview::findNext()
{
    if (m_matches.isEmpty())
        return;
    // Wraps around: with 3 matches, index 2 goes back to 0.
    m_match = (m_match + 1) % int(m_matches.size());
    // Sets m_page directly instead of through goToPage, so showPage runs even when the match is on
    // the page already shown and the highlights are refreshed.
    m_page = m_matches.at(m_match).first;
    showPage();
}

QList<int> ReportPreview::highlightsOn(int page) const
{
    QList<int> objects;
    // A linear scan over all matches, returning that page's object indexes in match order.
    for (const auto& [p, object] : m_matches) {
        if (p == page)
            objects.append(object);
    }
    return objects;
}

void ReportPreview::printReport()
{
    PrinterService::Job job;
    job.name = QStringLiteral("Tavimolen");
    // The job's orientation, page size and page count come from the report itself, not from the
    // page on screen.
    const QPageLayout layout = m_report.pageLayout();
    job.orientation = layout.orientation();
    job.pageSize = layout.pageSize();
    job.pageCount = pageCount();
    PrinterService::instance().print(
        job, [this](QPainter& painter, int page, const QRectF& sheet, const QRectF&) {
            // Each page fills the whole sheet rectangle; the printable rectangle, the last
            // argument, is not used.
            ReportPainter::paintPage(painter, m_report.pages.at(page), m_report.paperMm, sheet);
        });
}

void ReportPreview::saveReport()
{
    const std::optional<QString> path =
        Prompter::instance().askSaveFileName(preparedReportRequest(QStringLiteral("準備済みレポートの保存")));
    // A cancelled prompt returns no path and nothing is written.
    if (path)
        m_report.save(*path);
}

void ReportPreview::openReport()
{
    const std::optional<QString> path =
        Prompter::instance().askOpenFileName(preparedReportRequest(QStringLiteral("準備済みレポートを開く")));
    if (!path)
        return;
    showNewReport(PreparedReport::load(*path));
    // A report read from a file has no data behind it to build it again from.
    m_rebuild = nullptr;
    m_pageSetupAction->setEnabled(false);
}

// Match indexes refer to the old pages, so they are cleared along with the page position; the text
// in the search box is kept.
void ReportPreview::showNewReport(PreparedReport report)
{
    m_report = std::move(report);
    m_matches.clear();
    m_match = -1;
    m_page = 0;
    showPage();
}

void ReportPreview::setRebuild(const ReportPageSetup& setup, Rebuild rebuild)
{
    m_setup = setup;
    m_rebuild = std::move(rebuild);
    // Page setup is enabled only when rebuild holds a callable.
    m_pageSetupAction->setEnabled(bool(m_rebuild));
}

void ReportPreview::pageSetup()
{
    if (!m_rebuild)
        return;
    ReportPageSetupDialog dialog(m_setup, this);
    // A cancelled dialog, or one accepted without changes, leaves the report as it is.
    if (!dialogRunner(dialog) || dialog.pageSetup() == m_setup)
        return;
    // The report is rebuilt before m_setup is changed, so if m_rebuild throws, m_setup still
    // describes the report that is shown.
    PreparedReport rebuilt = m_rebuild(dialog.pageSetup());
    m_setup = dialog.pageSetup();
    showNewReport(std::move(rebuilt));
}

void ReportPreview::exportPdf()
{
    PdfExportDialog dialog(pdfSettings, this);
    if (!dialogRunner(dialog))
        return;
    // The chosen settings are kept even if the file prompt that follows is cancelled.
    pdfSettings = dialog.settings();

    FileRequest request;
    request.title = QStringLiteral("PDFファイルへエクスポート");
    request.proposedName = lastPdfPath.isEmpty() ? pdfSettings.defaultFileName : lastPdfPath;
    request.filters = {QStringLiteral("PDFファイル (*.pdf)")};
    request.defaultSuffix = QStringLiteral("pdf");
    // The overwrite question is the export's own, so that its setting decides it.
    request.confirmOverwrite = false;
    const std::optional<QString> path = Prompter::instance().askSaveFileName(request);
    if (!path)
        return;
    // Stored before the overwrite question, so declining still proposes the same path next time.
    lastPdfPath = *path;
    if (pdfSettings.askBeforeOverwrite && QFile::exists(*path) &&
        !Prompter::instance().askYesNo(overwriteQuestion(*path)))
        return;

    // With showProgress off no dialog is created, and the callback always returns true.
    std::optional<QProgressDialog> progress;
    if (pdfSettings.showProgress) {
        // The range runs from 0 to pageCount, matching the done count passed to the callback.
        progress.emplace(QStringLiteral("PDFファイルを作成しています..."), QStringLiteral("キャンセル"), 0,
                         pageCount(), this);
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(0);
        // A cancel on the last page must not be forgotten by the reset at the maximum.
        progress->setAutoReset(false);
        progress->setValue(0);
    }
    // キャンセル stops before anything is written; the preview stays open.
    PdfExporter::exportReport(m_report, pdfSettings, *path, [&](int done, int) {
        if (!progress)
            return true;
        progress->setValue(done);
        // Returns false once キャンセル has been pressed.
        return !progress->wasCanceled();
    });
}
