/*
 * Builds the strip's controls at fixed pixel positions inside a widget of fixed height, with no
 * layout. Only the amount box takes its width from its own size hint. placeShiftControls places
 * that box and every control to its right, and it runs again on each font change so those controls
 * move with the box's width. The two scope radio buttons share one button group, and the first
 * starts checked.
 */
#include "ui/taskstrip.h"

#include "base/numericinput.h"
#include "ui/buttonglyphs.h"
#include "ui/dbnavigator.h"

#include <QButtonGroup>
#include <QEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>

namespace {

// Places the button at the given geometry; an empty rectangle leaves the placing to
// placeShiftControls.
QPushButton* arrowButton(QWidget* parent, Qt::ArrowType direction, const QRect& geometry, const QString& hint)
{
    auto* button = new QPushButton(parent);
    button->setIcon(ButtonGlyphs::arrow(direction));
    button->setGeometry(geometry);
    button->setToolTip(hint);
    return button;
}

} // namespace

TaskStrip::TaskStrip(DataSource& tasks, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelBottomRightTop"));
    setFixedHeight(Height);

    DBNavigator2 = new DBNavigator(tasks, this);
    DBNavigator2->setGeometry(1, 6, 256, 25);

    BitBtnDispUp = arrowButton(this, Qt::UpArrow, {267, 6, 26, 25}, QStringLiteral("上へ移動"));
    BitBtnDispDown = arrowButton(this, Qt::DownArrow, {293, 6, 26, 25}, QStringLiteral("下へ移動"));
    BitBtnLeft = arrowButton(this, Qt::LeftArrow, {328, 6, 26, 25}, QStringLiteral("日付を前へ"));

    SpinEditMove = new QSpinBox(this);
    // The range ends at 3650, a four-digit value, and placeShiftControls widens the box so that it
    // fits.
    SpinEditMove->setRange(1, 3650);
    SpinEditMove->setValue(1);
    SpinEditMove->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SpinEditMove->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText);
    NumericInput::install(SpinEditMove);

    // Made without a geometry, because its x position depends on the width of the amount box.
    BitBtnRight = arrowButton(this, Qt::RightArrow, {}, QStringLiteral("日付を後へ"));

    QFont radioFont(QStringLiteral("MS UI Gothic"));
    radioFont.setPixelSize(12);
    RadioSentakugyouNomi = new QRadioButton(QStringLiteral("選択行のみ"), this);
    RadioSentakugyouIkou = new QRadioButton(QStringLiteral("選択行以降"), this);
    // The group belongs to the strip and is exclusive, so checking one scope clears the other.
    auto* scope = new QButtonGroup(this);
    for (QRadioButton* radio : {RadioSentakugyouNomi, RadioSentakugyouIkou}) {
        radio->setFont(radioFont);
        scope->addButton(radio);
    }
    RadioSentakugyouNomi->setChecked(true);

    BitBtn1 = new QPushButton(QStringLiteral("&CSV"), this);
    BitBtnInsatu = new QPushButton(ButtonGlyphs::printer(), QStringLiteral("印刷"), this);
    // Runs after every control it places has been made.
    placeShiftControls();
}

void TaskStrip::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        placeShiftControls();
}

void TaskStrip::placeShiftControls()
{
    // The amount box shows all four digits of its largest value beside its buttons; when the
    // toolkit's box needs more than the designed 49 pixels, the controls to its right move
    // along by the difference.
    const int spinWidth = std::max(49, SpinEditMove->sizeHint().width());
    // Example: a size hint 57 pixels wide gives a shift of 8, so the right arrow sits at x 411 and
    // the print button at x 572. A hint of 49 or less keeps the designed places.
    const int shift = spinWidth - 49;
    SpinEditMove->setGeometry(354, 7, spinWidth, 23);
    BitBtnRight->setGeometry(403 + shift, 6, 26, 25);
    RadioSentakugyouNomi->setGeometry(431 + shift, 3, 88, 15);
    RadioSentakugyouIkou->setGeometry(431 + shift, 18, 88, 15);
    BitBtn1->setGeometry(520 + shift, 6, 41, 25);
    BitBtnInsatu->setGeometry(564 + shift, 6, 65, 25);
}
