/*
 * Builds and runs the main window over the data module DtmTavimolen. Its upper part holds a task
 * list and a Gantt chart side by side, and its lower part holds the project grid and the task
 * grid, with draggable splitters between the parts. The constructor makes every control inside its
 * final parent and wires the actions and buttons to handler methods, each run through runGuarded.
 * It then restores options, placement and panel sizes from the settings (FormCreate); closing
 * writes them back and saves pending rows (FormClose). The window registers itself as FormMain and
 * as the data module's hooks, and the destructor undoes both. Work-day changes made elsewhere are
 * taken up when the application becomes active again, deferred while a row is being edited.
 */
#include "ui/tformmain.h"

#include "base/guard.h"
#include "base/prompter.h"
#include "db/fieldref.h"
#include "data/taskstorage.h"
#include "data/tdtmtavimolen.h"
#include "data/undoredo.h"
#include "ops/csvexporter.h"
#include "ops/taskdateshifter.h"
#include "ops/taskdisplayorder.h"
#include "ui/tformwhichprint.h"
#include "scheduler/ganttview.h"
#include "scheduler/labellist.h"
#include "scheduler/schedulercontrol.h"
#include "scheduler/schedulerevent.h"
#include "settings/blanktext.h"
#include "settings/colortext.h"
#include "settings/labelentries.h"
#include "settings/settingsstore.h"
#include "settings/workdays.h"
#include "ui/datasettablemodel.h"
#include "ui/dbgrid.h"
#include "ui/dbgriddelegate.h"
#include "ui/dbnavigator.h"
#include "ui/gridfooter.h"
#include "ui/helpcontext.h"
#include "ui/helpwindow.h"
#include "ui/maingridcolumns.h"
#include "ui/mainwindowsettings.h"
#include "ui/panelsplitter.h"
#include "ui/tasklistchartlink.h"
#include "ui/taskstrip.h"
#include "ui/tformsetlabels.h"
#include "ui/tformsetworkdays.h"
#include "ui/versioninfo.h"
#include "ui/workarea.h"

#include <QAction>
#include <QApplication>
#include <QApplicationStateChangeEvent>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>
#include <utility>

// The live main window, or null. The constructor sets it, and the destructor clears it only if it
// still points to that window; MessageBoxPrompter uses it as the owner of last resort.
TFormMain* FormMain = nullptr;

