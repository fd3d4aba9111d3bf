/*
 * Reads the settings bytes into a list of lines that keep their own bytes, with each line's kind,
 * decoded name and value offset, and writes them back joined by LF. Lookups walk the lines in
 * order and track the header last seen. setRawValue rewrites only the bytes after "=" of an
 * existing line, or inserts new lines. Callers pass encodeValue's output to setRawValue and
 * decodeValue what rawValue returns. A header or value name that is not valid UTF-8 stays in the
 * list but matches no name.
 */
#include "settings/inidocument.h"

#include <QStringDecoder>

namespace {
constexpr QByteArrayView Bom("\xEF\xBB\xBF");

// The decoder is stateless, so each call starts fresh, and hasError reports invalid UTF-8 anywhere
// in the bytes: a lone 0xFF byte gives nothing, not a replacement character.
std::optional<QString> decodeUtf8(QByteArrayView bytes)
{
    // ConvertInitialBom keeps a U+FEFF at the start of a value: the decoder would drop it.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}
} // namespace

IniDocument IniDocument::parse(QByteArrayView bytes)
{
    // Repeated marks all go, so three BOM bytes twice followed by "[A]" still leave "[A]" as the
    // first line.
    while (bytes.startsWith(Bom))
        bytes = bytes.sliced(Bom.size());
    IniDocument document;
    while (!bytes.isEmpty()) {
        // A last line without LF is still taken, and a final LF ends the loop without adding an
        // empty line: "a\n" gives one line, which toBytes writes back as "a\n".
        const qsizetype end = bytes.indexOf('\n');
        QByteArrayView line = end < 0 ? bytes : bytes.first(end);
        bytes = end < 0 ? QByteArrayView() : bytes.sliced(end + 1);
        // Every trailing CR goes, not only one: a line kept with a CR at its end would be
        // read differently once it is written back followed by LF.
        while (line.endsWith('\r'))
            line.chop(1);
        document.m_lines.append(parseLine(line.toByteArray()));
    }
    return document;
}

IniDocument::Line IniDocument::parseLine(QByteArray text)
{
    Line line;
    if (text.startsWith('[')) {
        // The header needs a closing "]" as its last byte; "[A" stays Other, and "[]" is a section
        // whose name is empty.
        if (text.size() >= 2 && text.endsWith(']')) {
            line.kind = Kind::Section;
            line.name = decodeUtf8(QByteArrayView(text).sliced(1, text.size() - 2));
        }
    } else if (!text.startsWith(';') && !text.startsWith('#')) {
        // The name is everything before the first "=", blanks included, so " a=1" names " a".
        // Later "=" signs belong to the value.
        const qsizetype equals = text.indexOf('=');
        if (equals >= 0) {
            line.kind = Kind::Value;
            line.name = decodeUtf8(QByteArrayView(text).first(equals));
            line.valueStart = equals + 1;
        }
    }
    // The text is moved only at the end, because the name was decoded from slices of it above.
    line.text = std::move(text);
    return line;
}

QByteArray IniDocument::toBytes() const
{
    QByteArray bytes;
    for (const Line& line : m_lines) {
        // Every line gets LF, the last one too, and no CR comes back, so a file read with CRLF is
        // written with LF.
        bytes += line.text;
        bytes += '\n';
    }
    return bytes;
}

bool IniDocument::sameName(const std::optional<QString>& stored, QStringView wanted)
{
    // A name that did not decode never matches. Qt's case-insensitive comparison makes "labels"
    // find "[Labels]".
    return stored && QStringView(*stored).compare(wanted, Qt::CaseInsensitive) == 0;
}

bool IniDocument::hasSection(QStringView section) const
{
    for (const Line& line : m_lines) {
        if (line.kind == Kind::Section && sameName(line.name, section))
            return true;
    }
    return false;
}

qsizetype IniDocument::findValue(QStringView section, QStringView name) const
{
    bool inSection = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        // inSection is reset at every header. A section split into two blocks with another section
        // between them is therefore searched in both blocks, and the first match wins.
        if (line.kind == Kind::Section)
            inSection = sameName(line.name, section);
        else if (inSection && line.kind == Kind::Value && sameName(line.name, name))
            return i;
    }
    return -1;
}

