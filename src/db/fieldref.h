#pragma once

#include "base/datetime.h"

#include <QString>
#include <QVariant>

class Table;

// One field of a table's current row. Reads see the edit buffer while the table is being
// edited; writes need the table in edit or insert state, as with any data-aware field.
class FieldRef
{
public:
    FieldRef(Table& table, int field) : m_table(&table), m_field(field) {}

    int index() const { return m_field; }
    QString name() const;
    QVariant value() const;
    bool isNull() const;
    qint32 asInteger() const;
    QString asString() const;
    DateTime asDateTime() const;
    QByteArray asBytes() const;
    // The text the user sees, through the field's display hook when it has one.
    QString displayText() const;

    void setValue(const QVariant& value);
    void setAsInteger(qint32 value);
    void setAsString(const QString& value);
    void setAsDateTime(const DateTime& value);
    void setAsBytes(const QByteArray& value);
    void clear();
    // Sets the field from user text, through the field's parsing hook when it has one.
    void setText(const QString& text);

private:
    Table* m_table;
    int m_field;
};