namespace {

// Margin in pixels around the central area, the same on all four sides.
constexpr int InnerBorder = 8;
// Client size of a new window; adoptFrame later turns the restored size into the outer size.
constexpr int DesignedClientWidth = 1000;
constexpr int DesignedClientHeight = 630;
constexpr int DesignedPanelBottomHeight = 240;
constexpr int DesignedPanelLeftWidth = 205;
constexpr int DesignedUnitWidth = 35;
// Slider position before the settings are read. FormCreate replaces it with the stored unit width.
constexpr int DesignedSliderPosition = 34;

QFont windowFont()
{
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    // Pixel size, not point size, so the text keeps the same pixel height whatever the screen's
    // resolution setting.
    font.setPixelSize(15);
    return font;
}

QWidget* panel(const char* name, QWidget* parent = nullptr)
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QVBoxLayout* stacked(QWidget* widget)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QHBoxLayout* sideBySide(QWidget* widget)
{
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// Builds ten hints around one item word; the last one is the refresh text, taken whole.
QStringList navigatorHints(const QString& item, const QString& refresh)
{
    return {QStringLiteral("最初の") + item,  QStringLiteral("前の") + item,
            QStringLiteral("次の") + item,    QStringLiteral("最後の") + item,
            item + QStringLiteral("の挿入"),  item + QStringLiteral("の削除"),
            item + QStringLiteral("の編集"),  item + QStringLiteral("の登録"),
            QStringLiteral("編集の取り消し"), refresh};
}

// Each action is parented to the window and appended to the list, which createMenus and the menus
// draw on.
QAction* action(QList<QAction*>& list, QObject* parent, const char* name, const QString& caption,
                bool checkable)
{
    auto* a = new QAction(caption, parent);
    a->setObjectName(QString::fromLatin1(name));
    a->setCheckable(checkable);
    list << a;
    return a;
}

} // namespace

TFormMain::TFormMain(QWidget* parent) : QMainWindow(parent)
{
    FormMain = this;
    Q_ASSERT(DtmTavimolen);
    // The hooks stay registered until the destructor takes them back, and only if they still point
    // to this window.
    DtmTavimolen->setMainWindowHooks(this);

    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Tavimolen"));
    setFont(windowFont());
    // Window text and field text are set to black whatever the style would otherwise give.
    QPalette black = palette();
    black.setColor(QPalette::WindowText, Qt::black);
    black.setColor(QPalette::Text, Qt::black);
    setPalette(black);

    // The footer under the task grid is painted with this style, whose background is taken from
    // the tooltip colour.
    cxStyleBackInfo.background = QToolTip::palette().color(QPalette::ToolTipBase);
    // The one style shared by every coloured row of the task list. Font and text colour are fixed
    // here, and the background is set per row in cxGrid1DBTableView1StylesGetContentStyle.
    TaskBackColor.font = windowFont();
    TaskBackColor.textColor = QColor(Qt::black);

    // The actions must exist before createMenus, which puts them into the menus.
    createActions();
    createMenus();
    // The task rows read before this window existed get their day counts now, before any
    // view shows them.
    runGuarded([] {
        // Recalculation is skipped when the task table is not open.
        if (DtmTavimolen->ProjectTable.isActive())
            DtmTavimolen->ProjectTable.recalculate();
    });

    // Every control is made inside its final parent, so it starts with the window's font:
    // one made apart would measure its texts in the application's font first and again
    // once it moved into the window.
    auto* central = panel("FormMainClient", this);
    setCentralWidget(central);
    auto* layout = stacked(central);
    layout->setContentsMargins(InnerBorder, InnerBorder, InnerBorder, InnerBorder);
    // The lower part is made first because Splitter1 needs its control. In the layout it still
    // comes last, below the bar; the upper part takes the stretch, and the lower part keeps the
    // fixed height the splitter sets.
    QWidget* lower = createLowerPart(central);
    Splitter1 = new PanelSplitter(lower, Qt::BottomEdge, 3, central);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    layout->addWidget(createUpperPart(central), 1);
    layout->addWidget(Splitter1);
    layout->addWidget(lower);
    // Needs the task strip that createLowerPart made.
    connectTaskStrip();
    DBNavigator1->setGrid(cxGridProject);
    DBNavigator2->setGrid(cxGridTask);

    // These sizes still count the client area only; adoptFrame turns them into outer sizes once
    // the frame is known.
    setMinimumSize(MinimumWidth, MinimumHeight);
    resize(DesignedClientWidth, DesignedClientHeight);

    setHelpContext(this, MainWindowHelpContext);
    setHelpContext(cxGridProject, 10);
    setHelpContext(cxGridTask, 11);
    // The chart shares the task grid's help context.
    setHelpContext(cxSchedulerTavimolen, 11);
    HelpWindow::installHelpKey(this);

    // What filling the grids does: the project-change rule runs for the current project.
    runGuarded([] { DtmTavimolen->ProjectMasterTableAfterScroll(DtmTavimolen->ProjectMasterTable); });

    // Runs once every control exists, because restoring sets the actions, the slider, the chart
    // and the panel sizes.
    runGuarded([this] { FormCreate(); });
    // The application-wide filter is how eventFilter hears of the application becoming active.
    qApp->installEventFilter(this);
    // The save or cancel that ends an edit is still under way when the state changes; the
    // recount waits until it has returned.
    for (Table* table : {&DtmTavimolen->ProjectMasterTable, &DtmTavimolen->ProjectTable})
        connect(table, &Table::stateChanged, this, [this] {
            // Checked twice, at the signal and again when the deferred call runs, because an
            // activation can run followWorkDays in between and clear the flag.
            if (m_workDaysAfterEdit)
                QTimer::singleShot(0, this, [this] {
                    if (m_workDaysAfterEdit)
                        runGuarded([this] { followWorkDays(); });
                });
        });
}

TFormMain::~TFormMain()
{
    // An editor still open would hand its text on as the controls go, into handlers of this
    // window that are gone by then; closing saved what was to be saved.
    for (DBGrid* grid : {cxGridProject, cxGridTask, cxGridTaksList})
        grid->discardEditor();
    // The false argument matches the grids' discardEditor above.
    cxSchedulerTavimolen->ganttView()->endCaptionEdit(false);
    // The data module may already be gone when the window is destroyed.
    if (DtmTavimolen)
        disconnect(&DtmTavimolen->ProjectTable, nullptr, this, nullptr);
    // Only hooks that still point to this window are taken back.
    if (DtmTavimolen && DtmTavimolen->mainWindow() == this)
        DtmTavimolen->setMainWindowHooks(nullptr);
    if (FormMain == this)
        FormMain = nullptr;
}

void TFormMain::createActions()
{
    WindowClose = action(ActionList1, this, "WindowClose", QStringLiteral("終了(&E)"), false);
    WindowClose->setToolTip(QStringLiteral("終了"));
    WindowClose->setProperty("category", QStringLiteral("ウィンドウ"));
    // Stays disabled until FormCreate has begun restoring the window.
    WindowClose->setEnabled(false);
    DispProgress = action(ActionList1, this, "DispProgress", QStringLiteral("進行状況を表示する"), true);
    DispExpandButton =
        action(ActionList1, this, "DispExpandButton", QStringLiteral("拡張ボタンを表示する"), true);
    DispOnlyWeekDay =
        action(ActionList1, this, "DispOnlyWeekDay", QStringLiteral("労働日のみ表示する"), true);
    DispVersion = action(ActionList1, this, "DispVersion", QStringLiteral("バージョン(&V)"), false);
    SetWorkDays = action(ActionList1, this, "SetWorkDays", QStringLiteral("労働日の設定..."), false);
    SetLabels = action(ActionList1, this, "SetLabels", QStringLiteral("ラベルの設定..."), false);
    HelpContents1 = action(ActionList1, this, "HelpContents1", QStringLiteral("ヘルプ(&H)"), false);
    HelpContents1->setToolTip(QStringLiteral("ヘルプの目次"));
    HelpContents1->setProperty("category", QStringLiteral("ヘルプ"));
    EditUndo = action(ActionList1, this, "EditUndo", QStringLiteral("元に戻す(&U)"), false);
    EditUndo->setProperty("category", QStringLiteral("編集"));
    EditUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EditRedo = action(ActionList1, this, "EditRedo", QStringLiteral("やり直し(&R)"), false);
    EditRedo->setProperty("category", QStringLiteral("編集"));
    EditRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    const QUndoStack& history = DtmTavimolen->undoHistory.stack();
    // All four history signals lead to updateEditActions, which sets both the enabled state and
    // the caption.
    for (auto changed : {&QUndoStack::canUndoChanged, &QUndoStack::canRedoChanged})
        connect(&history, changed, this, &TFormMain::updateEditActions);
    for (auto changed : {&QUndoStack::undoTextChanged, &QUndoStack::redoTextChanged})
        connect(&history, changed, this, &TFormMain::updateEditActions);
    updateEditActions();

    // Every handler runs inside runGuarded, so a failing command does not leave the slot through
    // an exception.
    connect(WindowClose, &QAction::triggered, this, [this] { runGuarded([this] { WindowCloseExecute(); }); });
    connect(DispProgress, &QAction::triggered, this,
            [this] { runGuarded([this] { DispProgressExecute(); }); });
    connect(DispExpandButton, &QAction::triggered, this,
            [this] { runGuarded([this] { DispExpandButtonExecute(); }); });
    connect(DispOnlyWeekDay, &QAction::triggered, this,
            [this] { runGuarded([this] { DispOnlyWeekDayExecute(); }); });
    connect(DispVersion, &QAction::triggered, this, [this] { runGuarded([this] { DispVersionExecute(); }); });
    connect(SetWorkDays, &QAction::triggered, this, [this] { runGuarded([this] { SetWorkDaysExecute(); }); });
    connect(SetLabels, &QAction::triggered, this, [this] { runGuarded([this] { SetLabelsExecute(); }); });
    connect(HelpContents1, &QAction::triggered, this,
            [this] { runGuarded([this] { HelpContents1Execute(); }); });
    connect(EditUndo, &QAction::triggered, this, [this] { runGuarded([this] { EditUndoExecute(); }); });
    connect(EditRedo, &QAction::triggered, this, [this] { runGuarded([this] { EditRedoExecute(); }); });
}

void TFormMain::updateEditActions()
{
    const QUndoStack& history = DtmTavimolen->undoHistory.stack();
    const auto caption = [](const QString& base, bool can, const QString& step) {
        // Example: with something to undo and step text "X" the caption becomes the base text
        // followed by ": X". With nothing to undo, or with empty step text, the base text stays.
        return can && !step.isEmpty() ? base + QStringLiteral(": ") + step : base;
    };
    EditUndo->setEnabled(history.canUndo());
    EditUndo->setText(caption(QStringLiteral("元に戻す(&U)"), history.canUndo(), history.undoText()));
    EditRedo->setEnabled(history.canRedo());
    EditRedo->setText(caption(QStringLiteral("やり直し(&R)"), history.canRedo(), history.redoText()));
}

void TFormMain::createMenus()
{
    // Menu items carry no logic: each is an action of ActionList1.
    const QList<std::pair<QString, QList<QAction*>>> menus = {
        {QStringLiteral("ファイル(&F)"), {WindowClose}},
        {QStringLiteral("編集(&E)"), {EditUndo, EditRedo}},
        {QStringLiteral("タスクオプション(&T)"),
         {DispProgress, DispExpandButton, DispOnlyWeekDay, SetWorkDays, SetLabels}},
        {QStringLiteral("ヘルプ(&H)"), {HelpContents1, DispVersion}},
    };
    for (const auto& [caption, actions] : menus)
        menuBar()->addMenu(caption)->addActions(actions);
}

QWidget* TFormMain::createUpperPart(QWidget* parent)
{
    auto* upper = panel("UpperPart", parent);
    auto* layout = sideBySide(upper);

    PanelLeft = panel("PanelLeft", upper);
    PanelLeft->setFixedWidth(DesignedPanelLeftWidth);
    auto* leftLayout = stacked(PanelLeft);

    PanelLeftTop = panel("PanelLeftTop", PanelLeft);
    // The strip is 32 pixels high. The navigator sits 4 pixels from its top, and the slider fills
    // its height at the right.
    PanelLeftTop->setFixedHeight(32);
    auto* topLayout = sideBySide(PanelLeftTop);
    topLayout->setContentsMargins(1, 0, 0, 0);
    DBNavigator3 = new DBNavigator(DtmTavimolen->DsrProjectTable, PanelLeftTop);
    DBNavigator3->setFixedSize(72, 25);
    DBNavigator3->setVisibleButtons({DBNavigator::Post, DBNavigator::Cancel});
    DBNavigator3->setHints(navigatorHints(QStringLiteral("タスク"), QStringLiteral("タスク更新")));
    auto* navigatorColumn = new QVBoxLayout;
    navigatorColumn->setContentsMargins(0, 4, 0, 0);
    navigatorColumn->addWidget(DBNavigator3);
    navigatorColumn->addStretch(1);
    topLayout->addLayout(navigatorColumn);
    topLayout->addStretch(1);
    cxTrackBarRetuHaba = new QSlider(Qt::Horizontal, PanelLeftTop);
    cxTrackBarRetuHaba->setObjectName(QStringLiteral("cxTrackBarRetuHaba"));
    // The slider's range bounds every unit width, including a stored one passed to setValue in
    // FormCreate.
    cxTrackBarRetuHaba->setRange(UnitWidthMinimum, UnitWidthMaximum);
    cxTrackBarRetuHaba->setValue(DesignedSliderPosition);
    cxTrackBarRetuHaba->setToolTip(QStringLiteral("列の幅"));
    cxTrackBarRetuHaba->setFixedWidth(129);
    cxTrackBarRetuHaba->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    topLayout->addWidget(cxTrackBarRetuHaba);
    // Each slider move sets the chart's unit width through cxTrackBar1PropertiesChange.
    connect(cxTrackBarRetuHaba, &QSlider::valueChanged, this,
            [this] { runGuarded([this] { cxTrackBar1PropertiesChange(); }); });

    cxGridTaksList = new DBGrid(
        new DataSetTableModel(DtmTavimolen->DsrProjectTable, MainGridColumns::taskList()), PanelLeft);
    cxGridTaksList->setObjectName(QStringLiteral("cxGridTaksList"));
    cxGridTaksList->setRowIndicator(false);
    // TaskListChartLink copies this row height into the chart, so list rows and chart rows line
    // up.
    cxGridTaksList->verticalHeader()->setDefaultSectionSize(36);
    cxGridTaksList->verticalHeader()->setMinimumSectionSize(1);
    // TaskListChartLink gives the chart's time scale the height that matches the list's top, so
    // this header height sets where both sets of rows begin.
    cxGridTaksList->horizontalHeader()->setFixedHeight(23);
    cxGridTaksList->setColumnAutoWidth(true);
    QPalette list = cxGridTaksList->palette();
    // The selection shows only while the list has the focus.
    list.setColor(QPalette::Inactive, QPalette::Highlight, Qt::transparent);
    // While the list is inactive, a selected row keeps ordinary text colour and no highlight, so
    // it looks like any other row.
    list.setColor(QPalette::Inactive, QPalette::HighlightedText,
                  list.color(QPalette::Inactive, QPalette::Text));
    cxGridTaksList->setPalette(list);
    cxGridTaksList->gridDelegate()->setSelectionOnlyWithFocus(true);
    // Asked for each row as it is painted; a null style leaves the row as it is.
    cxGridTaksList->dataModel()->setContentStyle(
        [this](int row) { return cxGrid1DBTableView1StylesGetContentStyle(row); });

    leftLayout->addWidget(PanelLeftTop);
    leftLayout->addWidget(cxGridTaksList, 1);
    // An empty panel whose height TaskListChartLink sets, so that the list ends where the chart's
    // rows end.
    auto* listFoot = panel("TaskListFoot", PanelLeft);
    leftLayout->addWidget(listFoot);

    cxSchedulerTavimolen = new SchedulerControl(upper);
    cxSchedulerTavimolen->setObjectName(QStringLiteral("cxSchedulerTavimolen"));
    // Lets the layout shrink the chart down to a single pixel.
    cxSchedulerTavimolen->setMinimumSize(1, 1);
    cxSchedulerTavimolen->setUnitWidth(DesignedUnitWidth);
    cxSchedulerTavimolen->setScaleUnits(ScaleUnit::Week, ScaleUnit::Day);
    cxSchedulerTavimolen->setStorage(DtmTavimolen->cxSchedulerDBStorage1.get());
    // A bar is deleted only after the user confirms (cxSchedulerTavimolenBeforeDeleting).
    cxSchedulerTavimolen->setBeforeDeleting(
        [this](const SchedulerEvent& event) { return cxSchedulerTavimolenBeforeDeleting(event); });
    cxSchedulerTavimolen->setBeforeDragEvent([this](const SchedulerEvent& event, const QPoint& position) {
        // Moves the task table to the dragged bar's row before the drag begins.
        runGuarded([&] { cxSchedulerTavimolenBeforeDragEvent(event, position); });
        return true; // the drag itself is never refused
    });

    // Parented to the window, so the link lives exactly as long as it. ID is the field that ties a
    // list row to a chart bar.
    new TaskListChartLink(*cxGridTaksList, *listFoot, *cxSchedulerTavimolen, QStringLiteral("ID"), this);
    // The chart's caption editor ends, like the grids' editors, before every command on the
    // tasks.
    GanttView* gantt = cxSchedulerTavimolen->ganttView();
    DtmTavimolen->ProjectTable.addEditorLink(
        gantt, [gantt] { gantt->endCaptionEdit(true); }, [gantt] { gantt->endCaptionEdit(false); });

    // Dragging this bar sets PanelLeft's width, and the chart takes the rest through its stretch.
    Splitter2 = new PanelSplitter(PanelLeft, Qt::LeftEdge, 3, upper);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    layout->addWidget(PanelLeft);
    layout->addWidget(Splitter2);
    layout->addWidget(cxSchedulerTavimolen, 1);
    return upper;
}

QWidget* TFormMain::createLowerPart(QWidget* parent)
{
    PanelBottom = panel("PanelBottom", parent);
    // The height Splitter1 changes and FormClose stores.
    PanelBottom->setFixedHeight(DesignedPanelBottomHeight);
    auto* layout = sideBySide(PanelBottom);

    PanelBottomLeft = panel("PanelBottomLeft", PanelBottom);
    PanelBottomLeft->setFixedWidth(PanelBottomLeftDefaultWidth);
    auto* leftLayout = stacked(PanelBottomLeft);
    PanelBottomLeftTop = panel("PanelBottomLeftTop", PanelBottomLeft);
    PanelBottomLeftTop->setFixedHeight(37);
    auto* stripLayout = sideBySide(PanelBottomLeftTop);
    // BitBtn3 keeps its distance from the top right corner when the panel is resized.
    stripLayout->setContentsMargins(0, 6, 6, 6);
    // Navigator for the project master table, showing every button but refresh.
    DBNavigator1 = new DBNavigator(DtmTavimolen->DsrProjectMasterTable, PanelBottomLeftTop);
    DBNavigator1->setFixedSize(256, 25);
    DBNavigator1->setVisibleButtons({DBNavigator::First, DBNavigator::Prior, DBNavigator::Next,
                                     DBNavigator::Last, DBNavigator::Insert, DBNavigator::Delete,
                                     DBNavigator::Post, DBNavigator::Cancel});
    DBNavigator1->setHints(
        navigatorHints(QStringLiteral("プロジェクト"), QStringLiteral("プロジェクト更新")));
    BitBtn3 = new QPushButton(QStringLiteral("リセット"), PanelBottomLeftTop);
    BitBtn3->setToolTip(QStringLiteral("列幅のリセット"));
    BitBtn3->setFixedSize(61, 25);
    connect(BitBtn3, &QPushButton::clicked, this, [this] { runGuarded([this] { BitBtn3Click(); }); });
    stripLayout->addWidget(DBNavigator1);
    stripLayout->addStretch(1);
    stripLayout->addWidget(BitBtn3);

    cxGridProject =
        new DBGrid(new DataSetTableModel(DtmTavimolen->DsrProjectMasterTable, MainGridColumns::project()),
                   PanelBottomLeft);
    cxGridProject->setObjectName(QStringLiteral("cxGridProject"));
    cxGridProject->setHeaderSorting(true);
    cxGridProject->setColumnAutoWidth(true);
    cxGridProject->setEnterMovesToNextCell(true);
    cxGridProject->setFocusFirstCellOnInsert(true);
    // Leaving the project grid saves a project still in edit (cxGridProjectExit).
    connect(cxGridProject, &DBGrid::exited, this, [this] { runGuarded([this] { cxGridProjectExit(); }); });
    leftLayout->addWidget(PanelBottomLeftTop);
    leftLayout->addWidget(cxGridProject, 1);

    PanelBottomRight = panel("PanelBottomRight", PanelBottom);
    auto* rightLayout = stacked(PanelBottomRight);
    PanelBottomRightTop = new TaskStrip(DtmTavimolen->DsrProjectTable, PanelBottomRight);
    // The strip made the navigator; only its buttons and hints are set here.
    DBNavigator2 = PanelBottomRightTop->DBNavigator2;
    DBNavigator2->setVisibleButtons({DBNavigator::First, DBNavigator::Prior, DBNavigator::Next,
                                     DBNavigator::Last, DBNavigator::Insert, DBNavigator::Delete,
                                     DBNavigator::Post, DBNavigator::Cancel});
    DBNavigator2->setHints(navigatorHints(QStringLiteral("タスク"), QStringLiteral("タスク更新")));
    cxGridTask = new DBGrid(new DataSetTableModel(DtmTavimolen->DsrProjectTable, MainGridColumns::task()),
                            PanelBottomRight);
    cxGridTask->setObjectName(QStringLiteral("cxGridTask"));
    connect(cxGridTask, &DBGrid::exited, this, [this] { runGuarded([this] { cxGridTaskExit(); }); });
    // The footer places its sum under the day-count column.
    const int dayCountColumn = cxGridTask->dataModel()->columnOfField(QStringLiteral("CalcNissuu"));
    cxGridTaskFooter = new GridFooter(cxGridTask, dayCountColumn, cxStyleBackInfo, PanelBottomRight);
    DataSetTableModel* taskModel = cxGridTask->dataModel();
    // The footer is refreshed on any reset or change of data and always sums every row of the task
    // table.
    connect(taskModel, &QAbstractItemModel::modelReset, this, &TFormMain::updateTaskFooter);
    connect(taskModel, &QAbstractItemModel::dataChanged, this, &TFormMain::updateTaskFooter);
    updateTaskFooter();
    rightLayout->addWidget(PanelBottomRightTop);
    rightLayout->addWidget(cxGridTask, 1);
    rightLayout->addWidget(cxGridTaskFooter);

    // A 5-pixel bar; dragging it sets PanelBottomLeft's width.
    Splitter3 = new PanelSplitter(PanelBottomLeft, Qt::LeftEdge, 5, PanelBottom);
    Splitter3->setObjectName(QStringLiteral("Splitter3"));
    layout->addWidget(PanelBottomLeft);
    layout->addWidget(Splitter3);
    layout->addWidget(PanelBottomRight, 1);
    return PanelBottom;
}

void TFormMain::connectTaskStrip()
{
    TaskStrip* strip = PanelBottomRightTop;
    BitBtnDispUp = strip->BitBtnDispUp;
    BitBtnDispDown = strip->BitBtnDispDown;
    BitBtnLeft = strip->BitBtnLeft;
    SpinEditMove = strip->SpinEditMove;
    BitBtnRight = strip->BitBtnRight;
    RadioSentakugyouNomi = strip->RadioSentakugyouNomi;
    RadioSentakugyouIkou = strip->RadioSentakugyouIkou;
    BitBtn1 = strip->BitBtn1;
    BitBtnInsatu = strip->BitBtnInsatu;
    // Made once here and reused by every press of the CSV button.
    m_csvExporter = std::make_unique<CsvExporter>(*DtmTavimolen);

    const QList<std::pair<QPushButton*, void (TFormMain::*)()>> handlers = {
        {BitBtnDispUp, &TFormMain::BitBtnDispUpClick}, {BitBtnDispDown, &TFormMain::BitBtnDispDownClick},
        {BitBtnLeft, &TFormMain::BitBtnLeftClick},     {BitBtnRight, &TFormMain::BitBtnRightClick},
        {BitBtn1, &TFormMain::BitBtn1Click},           {BitBtnInsatu, &TFormMain::BitBtnInsatuClick},
    };
    // Each click runs its handler through runGuarded, like the menu actions.
    for (const auto& [button, handler] : handlers)
        connect(button, &QPushButton::clicked, this,
                [this, handler] { runGuarded([this, handler] { (this->*handler)(); }); });
}

void TFormMain::FormCreate()
{
    WindowClose->setEnabled(true);
    // One read of the settings file for everything the window restores.
    const SettingsStore store;
    const SettingsSnapshot values = store.snapshot();
    const MainWindowSettings settings(store, values);

    // setChecked does not emit triggered, so each restored option runs its handler here by hand.
    // An option stored off, or missing, keeps the unchecked state and the chart's defaults.
    const QList<std::tuple<QString, QAction*, void (TFormMain::*)()>> options = {
        {QStringLiteral("Progress"), DispProgress, &TFormMain::DispProgressExecute},
        {QStringLiteral("ExpandButton"), DispExpandButton, &TFormMain::DispExpandButtonExecute},
        {QStringLiteral("OnlyWeekDay"), DispOnlyWeekDay, &TFormMain::DispOnlyWeekDayExecute},
    };
    for (const auto& [key, option, execute] : options) {
        if (settings.readOption(key)) {
            option->setChecked(true);
            (this->*execute)();
        }
    }

    cxSchedulerTavimolen->setWorkDays(WorkDays::read(values, true).schedulerDays());
    ReadLabels(values);

    // Until the window is shown there is no frame, so the outer setters treat the client area as
    // the whole window.
    setOuterTop(settings.readTop());
    setOuterLeft(settings.readLeft());
    setOuterHeight(settings.readHeight());
    setOuterWidth(settings.readWidth());
    // When WorkArea::reset gives a rectangle in place of the stored placement, the window takes
    // that one.
    if (const auto reset = WorkArea::reset(outerGeometry(), WorkArea::current())) {
        setOuterTop(reset->y());
        setOuterLeft(reset->x());
        setOuterHeight(reset->height());
        setOuterWidth(reset->width());
    }

    // The slider keeps its position within its range; the Gantt width follows it even when
    // the position does not change.
    cxTrackBarRetuHaba->setValue(settings.readUnitWidth());
    // Needed when the stored width equals the slider's position. Example: a stored 34 against the
    // designed position 34 emits no valueChanged, and the chart would keep its designed 35.
    cxTrackBar1PropertiesChange();

    // Negative stored sizes become 0 in the setters.
    setPanelBottomLeftWidth(settings.readPanelBottomLeftWidth());
    setPanelBottomHeight(settings.readPanelBottomHeight());
}

void TFormMain::FormClose()
{
    const SettingsStore store;
    MainWindowState state;
    state.progress = DispProgress->isChecked();
    state.expandButton = DispExpandButton->isChecked();
    state.onlyWeekDay = DispOnlyWeekDay->isChecked();
    // The frame geometry, so what FormCreate restores is the outer placement.
    const QRect outer = outerGeometry();
    state.top = outer.y();
    state.left = outer.x();
    state.height = outer.height();
    state.width = outer.width();
    state.unitWidth = cxSchedulerTavimolen->unitWidth();
    state.panelBottomLeftWidth = panelBottomLeftWidth();
    state.panelBottomHeight = panelBottomHeight();
    // Settings that cannot be written are reported once, and the close goes on: the pending
    // rows still get saved and the program can still be ended.
    runGuarded([&] { MainWindowSettings(store).write(state); });

    // Every open editor, the grids' and the chart's, hands its text on before the saves.
    for (Table* table : {&DtmTavimolen->ProjectMasterTable, &DtmTavimolen->ProjectTable}) {
        // Only a row still in edit after updateRecord is posted.
        table->updateRecord();
        if (table->isEditing())
            table->post();
    }
}

void TFormMain::closeEvent(QCloseEvent* event)
{
    // The window closes only when FormClose ran without a failure; otherwise it stays open with
    // its rows unsaved.
    if (runGuarded([this] { FormClose(); }))
        event->accept();
    else
        event->ignore();
}

void TFormMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Tried on show and on each move, because the window system may report the frame only after
    // the first show.
    adoptFrame();
}

