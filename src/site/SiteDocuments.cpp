#include "SiteDocuments.h"

#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace SiteDocuments {

namespace {

// What older Windows editors put at the start of a UTF-8 file.
const QByteArray utf8ByteOrderMark = "\xef\xbb\xbf"_ba;

// The bytes that the meta parser strips from both ends of every line.
bool isStrippedWhiteSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

// Characters a terminal or a message box shows as nothing (or as a blank that looks like any
// other), or that turn the text around them: a quoted name must show them.
bool isInvisible(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format: // U+FEFF, U+200B, the bidirectional marks and overrides
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    case QChar::Separator_Space:
        return c != U' ';
    default:
        break;
    }
    // The default-ignorable code points that Unicode files under other categories.
    return c == 0x034f || c == 0x115f || c == 0x1160 || c == 0x17b4 || c == 0x17b5 ||
           (c >= 0x180b && c <= 0x180f) || c == 0x3164 || (c >= 0xfe00 && c <= 0xfe0f) || c == 0xffa0 ||
           (c >= 0xe0100 && c <= 0xe01ef);
}

// Text that came from undecodable bytes (a file name that is not UTF-8, say) carries U+FFFD, and
// a lone surrogate cannot be written as UTF-8 at all; either way the name would not survive.
bool isValidText(const QString &text)
{
    return text.isValidUtf16() && !text.contains(QChar::ReplacementCharacter);
}

QString codePoint(char32_t c)
{
    return u"U+"_s + QString::number(c, 16).rightJustified(4, u'0').toUpper();
}

QString firstControlCharacter(const QString &text)
{
    for (QChar c : text) {
        if (c == u'\n' || c == u'\r')
            return u"a line break"_s;
        if (isControl(c))
            return u"the control character "_s + codePoint(c.unicode());
    }
    return {};
}

// Zero-width characters, bidirectional marks and overrides, a byte order mark, tags: a name with one
// looks like the name without it (or like another name), and macOS ignores some of them in names.
std::optional<char32_t> firstFormatCharacter(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (QChar::category(c) == QChar::Other_Format)
            return c;
    }
    return std::nullopt;
}

QString deviceNamePart(const QString &name)
{
    QString base = name.section(u'.', 0, 0);
    while (base.endsWith(u' '))
        base.chop(1);
    return base.toUpper();
}

// Windows maps these names to devices whatever the extension ("nul.jar" is NUL) and also when
// blanks come before the extension ("nul .jar").
bool isReservedDeviceName(const QString &name)
{
    const QString base = deviceNamePart(name);
    static const QSet<QString> devices{u"CON"_s, u"PRN"_s, u"AUX"_s, u"NUL"_s, u"CONIN$"_s, u"CONOUT$"_s};
    if (devices.contains(base))
        return true;
    if (base.size() != 4 || !(base.startsWith(u"COM"_s) || base.startsWith(u"LPT"_s)))
        return false;
    const QChar number = base.at(3);
    // Windows counts the superscript digits as port numbers too.
    return (number >= u'0' && number <= u'9') || number == u'\u00b9' || number == u'\u00b2' ||
           number == u'\u00b3';
}

// The shape of a short (8.3) name that Windows makes for a long one: at most six characters, "~"
// and a number ("INSTAL~1" for "installed-files", "AB12C3~1" after many clashes), the whole base
// eight characters at most. Windows finds a file by its short name too, so a file of that name
// could be another one: a base of eight characters or fewer that ends in "~" and ASCII digits is
// refused, whatever its extension; a tilde elsewhere ("mod~beta", "~backup", "a~b") is fine.
bool hasShortNameShape(const QString &name)
{
    const QString base = name.section(u'.', 0, 0);
    const qsizetype tilde = base.lastIndexOf(u'~');
    if (base.size() > 8 || tilde < 0 || tilde == base.size() - 1)
        return false;
    return std::all_of(base.cbegin() + tilde + 1, base.cend(), [](QChar c) {
        return c >= u'0' && c <= u'9';
    });
}

