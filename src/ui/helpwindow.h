#pragma once

#include <QMainWindow>
#include <QUrl>

class QAction;
class QListWidget;
class QTextBrowser;

// The program's help viewer: the help pages in a browser with back, forward and contents
// buttons and a table of contents beside them. Topics are opened by help context number.
//
// One window serves the whole program (programWindow()). It belongs to the window it was
// asked from, the active modal dialog when there is one, so that a dialog's modality does
// not block it; it is closed and deleted together with that window.
class HelpWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the topic of a context number; the contents page for a number without a topic.
    void showTopic(int context);
    // Shows a page of the help by its file name ("labels.html").
    void showPage(const QString& page);
    QUrl currentUrl() const;
    QTextBrowser* browser() const { return m_browser; }

    // Shows the topic in the program-wide window, creating it when needed, and brings it to
    // the front.
    static HelpWindow* showProgramTopic(int context);
    // The program-wide window, or nullptr when none is open.
    static HelpWindow* programWindow();
    // F1 in window (and its children) shows the topic of the focused widget's context.
    static void installHelpKey(QWidget* window);

private:
    void createActions();
    void sourceChanged(const QUrl& url);

    QTextBrowser* m_browser;
    QListWidget* m_contents;
    QAction* m_back;
    QAction* m_forward;
    QAction* m_home;
};
