#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtGlobal>

// The one program-wide list of event labels, in order: each a colour value (0x00BBGGRR or
// one of the special values of settings/colortext.h) and a caption. The scheduler draws
// bars and offers labels from it; the main window fills it from the settings. A task refers
// to a label only through its colour.
//
// Before the first loading the list holds the program's ten default labels.
class LabelList : public QObject
{
    Q_OBJECT

public:
    struct Label
    {
        qint32 color = 0;
        QString caption;
        friend bool operator==(const Label&, const Label&) = default;
    };

    explicit LabelList(QObject* parent = nullptr);

    // The list the whole program shares.
    static LabelList& global();

    void clear();
    void append(qint32 color, const QString& caption);

    int count() const { return int(m_labels.size()); }
    bool isEmpty() const { return m_labels.isEmpty(); }
    const Label& at(int index) const { return m_labels.at(index); }
    const QList<Label>& labels() const { return m_labels; }

signals:
    // The list was cleared or a label was appended.
    void changed();

private:
    QList<Label> m_labels;
};
