#include "ui/tformsetworkdays.h"

#include "base/guard.h"
#include "settings/settingsstore.h"
#include "settings/workdays.h"
#include "ui/fixeddialog.h"
#include "ui/focusedbuttonenter.h"
#include "ui/treturncheckbox.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace {

TReturnCheckBox* createCheck(QWidget* parent, const char* name, const QString& caption, int top)
{
    auto* check = new TReturnCheckBox(caption, parent);
    check->setObjectName(QString::fromLatin1(name));
    check->setGeometry(40, top, 97, 17);
    return check;
}

} // namespace

TFormSetWorkDays::TFormSetWorkDays(MainWindowLink mainWindow, QWidget* parent)
    : QDialog(parent), m_mainWindow(std::move(mainWindow))
{
    shapeFixedDialog(*this, QStringLiteral("労働日の設定"), QSize(365, 272),
                     QStringLiteral("ＭＳ Ｐゴシック"), 15);

    Label1 = new QLabel(QStringLiteral("労働日（ワークデイ）にチェックを付けてください。"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // One line of the dialog's 15-pixel font needs a pixel or two more than the designed 15,
    // or the bottom of its glyphs is cut off.
    Label1->setGeometry(24, 16, 300, std::max(15, Label1->fontMetrics().height()));
    CheckMon = createCheck(this, "CheckMon", QStringLiteral("月曜日"), 43);
    CheckTue = createCheck(this, "CheckTue", QStringLiteral("火曜日"), 66);
    CheckWed = createCheck(this, "CheckWed", QStringLiteral("水曜日"), 89);
    CheckThu = createCheck(this, "CheckThu", QStringLiteral("木曜日"), 112);
    CheckFri = createCheck(this, "CheckFri", QStringLiteral("金曜日"), 135);
    CheckSat = createCheck(this, "CheckSat", QStringLiteral("土曜日"), 158);
    CheckSun = createCheck(this, "CheckSun", QStringLiteral("日曜日"), 181);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(136, 222, 93, 29);
    BitBtn1->setDefault(true);
    BitBtn2 =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("ｷｬﾝｾﾙ"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(248, 222, 93, 29);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormSetWorkDays::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormSetWorkDays::BitBtn2Click);

    QWidget* order[] = {CheckMon, CheckTue, CheckWed, CheckThu, CheckFri,
                        CheckSat, CheckSun, BitBtn1,  BitBtn2};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    CheckMon->setFocus();
    FocusedButtonEnter::install(*this);

    runGuarded([this] { FormCreate(); });
}

TReturnCheckBox* TFormSetWorkDays::checkOf(int day) const
{
    TReturnCheckBox* const checks[WorkDays::DayCount] = {CheckSun, CheckMon, CheckTue, CheckWed,
                                                         CheckThu, CheckFri, CheckSat};
    return checks[day];
}

void TFormSetWorkDays::FormCreate()
{
    // The boxes show what is in effect: a day never stored counts as a work day for the chart
    // and the day counts, so it is checked here too, and OK on a first use changes nothing.
    const WorkDays days = WorkDays::read(SettingsStore(), true);
    for (int day = 0; day < WorkDays::DayCount; ++day)
        checkOf(day)->setChecked(days.contains(WorkDays::Day(day)));
}

void TFormSetWorkDays::apply()
{
    WorkDays days;
    for (int day = 0; day < WorkDays::DayCount; ++day)
        days.setDay(WorkDays::Day(day), checkOf(day)->isChecked());
    days.write(SettingsStore());
    if (m_mainWindow.setSchedulerWorkDays)
        m_mainWindow.setSchedulerWorkDays(days.schedulerDays());
    // With the option off the day counts do not depend on the work days: nothing to refresh.
    if (m_mainWindow.onlyWorkDaysShown && m_mainWindow.onlyWorkDaysShown() &&
        m_mainWindow.DispOnlyWeekDayExecute)
        m_mainWindow.DispOnlyWeekDayExecute();
    accept();
}

void TFormSetWorkDays::BitBtn1Click()
{
    runGuarded([this] { apply(); });
}

void TFormSetWorkDays::BitBtn2Click()
{
    reject();
}
