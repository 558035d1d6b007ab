/*
 * Turns UTF-8 text in a subset of TOML into nested QVariantMaps, or into one error message that
 * names a line. parse decodes the bytes and hands them to a Parser, whose run loop takes one
 * header or key and value pair at a time, and the smaller readers move a shared cursor forward
 * through the text. What they read is stored by withTable, which walks a path of keys down from
 * the root map. Strings on one line, 64-bit decimal integers, booleans, arrays, tables and arrays
 * of tables are read; floats, dates, inline tables and multi-line strings are refused. The first
 * problem ends the parse, and no partial result is returned.
 */
#include "Toml.h"

#include <QSet>
#include <QStringDecoder>
#include <QStringList>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

bool isBareKeyChar(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' ||
           c == u'-';
}

// Tells a list built by [[name]] headers from an array given as a value. Values can't contain
// tables, since inline tables are refused, so a map in first place can only come from a header. An
// empty list counts as a value: after "x = []" a [[x]] header is refused, and withTable can call
// last() on a list that passes.
bool isArrayOfTables(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantList)
        return false;
    const QVariantList list = value.toList();
    return !list.isEmpty() && list.first().typeId() == QMetaType::QVariantMap;
}

// Goes down path from table, creating the tables that are missing and taking the last table of an
// array of tables, and hands the table at its end to op.
QString withTable(QVariantMap &table, QStringList path, const std::function<QString(QVariantMap &)> &op)
{
    if (path.isEmpty())
        return op(table);
    const QString key = path.takeFirst();
    QVariant &slot = table[key];
    if (!slot.isValid())
        slot = QVariantMap();
    if (slot.typeId() == QMetaType::QVariantMap) {
        // inner is a copy, so a change made further down reaches the root only because each level
        // writes its copy back on the way out. This happens on an error too, which does no harm
        // because run then drops the whole root.
        QVariantMap inner = slot.toMap();
        const QString error = withTable(inner, path, op);
        table[key] = inner;
        return error;
    }
    if (isArrayOfTables(slot)) {
        QVariantList list = slot.toList();
        QVariantMap last = list.last().toMap();
        const QString error = withTable(last, path, op);
        list.last() = last;
        table[key] = list;
        return error;
    }
    // Reached when a path tries to go through a plain value, as "a.b = 2" does after "a = 1".
    return u"the key \"%1\" holds a value, not a table"_s.arg(key);
}

// A cursor over the decoded text. Each reader of a string, number or array expects pos on the
// first character of its item and leaves it just past the last one. A reader that fails has
// recorded the reason through fail, so callers only pass the empty result up. One object reads one
// text, as the cursor and problem are never reset.
class Parser
{
public:
    explicit Parser(QString text)
        : text(std::move(text))
    {
    }

    std::optional<QVariantMap> run(QString *error);

private:
    // Past the end this gives a null QChar, so readers can look ahead without checking bounds.
    // Where the end itself matters they ask atEnd, because the text could hold a null character
    // too.
    QChar peek(qsizetype ahead = 0) const
    {
        return pos + ahead < text.size() ? text.at(pos + ahead) : QChar();
    }
    bool atEnd() const { return pos >= text.size(); }
    void skipSpaces()
    {
        while (peek() == u' ' || peek() == u'\t')
            ++pos;
    }
    // Spaces, a comment, then the end of the line (or of the text).
    bool endOfLine();
    // Inside an array: spaces, comments and line breaks.
    bool skipBlank();
    std::optional<QStringList> key();
    std::optional<QString> basicString();
    std::optional<QString> literalString();
    std::optional<QVariant> value();
    std::optional<QVariant> integer();
    std::optional<QVariant> array();
    // Keeps the first reason and ignores later ones. The constant false lets a bool reader fail
    // and return in one expression.
    bool fail(const QString &why)
    {
        if (problem.isEmpty())
            problem = why;
        return false;
    }

    QString text;
    // May pass the end of the text, for instance after a backslash that is the last character;
    // peek and atEnd allow for that.
    qsizetype pos = 0;
    // Counted from 1 and moved on only by endOfLine, so line breaks must be consumed there for
    // messages to name the right line.
    int line = 1;
    QString problem;
};

