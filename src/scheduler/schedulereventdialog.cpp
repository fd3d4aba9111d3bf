/*
 * Edits a copy of one event in a form: the constructor fills each editor from the event and
 * editedEvent() writes them back over that copy. Dates pass through showDates() and editedDates(),
 * which share m_datesAllDay, so toggling all day converts the dates currently shown rather than
 * the event's original ones. Links are edited on the working list m_links, listed by showLinks()
 * with target captions looked up by id in m_captions. accept() closes the dialog only when the
 * finish is after the start.
 */
#include "scheduler/schedulereventdialog.h"

#include "base/guard.h"
#include "base/numericinput.h"
#include "base/prompter.h"
#include "scheduler/ganttcontextmenu.h"
#include "scheduler/labelcolor.h"
#include "scheduler/labellist.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace {
// Entries are in the order of their stored values: state and task status are saved as the combo
// index, and link kinds are shown by indexing with the kind's integer value.
const QStringList StateNames{QStringLiteral("空き時間"), QStringLiteral("仮の予定"),
                             QStringLiteral("予定あり"), QStringLiteral("外出中")};
const QStringList TaskStatusNames{QStringLiteral("未開始"), QStringLiteral("進行中"), QStringLiteral("完了"),
                                  QStringLiteral("待機中"), QStringLiteral("延期")};
const QStringList LinkKindNames{QStringLiteral("終了 → 開始"), QStringLiteral("開始 → 開始"),
                                QStringLiteral("終了 → 終了"), QStringLiteral("開始 → 終了")};
const QString DateFormat = QStringLiteral("yyyy/MM/dd");
const QString DateTimeFormat = QStringLiteral("yyyy/MM/dd HH:mm");

// Conversions go through the date and the time only.
QDateTime toQDateTime(const DateTime& moment)
{
    return QDateTime(moment.date(), moment.time());
}

DateTime fromQDateTime(const QDateTime& moment)
{
    return DateTime::fromDate(moment.date(), moment.time());
}

QDateTimeEdit* dateEdit()
{
    // Editors are made without a parent; the layouts they are added to reparent them into the
    // dialog.
    auto* edit = new QDateTimeEdit;
    edit->setCalendarPopup(true);
    edit->setMinimumDate(QDate(1, 1, 1));
    edit->setMaximumDate(QDate(9999, 12, 31));
    edit->setInputMethodHints(Qt::ImhDate | Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText);
    NumericInput::install(edit);
    return edit;
}
} // namespace

