/*
 * Tests of the main window's first start, its designed layout, menus, grids and navigators, and of
 * what it writes to the settings at close and reads back on the next start. Most tests build the
 * window with start(), or with startDataModule() and startForm() after adding rows. Several tests
 * loop over cases, each in its own TempHome, and delete FormMain and DtmTavimolen at the end of a
 * case so that the next start builds both anew from that case's stored values. settings() writes
 * values before a start or reads what a close wrote, and testPrompter() records the messages the
 * window showed, so a test can check both without a real dialog.
 */
#include "formmainfixture.h"

#include "db/fieldref.h"
#include "scheduler/labellist.h"
#include "scheduler/schedulercontrol.h"
#include "ui/dbgrid.h"
#include "ui/dbnavigator.h"
#include "ui/gridfooter.h"
#include "ui/panelsplitter.h"
#include "ui/taskstrip.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QApplicationStateChangeEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include <limits>
#include <optional>
#include <tuple>

namespace {

using FormMainTest = FormMainFixture;

// Gives the texts of the actions in their order, so a whole menu can be compared with one list; a
// separator or an extra entry would make the lists differ.
QStringList captionsOf(const QList<QAction*>& actions)
{
    QStringList captions;
    for (const QAction* action : actions)
        captions << action->text();
    return captions;
}

// Drags a splitter bar by (dx, dy) with the left button.
void drag(QWidget* bar, int dx, int dy)
{
    // The press lands in the middle of the bar; the halves are integer divisions, so a bar 3
    // pixels high is pressed at row 1.
    const QPointF start(bar->width() / 2, bar->height() / 2);
    const QPointF end = start + QPointF(dx, dy);
    // Press, one move and release go straight to the bar through sendEvent, so no real mouse or
    // event loop is needed; the tests below expect the whole offset to be taken from this single
    // move.
    QMouseEvent press(QEvent::MouseButtonPress, start, bar->mapToGlobal(start), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // During a drag Qt reports no button as the cause of a move but the left button as held, hence
    // Qt::NoButton with Qt::LeftButton.
    QMouseEvent move(QEvent::MouseMove, end, bar->mapToGlobal(end), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, end, bar->mapToGlobal(end), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // The order matters: the move only drags while the press is held, and the release ends the
    // drag.
    QApplication::sendEvent(bar, &press);
    QApplication::sendEvent(bar, &move);
    QApplication::sendEvent(bar, &release);
}

} // namespace

TEST_F(FormMainTest, FirstStartOpensWithTheDesignedDefaults)
{
    // With no stored settings, the window comes up with every default.
    TFormMain& form = start();

    // A first start asks and reports nothing.
    EXPECT_TRUE(testPrompter().shown.isEmpty());
    EXPECT_EQ(form.outerGeometry(), QRect(0, 0, 1024, 700)); // the stored default width 1000 raised
    EXPECT_EQ(form.minimumSize(), QSize(1024, 700));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Tavimolen"));
    EXPECT_EQ(form.font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(form.font().pixelSize(), 15);
    // 265 and 353 are also the sizes the reset button brings back in the test further down.
    EXPECT_EQ(form.panelBottomHeight(), 265);
    EXPECT_EQ(form.panelBottomLeftWidth(), 353);
    EXPECT_EQ(form.PanelLeft->maximumWidth(), 205);
    EXPECT_EQ(form.cxTrackBarRetuHaba->value(), 35);
    EXPECT_EQ(form.cxSchedulerTavimolen->unitWidth(), 35);
    EXPECT_EQ(form.cxSchedulerTavimolen->majorUnit(), ScaleUnit::Week);
    EXPECT_EQ(form.cxSchedulerTavimolen->minorUnit(), ScaleUnit::Day);
    // All seven day bits set; the work-day test below shows Sunday as 0x01 and Saturday as 0x40,
    // since Saturday and Sunday off gives 0x3E.
    EXPECT_EQ(form.cxSchedulerTavimolen->workDays(), 0x7F);
    // The three display options can be toggled but start off, and the scheduler follows them.
    for (const QAction* option : {form.DispProgress, form.DispExpandButton, form.DispOnlyWeekDay}) {
        EXPECT_TRUE(option->isCheckable());
        EXPECT_FALSE(option->isChecked()) << option->objectName().toStdString();
    }
    EXPECT_FALSE(form.cxSchedulerTavimolen->progressStyle());
    EXPECT_FALSE(form.cxSchedulerTavimolen->workDaysOnly());
    EXPECT_TRUE(form.WindowClose->isEnabled());

    // The label list is global and holds ten entries on a first start; only entry 1 is checked for
    // its caption and colour.
    ASSERT_EQ(LabelList::global().count(), 10);
    EXPECT_EQ(LabelList::global().at(1).caption, QStringLiteral("重要"));
    EXPECT_EQ(LabelList::global().at(1).color, 0x008080FF);

    // The menu is built from the action list: four menus, no separators; the Edit menu is
    // the only one with shortcuts.
    const QList<QAction*> menus = form.menuBar()->actions();
    ASSERT_EQ(menus.size(), 4);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("ファイル(&F)"));
    EXPECT_EQ(captionsOf(menus[0]->menu()->actions()), QStringList{QStringLiteral("終了(&E)")});
    EXPECT_EQ(menus[1]->text(), QStringLiteral("編集(&E)"));
    EXPECT_EQ(captionsOf(menus[1]->menu()->actions()),
              (QStringList{QStringLiteral("元に戻す(&U)"), QStringLiteral("やり直し(&R)")}));
    EXPECT_EQ(menus[2]->text(), QStringLiteral("タスクオプション(&T)"));
    EXPECT_EQ(captionsOf(menus[2]->menu()->actions()),
              (QStringList{QStringLiteral("進行状況を表示する"), QStringLiteral("拡張ボタンを表示する"),
                           QStringLiteral("労働日のみ表示する"), QStringLiteral("労働日の設定..."),
                           QStringLiteral("ラベルの設定...")}));
    EXPECT_EQ(menus[3]->text(), QStringLiteral("ヘルプ(&H)"));
    EXPECT_EQ(captionsOf(menus[3]->menu()->actions()),
              (QStringList{QStringLiteral("ヘルプ(&H)"), QStringLiteral("バージョン(&V)")}));
    // ActionList1 is checked by object name, so its order is fixed; WindowClose comes first.
    QStringList actionNames;
    for (const QAction* a : form.ActionList1)
        actionNames << a->objectName();
    EXPECT_EQ(actionNames, (QStringList{"WindowClose", "DispProgress", "DispExpandButton", "DispOnlyWeekDay",
                                        "DispVersion", "SetWorkDays", "SetLabels", "HelpContents1",
                                        "EditUndo", "EditRedo"}));
    // Only EditUndo and EditRedo carry shortcuts, and exactly the Disp actions other than
    // DispVersion can be checked.
    for (const QAction* a : form.ActionList1) {
        SCOPED_TRACE(a->objectName().toStdString());
        if (a != form.EditUndo && a != form.EditRedo) {
            EXPECT_TRUE(a->shortcut().isEmpty()) << "no shortcuts but the accelerators";
        }
        EXPECT_EQ(a->isCheckable(), a->objectName().startsWith("Disp") && a != form.DispVersion);
    }
    // Redo answers to both Ctrl+Y and Ctrl+Shift+Z, in that order.
    EXPECT_EQ(form.EditUndo->shortcuts(), QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Z"))});
    EXPECT_EQ(form.EditRedo->shortcuts(),
              (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y")),
                                   QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));
    EXPECT_FALSE(form.EditUndo->isEnabled()) << "the history is empty at each start";
    EXPECT_FALSE(form.EditRedo->isEnabled());
    EXPECT_EQ(form.HelpContents1->toolTip(), QStringLiteral("ヘルプの目次"));
    EXPECT_EQ(form.ActionList1.first(), form.WindowClose);
    EXPECT_EQ(form.WindowClose->toolTip(), QStringLiteral("終了"));
}

TEST_F(FormMainTest, ControlsSitWhereDesigned)
{
    TFormMain& form = start();
    // Shown, with events processed, so the layouts have run before any geometry is read.
    form.show();
    QApplication::processEvents();

    // Once the window system frames the window, the outer size is still the one restored,
    // and the minimum is the outer size.
    EXPECT_EQ(form.outerGeometry(), QRect(0, 0, 1024, 700));
    // The minimum size refuses the shrink, so the outer size stays 1024 x 700.
    form.resize(10, 10);
    EXPECT_EQ(form.outerGeometry().size(), QSize(1024, 700));

    // Splitter1 is a horizontal bar 3 pixels high with a vertical resize cursor; Splitter2 and
    // Splitter3 are vertical bars of 3 and 5 pixels.
    EXPECT_EQ(form.Splitter1->height(), 3);
    EXPECT_EQ(form.Splitter1->cursor().shape(), Qt::SizeVerCursor);
    EXPECT_EQ(form.Splitter2->width(), 3);
    EXPECT_EQ(form.Splitter3->width(), 5);
    EXPECT_EQ(form.PanelBottomLeftTop->height(), 37);
    EXPECT_EQ(form.PanelBottomRightTop->height(), 37);
    EXPECT_EQ(form.PanelLeftTop->height(), 32);
    // With 8-pixel margins, the last row inside them is height - 1 - 8, which is the height - 9
    // checked for the lower panel's bottom next.
    EXPECT_EQ(form.centralWidget()->layout()->contentsMargins(), QMargins(8, 8, 8, 8));
    // The lower part spans the window at the bottom; the scheduler fills what the task list leaves.
    EXPECT_EQ(form.PanelBottom->geometry().bottom(), form.centralWidget()->height() - 9);
    // The scheduler begins on the pixel column right after Splitter2's last one, with no gap.
    EXPECT_EQ(form.cxSchedulerTavimolen->geometry().left(), form.Splitter2->geometry().right() + 1);

    // The amount box is as wide as its four digits need beside its buttons; what stands to
    // its right moves along by what it takes beyond the designed 49 pixels.
    const QLineEdit* amount = form.SpinEditMove->findChild<QLineEdit*>();
    // The spin box's digits are drawn by its inner line edit, which is found as a child.
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(form.SpinEditMove->maximum(), 3650);
    // The line edit must hold the advance of the largest value's four digits plus 5 pixels.
    EXPECT_GE(amount->width(), amount->fontMetrics().horizontalAdvance(QStringLiteral("3650")) + 2 * 2 + 1);
    // How far the spin box outgrows its designed 49 pixels; at a width of 60, shift is 11 and
    // BitBtnRight is expected at x 414.
    const int shift = form.SpinEditMove->width() - 49;
    EXPECT_GE(shift, 0);

    struct Placed
    {
        const char* name;
        QWidget* widget;
        QRect geometry;
    };
    // Geometries are in each widget's parent. The track bar at 205 - 129 = 76 ends at PanelLeft's
    // 205-pixel maximum width; the widgets right of the spin box carry shift.
    const Placed placed[] = {
        {"DBNavigator1", form.DBNavigator1, {0, 6, 256, 25}},
        {"BitBtn3", form.BitBtn3, {286, 6, 61, 25}},
        {"DBNavigator3", form.DBNavigator3, {1, 4, 72, 25}},
        {"cxTrackBarRetuHaba", form.cxTrackBarRetuHaba, {205 - 129, 0, 129, 32}},
        {"DBNavigator2", form.DBNavigator2, {1, 6, 256, 25}},
        {"BitBtnDispUp", form.BitBtnDispUp, {267, 6, 26, 25}},
        {"BitBtnDispDown", form.BitBtnDispDown, {293, 6, 26, 25}},
        {"BitBtnLeft", form.BitBtnLeft, {328, 6, 26, 25}},
        {"BitBtnRight", form.BitBtnRight, {403 + shift, 6, 26, 25}},
        {"BitBtn1", form.BitBtn1, {520 + shift, 6, 41, 25}},
        {"BitBtnInsatu", form.BitBtnInsatu, {564 + shift, 6, 65, 25}},
    };
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.widget->geometry(), p.geometry);
    }
    // The spin box starts at x 354, where BitBtnLeft ends (328 + 26).
    EXPECT_EQ(form.SpinEditMove->geometry().topLeft(), QPoint(354, 7));
    EXPECT_EQ(form.RadioSentakugyouNomi->pos(), QPoint(431 + shift, 3));
    EXPECT_EQ(form.RadioSentakugyouIkou->pos(), QPoint(431 + shift, 18));
    // The strip still fits the narrowest window.
    EXPECT_LE(form.BitBtnInsatu->geometry().right(), form.PanelBottomRightTop->width());

    EXPECT_EQ(form.BitBtnDispUp->toolTip(), QStringLiteral("上へ移動"));
    EXPECT_EQ(form.BitBtnDispDown->toolTip(), QStringLiteral("下へ移動"));
    EXPECT_EQ(form.BitBtnLeft->toolTip(), QStringLiteral("日付を前へ"));
    EXPECT_EQ(form.BitBtnRight->toolTip(), QStringLiteral("日付を後へ"));
    EXPECT_EQ(form.BitBtn3->text(), QStringLiteral("リセット"));
    EXPECT_EQ(form.BitBtn3->toolTip(), QStringLiteral("列幅のリセット"));
    EXPECT_EQ(form.cxTrackBarRetuHaba->toolTip(), QStringLiteral("列の幅"));
    // The slider's range 18 to 50 is the one stored unit widths are brought into in a later test.
    EXPECT_EQ(form.cxTrackBarRetuHaba->minimum(), 18);
    EXPECT_EQ(form.cxTrackBarRetuHaba->maximum(), 50);
    EXPECT_EQ(form.BitBtn1->text(), QStringLiteral("&CSV"));
    EXPECT_EQ(form.BitBtnInsatu->text(), QStringLiteral("印刷"));
    EXPECT_EQ(form.SpinEditMove->minimum(), 1);
    EXPECT_EQ(form.SpinEditMove->maximum(), 3650);
    EXPECT_EQ(form.SpinEditMove->value(), 1);
    EXPECT_TRUE(form.SpinEditMove->alignment() & Qt::AlignRight);
    EXPECT_TRUE(form.RadioSentakugyouNomi->isChecked());
    EXPECT_FALSE(form.RadioSentakugyouIkou->isChecked());
    EXPECT_EQ(form.RadioSentakugyouNomi->font().family(), QStringLiteral("MS UI Gothic"));
    EXPECT_EQ(form.RadioSentakugyouIkou->font().pixelSize(), 12);
    // The arrows have a greyed picture for the disabled state.
    const QIcon arrow = form.BitBtnLeft->icon();
    // The disabled pixmap must differ from the normal one, or a disabled arrow would look enabled.
    EXPECT_NE(arrow.pixmap(16, QIcon::Normal).toImage(), arrow.pixmap(16, QIcon::Disabled).toImage());
}

TEST_F(FormMainTest, GridsHaveTheDesignedColumns)
{
    TFormMain& form = start();
    form.show();
    QApplication::processEvents();

    struct Column
    {
        QString caption;
        // A width of -1 leaves that column's width unchecked; only its share of the total is
        // tested.
        int width; // -1: shares the grid's width
    };
    struct GridCase
    {
        const char* name;
        DBGrid* grid;
        QList<Column> columns;
    };
    const GridCase grids[] = {
        {"cxGridProject",
         form.cxGridProject,
         {{"プロジェクト名", -1}, {"開始年月", 67}, {"ｽﾃｰﾀｽ", 52}, {"単位", 40}}},
        {"cxGridTask",
         form.cxGridTask,
         {{"開始日", 88},
          {"終了日翌日", 89},
          {"日数", 36},
          {"タスク名", 230},
          {"場所、配置", 99},
          {"達成度", 49},
          {"備考", 250}}},
        {"cxGridTaksList", form.cxGridTaksList, {{"達成度", -1}, {"タスク名", -1}}},
    };
    // Each column must have its caption, be shown and, where a width is given, have it exactly.
    // Columns of the project grid are Fixed, those of the other grids Interactive. Except for the
    // task grid, the widths add up to the viewport's width.
    for (const GridCase& g : grids) {
        SCOPED_TRACE(g.name);
        int visibleWidth = 0;
        for (int c = 0; c < g.columns.size(); ++c) {
            EXPECT_EQ(g.grid->model()->headerData(c, Qt::Horizontal).toString(), g.columns[c].caption);
            EXPECT_FALSE(g.grid->isColumnHidden(c));
            if (g.columns[c].width >= 0) {
                EXPECT_EQ(g.grid->columnWidth(c), g.columns[c].width) << c;
                EXPECT_EQ(g.grid->horizontalHeader()->sectionResizeMode(c),
                          g.grid == form.cxGridProject ? QHeaderView::Fixed : QHeaderView::Interactive);
            }
            visibleWidth += g.grid->columnWidth(c);
        }
        if (g.grid != form.cxGridTask) { // widened to fill the grid
            EXPECT_EQ(visibleWidth, g.grid->viewport()->width());
        }
    }
    // The list is as wide as its two designed columns together, so they keep their designed
    // widths exactly, also after the panel was narrowed and widened again.
    const auto listWidths = [&form] {
        return QList<int>{form.cxGridTaksList->columnWidth(0), form.cxGridTaksList->columnWidth(1)};
    };
    // The list's viewport is exactly 52 + 151 = 203 pixels wide, so neither column needs to
    // stretch.
    ASSERT_EQ(form.cxGridTaksList->viewport()->width(), 52 + 151);
    EXPECT_EQ(listWidths(), (QList<int>{52, 151}));
    const int panelWidth = form.PanelLeft->width();
    // The panel is narrowed to 120 and then to 30 pixels, restored after each, and the widths must
    // come back exactly each time.
    for (int narrow : {120, 30}) {
        form.PanelLeft->setFixedWidth(narrow);
        QApplication::processEvents();
        form.PanelLeft->setFixedWidth(panelWidth);
        QApplication::processEvents();
        EXPECT_EQ(listWidths(), (QList<int>{52, 151})) << "after " << narrow;
    }
    // A column the user drags keeps its width, the other makes room so that both still fill
    // the list, and the two keep those shares from then on.
    form.cxGridTaksList->horizontalHeader()->resizeSection(0, 80);
    // Column 0 dragged to 80 leaves 203 - 80 = 123 for column 1.
    EXPECT_EQ(listWidths(), (QList<int>{80, 123}));
    // After a narrow and widen, the new shares 80 and 123 are kept, not the designed ones.
    form.PanelLeft->setFixedWidth(120);
    QApplication::processEvents();
    form.PanelLeft->setFixedWidth(panelWidth);
    QApplication::processEvents();
    EXPECT_EQ(listWidths(), (QList<int>{80, 123}));
    // The project grid's name is its only column that may change: dragged narrower, it still
    // fills the grid. Too narrow for the fixed columns, it shrinks to its least width.
    DBGrid* projects = form.cxGridProject;
    const int nameWidth = projects->columnWidth(0);
    // Dragging the name 60 pixels narrower is undone, since the fixed columns cannot take up the
    // room.
    projects->horizontalHeader()->resizeSection(0, nameWidth - 60);
    EXPECT_EQ(projects->columnWidth(0), nameWidth);
    // At 120 pixels the viewport is narrower than the 159 pixels the fixed columns need (67 + 52 +
    // 40), so the name shrinks to its least width.
    form.PanelBottomLeft->setFixedWidth(120);
    QApplication::processEvents();
    ASSERT_LT(projects->viewport()->width(), 67 + 52 + 40);
    // That least width is the header's minimum section size, but never less than 8.
    EXPECT_EQ(projects->columnWidth(0), std::max(8, projects->horizontalHeader()->minimumSectionSize()));

    // Only the project grid can be sorted; the list alone hides its row header.
    EXPECT_TRUE(form.cxGridProject->verticalHeader()->isVisible());
    EXPECT_TRUE(form.cxGridProject->isSortingEnabled());
    EXPECT_TRUE(form.cxGridTask->verticalHeader()->isVisible());
    EXPECT_FALSE(form.cxGridTask->isSortingEnabled());
    EXPECT_FALSE(form.cxGridTaksList->verticalHeader()->isVisible());
    EXPECT_FALSE(form.cxGridTaksList->isSortingEnabled());
    EXPECT_TRUE(form.cxGridTaksList->isColumnHidden(2)); // LabelColor
    EXPECT_EQ(form.cxGridTaksList->verticalHeader()->defaultSectionSize(), 36);
    EXPECT_EQ(form.cxGridTaksList->horizontalHeader()->height(), 23);
    // With no tasks the footer's sum shows 0.
    EXPECT_EQ(form.cxGridTaskFooter->text(), QStringLiteral("0"));
}

TEST_F(FormMainTest, NavigatorsShowTheirButtonsAndTenHints)
{
    TFormMain& form = start();
    using B = DBNavigator;
    // The eight editing buttons shown on the first two navigators; DBNavigator3 shows only Post
    // and Cancel.
    const QList<B::Button> edits{B::First,  B::Prior,  B::Next, B::Last,
                                 B::Insert, B::Delete, B::Post, B::Cancel};
    struct NavigatorCase
    {
        const char* name;
        DBNavigator* navigator;
        QList<B::Button> shown;
        QStringList hints;
    };
    const NavigatorCase navigators[] = {
        {"DBNavigator1", form.DBNavigator1, edits,
         QStringList{"最初のプロジェクト", "前のプロジェクト", "次のプロジェクト", "最後のプロジェクト",
                     "プロジェクトの挿入", "プロジェクトの削除", "プロジェクトの編集", "プロジェクトの登録",
                     "編集の取り消し", "プロジェクト更新"}},
        {"DBNavigator2", form.DBNavigator2, edits,
         QStringList{"最初のタスク", "前のタスク", "次のタスク", "最後のタスク", "タスクの挿入",
                     "タスクの削除", "タスクの編集", "タスクの登録", "編集の取り消し", "タスク更新"}},
        {"DBNavigator3",
         form.DBNavigator3,
         {B::Post, B::Cancel},
         QStringList{"最初のタスク", "前のタスク", "次のタスク", "最後のタスク", "タスクの挿入",
                     "タスクの削除", "タスクの編集", "タスクの登録", "編集の取り消し", "タスク更新"}},
    };
    for (const NavigatorCase& n : navigators) {
        SCOPED_TRACE(n.name);
        // hints() must equal the ten hints in the order of the Button enumeration, as each
        // button's tooltip is read from the list by its number.
        EXPECT_EQ(n.navigator->hints(), n.hints);
        for (int b = 0; b < B::ButtonCount; ++b) {
            // isVisibleTo is used because the window is not shown here, so plain isVisible would
            // be false for every button.
            EXPECT_EQ(n.navigator->button(B::Button(b))->isVisibleTo(n.navigator),
                      n.shown.contains(B::Button(b)))
                << b;
            // Hidden buttons also carry their hint as a tooltip, so all ten are compared.
            EXPECT_EQ(n.navigator->button(B::Button(b))->toolTip(), n.hints[b]);
        }
    }
}

TEST_F(FormMainTest, StateIsKeptFromOneRunToTheNext)
{
    TFormMain& first = start();
    // Triggering toggles each option from off to on.
    for (QAction* option : {first.DispProgress, first.DispExpandButton, first.DispOnlyWeekDay})
        option->trigger();
    // Outer placement, unit width and panel sizes are all changed before the restart writes them.
    first.setOuterLeft(10);
    first.setOuterTop(20);
    first.setOuterWidth(1100);
    first.setOuterHeight(750);
    first.cxTrackBarRetuHaba->setValue(40);
    first.setPanelBottomLeftWidth(400);
    first.setPanelBottomHeight(300);

    // The restart closes the first window, which writes the settings read below, and builds a
    // second window from them.
    TFormMain& second = restart();

    const SettingsStore store = settings();
    // Each stored value is compared as text, with "-" as the default so that a key never written
    // fails the check.
    const QList<std::tuple<const char*, const char*, int>> stored = {
        {"Options", "Progress", 1},
        {"Options", "ExpandButton", 1},
        {"Options", "OnlyWeekDay", 1},
        {"Position", "Top", 20},
        {"Position", "Left", 10},
        {"Position", "Height", 750},
        {"Position", "Width", 1100},
        {"Form", "UnitWidth", 40},
        {"PanelSize", "PanelBottomLeftWidth", 400},
        {"PanelSize", "PanelBottomHeight", 300},
    };
    for (const auto& [section, key, value] : stored) {
        SCOPED_TRACE(key);
        EXPECT_EQ(
            store.ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("-")),
            QString::number(value));
    }

