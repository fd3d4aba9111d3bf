#include "ui/taskstrip.h"

#include "ui/buttonglyphs.h"
#include "ui/dbnavigator.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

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
    SpinEditMove->setRange(1, 3650);
    SpinEditMove->setValue(1);
    SpinEditMove->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SpinEditMove->setGeometry(354, 7, 49, 23);

    BitBtnRight = arrowButton(this, Qt::RightArrow, {403, 6, 26, 25}, QStringLiteral("日付を後へ"));

    QFont radioFont(QStringLiteral("MS UI Gothic"));
    radioFont.setPixelSize(12);
    RadioSentakugyouNomi = new QRadioButton(QStringLiteral("選択行のみ"), this);
    RadioSentakugyouIkou = new QRadioButton(QStringLiteral("選択行以降"), this);
    auto* scope = new QButtonGroup(this);
    int top = 3;
    for (QRadioButton* radio : {RadioSentakugyouNomi, RadioSentakugyouIkou}) {
        radio->setFont(radioFont);
        radio->setGeometry(431, top, 88, 15);
        scope->addButton(radio);
        top += 15;
    }
    RadioSentakugyouNomi->setChecked(true);

    BitBtn1 = new QPushButton(QStringLiteral("&CSV"), this);
    BitBtn1->setGeometry(520, 6, 41, 25);

    BitBtnInsatu = new QPushButton(ButtonGlyphs::printer(), QStringLiteral("印刷"), this);
    BitBtnInsatu->setGeometry(564, 6, 65, 25);
}
