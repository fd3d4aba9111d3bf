#pragma once

#include "scheduler/schedulerevent.h"

#include <QDialog>
#include <QHash>
#include <QList>

#include <utility>

class LabelList;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// The task dialog: edits the caption, place, label, start and finish (with an all-day switch),
// reminder, show-time-as state, remark, completion, task status and the links of one event.
// It never writes anything itself: whoever opens it reads editedEvent() after it was accepted. The
// fields are reachable so that a test can fill them and call accept() without showing it.
class SchedulerEventDialog : public QDialog
{
    Q_OBJECT

public:
    // others are the events a link may point to (the event itself is left out).
    SchedulerEventDialog(const SchedulerEvent& event, const LabelList& labels,
                         const QList<SchedulerEvent>& others, QWidget* parent = nullptr);

    // The event with the values of the fields.
    SchedulerEvent editedEvent() const;

    // Refuses (with a warning) a finish that is not after the start.
    void accept() override;

    QLineEdit* captionEdit() const { return m_caption; }
    QLineEdit* locationEdit() const { return m_location; }
    QComboBox* labelCombo() const { return m_label; }
    QDateTimeEdit* startEdit() const { return m_start; }
    QDateTimeEdit* finishEdit() const { return m_finish; }
    QCheckBox* allDayCheck() const { return m_allDay; }
    QCheckBox* reminderCheck() const { return m_reminder; }
    QSpinBox* reminderMinutesSpin() const { return m_reminderMinutes; }
    QComboBox* stateCombo() const { return m_state; }
    QPlainTextEdit* messageEdit() const { return m_message; }
    QSpinBox* completeSpin() const { return m_complete; }
    QComboBox* taskStatusCombo() const { return m_taskStatus; }
    QListWidget* linkList() const { return m_linkList; }
    QComboBox* linkTargetCombo() const { return m_linkTarget; }
    QComboBox* linkKindCombo() const { return m_linkKind; }
    QPushButton* addLinkButton() const { return m_addLink; }
    QPushButton* removeLinkButton() const { return m_removeLink; }

private:
    QWidget* buildLinks(const QList<SchedulerEvent>& others);
    void fillLabels(const LabelList& labels);
    void showDates(const DateTime& start, const DateTime& finish, bool allDay);
    std::pair<DateTime, DateTime> editedDates() const;
    void setAllDay(bool on);
    void addLink();
    void removeLink();
    void showLinks();

    SchedulerEvent m_event;
    QList<TaskLink> m_links;
    QHash<qint64, QString> m_captions; // of the events a link may point to
    bool m_datesAllDay = false;        // the form the date editors show right now
    QLineEdit* m_caption;
    QLineEdit* m_location;
    QComboBox* m_label;
    QDateTimeEdit* m_start;
    QDateTimeEdit* m_finish;
    QCheckBox* m_allDay;
    QCheckBox* m_reminder;
    QSpinBox* m_reminderMinutes;
    QComboBox* m_state;
    QPlainTextEdit* m_message;
    QSpinBox* m_complete;
    QComboBox* m_taskStatus;
    QListWidget* m_linkList = nullptr;
    QComboBox* m_linkTarget = nullptr;
    QComboBox* m_linkKind = nullptr;
    QPushButton* m_addLink = nullptr;
    QPushButton* m_removeLink = nullptr;
};
