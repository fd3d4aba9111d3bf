#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What kind of value a field holds. Calculated fields are never stored; they are worked
// out by the table's calculation hook each time a row is read.
enum class FieldType
{
    AutoInc,  // 32-bit key handed out by the engine on the first save
    Integer,  // 32-bit signed integer
    Text,     // text of at most `size` bytes in CP932
    DateTime, // DateTime, stored as ISO text
    Date,     // DateTime holding a date only (calculated fields)
    Blob,     // opaque bytes
};

struct FieldDef
{
    QString name;
    FieldType type = FieldType::Integer;
    int size = 0; // Text: the byte limit
    bool required = false;
    bool calculated = false;
};

struct IndexDef
{
    QString name;
    QStringList fields;
    bool primary = false;
    bool unique = false;
};

// The structure of one table: its columns in stored order, its named indexes and the
// order in which its rows are presented (the fields of the index it is shown in, followed
// by the key so that equal values keep a stable order).
struct TableDef
{
    QString name;
    QList<FieldDef> fields;
    QList<IndexDef> indexes;
    QStringList presentationOrder;

    int indexOf(const QString& fieldName) const;
    int keyField() const; // the AutoInc field, -1 when none
    int storedFieldCount() const;
    QString dataFileName() const { return name + QStringLiteral(".dat"); }
};