std::optional<QByteArray> IniDocument::rawValue(QStringView section, QStringView name) const
{
    const qsizetype index = findValue(section, name);
    if (index < 0)
        return std::nullopt;
    const Line& line = m_lines[index];
    // "a=" gives an empty value, which differs from a missing value.
    return line.text.sliced(line.valueStart);
}

void IniDocument::setRawValue(const QString& section, const QString& name, const QByteArray& rawValue)
{
    Q_ASSERT(isValidSectionName(section));
    Q_ASSERT(isValidValueName(name));
    Q_ASSERT(!rawValue.contains('\n'));

    const qsizetype existing = findValue(section, name);
    if (existing >= 0) {
        Line& line = m_lines[existing];
        // The name bytes before "=" stay as first written; only the value bytes change.
        line.text = line.text.first(line.valueStart) + rawValue;
        return;
    }

    // A new value goes after the last value of the section's first block, so comments
    // and blank lines that lead into the next section stay in front of it.
    qsizetype insertAt = -1;
    bool inSection = false;
    // Example: for "[A]", "x=1", ";c", "[B]", insertAt ends at 2, so a new value lands before
    // ";c". The loop stops at the first header after a matching block.
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (line.kind == Kind::Section) {
            if (insertAt >= 0)
                break;
            inSection = sameName(line.name, section);
            if (inSection)
                insertAt = i + 1;
        } else if (inSection && line.kind == Kind::Value) {
            insertAt = i + 1;
        }
    }
    if (insertAt < 0) {
        // A blank line separates a new section from earlier text unless the last line is already
        // empty; an empty document gets none.
        if (!m_lines.isEmpty() && !m_lines.last().text.isEmpty())
            m_lines.append(parseLine(QByteArray()));
        m_lines.append(parseLine('[' + section.toUtf8() + ']'));
        insertAt = m_lines.size();
    }
    // The line goes through parseLine so it gets the same kind, name and offset as a line read
    // from a file.
    m_lines.insert(insertAt, parseLine(name.toUtf8() + '=' + rawValue));
}

bool IniDocument::isValidSectionName(QStringView section)
{
    return !section.contains(u'\n') && !section.contains(u'\r');
}

bool IniDocument::isValidValueName(QStringView name)
{
    // A name holding "=" would move the split point, one starting with "[" would read as a header,
    // and one starting with ";" or "#" would read as a comment.
    return !name.contains(u'\n') && !name.contains(u'\r') && !name.contains(u'=') && !name.startsWith(u'[') &&
           !name.startsWith(u';') && !name.startsWith(u'#');
}

QByteArray IniDocument::encodeValue(QStringView text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (QChar c : text) {
        // Backslash is escaped too, so the text backslash-n is stored as three characters and
        // reads back as itself, not as LF.
        if (c == u'\\')
            escaped += QStringLiteral("\\\\");
        else if (c == u'\r')
            escaped += QStringLiteral("\\r");
        else if (c == u'\n')
            escaped += QStringLiteral("\\n");
        else
            escaped += c;
    }
    return escaped.toUtf8();
}

std::optional<QString> IniDocument::decodeValue(QByteArrayView rawValue)
{
    const std::optional<QString> stored = decodeUtf8(rawValue);
    if (!stored)
        return std::nullopt;
    QString text;
    text.reserve(stored->size());
    for (qsizetype i = 0; i < stored->size(); ++i) {
        const QChar c = stored->at(i);
        const QChar next = i + 1 < stored->size() ? stored->at(i + 1) : QChar();
        // Only these three sequences convert: "\t" stays two characters, and a final lone
        // backslash is copied because next is then a null QChar.
        if (c == u'\\' && (next == u'\\' || next == u'r' || next == u'n')) {
            text += next == u'r' ? QChar(u'\r') : next == u'n' ? QChar(u'\n') : QChar(u'\\');
            ++i;
        } else {
            text += c;
        }
    }
    return text;
}
