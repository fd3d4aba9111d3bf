/*
 * Builds the Gantt view's context menus as new QMenu objects created with the given parent, each
 * action calling the control inside runGuarded. The event menu looks the event up to learn its
 * current label and adds the submenu from labelMenu, whose items carry swatch icons. The actions
 * capture the control by reference, so the control must outlive any menu built here.
 */
#include "scheduler/ganttcontextmenu.h"

#include "base/drawnicon.h"

#include "base/guard.h"
#include "scheduler/labelcolor.h"
#include "scheduler/labellist.h"
#include "scheduler/schedulercontrol.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

QMenu* GanttContextMenu::timeLineMenu(SchedulerControl& control, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    // The entry is always added; canCreateEvents only enables or disables it.
    QAction* create = menu->addAction(QStringLiteral("新規イベント(&N)"), menu,
                                      [&control] { runGuarded([&] { control.newEvent(); }); });
    create->setEnabled(control.canCreateEvents());
    if (control.minorUnit() == ScaleUnit::Day)
        menu->addAction(QStringLiteral("今日(&O)"), menu,
                        [&control] { runGuarded([&] { control.goToToday(); }); });
    return menu;
}

QMenu* GanttContextMenu::eventMenu(SchedulerControl& control, qint64 id, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->addAction(QStringLiteral("開く(&O)"), menu,
                    [&control, id] { runGuarded([&] { control.openEvent(id); }); });
    const std::optional<SchedulerEvent> event = control.findEvent(id);
    // When the event is not found or there are no labels, the label submenu is left out rather
    // than shown empty.
    if (event && !control.labelList().isEmpty()) {
        QMenu* labels = labelMenu(
            control.labelList(), event->labelColor,
            [&control, id](qint32 color) { runGuarded([&] { control.setEventLabel(id, color); }); }, menu);
        menu->addMenu(labels);
    }
    menu->addAction(QStringLiteral("削除(&D)"), menu,
                    [&control] { runGuarded([&] { control.deleteEvents(control.selectedEventIds()); }); });
    return menu;
}

QMenu* GanttContextMenu::labelMenu(const LabelList& labels, qint32 current,
                                   const std::function<void(qint32)>& choose, QWidget* parent)
{
    auto* menu = new QMenu(QStringLiteral("ラベル(&L)"), parent);
    for (const LabelList::Label& label : labels.labels()) {
        QAction* action = menu->addAction(swatch(label.color), label.caption);
        action->setCheckable(true);
        action->setChecked(LabelColor::sameColor(label.color, current));
        // Copied so that each action's lambda keeps its own colour after the loop's label
        // reference is gone.
        const qint32 color = label.color;
        QObject::connect(action, &QAction::triggered, menu, [choose, color] { choose(color); });
    }
    return menu;
}

QIcon GanttContextMenu::swatch(qint32 color)
{
    const QColor fill = LabelColor::swatchColor(color);
    return drawnIcon(16, [fill](QPainter& painter, QIcon::Mode) {
        // The frame as two filled squares: its corners stay whole at any scale.
        painter.fillRect(QRectF(0, 0, 16, 16), Qt::black);
        painter.fillRect(QRectF(1, 1, 14, 14), fill);
    });
}
