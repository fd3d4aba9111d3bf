#pragma once

#include "data/mainwindowhooks.h"
#include "ui/gridstyle.h"

#include <QList>
#include <QMainWindow>

#include <memory>

class CsvExporter;
class DBGrid;
class DBNavigator;
class GridFooter;
class PanelSplitter;
class QAction;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class SchedulerControl;
class SettingsReader;
struct SchedulerEvent;
class TaskStrip;

// The main window: the task list and the Gantt view above, the project grid and the task
// grid below, each under its strip of buttons. Its constructor builds everything and runs
// FormCreate, which restores the state kept from the last run; closing runs FormClose, which
// keeps that state and saves pending rows. It registers itself with the data module as the
// window the data rules reach into.
class TFormMain : public QMainWindow, public MainWindowHooks
{
    Q_OBJECT

public:
    static constexpr int MinimumWidth = 1024;
    static constexpr int MinimumHeight = 700;
    static constexpr int PanelBottomLeftDefaultWidth = 353;
    static constexpr int PanelBottomDefaultHeight = 265;
    static constexpr int UnitWidthMinimum = 18;
    static constexpr int UnitWidthMaximum = 50;

    // Needs the data module DtmTavimolen.
    explicit TFormMain(QWidget* parent = nullptr);
    ~TFormMain() override;

    // Start-up restore, once, before the window is first shown: the display options, the work
    // days, the labels, the placement (tested against the work area), the Gantt unit width and
    // the panel sizes. An error ends it where it happened.
    void FormCreate();
    // Writes the window state to the settings and saves pending project and task rows. Throws
    // when a save fails; the window then stays open.
    void FormClose();
    // Fills the program-wide label list from the settings (read afresh, or as given).
    void ReadLabels();
    void ReadLabels(const SettingsReader& settings);

    void BitBtn3Click();
    // Shows the print chooser FormWhichPrint modally.
    void BitBtnInsatuClick();
    void BitBtnDispUpClick();
    void BitBtnDispDownClick();
    void BitBtnLeftClick();
    void BitBtnRightClick();
    void BitBtn1Click();
    void cxTrackBar1PropertiesChange();
    void DispProgressExecute();
    void DispExpandButtonExecute();
    void DispOnlyWeekDayExecute();
    void WindowCloseExecute();
    void SetWorkDaysExecute();
    void SetLabelsExecute();
    void HelpContents1Execute();
    void DispVersionExecute();
    // Edit menu: takes back the last change to the files, or makes it again. While a text
    // editor of the window has the focus, they act on its text instead.
    void EditUndoExecute();
    void EditRedoExecute();
    // The scheduler's hooks: the delete question, and the task row following a dragged bar.
    bool cxSchedulerTavimolenBeforeDeleting(const SchedulerEvent& event);
    void cxSchedulerTavimolenBeforeDragEvent(const SchedulerEvent& event, const QPoint& position);
    void cxGridProjectExit();
    void cxGridTaskExit();
    // The task list's row style: TaskBackColor in the row's label colour, or nullptr for an
    // empty LabelColor.
    const GridStyle* cxGrid1DBTableView1StylesGetContentStyle(int row);

    // The window's outer placement (frame included), and setting it with the minimum size applied.
    QRect outerGeometry() const;
    void setOuterTop(int top);
    void setOuterLeft(int left);
    void setOuterHeight(int height);
    void setOuterWidth(int width);

    // Lower panel sizes.
    int panelBottomLeftWidth() const;
    void setPanelBottomLeftWidth(int width);
    int panelBottomHeight() const;
    void setPanelBottomHeight(int height);

    // MainWindowHooks.
    void focusProjectGrid() override;
    bool onlyWorkDaysShown() const override;
    void setProjectScale(ProjectScale scale) override;
    void selectDays(const QDate& start, const QDate& finish, bool asDays) override;
    void setTitle(const QString& title) override;

    // Components, named as designed.
    QWidget* PanelBottom;
    QWidget* PanelBottomLeft;
    QWidget* PanelBottomLeftTop;
    DBGrid* cxGridProject;
    PanelSplitter* Splitter3;
    QWidget* PanelBottomRight;
    TaskStrip* PanelBottomRightTop;
    DBGrid* cxGridTask;
    GridFooter* cxGridTaskFooter;
    PanelSplitter* Splitter1;
    QWidget* PanelLeft;
    QWidget* PanelLeftTop;
    DBGrid* cxGridTaksList;
    PanelSplitter* Splitter2;
    SchedulerControl* cxSchedulerTavimolen;

    DBNavigator* DBNavigator1;
    DBNavigator* DBNavigator2;
    DBNavigator* DBNavigator3;
    QPushButton* BitBtn3;
    QSlider* cxTrackBarRetuHaba;
    QPushButton* BitBtnDispUp;
    QPushButton* BitBtnDispDown;
    QPushButton* BitBtnLeft;
    QSpinBox* SpinEditMove;
    QPushButton* BitBtnRight;
    QRadioButton* RadioSentakugyouNomi;
    QRadioButton* RadioSentakugyouIkou;
    QPushButton* BitBtn1;
    QPushButton* BitBtnInsatu;

    // The action list, in list order; the menu items are bound to these.
    QList<QAction*> ActionList1;
    QAction* WindowClose;
    QAction* DispProgress;
    QAction* DispExpandButton;
    QAction* DispOnlyWeekDay;
    QAction* DispVersion;
    QAction* SetWorkDays;
    QAction* SetLabels;
    QAction* HelpContents1;
    QAction* EditUndo;
    QAction* EditRedo;

    GridStyle cxStyleBackInfo;
    GridStyle TaskBackColor;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Another copy of the program may have changed the work days while this one was in the
    // background: the chart's shading and, when only work days are counted, every task's day
    // count follow them, so no row is counted with other days than the rest.
    void followWorkDays();
    void createActions();
    void createMenus();
    QWidget* createLowerPart(QWidget* parent);
    QWidget* createUpperPart(QWidget* parent);
    void connectTaskStrip();
    void updateTaskFooter();
    // Enables the Edit menu's entries and names the steps they take in their captions.
    void updateEditActions();
    bool forwardToTextEditor(bool undo);
    void adoptFrame();

    std::unique_ptr<CsvExporter> m_csvExporter;
    bool m_frameAdopted = false;
    bool m_workDaysAfterEdit = false; // the work days changed while a row was being edited
};

// The one main window of the running program; set at the very start of its construction.
extern TFormMain* FormMain;
