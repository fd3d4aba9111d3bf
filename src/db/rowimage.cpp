/*
 * Converts values between SQLite and StoredValue, keeping each value's storage class along with
 * its content. Reading takes a value or a result column apart by its type, binding hands it back
 * as the same type, and equality compares class and content together.
 */
#include "db/rowimage.h"

#include <sqlite3.h>

StoredValue StoredValue::fromValue(sqlite3_value* value)
{
    StoredValue stored;
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        stored.kind = Kind::Integer;
        stored.integer = sqlite3_value_int64(value);
        break;
    case SQLITE_FLOAT:
        stored.kind = Kind::Real;
        stored.real = sqlite3_value_double(value);
        break;
    case SQLITE_TEXT:
        stored.kind = Kind::Text;
        // The text is fetched before its byte count is asked for, so the count is the length of
        // that UTF-8 text.
        stored.bytes =
            QByteArray(reinterpret_cast<const char*>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
        break;
    case SQLITE_BLOB:
        stored.kind = Kind::Blob;
        stored.bytes =
            QByteArray(static_cast<const char*>(sqlite3_value_blob(value)), sqlite3_value_bytes(value));
        break;
    // SQLITE_NULL lands here and keeps the default Kind::Null.
    default:
        break;
    }
    return stored;
}

StoredValue StoredValue::fromColumn(sqlite3_stmt* statement, int column)
{
    return fromValue(sqlite3_column_value(statement, column));
}

void StoredValue::bind(sqlite3_stmt* statement, int parameter) const
{
    switch (kind) {
    case Kind::Null:
        sqlite3_bind_null(statement, parameter);
        break;
    case Kind::Integer:
        sqlite3_bind_int64(statement, parameter, integer);
        break;
    case Kind::Real:
        sqlite3_bind_double(statement, parameter, real);
        break;
    case Kind::Text:
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the statement does not depend on this
        // value staying alive.
        sqlite3_bind_text(statement, parameter, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    case Kind::Blob:
        // A zero-length blob stays a blob, not a null.
        sqlite3_bind_blob(statement, parameter, bytes.isNull() ? "" : bytes.constData(), int(bytes.size()),
                          SQLITE_TRANSIENT);
        break;
    }
}

bool StoredValue::operator==(const StoredValue& other) const
{
    if (kind != other.kind)
        return false;
    switch (kind) {
    case Kind::Null:
        return true;
    case Kind::Integer:
        return integer == other.integer;
    case Kind::Real:
        return real == other.real;
    case Kind::Text:
    case Kind::Blob:
        return bytes == other.bytes;
    }
    // Reached only when kind holds a value outside the enumerators.
    return false;
}
