#pragma once

#include <QtGlobal>

#include <functional>

class LabelList;
class QIcon;
class QMenu;
class QWidget;
class SchedulerControl;

// The Gantt view's two context menus and the label submenu. Menus are built for one showing
// and act through the control.
class GanttContextMenu
{
public:
    // On the empty time line: "新規イベント(&N)" always; "今日(&O)" while the minor unit is the day.
    static QMenu* timeLineMenu(SchedulerControl& control, QWidget* parent);
    // On a bar: "開く(&O)", "ラベル(&L)" when there are labels, "削除(&D)" (the selected bars).
    static QMenu* eventMenu(SchedulerControl& control, qint64 id, QWidget* parent);
    // Every label with a square of its colour; checked are the labels showing the same RGB colour
    // as current. Choosing one calls choose with its colour value.
    static QMenu* labelMenu(const LabelList& labels, qint32 current,
                            const std::function<void(qint32)>& choose, QWidget* parent);
    // A 16 x 16 square in the colour of a label, framed in black.
    static QIcon swatch(qint32 color);
};