SchedulerEventDialog::SchedulerEventDialog(const SchedulerEvent& event, const LabelList& labels,
                                           const QList<SchedulerEvent>& others, QWidget* parent)
    : QDialog(parent), m_event(event), m_links(event.links), m_caption(new QLineEdit(event.caption)),
      m_location(new QLineEdit(event.location)), m_label(new QComboBox), m_start(dateEdit()),
      m_finish(dateEdit()), m_allDay(new QCheckBox(QStringLiteral("終日"))),
      m_reminder(new QCheckBox(QStringLiteral("アラーム"))), m_reminderMinutes(new QSpinBox),
      m_state(new QComboBox), m_message(new QPlainTextEdit(event.message)), m_complete(new QSpinBox),
      m_taskStatus(new QComboBox)
{
    setWindowTitle(event.caption.isEmpty() ? QStringLiteral("タスク")
                                           : QStringLiteral("タスク - %1").arg(event.caption));
    fillLabels(labels);

    m_allDay->setChecked(event.hasOption(SchedulerEvent::AllDay));
    // The box is checked before toggled is connected, so filling it does not run the all-day
    // conversion.
    showDates(event.start, event.finish, m_allDay->isChecked());
    connect(m_allDay, &QCheckBox::toggled, this, [this](bool on) { runGuarded([&] { setAllDay(on); }); });

    m_reminder->setChecked(event.hasOption(SchedulerEvent::Reminder));
    // 60 * 24 * 14 = 20160 minutes, fourteen days at most.
    m_reminderMinutes->setRange(0, 60 * 24 * 14);
    m_reminderMinutes->setSuffix(QStringLiteral(" 分前"));
    m_reminderMinutes->setValue(event.reminderMinutesBeforeStart);
    m_reminderMinutes->setEnabled(m_reminder->isChecked());
    connect(m_reminder, &QCheckBox::toggled, m_reminderMinutes, &QWidget::setEnabled);

    m_state->addItems(StateNames);
    // An out-of-range state is clamped: e.g. 7 shows the last entry, index 3, and OK then stores
    // 3.
    m_state->setCurrentIndex(std::clamp(event.state, 0, int(StateNames.size()) - 1));
    m_complete->setRange(0, 100);
    m_complete->setSingleStep(25);
    m_complete->setSuffix(QStringLiteral(" %"));
    m_complete->setValue(event.complete);
    for (QSpinBox* number : {m_reminderMinutes, m_complete}) {
        number->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText);
        NumericInput::install(number);
    }
    m_taskStatus->addItems(TaskStatusNames);
    // Out-of-range task statuses show the first entry instead of being clamped; e.g. both -1 and 9
    // show index 0.
    m_taskStatus->setCurrentIndex(
        event.taskStatus >= 0 && event.taskStatus < TaskStatusNames.size() ? event.taskStatus : 0);

    auto* dates = new QHBoxLayout;
    dates->addWidget(m_start);
    dates->addWidget(m_allDay);
    auto* reminder = new QHBoxLayout;
    reminder->addWidget(m_reminder);
    reminder->addWidget(m_reminderMinutes);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("件名:"), m_caption);
    form->addRow(QStringLiteral("場所:"), m_location);
    form->addRow(QStringLiteral("ラベル:"), m_label);
    form->addRow(QStringLiteral("開始:"), dates);
    form->addRow(QStringLiteral("終了:"), m_finish);
    form->addRow(QString(), reminder);
    form->addRow(QStringLiteral("公開方法:"), m_state);
    form->addRow(QStringLiteral("達成度:"), m_complete);
    form->addRow(QStringLiteral("状態:"), m_taskStatus);
    // buildLinks relies on m_event, set in the initializer list, to leave the event itself out of
    // the targets.
    form->addRow(QStringLiteral("リンク:"), buildLinks(others));
    form->addRow(QStringLiteral("メモ:"), m_message);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void SchedulerEventDialog::fillLabels(const LabelList& labels)
{
    // The first label showing the event's colour stands for it; a colour no label shows is
    // kept as an entry of its own, so opening and closing the dialog never changes it.
    int current = -1;
    // The no-label entry exists only for an event without a label; otherwise the list holds the
    // labels and, when none matches, the event's own colour.
    if (m_event.labelColor == SchedulerEvent::DefaultLabelColor) {
        m_label->addItem(QStringLiteral("(なし)"), SchedulerEvent::DefaultLabelColor);
        current = 0;
    }
    for (const LabelList::Label& label : labels.labels()) {
        m_label->addItem(GanttContextMenu::swatch(label.color), label.caption, label.color);
        // Only the first matching label is chosen; later labels with the same colour are not.
        if (current < 0 && LabelColor::sameColor(label.color, m_event.labelColor))
            current = m_label->count() - 1;
    }
    if (current < 0) {
        m_label->addItem(GanttContextMenu::swatch(m_event.labelColor), QStringLiteral("(その他)"),
                         m_event.labelColor);
        current = m_label->count() - 1;
    }
    m_label->setCurrentIndex(current);
}

QWidget* SchedulerEventDialog::buildLinks(const QList<SchedulerEvent>& others)
{
    m_linkList = new QListWidget;
    m_linkList->setMaximumHeight(80);
    m_linkTarget = new QComboBox;
    for (const SchedulerEvent& other : others) {
        // The event is left out, so it cannot be linked to itself.
        if (other.id == m_event.id)
            continue;
        m_captions.insert(other.id, other.caption);
        m_linkTarget->addItem(other.caption, other.id);
    }
    m_linkKind = new QComboBox;
    m_linkKind->addItems(LinkKindNames);
    m_addLink = new QPushButton(QStringLiteral("追加"));
    m_removeLink = new QPushButton(QStringLiteral("削除"));
    connect(m_addLink, &QPushButton::clicked, this, &SchedulerEventDialog::addLink);
    connect(m_removeLink, &QPushButton::clicked, this, &SchedulerEventDialog::removeLink);
    showLinks();

    auto* box = new QWidget;
    auto* chooser = new QHBoxLayout;
    chooser->addWidget(m_linkTarget, 1);
    chooser->addWidget(m_linkKind);
    chooser->addWidget(m_addLink);
    chooser->addWidget(m_removeLink);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_linkList);
    layout->addLayout(chooser);
    return box;
}