    // The second window is placed at left 10, top 20 with the stored 1100 x 750.
    EXPECT_EQ(second.outerGeometry(), QRect(10, 20, 1100, 750));
    EXPECT_EQ(second.cxTrackBarRetuHaba->value(), 40);
    EXPECT_EQ(second.cxSchedulerTavimolen->unitWidth(), 40);
    EXPECT_EQ(second.panelBottomLeftWidth(), 400);
    EXPECT_EQ(second.panelBottomHeight(), 300);
    EXPECT_TRUE(second.DispProgress->isChecked());
    EXPECT_TRUE(second.DispExpandButton->isChecked());
    EXPECT_TRUE(second.DispOnlyWeekDay->isChecked());
    EXPECT_TRUE(second.cxSchedulerTavimolen->progressStyle());
    // DispProgress also turns on the total progress line, besides the progress style.
    EXPECT_TRUE(second.cxSchedulerTavimolen->totalProgressLine());
    EXPECT_TRUE(second.cxSchedulerTavimolen->expandButtons());
    EXPECT_TRUE(second.cxSchedulerTavimolen->workDaysOnly());
}

TEST_F(FormMainTest, EachStoredOptionIsRestoredAlone)
{
    struct OptionCase
    {
        const char* key;
        // Pointers to members pick, for one case, the action in the window and the scheduler
        // getter that must follow it.
        QAction* TFormMain::*action;
        bool (SchedulerControl::*applied)() const;
    };
    const OptionCase cases[] = {
        {"Progress", &TFormMain::DispProgress, &SchedulerControl::progressStyle},
        {"ExpandButton", &TFormMain::DispExpandButton, &SchedulerControl::expandButtons},
        {"OnlyWeekDay", &TFormMain::DispOnlyWeekDay, &SchedulerControl::workDaysOnly},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.key);
        // A home of its own per case, so the file holds only this case's key.
        TempHome ownHome;
        SettingsStore(ownHome.settingsFile())
            .WriteBool(QStringLiteral("Options"), QString::fromLatin1(c.key), true);
        TFormMain& form = start();
        for (const OptionCase& other : cases) {
            // Only the case's own option is on after the start; the other two stay off, in the
            // menu and in the scheduler.
            const bool expected = &other == &c;
            EXPECT_EQ((form.*other.action)->isChecked(), expected) << other.key;
            EXPECT_EQ((form.cxSchedulerTavimolen->*other.applied)(), expected) << other.key;
        }
        // Deleting both lets the next case's start build the window and the data module again.
        delete FormMain;
        delete DtmTavimolen;
    }
}

