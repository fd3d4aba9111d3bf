#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The settings file as text lines: "[Section]" headers and "Name=Value" lines, UTF-8.
//
// A document keeps every line exactly as it was read, so rewriting the file after changing
// one value leaves everything else byte for byte as it was: comments, hand-made lines and
// even values that are not valid UTF-8 (those fail only when they are read). Lines are
// taken as written: no blanks are trimmed around names or values, since a label's colour
// text and description keep their blanks.
//
// Section and value names compare without regard to case, as registry key and value names
// do; an existing value keeps the spelling it was first written with. When a name occurs
// twice (only a hand edit does that), the first occurrence is the one read and written.
//
// Values are stored escaped: backslash, CR and LF become "\\", "\r" and "\n", so every
// value fits on its line. Any other backslash sequence reads as written.
class IniDocument
{
public:
    // Reads the bytes of a settings file. Never fails: a line that is neither a header nor
    // a value (a comment, a blank line, anything unreadable) is kept but never matches.
    // A leading UTF-8 byte-order mark and CR before each line end are dropped.
    static IniDocument parse(QByteArrayView bytes);
    // The file's bytes: every line followed by LF.
    QByteArray toBytes() const;

    bool hasSection(QStringView section) const;
    // The stored (escaped) bytes of a value, or nothing when the value does not exist.
    std::optional<QByteArray> rawValue(QStringView section, QStringView name) const;
    // Replaces the stored bytes of a value, adding the value, and its section, when missing.
    // rawValue must not hold LF (encodeValue() makes sure of that).
    void setRawValue(const QString& section, const QString& name, const QByteArray& rawValue);

    // Names that the file can hold: a section name holds no line break; a value name holds
    // no line break or "=" and does not begin with "[", ";" or "#".
    static bool isValidSectionName(QStringView section);
    static bool isValidValueName(QStringView name);

    // The stored form of a text: UTF-8 with backslash, CR and LF escaped.
    static QByteArray encodeValue(QStringView text);
    // The text a stored value stands for, or nothing when it is not valid UTF-8.
    static std::optional<QString> decodeValue(QByteArrayView rawValue);

private:
    enum class Kind
    {
        Other,
        Section,
        Value
    };
    struct Line
    {
        QByteArray text;
        Kind kind = Kind::Other;
        // Header or value name; nothing when it is not valid UTF-8, so it matches no name.
        std::optional<QString> name;
        qsizetype valueStart = 0; // offset of the value after "=" in text
    };

    static Line parseLine(QByteArray text);
    static bool sameName(const std::optional<QString>& stored, QStringView wanted);
    // Index of the first value line called name inside a section called section, or -1.
    qsizetype findValue(QStringView section, QStringView name) const;

    QList<Line> m_lines;
};