void SchedulerEventDialog::showLinks()
{
    m_linkList->clear();
    for (const TaskLink& link : std::as_const(m_links)) {
        // A target not among the other events is shown by its id; e.g. 42 shows as #42.
        const QString target = m_captions.value(link.linkedId, QStringLiteral("#%1").arg(link.linkedId));
        m_linkList->addItem(QStringLiteral("%1: %2").arg(LinkKindNames.at(int(link.kind)), target));
    }
}

void SchedulerEventDialog::addLink()
{
    // Nothing is added when there are no other events to link to.
    if (m_linkTarget->currentIndex() < 0)
        return;
    const TaskLink link{TaskLink::Kind(m_linkKind->currentIndex()), m_linkTarget->currentData().toLongLong(),
                        -1};
    // A second link to the same target is refused whatever its kind.
    const bool known = std::any_of(m_links.cbegin(), m_links.cend(), [&link](const TaskLink& other) {
        return other.linkedId == link.linkedId;
    });
    if (known)
        return;
    m_links.append(link);
    showLinks();
}

void SchedulerEventDialog::removeLink()
{
    const int row = m_linkList->currentRow();
    // List rows match m_links one to one because showLinks adds a row per link, in order.
    if (row < 0 || row >= m_links.size())
        return;
    m_links.removeAt(row);
    showLinks();
}

void SchedulerEventDialog::showDates(const DateTime& start, const DateTime& finish, bool allDay)
{
    m_datesAllDay = allDay;
    const QString format = allDay ? DateFormat : DateTimeFormat;
    m_start->setDisplayFormat(format);
    m_finish->setDisplayFormat(format);
    m_start->setDateTime(toQDateTime(start));
    // All day, the finish editor shows the last day; the stored finish is the day after it.
    if (allDay)
        m_finish->setDate(finish > start ? finish.addMilliseconds(-1).date() : start.date());
    else
        m_finish->setDateTime(toQDateTime(finish));
}

std::pair<DateTime, DateTime> SchedulerEventDialog::editedDates() const
{
    // The inverse of showDates: all day, the times are dropped and one day is added back, so day
    // 10 to day 11 in the editors stores day 10 00:00 to day 12 00:00.
    if (m_datesAllDay)
        return {DateTime::fromDate(m_start->date()), DateTime::fromDate(m_finish->date()).addDays(1)};
    return {fromQDateTime(m_start->dateTime()), fromQDateTime(m_finish->dateTime())};
}

void SchedulerEventDialog::setAllDay(bool on)
{
    // The dates are read in the old mode before being shown in the new one; e.g. 09:00 to 17:00 on
    // day 10 turned all day becomes day 10 alone, and turned back shows 00:00 of day 10 to 00:00
    // of day 11.
    const auto [start, finish] = editedDates();
    showDates(start, finish, on);
}

SchedulerEvent SchedulerEventDialog::editedEvent() const
{
    // Starting from the copy keeps what the form does not show, such as id, type, recurrence and
    // reminder data and the other option bits.
    SchedulerEvent result = m_event;
    result.caption = m_caption->text();
    result.location = m_location->text();
    // The colour comes from the chosen entry's data, the no-label value included.
    result.labelColor = m_label->currentData().toInt();
    std::tie(result.start, result.finish) = editedDates();
    result.setOption(SchedulerEvent::AllDay, m_allDay->isChecked());
    result.setOption(SchedulerEvent::Reminder, m_reminder->isChecked());
    result.reminderMinutesBeforeStart = m_reminderMinutes->value();
    result.state = m_state->currentIndex();
    result.message = m_message->toPlainText();
    result.complete = m_complete->value();
    result.taskStatus = m_taskStatus->currentIndex();
    result.links = m_links;
    return result;
}

void SchedulerEventDialog::accept()
{
    // With a finish not after the start a warning is shown and the dialog stays open, so exec does
    // not return yet.
    runGuarded([this] {
        const auto [start, finish] = editedDates();
        if (finish <= start) {
            Prompter::instance().showWarning(QStringLiteral("終了日時は開始日時より後にしてください"));
            return;
        }
        QDialog::accept();
    });
}