void TFormMain::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    adoptFrame();
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event)
{
    // Work days set outside the program take effect when it becomes the active application again.
    if (event->type() == QEvent::ApplicationStateChange && watched == qApp &&
        static_cast<QApplicationStateChangeEvent*>(event)->applicationState() == Qt::ApplicationActive)
        runGuarded([this] { followWorkDays(); });
    return QMainWindow::eventFilter(watched, event);
}

void TFormMain::followWorkDays()
{
    // Cleared first, so a deferred recount waiting on an edit stops unless this call has to wait
    // again.
    m_workDaysAfterEdit = false;
    const int days = WorkDays::forDayCount().schedulerDays();
    if (days == cxSchedulerTavimolen->workDays())
        return;
    // A recount would reset the grids under an open editor: it follows once the row being
    // edited is saved or dropped.
    Table& tasks = DtmTavimolen->ProjectTable;
    if (tasks.isEditing() || DtmTavimolen->ProjectMasterTable.isEditing()) {
        m_workDaysAfterEdit = true;
        return;
    }
    cxSchedulerTavimolen->setWorkDays(days);
    // Day counts are recalculated only while the work-days-only display is on.
    if (DispOnlyWeekDay->isChecked() && tasks.isActive())
        tasks.recalculate();
}

void TFormMain::adoptFrame()
{
    // Placement and minimum are outer sizes, but the frame is known only once the window system
    // shows the window; until then the client stood for the whole window. The first time the
    // frame shows, the client gives up its size, so the outer size is the one restored.
    if (m_frameAdopted)
        return;
    const QSize frame = frameGeometry().size() - size();
    // With no frame known yet, both differences are 0, and a later show or move tries again.
    if (frame.width() <= 0 && frame.height() <= 0)
        return;
    m_frameAdopted = true;
    const QSize outer = size();
    setMinimumSize(MinimumWidth - frame.width(), MinimumHeight - frame.height());
    // Example: a frame of 16 by 39 pixels around a 1000 by 630 client shrinks the client to 984 by
    // 591, and the minimum shrinks by the same amounts.
    resize(outer - frame);
}