bool Parser::endOfLine()
{
    skipSpaces();
    if (peek() == u'#') {
        while (!atEnd() && peek() != u'\n') {
            const QChar c = peek();
            // A carriage return is let through because the loop stops only at the line feed, and
            // so meets the first half of a CR LF ending.
            if (c != u'\t' && c != u'\r' && (c.unicode() < 0x20 || c.unicode() == 0x7f))
                return fail(u"a control character in a comment"_s);
            ++pos;
        }
    }
    if (peek() == u'\r' && peek(1) == u'\n')
        ++pos;
    if (atEnd())
        return true;
    if (peek() != u'\n')
        return fail(u"unexpected %1 after the value"_s.arg(QString(peek())));
    ++pos;
    ++line;
    return true;
}

bool Parser::skipBlank()
{
    for (;;) {
        skipSpaces();
        if (peek() == u'#' || peek() == u'\r' || peek() == u'\n') {
            if (!endOfLine())
                return false;
            continue;
        }
        return !atEnd() || fail(u"the text ends inside an array"_s);
    }
}

// Reads a dotted key into its segments: a."b.c" gives "a" and "b.c". Spaces around the dots are
// dropped. On success there is at least one segment, which run relies on when it calls takeLast,
// and pos is on the first character after the key that is not a space, for run to check for "=" or
// "]".
std::optional<QStringList> Parser::key()
{
    QStringList segments;
    for (;;) {
        skipSpaces();
        if (peek() == u'"') {
            const auto segment = basicString();
            if (!segment)
                return std::nullopt;
            segments << *segment;
        } else if (peek() == u'\'') {
            const auto segment = literalString();
            if (!segment)
                return std::nullopt;
            segments << *segment;
        } else {
            const qsizetype start = pos;
            while (isBareKeyChar(peek()))
                ++pos;
            if (pos == start) {
                fail(atEnd() || peek() == u'\n'
                         ? u"a key is missing"_s
                         : u"unexpected %1 where a key belongs"_s.arg(QString(peek())));
                return std::nullopt;
            }
            segments << text.mid(start, pos - start);
        }
        skipSpaces();
        if (peek() != u'.')
            return segments;
        ++pos;
    }
}

std::optional<QString> Parser::basicString()
{
    // Three quotes open a multi-line string. Two followed by anything else are an empty string,
    // which the loop below returns at once.
    if (peek(1) == u'"' && peek(2) == u'"') {
        fail(u"multi-line strings are not read"_s);
        return std::nullopt;
    }
    ++pos;
    QString result;
    for (;;) {
        if (atEnd() || peek() == u'\n') {
            fail(u"a string is not closed on its line"_s);
            return std::nullopt;
        }
        const QChar c = text.at(pos++);
        if (c == u'"')
            return result;
        if (c != u'\t' && (c.unicode() < 0x20 || c.unicode() == 0x7f)) {
            fail(u"a control character in a string"_s);
            return std::nullopt;
        }
        if (c != u'\\') {
            result += c;
            continue;
        }
        // At the end of the text escape is a null character, which falls to the default case and
        // fails there.
        const QChar escape = peek();
        ++pos;
        switch (escape.unicode()) {
        case 'b':
            result += u'\b';
            break;
        case 't':
            result += u'\t';
            break;
        case 'n':
            result += u'\n';
            break;
        case 'f':
            result += u'\f';
            break;
        case 'r':
            result += u'\r';
            break;
        case '"':
            result += u'"';
            break;
        case '\\':
            result += u'\\';
            break;
        case 'u':
        case 'U': {
            const int digits = escape == u'u' ? 4 : 8;
            bool ok = false;
            const uint code = text.mid(pos, digits).toUInt(&ok, 16);
            // The size check catches an escape cut short by the end of the text. Surrogates, D800
            // to DFFF, are refused because half a pair is not a character; one above FFFF is
            // written as \U with eight digits, and fromUcs4 makes the pair.
            if (!ok || text.mid(pos, digits).size() != digits || code > 0x10FFFF ||
                (code >= 0xD800 && code <= 0xDFFF)) {
                fail(u"a \\%1 escape without %2 hexadecimal digits of a Unicode scalar value"_s.arg(escape)
                         .arg(digits));
                return std::nullopt;
            }
            pos += digits;
            const char32_t scalar = code;
            result += QString::fromUcs4(&scalar, 1);
            break;
        }
        default:
            fail(u"the escape \\%1 is not one of TOML's"_s.arg(escape));
            return std::nullopt;
        }
    }
}