// QString::fromUtf8() and a default decoder drop a byte order mark at the start of the bytes: a
// value would lose it unseen, and a refused line would hide what is wrong with it.
QStringDecoder lineDecoder()
{
    return QStringDecoder(QStringDecoder::Utf8,
                          QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
}

// Strict: a line with bytes that are not UTF-8 is refused rather than guessed at.
std::optional<QString> decodeLine(const QByteArray &line)
{
    QStringDecoder decoder = lineDecoder();
    QString text = decoder.decode(line);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<MetaDocument> refuse(ParseError *error, const QByteArray &line, const QString &reason)
{
    if (error)
        *error = {quoted(lineDecoder().decode(line.left(1024))), reason}; // quoted() cuts it shorter still
    return std::nullopt;
}

} // namespace

std::optional<MetaDocument> parseMeta(const QByteArray &bytes, ParseError *error)
{
    if (bytes.size() > maxMetaSize)
        return refuse(error, {}, u"the document is larger than %1 bytes"_s.arg(maxMetaSize));
    const QByteArray text =
        bytes.startsWith(utf8ByteOrderMark) ? bytes.sliced(utf8ByteOrderMark.size()) : bytes;
    const QList<QByteArray> lines = text.split('\n');
    // A final line break ends the last line; it does not start an empty one.
    const qsizetype end = text.endsWith('\n') ? lines.size() - 1 : lines.size();
    if (end < 2)
        return refuse(error, end == 1 ? lines.first() : QByteArray(),
                      u"the document needs a \"LID\" and a \"CMD\" line"_s);

    // Strips ASCII white space from the raw bytes before decoding, so a CR before the LF goes too.
    const QByteArray lidLine = lines.at(0).trimmed();
    const QByteArray cmdLine = lines.at(1).trimmed();
    if (!lidLine.startsWith("LID"))
        return refuse(error, lidLine, u"the first line must begin with \"LID\""_s);
    if (!cmdLine.startsWith("CMD"))
        return refuse(error, cmdLine, u"the second line must begin with \"CMD\""_s);

    MetaDocument document;
    // Hand-written documents may have a blank after the tag; it is not part of the value.
    const std::optional<QString> loaderId = decodeLine(lidLine.mid(3).trimmed());
    if (!loaderId)
        return refuse(error, lidLine, u"the loader id is not valid UTF-8 text"_s);
    if (const QString problem = loaderIdProblem(*loaderId); !problem.isEmpty())
        return refuse(error, lidLine,
                      u"the loader id names a folder in the launcher's \"versions\", but "_s + problem);
    document.loaderId = *loaderId;
    const std::optional<QString> command = decodeLine(cmdLine.mid(3).trimmed());
    if (!command)
        return refuse(error, cmdLine, u"the installer arguments are not valid UTF-8 text"_s);
    if (const QString problem = installerArgumentsProblem(*command); !problem.isEmpty())
        return refuse(error, cmdLine, u"the installer arguments cannot be used: "_s + problem);
    document.loaderCommand = *command;

    QHash<QString, QString> byFoldedName;
    for (qsizetype i = 2; i < end; ++i) {
        const QByteArray line = lines.at(i).trimmed();
        if (line.isEmpty())
            continue;                   // a blank line names no mod
        if (line.size() > maxNameBytes) // before decoding: a huge line is refused in constant time
            return refuse(error, line, u"the mod name is longer than %1 bytes"_s.arg(maxNameBytes));
        const std::optional<QString> mod = decodeLine(line);
        if (!mod)
            return refuse(error, line, u"the mod name is not valid UTF-8 text"_s);
        if (const QString problem = modNameProblem(*mod); !problem.isEmpty())
            return refuse(error, line, u"the mod name cannot be used: "_s + problem);
        const QString folded = foldedName(*mod);
        if (const auto earlier = byFoldedName.constFind(folded); earlier != byFoldedName.cend()) {
            if (*earlier == *mod)
                continue; // the same file again: fetched once
            return refuse(error, line,
                          u"the mod name differs from the earlier %1 only in letter case or Unicode form, "
                          u"and Windows and macOS store the two as one file"_s.arg(quoted(*earlier)));
        }
        byFoldedName.insert(folded, *mod);
        document.mods.append(*mod);
    }
    return document;
}

QByteArray writeMeta(const MetaDocument &document)
{
    QByteArray bytes =
        "LID" + document.loaderId.toUtf8() + '\n' + "CMD" + document.loaderCommand.toUtf8() + '\n';
    for (const QString &mod : document.mods)
        bytes += mod.toUtf8() + '\n';
    return bytes;
}

QString nameProblem(const QString &segment)
{
    if (segment.isEmpty())
        return u"the name is empty"_s;
    if (!isValidText(segment))
        return u"the name is not valid UTF-8 text"_s;
    // UTF-8 never has fewer bytes than UTF-16 has code units: this bounds NTFS's count as well.
    if (segment.toUtf8().size() > maxNameBytes)
        return u"the name is longer than %1 bytes of UTF-8, which leaves no room for the temporary "
               u"file it is written through"_s.arg(maxNameBytes);
    if (segment == u"."_s || segment == u".."_s)
        return u"it names a folder itself or its parent"_s;
    if (isStrippedWhiteSpace(segment.front()))
        return u"it begins with white space, which players' programs strip from the name"_s;
    if (isStrippedWhiteSpace(segment.back()))
        return u"it ends with white space, which players' programs strip and Windows drops from the name"_s;
    if (const QString control = firstControlCharacter(segment); !control.isEmpty())
        return u"it holds "_s + control + u", which Windows does not allow in file names"_s;
    if (const std::optional<char32_t> invisible = firstFormatCharacter(segment))
        return u"it holds the invisible character "_s + codePoint(*invisible) +
               u", which hides what the name really is"_s;
    for (QChar separator : {u'/', u'\\'}) {
        if (segment.contains(separator))
            return u"it holds \"%1\", a path separator"_s.arg(separator);
    }
    // "mod.jar:x" would write a hidden stream of mod.jar on NTFS, "c:x" a file on drive C.
    if (segment.contains(u':'))
        return u"it holds \":\", which names a drive or a stream on Windows"_s;
    for (QChar forbidden : {u'<', u'>', u'"', u'|', u'?', u'*'}) {
        if (segment.contains(forbidden))
            return u"it holds \"%1\", which Windows does not allow in file names"_s.arg(forbidden);
    }
    if (segment.endsWith(u'.'))
        return u"it ends with a dot, which Windows drops from file names"_s;
    if (isReservedDeviceName(segment))
        return u"Windows reserves the device name \"%1\", with any extension"_s.arg(deviceNamePart(segment));
    if (hasShortNameShape(segment))
        return u"it has the shape of a Windows short (8.3) name, \"%1\", which Windows may take for "
               u"another file's name"_s.arg(segment.section(u'.', 0, 0).toUpper());
    // macOS may hand back a stored name decomposed; the two forms would then count as two files.
    if (segment.normalized(QString::NormalizationForm_C) != segment)
        return u"its letters are not in Unicode's composed form (NFC), and macOS may store the name in "
               u"another form"_s;
    return {};
}

QString modNameProblem(const QString &name)
{
    if (const QString problem = nameProblem(name); !problem.isEmpty())
        return problem;
    if (name.startsWith(u'!'))
        return u"it begins with \"!\", which marks a player's own mods"_s;
    return {};
}

QString loaderIdProblem(const QString &loaderId)
{
    if (const QString problem = nameProblem(loaderId); !problem.isEmpty())
        return problem;
    // A no-break space survives the parser, but a version folder named with one looks like one without.
    if (loaderId.front().isSpace() || loaderId.back().isSpace())
        return u"it begins or ends with white space"_s;
    return {};
}

QString installerArgumentsProblem(const QString &arguments)
{
    if (arguments.isEmpty())
        return u"it is empty"_s;
    if (!isValidText(arguments))
        return u"it is not valid UTF-8 text"_s;
    if (const QString control = firstControlCharacter(arguments); !control.isEmpty())
        return u"it holds "_s + control + u", which cannot stand in one line of \"meta\""_s;
    // The line is split at single spaces and the parser strips both ends: a blank there would be
    // lost.
    if (arguments.front().isSpace() || arguments.back().isSpace())
        return u"it begins or ends with white space"_s;
    // Split as the program splits it before it runs java. Everything up to "-jar <file>" is java's
    // own (an agent, a class path, an argument file, a command to run on error); only what
    // follows goes to the installer.
    const QStringList parts = arguments.split(u' ');
    if (parts.size() < 2 || parts.at(0) != u"-jar"_s || parts.at(1) != u"%loader"_s)
        return u"it must begin with \"-jar %loader\" and one blank: java may run nothing but the "
               u"site's loader.jar, with no options of its own"_s;
    for (qsizetype i = 2; i < parts.size(); ++i) {
        if (parts.at(i).contains(u"%loader"_s))
            return u"it holds %loader again after \"-jar %loader\""_s;
    }
    return {};
}

QString foldedName(const QString &name)
{
    return name.normalized(QString::NormalizationForm_C).toCaseFolded();
}

QUrl siteFileUrl(const QUrl &base, const QString &relativePath)
{
    QUrl url = base;
    QString path = url.path(QUrl::FullyDecoded);
    if (!path.endsWith(u'/'))
        path += u'/';
    url.setPath(path + relativePath, QUrl::DecodedMode);
    return url;
}

bool isAllowedRedirect(const QUrl &from, const QUrl &to)
{
    if (from.host().compare(to.host(), Qt::CaseInsensitive) != 0)
        return false;
    if (from.scheme() == to.scheme())
        return from.port(from.scheme() == u"https"_s ? 443 : 80) ==
               to.port(to.scheme() == u"https"_s ? 443 : 80);
    return from.scheme() == u"http"_s && to.scheme() == u"https"_s;
}

QString quoted(const QString &text, qsizetype maxLength)
{
    QString shown = u"\""_s;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (shown.size() > maxLength) {
            shown += u"\u2026"_s;
            break;
        }
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const char32_t pair = QChar::surrogateToUcs4(c, text.at(i + 1));
            if (isInvisible(pair))
                shown += u"\\U%1"_s.arg(uint(pair), 8, 16, QChar(u'0'));
            else
                shown += QStringView(text).sliced(i, 2);
            ++i;
        } else if (isInvisible(c.unicode())) {
            shown += u"\\u%1"_s.arg(c.unicode(), 4, 16, QChar(u'0'));
        } else if (c == u'"') {
            shown += u"\\\""_s;
        } else {
            shown += c;
        }
    }
    return shown + u'"';
}

} // namespace SiteDocuments