void TFormMain::ReadLabels()
{
    // Takes a fresh snapshot, so labels just written by the label dialog are read.
    ReadLabels(SettingsStore().snapshot());
}

void TFormMain::ReadLabels(const SettingsReader& settings)
{
    LabelList& labels = LabelList::global();
    // Cleared first, so repeated reads replace the list rather than adding to it.
    labels.clear();
    loadLabelEntries([&labels](qint32 color, const QString& caption) { labels.append(color, caption); },
                     settings);
}

QRect TFormMain::outerGeometry() const
{
    return frameGeometry();
}

void TFormMain::setOuterTop(int top)
{
    move(frameGeometry().x(), top);
}

void TFormMain::setOuterLeft(int left)
{
    move(left, frameGeometry().y());
}

void TFormMain::setOuterHeight(int outerHeight)
{
    // The frame is known only once the window system has shown the window; until then it counts as none.
    const int frame = frameGeometry().height() - height();
    // A request below MinimumHeight takes MinimumHeight. Example: an outer height of 700 with a
    // 39-pixel frame gives a client 661 high.
    resize(width(), std::max(outerHeight, MinimumHeight) - frame);
}

void TFormMain::setOuterWidth(int outerWidth)
{
    const int frame = frameGeometry().width() - width();
    resize(std::max(outerWidth, MinimumWidth) - frame, height());
}