std::optional<QString> Parser::literalString()
{
    if (peek(1) == u'\'' && peek(2) == u'\'') {
        fail(u"multi-line strings are not read"_s);
        return std::nullopt;
    }
    const qsizetype start = ++pos;
    while (!atEnd() && peek() != u'\'' && peek() != u'\n')
        ++pos;
    if (peek() != u'\'') {
        fail(u"a string is not closed on its line"_s);
        return std::nullopt;
    }
    // pos++ yields the position of the closing quote for the length and then steps over it. With
    // 'ab' at position 0, start is 1 and pos is 3, so two characters are taken and pos ends at 4.
    return text.mid(start, pos++ - start);
}

std::optional<QVariant> Parser::integer()
{
    const qsizetype start = pos;
    if (peek() == u'+' || peek() == u'-')
        ++pos;
    const qsizetype digitsStart = pos;
    QString digits;
    // An underscore is taken only between two digits: 1_000 gives "1000", while 1__0 stops at the
    // first underscore and is refused by the check below.
    while (peek().isDigit() || (peek() == u'_' && pos > digitsStart && peek(1).isDigit())) {
        if (peek() != u'_')
            digits += peek();
        ++pos;
    }
    const QChar next = peek();
    // Catches forms that begin like an integer, such as 1.5, 0x1F or 2024-01-01, so that they get
    // a message about what is read instead of a stray character error.
    if (next == u'.' || next == u'e' || next == u'E' || next == u':' || next == u'-' || next == u'x' ||
        next == u'o' || next == u'b' || next == u'T' || isBareKeyChar(next)) {
        fail(u"only strings, decimal integers, booleans and arrays of them are read"_s);
        return std::nullopt;
    }
    if (digits.isEmpty() || (digits.size() > 1 && digits.startsWith(u'0'))) {
        fail(u"a malformed integer"_s);
        return std::nullopt;
    }
    bool ok = false;
    // The sign is put back before converting, because the lowest 64-bit value,
    // -9223372036854775808, has a magnitude that does not fit without it.
    const qint64 number = text.mid(start, digitsStart - start).append(digits).toLongLong(&ok);
    if (!ok) {
        fail(u"an integer out of range"_s);
        return std::nullopt;
    }
    return QVariant(number);
}

// Calls value for each item, which calls back here for a nested array. Items may differ in type
// and may be spread over lines. After a comma the loop starts again at the check for "]", so a
// trailing comma is accepted.
std::optional<QVariant> Parser::array()
{
    ++pos;
    QVariantList items;
    for (;;) {
        if (!skipBlank())
            return std::nullopt;
        if (peek() == u']') {
            ++pos;
            return QVariant(items);
        }
        const auto item = value();
        if (!item)
            return std::nullopt;
        items << *item;
        if (!skipBlank())
            return std::nullopt;
        if (peek() == u',') {
            ++pos;
            continue;
        }
        if (peek() != u']') {
            fail(u"unexpected %1 in an array"_s.arg(QString(peek())));
            return std::nullopt;
        }
    }
}

std::optional<QVariant> Parser::value()
{
    const QChar c = peek();
    if (c == u'"') {
        const auto string = basicString();
        return string ? std::optional(QVariant(*string)) : std::nullopt;
    }
    if (c == u'\'') {
        const auto string = literalString();
        return string ? std::optional(QVariant(*string)) : std::nullopt;
    }
    if (c == u'[')
        return array();
    if (c == u'{') {
        fail(u"inline tables are not read"_s);
        return std::nullopt;
    }
    for (const bool flag : {true, false}) {
        const QString word = flag ? u"true"_s : u"false"_s;
        // The character after the word must not continue it, or "trueish" would be read as true
        // with a rest left over.
        if (QStringView(text).mid(pos).startsWith(word) && !isBareKeyChar(peek(word.size()))) {
            pos += word.size();
            return QVariant(flag);
        }
    }
    if (c.isDigit() || c == u'+' || c == u'-')
        return integer();
    fail(atEnd() || c == u'\n' || c == u'\r'
             ? u"a value is missing"_s
             : u"only strings, decimal integers, booleans and arrays of them are read"_s);
    return std::nullopt;
}

