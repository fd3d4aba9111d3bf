/*
 * Tests of the help system. They cover how a widget's help context is found from the nearest
 * enclosing widget that has one, and which built-in page each context number opens. They also
 * check that the built-in pages match the source help folder and the table of contents, and that
 * every link between pages resolves. The rest covers the help window's back and forward history,
 * the F1 key and the ownership of the program's help window. ContextTree provides the widget
 * hierarchy used by both the context test and the F1 test.
 */
#include "ui/helpcontext.h"
#include "ui/helptopics.h"
#include "ui/helpwindow.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Reads a built-in page from the :/help/ resource folder; an unopenable page yields an empty
// string, which has no links to check.
QString pageText(const QString& page)
{
    QFile file(QStringLiteral(":/help/") + page);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// A window shaped like the main window: the window itself has context 1, a grid inside a
// panel has 10, and a plain field inside that grid's panel has none of its own.
struct ContextTree
{
    // Only the window and the grid get numbers; gridChild and field must find theirs by looking up
    // through their parents. All widgets are children of window, so the tree's destruction frees
    // them.
    ContextTree()
    {
        setHelpContext(&window, MainWindowHelpContext);
        auto* layout = new QVBoxLayout(&window);
        panel = new QWidget(&window);
        auto* panelLayout = new QVBoxLayout(panel);
        grid = new QWidget(panel);
        // Strong focus lets the F1 test give these widgets the keyboard.
        grid->setFocusPolicy(Qt::StrongFocus);
        setHelpContext(grid, ProjectGridHelpContext);
        gridChild = new QWidget(grid);
        gridChild->setFocusPolicy(Qt::StrongFocus);
        field = new QWidget(panel);
        field->setFocusPolicy(Qt::StrongFocus);
        panelLayout->addWidget(grid);
        panelLayout->addWidget(field);
        layout->addWidget(panel);
    }

    QWidget window;
    QWidget* panel;
    QWidget* grid;
    QWidget* gridChild;
    QWidget* field;
};

TEST(HelpContext, IsTheNearestEnclosingWidgetsNumberElseTheMainWindows)
{
    ContextTree tree;
    QWidget orphan;
    struct Case
    {
        const char* name;
        const QWidget* widget;
        int expected;
    } cases[] = {
        {"widget with its own number", tree.grid, 10},
        {"child of a numbered widget", tree.gridChild, 10},
        {"field beside the grid", tree.field, 1},
        {"window itself", &tree.window, 1},
        {"no number anywhere", &orphan, MainWindowHelpContext},
        {"no widget", nullptr, MainWindowHelpContext},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(helpContextOf(c.widget), c.expected);
    }
}

TEST(HelpTopics, EveryContextOpensItsPageAndOtherNumbersTheContents)
{
    struct Case
    {
        int context;
        const char* page;
        const char* title;
    } cases[] = {
        {1, "mainwindow.html", "メイン ウィンドウ"},
        {10, "projects.html", "プロジェクト"},
        {11, "tasks.html", "タスクとガント図"},
        {8, "labels.html", "ラベルの設定"},
        {0, "index.html", "目次"},
        {99, "index.html", "目次"},
    };
    // One window is reused, so each showTopic replaces the previous page and also adds to its
    // history.
    HelpWindow window;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.context);
        window.showTopic(c.context);
        EXPECT_EQ(window.currentUrl(), helpPageUrl(QString::fromLatin1(c.page)));
        EXPECT_EQ(window.browser()->documentTitle(), QString::fromUtf8(c.title));
        EXPECT_GT(window.browser()->toPlainText().size(), 300) << "page without content";
    }
}

TEST(HelpTopics, BuiltInPagesAreThePagesInstalledAndTheirLinksResolve)
{
    QStringList builtIn;
    // The resource pages and the html files in the source tree's resources/help are both sorted by
    // name, so only their sets are compared.
    for (QDirIterator it(QStringLiteral(":/help")); it.hasNext();)
        builtIn.append(QFileInfo(it.next()).fileName());
    builtIn.sort();
    QStringList onDisk = QDir(QStringLiteral(TAVIMOLEN_SOURCE_DIR "/resources/help"))
                             .entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    EXPECT_EQ(builtIn, onDisk);

    QStringList listed;
    // Equality with builtIn means each page is listed in the contents exactly once and nothing
    // extra is listed.
    for (const HelpTopic& topic : helpTopics())
        listed.append(topic.page);
    listed.sort();
    EXPECT_EQ(listed, builtIn) << "every page belongs in the table of contents";

    // Captures relative link targets: the match stops at a quote or #, and a colon excludes scheme
    // links. For example href="tasks.html#bars" captures tasks.html, while "#top" matches nothing.
    static const QRegularExpression link(QStringLiteral("href=\"([^\"#:]+)[\"#]"));
    for (const QString& page : builtIn) {
        const QString text = pageText(page);
        for (auto match = link.globalMatch(text); match.hasNext();) {
            const QString target = match.next().captured(1);
            EXPECT_TRUE(builtIn.contains(target))
                << page.toStdString() << " links to " << target.toStdString();
        }
    }
}

TEST(HelpWindow, BackAndForwardRetraceTheShownTopics)
{
    HelpWindow window;
    window.showTopic(10);
    window.showTopic(8);
    // Back goes from labels to projects and forward returns to labels.
    window.browser()->backward();
    EXPECT_EQ(window.currentUrl().fileName(), QStringLiteral("projects.html"));
    window.browser()->forward();
    EXPECT_EQ(window.currentUrl().fileName(), QStringLiteral("labels.html"));
}

TEST(HelpWindow, F1ShowsTheTopicOfTheFocusedWidget)
{
    ContextTree tree;
    // F1 on any widget of this window opens the topic of the widget that has focus.
    HelpWindow::installHelpKey(&tree.window);
    tree.window.show();
    QApplication::setActiveWindow(&tree.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tree.window));
    struct Case
    {
        const char* name;
        QWidget* focus;
        const char* page;
    } cases[] = {
        {"project grid", tree.gridChild, "projects.html"},
        {"field without a number", tree.field, "mainwindow.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window is made active again on each pass, since the help window opened by the
        // previous F1 may have taken activation.
        QApplication::setActiveWindow(&tree.window);
        c.focus->setFocus();
        QTest::keyClick(c.focus, Qt::Key_F1);
        ASSERT_NE(HelpWindow::programWindow(), nullptr);
        EXPECT_EQ(HelpWindow::programWindow()->currentUrl().fileName(), QString::fromLatin1(c.page));
        EXPECT_TRUE(HelpWindow::programWindow()->isVisible());
    }
    // Deleting the program's help window keeps later tests from finding one already open.
    delete HelpWindow::programWindow();
}

} // namespace

// With no active window at all (the program in the background), the help still opens.
TEST(HelpWindowOwner, OpensWithoutAnActiveWindow)
{
    // Precondition: no window of the program is active.
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    HelpWindow* window = HelpWindow::showProgramTopic(1);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    delete window;
}

TEST(HelpWindowOwner, DoesNotKeepTheProgramRunning)
{
    HelpWindow* window = HelpWindow::showProgramTopic(1);
    // With WA_QuitOnClose off, an open help window does not stop the application from quitting
    // when its other windows close.
    EXPECT_FALSE(window->testAttribute(Qt::WA_QuitOnClose));
    delete window;
}