int TFormMain::panelBottomLeftWidth() const
{
    // The panel's width is its fixed width, read through the splitter's own helper.
    return PanelSplitter::controlSize(PanelBottomLeft, Qt::LeftEdge);
}

void TFormMain::setPanelBottomLeftWidth(int width)
{
    PanelSplitter::setControlSize(PanelBottomLeft, Qt::LeftEdge, std::max(width, 0));
}

int TFormMain::panelBottomHeight() const
{
    return PanelSplitter::controlSize(PanelBottom, Qt::BottomEdge);
}

void TFormMain::setPanelBottomHeight(int height)
{
    PanelSplitter::setControlSize(PanelBottom, Qt::BottomEdge, std::max(height, 0));
}

void TFormMain::BitBtn3Click()
{
    // The reset button puts back the default sizes of both lower panels, not the stored ones.
    setPanelBottomLeftWidth(PanelBottomLeftDefaultWidth);
    setPanelBottomHeight(PanelBottomDefaultHeight);
}

void TFormMain::BitBtnInsatuClick()
{
    // Nothing happens while the print dialog does not exist.
    if (FormWhichPrint)
        FormWhichPrint->exec();
}

void TFormMain::BitBtnDispUpClick()
{
    TaskDisplayOrder(*DtmTavimolen).move(MoveDirection::Up);
}

