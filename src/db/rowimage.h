#pragma once

#include <QByteArray>
#include <QVector>

struct sqlite3_stmt;
struct sqlite3_value;

// One value as the engine stores it: its storage class and its content. Two values are the
// same only when both are (the integer 1 is not the text "1"), so a row counts as unchanged
// only when every stored byte of it is.
struct StoredValue
{
    enum class Kind
    {
        Null,
        Integer,
        Real,
        Text,
        Blob,
    };

    Kind kind = Kind::Null;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes;

    static StoredValue fromValue(sqlite3_value* value);
    static StoredValue fromColumn(sqlite3_stmt* statement, int column);
    void bind(sqlite3_stmt* statement, int parameter) const;

    bool operator==(const StoredValue& other) const;
};

// Every stored column of one row, in the order of the columns in the table's file.
using RowImage = QVector<StoredValue>;