// error is written only on failure, and must then point to a string. Text with no keys gives an
// empty map, not a failure.
std::optional<QVariantMap> Parser::run(QString *error)
{
    QVariantMap root;
    QStringList current;
    QSet<QString> headers; // the tables given a [header], so that a second one is refused
    const auto failed = [&] {
        *error = u"line %1: %2"_s.arg(line).arg(problem);
        return std::nullopt;
    };
    while (!atEnd()) {
        skipSpaces();
        if (peek() == u'#' || peek() == u'\n' || peek() == u'\r') {
            if (!endOfLine())
                return failed();
            continue;
        }
        // Spaces at the very end of the text, with no line break after them, lead here.
        if (atEnd())
            break;
        if (peek() == u'[') {
            const bool arrayOfTables = peek(1) == u'[';
            pos += arrayOfTables ? 2 : 1;
            const auto path = key();
            if (!path)
                return failed();
            if (arrayOfTables ? (peek() != u']' || peek(1) != u']') : peek() != u']') {
                fail(arrayOfTables ? u"a [[table]] header is not closed with ]]"_s
                                   : u"a [table] header is not closed with ]"_s);
                return failed();
            }
            pos += arrayOfTables ? 2 : 1;
            const int headerLine = line;
            if (!endOfLine())
                return failed();
            const int nextLine = line;
            line = headerLine; // a refusal below is about the header's line
            // Joined with a control character and not a dot, because a quoted key may contain
            // dots: ["a.b"] and [a.b] are different tables.
            const QString joined = path->join(u'\x1f');
            QStringList parent = *path;
            const QString last = parent.takeLast();
            const QString problemHere = withTable(root, parent, [&](QVariantMap &table) -> QString {
                QVariant &slot = table[last];
                if (arrayOfTables) {
                    if (slot.isValid() && !isArrayOfTables(slot))
                        return u"\"%1\" is already something other than an array of tables"_s.arg(last);
                    QVariantList list = slot.toList();
                    list << QVariantMap();
                    slot = list;
                    return {};
                }
                // The table may exist without a header of its own: after [a.b] the table a is
                // there, and a later [a] is still allowed. Only headers records which ones were
                // spelled out.
                if (!slot.isValid())
                    slot = QVariantMap();
                else if (slot.typeId() != QMetaType::QVariantMap)
                    return u"\"%1\" is already something other than a table"_s.arg(last);
                return {};
            });
            if (!problemHere.isEmpty()) {
                fail(problemHere);
                return failed();
            }
            // The separator after joined limits the erasing to tables below this one, so a new
            // [[mod]] forgets [mod.x] but keeps [mods].
            if (arrayOfTables) {
                // The sub-tables of the previous element may be given again for the new one.
                for (auto it = headers.begin(); it != headers.end();)
                    it = it->startsWith(joined + u'\x1f') ? headers.erase(it) : std::next(it);
            } else if (headers.contains(joined)) {
                fail(u"the table [%1] is given twice"_s.arg(path->join(u'.')));
                return failed();
            } else {
                headers.insert(joined);
            }
            // For an array of tables this names only the array. withTable picks its last element,
            // so the pairs that follow land in the table just added.
            current = *path;
            line = nextLine;
            continue;
        }
        const auto keyPath = key();
        if (!keyPath)
            return failed();
        skipSpaces();
        if (peek() != u'=') {
            fail(u"a key without \"= value\""_s);
            return failed();
        }
        ++pos;
        skipSpaces();
        // An array can span lines and move line on while it is read; a refusal of the key
        // afterwards should name the line where the pair began.
        const int valueLine = line;
        const auto item = value();
        if (!item)
            return failed();
        QStringList path = current + *keyPath;
        const QString last = path.takeLast();
        const QString problemHere = withTable(root, path, [&](QVariantMap &table) -> QString {
            // Also refuses a key whose name already belongs to a table, whether a header or a
            // dotted key created it.
            if (table.contains(last))
                return u"the key \"%1\" is given twice"_s.arg(last);
            table.insert(last, *item);
            return {};
        });
        if (!problemHere.isEmpty()) {
            line = valueLine;
            fail(problemHere);
            return failed();
        }
        // Holds each line to one pair: "a = 1 b = 2" fails at the b.
        if (!endOfLine())
            return failed();
    }
    return root;
}

} // namespace

namespace Toml {

std::optional<QVariantMap> parse(const QByteArray &text, QString *error)
{
    // Stateless makes a multi-byte character cut off at the end of the text an error, where a
    // decoder with state would wait for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(text);
    // Must come after the conversion to QString above, as that is what does the decoding and sets
    // the error.
    if (decoder.hasError()) {
        *error = u"line 1: the text is not UTF-8"_s;
        return std::nullopt;
    }
    // A byte order mark is no key character, so one left in front would make the first line fail.
    if (decoded.startsWith(u'\xFEFF'))
        decoded.remove(0, 1);
    return Parser(decoded).run(error);
}

} // namespace Toml