TEST_F(FormMainTest, StoredUnitWidthIsBroughtIntoTheSliderRange)
{
    // Pairs of stored and expected width: 10 is raised to 18, 60 lowered to 50, and 34, 18 and 50
    // are kept, so both ends of the range are included.
    const std::pair<int, int> cases[] = {{10, 18}, {60, 50}, {34, 34}, {18, 18}, {50, 50}};
    for (const auto& [storedWidth, expected] : cases) {
        SCOPED_TRACE(storedWidth);
        TempHome ownHome;
        SettingsStore(ownHome.settingsFile())
            .WriteInteger(QStringLiteral("Form"), QStringLiteral("UnitWidth"), storedWidth);
        TFormMain& form = start();
        EXPECT_EQ(form.cxTrackBarRetuHaba->value(), expected);
        EXPECT_EQ(form.cxSchedulerTavimolen->unitWidth(), expected);
        delete FormMain;
        delete DtmTavimolen;
    }
}

TEST_F(FormMainTest, StoredPlacementIsTestedAgainstTheWorkArea)
{
    struct PlacementCase
    {
        const char* name;
        QRect workArea;
        // nullopt stores no placement, so the window starts with the defaults.
        std::optional<QRect> stored; // left, top, width, height
        QRect expected;
    };
    // A stored window reaching past the right or bottom edge is replaced by the work area, as are
    // bounds that overhang it on every side. One lying off the left edge but otherwise inside is
    // kept, and one ending exactly on the right and bottom edges (256 + 1024 = 1280, 100 + 700 =
    // 800) stays. A work area smaller than the minimum size still gets the default 1024 x 700.
    const PlacementCase cases[] = {
        {"first start on 1024 x 738 is not reset", {0, 0, 1024, 738}, std::nullopt, {0, 0, 1024, 700}},
        {"reaching past the right edge is reset",
         {0, 0, 1920, 1040},
         QRect(900, 0, 1100, 700),
         {0, 0, 1920, 1040}},
        {"reaching past the bottom edge is reset",
         {0, 0, 1920, 1040},
         QRect(0, 400, 1024, 700),
         {0, 0, 1920, 1040}},
        {"maximised bounds overhang and are reset",
         {0, 0, 1920, 1040},
         QRect(-8, -8, 1936, 1056),
         {0, 0, 1920, 1040}},
        {"task bar on the left is covered",
         {60, 0, 1860, 1080},
         QRect(100, 0, 1900, 700),
         {0, 0, 1920, 1080}},
        {"left of the screen is not moved",
         {0, 0, 1920, 1040},
         QRect(-200, 0, 1024, 700),
         {-200, 0, 1024, 700}},
        {"a work area below the minimum size", {0, 0, 800, 600}, std::nullopt, {0, 0, 1024, 700}},
        {"exactly filling the work area stays",
         {0, 0, 1280, 800},
         QRect(256, 100, 1024, 700),
         {256, 100, 1024, 700}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome ownHome;
        if (c.stored) {
            const SettingsStore store(ownHome.settingsFile());
            const QString position = QStringLiteral("Position");
            store.WriteInteger(position, QStringLiteral("Left"), c.stored->x());
            store.WriteInteger(position, QStringLiteral("Top"), c.stored->y());
            store.WriteInteger(position, QStringLiteral("Width"), c.stored->width());
            store.WriteInteger(position, QStringLiteral("Height"), c.stored->height());
        }
        // The fixture's workArea is what the window reads as the screen's work area when it
        // starts.
        workArea = c.workArea;
        EXPECT_EQ(start().outerGeometry(), c.expected);
        delete FormMain;
        delete DtmTavimolen;
    }
}

// Hand-edited placement: any 32-bit values, computed without overflow, and a window that
// could not be seen whole is put on the work area.
TEST_F(FormMainTest, HandEditedPlacementStaysWithinWhatTheScreenCanShow)
{
    constexpr qint32 Max = std::numeric_limits<qint32>::max();
    constexpr qint32 Min = std::numeric_limits<qint32>::min();
    const QRect workAreaReset(0, 0, 1920, 1040);
    struct Row
    {
        const char* name;
        qint32 left, top, width, height;
        QRect expected;
    };
    // Values at the integer limits, whose sums would overflow 32 bits, must still give the work
    // area, apart from the all-minimum row, which keeps the default size at the corner shown.
    const Row rows[] = {
        {"top at the largest integer", 0, Max, 1024, 700, workAreaReset},
        {"height at the largest integer", 0, 100, 1024, Max, workAreaReset},
        {"every value at the largest integer", Max, Max, Max, Max, workAreaReset},
        {"far left and the largest width", Min, 0, Max, 700, workAreaReset},
        {"above the screen and taller than it", 0, -5000, 1024, 6000, workAreaReset},
        {"every value at the smallest integer", Min, Min, Min, Min, QRect(-16777215, -16777215, 1024, 700)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempHome ownHome;
        const SettingsStore store(ownHome.settingsFile());
        const QString position = QStringLiteral("Position");
        store.WriteInteger(position, QStringLiteral("Left"), row.left);
        store.WriteInteger(position, QStringLiteral("Top"), row.top);
        store.WriteInteger(position, QStringLiteral("Width"), row.width);
        store.WriteInteger(position, QStringLiteral("Height"), row.height);
        EXPECT_EQ(start().outerGeometry(), row.expected);
        delete FormMain;
        delete DtmTavimolen;
    }
}

TEST_F(FormMainTest, ResetButtonRestoresThePanelDefaults)
{
    TFormMain& form = start();
    form.show();
    QApplication::processEvents();

    // Splitter1's upward 50 pixels make the lower part 265 + 50 = 315 high, and Splitter3's 40
    // pixels make the project side 353 + 40 = 393 wide.
    drag(form.Splitter1, 0, -50); // upwards: the lower part grows
    drag(form.Splitter3, 40, 0);  // rightwards: the project side grows
    EXPECT_EQ(form.panelBottomHeight(), 315);
    EXPECT_EQ(form.panelBottomLeftWidth(), 393);
    drag(form.Splitter2, -25, 0);
    // PanelLeft starts at its 205-pixel maximum, so 25 pixels to the left leave 180.
    EXPECT_EQ(form.PanelLeft->width(), 180);

    // The reset restores the lower part's height and the project side's width to their defaults.
    QTest::mouseClick(form.BitBtn3, Qt::LeftButton);
    EXPECT_EQ(form.panelBottomHeight(), 265);
    EXPECT_EQ(form.panelBottomLeftWidth(), 353);
    // Nothing is written until the window closes.
    EXPECT_EQ(settings().ReadString(QStringLiteral("PanelSize"), QStringLiteral("PanelBottomHeight"), {}),
              QString());

    // Closing writes the reset sizes, 265 and 353.
    ASSERT_TRUE(form.close());
    EXPECT_EQ(settings().ReadInteger(QStringLiteral("PanelSize"), QStringLiteral("PanelBottomHeight"), 0),
              265);
    EXPECT_EQ(settings().ReadInteger(QStringLiteral("PanelSize"), QStringLiteral("PanelBottomLeftWidth"), 0),
              353);
}

// A splitter dragged as far as it goes, or a stored size too large for the window, leaves the
// controls beyond the bar the room they need: nothing is pushed over the panel, and the size
// kept at close is one the window can show.
TEST_F(FormMainTest, SplittersLeaveTheFarSideItsRoom)
{
    // 1049 is more than the 1024-pixel window can give the project side.
    settings().WriteInteger(QStringLiteral("PanelSize"), QStringLiteral("PanelBottomLeftWidth"), 1049);
    TFormMain& form = start();
    form.show();
    QApplication::processEvents();

    // The far side must lie inside its parent's contents, be at least as wide as its minimum size
    // hint, and begin right of the control's last column. Events are processed first so the
    // layouts have run.
    const auto fits = [](QWidget* control, QWidget* farSide) {
        QApplication::processEvents();
        const QRect container = control->parentWidget()->contentsRect();
        EXPECT_TRUE(container.contains(farSide->geometry())) << farSide->objectName().toStdString();
        EXPECT_GE(farSide->width(), farSide->minimumSizeHint().width())
            << farSide->objectName().toStdString();
        EXPECT_LT(control->geometry().right(), farSide->geometry().left());
    };
    SCOPED_TRACE("restored");
    fits(form.PanelBottomLeft, form.PanelBottomRight);
    // 2000 pixels take each splitter past any edge the window has.
    drag(form.Splitter3, 2000, 0);
    fits(form.PanelBottomLeft, form.PanelBottomRight);
    drag(form.Splitter2, 2000, 0);
    fits(form.PanelLeft, form.cxSchedulerTavimolen);
    // Dragged 2000 pixels up, the lower part may grow only while the scheduler keeps its minimum
    // height.
    drag(form.Splitter1, 0, -2000);
    QApplication::processEvents();
    EXPECT_GE(form.cxSchedulerTavimolen->height(), form.cxSchedulerTavimolen->minimumSizeHint().height());

    ASSERT_TRUE(form.close());
    // The width written at close fits inside the window.
    EXPECT_LT(settings().ReadInteger(QStringLiteral("PanelSize"), QStringLiteral("PanelBottomLeftWidth"), 0),
              form.width());
}

TEST_F(FormMainTest, FailedStartStepLeavesTheRestAsBuilt)
{
    const SettingsStore store = settings();
    // The label's first field is not an integer, so reading the labels fails at Label3.
    store.WriteString(QStringLiteral("Labels"), QStringLiteral("Label3"), QStringLiteral("bogus,注意"));
    store.WriteBool(QStringLiteral("Options"), QStringLiteral("Progress"), true);
    // Values for the steps after the labels, to see which of them the failed step leaves
    // unapplied.
    store.WriteInteger(QStringLiteral("Position"), QStringLiteral("Left"), 50);
    store.WriteInteger(QStringLiteral("Form"), QStringLiteral("UnitWidth"), 44);
    store.WriteInteger(QStringLiteral("PanelSize"), QStringLiteral("PanelBottomHeight"), 300);

    TFormMain& form = start();

    // The failure is reported once as an error.
    EXPECT_EQ(testPrompter().errors(), QStringList{QStringLiteral("'bogus' は整数ではありません.")});
    EXPECT_TRUE(form.DispProgress->isChecked()); // restored before the labels
    EXPECT_EQ(LabelList::global().count(), 2);   // the labels before the bad one
    // The stored left of 50 is not applied, so the window stays at its default corner.
    EXPECT_EQ(form.outerGeometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(form.cxTrackBarRetuHaba->value(), 34);
    EXPECT_EQ(form.cxSchedulerTavimolen->unitWidth(), 35);
    EXPECT_EQ(form.panelBottomHeight(), 240);
    EXPECT_EQ(form.panelBottomLeftWidth(), 353);
}

TEST_F(FormMainTest, ClosingSavesAPendingNewProject)
{
    start();
    // The insert is left unposted; the restart must post it before closing.
    projects().insert();
    projects().fieldByName(QStringLiteral("ProjectName")).setAsString(QStringLiteral("新規"));

    restart();
    ASSERT_EQ(projects().recordCount(), 1);
    EXPECT_EQ(projects().fieldByName(QStringLiteral("ProjectName")).asString(), QStringLiteral("新規"));
}

namespace {

// A file where the settings folder should be: no settings value can be written, by root
// neither.
void blockSettingsFolder(const TempHome& home)
{
    // The old settings folder is removed, and an empty file named Tavimolen is created where the
    // settings folder would go.
    QDir(home.path() + QStringLiteral("/.config")).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(home.path() + QStringLiteral("/.config/Holvik")));
    QFile blocker(home.path() + QStringLiteral("/.config/Holvik/Tavimolen"));
    // Opening for writing creates the empty file; it is closed when blocker goes out of scope.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
}

// The one error a blocked settings folder produces at close.
const QString kSettingsError = QStringLiteral("キー Options の作成に失敗しました.");

} // namespace

TEST_F(FormMainTest, UnwritableSettingsAreReportedOnceAndThePendingRowIsStillSaved)
{
    TFormMain& form = start();
    form.show();
    // Blocked after the start, so the stored values were read normally.
    blockSettingsFolder(home);
    projects().insert();
    projects().fieldByName(QStringLiteral("ProjectName")).setAsString(QStringLiteral("新規"));

    // Close still succeeds: the settings error is reported, and the window hides anyway.
    EXPECT_TRUE(form.close());

    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(testPrompter().errors(), QStringList{kSettingsError});
    EXPECT_EQ(projects().state(), DataSetState::Browse);
    // The pending project was posted and took the first auto-increment value.
    EXPECT_EQ(projects().lastAutoIncValue(), 1) << "the new project was saved";
}

TEST_F(FormMainTest, AFailingSaveAtCloseKeepsTheWindowOpen)
{
    // Runs once with settings that can be written and once with the folder blocked.
    for (const bool settingsWritable : {true, false}) {
        SCOPED_TRACE(settingsWritable ? "settings written" : "settings folder blocked");
        TempHome ownHome;
        testPrompter().clear();
        startDataModule();
        addProject(QStringLiteral("P"));
        addTask(QStringLiteral("a"), {2024, 1, 1}, {2024, 1, 2});
        addTask(QStringLiteral("b"), {2024, 1, 2}, {2024, 1, 3});
        TFormMain& form = startForm();
        form.show();
        if (!settingsWritable)
            blockSettingsFolder(ownHome);
        // The last task is given the first task's DispOrder and left in Edit, so the post at close
        // fails.
        const int taken = tasks().row(0).asInteger(QStringLiteral("DispOrder"));
        tasks().last();
        tasks().edit();
        tasks().fieldByName(QStringLiteral("DispOrder")).setAsInteger(taken);

        EXPECT_FALSE(form.close());

        EXPECT_TRUE(form.isVisible());
        const QStringList errors = testPrompter().errors();
        // A failed save gives one error; with the folder blocked, the settings error comes first,
        // making two.
        ASSERT_EQ(errors.size(), settingsWritable ? 1 : 2);
        if (settingsWritable) {
            // The settings were written even though the close was refused.
            EXPECT_EQ(SettingsStore().ReadInteger(QStringLiteral("Position"), QStringLiteral("Width"), 0),
                      1024);
        } else {
            EXPECT_EQ(errors.first(), kSettingsError);
        }
        // The failing row stays in Edit; once it is cancelled, the window closes.
        EXPECT_EQ(tasks().state(), DataSetState::Edit);
        tasks().cancel();
        EXPECT_TRUE(form.close());
        delete FormMain;
        delete DtmTavimolen;
    }
}

TEST_F(FormMainTest, OnlyWorkDaysRecountsTheDaysAndTheFooter)
{
    const SettingsStore store = settings();
    // Saturday and Sunday off give the work-day bits 0x3E.
    store.WriteBool(QStringLiteral("WorkDays"), QStringLiteral("Sat"), false);
    store.WriteBool(QStringLiteral("WorkDays"), QStringLiteral("Sun"), false);
    startDataModule();
    addProject(QStringLiteral("P"));
    // Monday to Monday spans 14 days and the second task 7, so the footer shows 21.
    addTask(QStringLiteral("two weeks"), {2024, 1, 1}, {2024, 1, 15}); // Monday to Monday
    addTask(QStringLiteral("one week"), {2024, 1, 1}, {2024, 1, 8});
    TFormMain& form = startForm();
    // Column 2 of the task grid is 日数, the day count.
    const int days = 2;

    EXPECT_EQ(form.cxSchedulerTavimolen->workDays(), 0x3E);
    EXPECT_EQ(form.cxGridTask->model()->index(0, days).data().toString(), QStringLiteral("14"));
    EXPECT_EQ(form.cxGridTaskFooter->text(), QStringLiteral("21"));

    // Counting only work days, the tasks give 10 and 5 days, so the footer shows 15.
    form.DispOnlyWeekDay->trigger();
    EXPECT_EQ(form.cxGridTask->model()->index(0, days).data().toString(), QStringLiteral("10"));
    EXPECT_EQ(form.cxGridTaskFooter->text(), QStringLiteral("15"));

    // The option was stored, so after the restart the footer still sums work days only.
    restart();
    EXPECT_EQ(FormMain->cxGridTaskFooter->text(), QStringLiteral("15"));

    // Another copy makes Saturday a work day while this one is in the background: coming to
    // the front, the chart and every count follow, not only the rows saved afterwards.
    store.WriteBool(QStringLiteral("WorkDays"), QStringLiteral("Sat"), true);
    // Coming back to the front makes the window read the work days again: Saturday on gives 0x7E,
    // and the counts 12 and 6 give 18.
    QApplicationStateChangeEvent active(Qt::ApplicationActive);
    QCoreApplication::sendEvent(qApp, &active);
    EXPECT_EQ(FormMain->cxSchedulerTavimolen->workDays(), 0x7E);
    EXPECT_EQ(FormMain->cxGridTask->model()->index(0, days).data().toString(), QStringLiteral("12"));
    EXPECT_EQ(FormMain->cxGridTaskFooter->text(), QStringLiteral("18"));

    // Changed again while a row is being edited: the recount waits for the save, then follows.
    Table& tasks = DtmTavimolen->ProjectTable;
    tasks.edit();
    tasks.fieldByName(QStringLiteral("Caption")).setAsString(QStringLiteral("edited"));
    // Saturday is turned off again while the row is in Edit.
    store.WriteBool(QStringLiteral("WorkDays"), QStringLiteral("Sat"), false);
    QCoreApplication::sendEvent(qApp, &active);
    // While the row is being edited, the footer keeps its sum of 18.
    EXPECT_EQ(FormMain->cxGridTaskFooter->text(), QStringLiteral("18"));
    // The row being edited is counted with the same days as the rest until then.
    tasks.fieldByName(QStringLiteral("Caption")).setAsString(QStringLiteral("edited again"));
    // A change to the edited row still counts its days with Saturday on.
    EXPECT_EQ(tasks.fieldByName(QStringLiteral("CalcNissuu")).asInteger(), 12);
    // After the post and the queued events, the recount runs: 0x3E and a sum of 15.
    tasks.post();
    QApplication::processEvents();
    EXPECT_EQ(FormMain->cxSchedulerTavimolen->workDays(), 0x3E);
    EXPECT_EQ(FormMain->cxGridTaskFooter->text(), QStringLiteral("15"));
}

TEST_F(FormMainTest, FooterSumHasDigitGrouping)
{
    startDataModule();
    addProject(QStringLiteral("P"));
    // 2000-01-01 to 2004-01-01 is 366 + 365 + 365 + 365 = 1461 days, shown with a comma.
    addTask(QStringLiteral("long"), {2000, 1, 1}, {2004, 1, 1});
    TFormMain& form = startForm();
    EXPECT_EQ(form.cxGridTaskFooter->text(), QStringLiteral("1,461"));
}

TEST_F(FormMainTest, FooterCellStaysUnderTheGridsCells)
{
    // Scrolled sideways, the sum is drawn only where its column shows, never under the row
    // indicator or beside the grid.
    startDataModule();
    addProject(QStringLiteral("P"));
    addTask(QStringLiteral("a"), {2024, 1, 1}, {2024, 1, 8});
    TFormMain& form = startForm();
    form.resize(1024, 700);
    form.show();
    QApplication::processEvents();
    GridFooter* footer = form.cxGridTaskFooter;
    QWidget* viewport = form.cxGridTask->viewport();
    // The viewport's left edge in the footer's coordinates; right is that plus the viewport's
    // width.
    const int left = footer->mapFromGlobal(viewport->mapToGlobal(QPoint(0, 0))).x();
    const int right = left + viewport->width();
    QScrollBar* bar = form.cxGridTask->horizontalScrollBar();
    // The grid must be wider than its viewport, or there would be nothing to scroll.
    ASSERT_GT(bar->maximum(), 0);
    // At the start, middle and end of the sideways scroll, the cell may be empty when its column
    // is scrolled out; otherwise it must lie within the viewport's span.
    for (int value : {0, bar->maximum() / 2, bar->maximum()}) {
        SCOPED_TRACE(value);
        bar->setValue(value);
        QApplication::processEvents();
        const QRect cell = footer->cellRect();
        if (!cell.isEmpty()) {
            EXPECT_GE(cell.left(), left);
            EXPECT_LE(cell.right(), right);
        }
    }
    // Scrolled back to the start, the sum's column shows, so the cell is not empty.
    bar->setValue(0);
    EXPECT_FALSE(footer->cellRect().isEmpty());
}
