#pragma once

#include <QWidget>

class DataSource;
class DBNavigator;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The strip above the task grid (the panel PanelBottomRightTop): the task navigator, the
// display-order arrows, the date-shift arrows with their amount and scope, the CSV button and
// the print button, each at its designed place. The strip only holds the controls; the main
// window connects them to the task operations.
class TaskStrip : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Height = 37;

    explicit TaskStrip(DataSource& tasks, QWidget* parent = nullptr);

    DBNavigator* DBNavigator2;
    QPushButton* BitBtnDispUp;
    QPushButton* BitBtnDispDown;
    QPushButton* BitBtnLeft;
    QSpinBox* SpinEditMove;
    QPushButton* BitBtnRight;
    QRadioButton* RadioSentakugyouNomi;
    QRadioButton* RadioSentakugyouIkou;
    QPushButton* BitBtn1;
    QPushButton* BitBtnInsatu;

protected:
    void changeEvent(QEvent* event) override;

private:
    void placeShiftControls();
};
