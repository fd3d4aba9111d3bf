/*
 * Builds the help viewer from the topic table and keeps one program-wide instance. The constructor
 * lists each topic with its page as item data beside a text browser. Browser navigation updates
 * the list and the back and forward actions. showProgramTopic picks the owner of the shared window
 * and recreates the window when the owner changes.
 */
#include "ui/helpwindow.h"

#include "ui/helpcontext.h"
#include "ui/helptopics.h"
#include "ui/tformmain.h"
#include "ui/windowplacement.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QListWidget>
#include <QPointer>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>

namespace {

// A QPointer, so it reads null once the window is closed and deletes itself, and the next request
// creates a new one.
QPointer<HelpWindow> g_programWindow;

} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QMainWindow(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Tavimolen ヘルプ"));
    resize(860, 600);

    auto* splitter = new QSplitter(this);
    m_contents = new QListWidget(splitter);
    m_contents->setObjectName(QStringLiteral("HelpContents"));
    for (const HelpTopic& topic : helpTopics()) {
        auto* item = new QListWidgetItem(topic.title, m_contents);
        item->setData(Qt::UserRole, topic.page);
    }
    m_browser = new QTextBrowser(splitter);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setOpenExternalLinks(true);
    splitter->addWidget(m_contents);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 660});
    setCentralWidget(splitter);

    // The actions must exist before the connections below that use m_back and m_forward.
    createActions();
    connect(m_contents, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { showPage(item->data(Qt::UserRole).toString()); });
    // A single click opens the page as activation does; when both fire, showPage ignores the
    // repeat.
    connect(m_contents, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { showPage(item->data(Qt::UserRole).toString()); });
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::sourceChanged);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QAction::setEnabled);
}

void HelpWindow::createActions()
{
    QToolBar* toolBar = addToolBar(QStringLiteral("ナビゲーション"));
    toolBar->setMovable(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_back = toolBar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("戻る(&B)"));
    m_back->setShortcut(QKeySequence::Back);
    m_back->setEnabled(false);
    connect(m_back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    m_forward =
        toolBar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("進む(&F)"));
    m_forward->setShortcut(QKeySequence::Forward);
    m_forward->setEnabled(false);
    connect(m_forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    m_home = toolBar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("目次(&C)"));
    connect(m_home, &QAction::triggered, this, [this] { showPage(HelpContentsPage); });
}

void HelpWindow::showTopic(int context)
{
    showPage(helpPageForContext(context));
}

void HelpWindow::showPage(const QString& page)
{
    const QUrl url = helpPageUrl(page);
    // An unchanged address is not set again, so choosing the current topic leaves the page as it
    // is.
    if (m_browser->source() != url)
        m_browser->setSource(url);
}

QUrl HelpWindow::currentUrl() const
{
    return m_browser->source();
}

void HelpWindow::sourceChanged(const QUrl& url)
{
    const QString title = m_browser->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Tavimolen ヘルプ")
                                   : QStringLiteral("Tavimolen ヘルプ - ") + title);
    // Rows are matched by file name alone, so an address with a fragment still selects its page; a
    // page not in the list clears the selection.
    const QString page = url.fileName();
    for (int row = 0; row < m_contents->count(); ++row) {
        if (m_contents->item(row)->data(Qt::UserRole).toString() == page) {
            m_contents->setCurrentRow(row);
            return;
        }
    }
    m_contents->clearSelection();
}

HelpWindow* HelpWindow::showProgramTopic(int context)
{
    // A window that belongs to anything but the active modal dialog would be blocked by it.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    // When the help window itself is active, its own owner stands, so asking again from the help
    // keeps the same window.
    if (g_programWindow && owner == g_programWindow)
        owner = g_programWindow->parentWidget();
    // A new owner means deleting the window and creating a new one under that owner; the guarded
    // pointer then reads null.
    if (g_programWindow && g_programWindow->parentWidget() != owner)
        delete g_programWindow;
    if (!g_programWindow) {
        g_programWindow = new HelpWindow(owner);
        g_programWindow->setAttribute(Qt::WA_DeleteOnClose);
        // Help open on its own must not keep the program running once the main window closes.
        g_programWindow->setAttribute(Qt::WA_QuitOnClose, false);
        // Left to the window system, a window this large may open partly off the screen.
        WindowPlacement::centreOver(*g_programWindow, owner ? owner : FormMain);
    }
    g_programWindow->showTopic(context);
    g_programWindow->show();
    g_programWindow->raise();
    g_programWindow->activateWindow();
    return g_programWindow;
}

HelpWindow* HelpWindow::programWindow()
{
    return g_programWindow;
}

void HelpWindow::installHelpKey(QWidget* window)
{
    auto* shortcut = new QShortcut(QKeySequence::HelpContents, window);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, window, [window] {
        // Falls back to the window itself when nothing in it has the focus.
        showProgramTopic(helpContextOf(window->focusWidget() ? window->focusWidget() : window));
    });
}