void TFormMain::BitBtnDispDownClick()
{
    TaskDisplayOrder(*DtmTavimolen).move(MoveDirection::Down);
}

void TFormMain::BitBtnLeftClick()
{
    // The scope comes from the radio pair, and the amount in days from the spin box, between 1 and
    // 3650.
    const ShiftScope scope =
        RadioSentakugyouIkou->isChecked() ? ShiftScope::CurrentAndAfter : ShiftScope::CurrentOnly;
    TaskDateShifter(*DtmTavimolen).shift(ShiftDirection::Earlier, SpinEditMove->value(), scope);
}

void TFormMain::BitBtnRightClick()
{
    const ShiftScope scope =
        RadioSentakugyouIkou->isChecked() ? ShiftScope::CurrentAndAfter : ShiftScope::CurrentOnly;
    TaskDateShifter(*DtmTavimolen).shift(ShiftDirection::Later, SpinEditMove->value(), scope);
}

void TFormMain::BitBtn1Click()
{
    m_csvExporter->exportTasks();
}

void TFormMain::cxTrackBar1PropertiesChange()
{
    cxSchedulerTavimolen->setUnitWidth(cxTrackBarRetuHaba->value());
}

void TFormMain::DispProgressExecute()
{
    const bool on = DispProgress->isChecked();
    // The one option switches both the progress style and the total progress line.
    cxSchedulerTavimolen->setProgressStyle(on);
    cxSchedulerTavimolen->setTotalProgressLine(on);
}

void TFormMain::DispExpandButtonExecute()
{
    cxSchedulerTavimolen->setExpandButtons(DispExpandButton->isChecked());
}

void TFormMain::DispOnlyWeekDayExecute()
{
    // The chart and every day count switch together or not at all. A task row still being
    // edited is saved first, before anything changes: should it be refused (a value the field
    // does not take), the entry goes back to what is in effect.
    Table& tasks = DtmTavimolen->ProjectTable;
    if (tasks.isActive()) {
        try {
            tasks.checkBrowseMode();
        } catch (...) {
            // The check goes back to what the chart currently uses, and the failure passes on to
            // runGuarded.
            DispOnlyWeekDay->setChecked(cxSchedulerTavimolen->workDaysOnly());
            throw;
        }
    }
    cxSchedulerTavimolen->setWorkDaysOnly(DispOnlyWeekDay->isChecked());
    // The day counts read the same check state: read the tasks again so they are recomputed.
    if (tasks.isActive())
        tasks.refresh();
}

void TFormMain::WindowCloseExecute()
{
    close();
}

void TFormMain::cxGridProjectExit()
{
    Table& projects = DtmTavimolen->ProjectMasterTable;
    // Leaving the project grid saves both changed and new projects.
    if (projects.isEditing())
        projects.post();
}

void TFormMain::cxGridTaskExit()
{
    // A task being changed stays in edit; only a new one is saved when the focus leaves.
    Table& tasks = DtmTavimolen->ProjectTable;
    if (tasks.state() == DataSetState::Insert)
        tasks.post();
}

const GridStyle* TFormMain::cxGrid1DBTableView1StylesGetContentStyle(int row)
{
    DataSetTableModel* model = cxGridTaksList->dataModel();
    const QVariant labelColor = model->index(row, model->columnOfField(QStringLiteral("LabelColor")))
                                    .data(DataSetTableModel::ValueRole);
    // A null or blank label colour gives no style, so the row keeps the list's painting.
    if (labelColor.isNull() || isBlank(labelColor.toString()))
        return nullptr;
    // The default colour takes the background out of the style: the row keeps the list's own.
    TaskBackColor.background = labelRowColor(labelColor);
    // The pointer is to the shared style, so its background holds only until the next row is asked
    // for.
    return &TaskBackColor;
}

void TFormMain::updateTaskFooter()
{
    const Table& tasks = DtmTavimolen->ProjectTable;
    qint64 sum = 0;
    if (tasks.isActive()) {
        const int field = tasks.fieldIndex(QStringLiteral("CalcNissuu"));
        for (int row = 0; row < tasks.rowCount(); ++row)
            sum += tasks.row(row).asInteger(field);
    }
    // An inactive table shows 0. A sum of 12345 shows with digit grouping as "12,345".
    cxGridTaskFooter->setText(QLocale(QLocale::Japanese, QLocale::Japan).toString(sum));
}

void TFormMain::focusProjectGrid()
{
    cxGridProject->setFocus();
}

bool TFormMain::onlyWorkDaysShown() const
{
    return DispOnlyWeekDay->isChecked();
}

void TFormMain::setProjectScale(ProjectScale scale)
{
    // Any scale other than week over day shows years over months.
    if (scale == ProjectScale::WeekOverDay)
        cxSchedulerTavimolen->setScaleUnits(ScaleUnit::Week, ScaleUnit::Day);
    else
        cxSchedulerTavimolen->setScaleUnits(ScaleUnit::Year, ScaleUnit::Month);
}

void TFormMain::selectDays(const QDate& start, const QDate& finish, bool asDays)
{
    cxSchedulerTavimolen->selectDays(DateTime::fromDate(start), DateTime::fromDate(finish), asDays);
}

void TFormMain::setTitle(const QString& title)
{
    setWindowTitle(title);
}

void TFormMain::SetWorkDaysExecute()
{
    // A fresh dialog for every use, destroyed when it closes however it closes.
    TFormSetWorkDays dialog({[this](int bits) { cxSchedulerTavimolen->setWorkDays(bits); },
                             [this] { return DispOnlyWeekDay->isChecked(); },
                             [this] { DispOnlyWeekDayExecute(); }},
                            this);
    dialog.exec();
}

void TFormMain::SetLabelsExecute()
{
    // The dialog calls back ReadLabels, which rereads the stored labels into the global list.
    TFormSetLabels dialog([this] { ReadLabels(); }, this);
    dialog.exec();
}

void TFormMain::HelpContents1Execute()
{
    HelpWindow::showProgramTopic(MainWindowHelpContext);
}

void TFormMain::DispVersionExecute()
{
    showVersionBox();
}

bool TFormMain::forwardToTextEditor(bool undo)
{
    // An editor takes its own undo keys before the menu's shortcuts see them; this covers the
    // menu entries chosen with the mouse while an editor is open.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != this)
        return false;
    // For an editable combo the line edit takes the undo. A combo without one gives a null line
    // edit, and the call falls through to false.
    if (auto* combo = qobject_cast<QComboBox*>(focus))
        focus = combo->lineEdit();
    if (auto* line = qobject_cast<QLineEdit*>(focus); line && !line->isReadOnly()) {
        undo ? line->undo() : line->redo();
        return true;
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(focus); memo && !memo->isReadOnly()) {
        undo ? memo->undo() : memo->redo();
        return true;
    }
    return false;
}

void TFormMain::EditUndoExecute()
{
    // With no writable text editor in focus, the step is taken from the data's undo history.
    if (!forwardToTextEditor(true))
        UndoRedo(*DtmTavimolen).undo();
}

void TFormMain::EditRedoExecute()
{
    if (!forwardToTextEditor(false))
        UndoRedo(*DtmTavimolen).redo();
}

bool TFormMain::cxSchedulerTavimolenBeforeDeleting(const SchedulerEvent&)
{
    // The bar is deleted only if the user chooses OK.
    return Prompter::instance().askOkCancel(QStringLiteral("削除しますか？"));
}

void TFormMain::cxSchedulerTavimolenBeforeDragEvent(const SchedulerEvent& event, const QPoint&)
{
    // Makes the dragged bar's task the current row of the task table.
    DtmTavimolen->ProjectTable.locate(QStringLiteral("ID"), QVariant(int(event.id)));
}
