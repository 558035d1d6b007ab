#include "SiteDocuments.h"

#include <QSet>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace SiteDocuments {

namespace {

// Longest name that NTFS and the usual Linux file systems all store (Linux counts bytes).
constexpr qsizetype maxNameBytes = 255;

// The bytes that the meta parser strips from both ends of every line.
bool isStrippedWhiteSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

// Text that came from undecodable bytes (a file name that is not UTF-8, say) carries U+FFFD, and
// a lone surrogate cannot be written as UTF-8 at all; either way the name would not survive.
bool isValidText(const QString &text)
{
    return text.isValidUtf16() && !text.contains(QChar::ReplacementCharacter);
}

QString codePoint(QChar c)
{
    return u"U+"_s + QString::number(c.unicode(), 16).rightJustified(4, u'0').toUpper();
}

QString firstControlCharacter(const QString &text)
{
    for (QChar c : text) {
        if (c == u'\n' || c == u'\r')
            return u"a line break"_s;
        if (isControl(c))
            return u"the control character "_s + codePoint(c);
    }
    return {};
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

// Problems that the loader id and the installer arguments share: both are one line of the
// document, behind their tag.
QString lineValueProblem(const QString &value)
{
    if (value.isEmpty())
        return u"it is empty"_s;
    if (!isValidText(value))
        return u"it is not valid UTF-8 text"_s;
    const QString control = firstControlCharacter(value);
    if (!control.isEmpty())
        return u"it holds "_s + control + u", which cannot stand in one line of \"meta\""_s;
    return {};
}

// Strict: a line with bytes that are not UTF-8 is refused rather than guessed at.
std::optional<QString> decodeLine(const QByteArray &line)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(line);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<MetaDocument> refuse(ParseError *error, const QByteArray &line, const QString &reason)
{
    if (error)
        *error = {quoted(QString::fromUtf8(line.left(1024))), reason}; // quoted() cuts it shorter still
    return std::nullopt;
}

} // namespace

std::optional<MetaDocument> parseMeta(const QByteArray &bytes, ParseError *error)
{
    if (bytes.size() > maxMetaSize)
        return refuse(error, {}, u"the document is larger than %1 bytes"_s.arg(maxMetaSize));
    const QList<QByteArray> lines = bytes.split('\n');
    // A final line break ends the last line; it does not start an empty one.
    const qsizetype end = bytes.endsWith('\n') ? lines.size() - 1 : lines.size();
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
    if (const QString problem = fileNameProblem(*loaderId); !problem.isEmpty())
        return refuse(error, lidLine,
                      u"the loader id names a folder in the launcher's \"versions\", but "_s + problem);
    document.loaderId = *loaderId;
    const std::optional<QString> command = decodeLine(cmdLine.mid(3).trimmed());
    if (!command)
        return refuse(error, cmdLine, u"the installer arguments are not valid UTF-8 text"_s);
    document.loaderCommand = *command;

    for (qsizetype i = 2; i < end; ++i) {
        const QByteArray line = lines.at(i).trimmed();
        if (line.isEmpty())
            continue;                   // a blank line names no mod
        if (line.size() > maxNameBytes) // before decoding: a huge line is refused in constant time
            return refuse(error, line, u"the mod name is longer than %1 bytes"_s.arg(maxNameBytes));
        const std::optional<QString> mod = decodeLine(line);
        if (!mod)
            return refuse(error, line, u"the mod name is not valid UTF-8 text"_s);
        if (const QString problem = fileNameProblem(*mod); !problem.isEmpty())
            return refuse(error, line, u"the mod name is not a plain file name: "_s + problem);
        // The player's own mods: a site must never overwrite or delete them.
        if (mod->startsWith(u'!'))
            return refuse(error, line, u"the mod name begins with \"!\", which marks a player's own mods"_s);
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

QString fileNameProblem(const QString &name)
{
    if (name.isEmpty())
        return u"the name is empty"_s;
    if (!name.isValidUtf16())
        return u"the name is not valid UTF-8 text"_s;
    if (name.toUtf8().size() > maxNameBytes)
        return u"the name is longer than %1 bytes"_s.arg(maxNameBytes);
    const QString control = firstControlCharacter(name);
    if (!control.isEmpty())
        return u"it holds "_s + control + u", which Windows does not allow in file names"_s;
    for (QChar separator : {u'/', u'\\'}) {
        if (name.contains(separator))
            return u"it holds \"%1\", a path separator"_s.arg(separator);
    }
    // "mod.jar:x" would write a hidden stream of mod.jar on NTFS, "c:x" a file on drive C.
    if (name.contains(u':'))
        return u"it holds \":\", which names a drive or a stream on Windows"_s;
    if (name == u"."_s || name == u".."_s)
        return u"it names a folder itself or its parent"_s;
    return {};
}

QString modNameProblem(const QString &name)
{
    if (name.isEmpty())
        return u"the name is empty"_s;
    if (!isValidText(name))
        return u"the name is not valid UTF-8 text"_s;
    if (isStrippedWhiteSpace(name.front()))
        return u"it begins with white space, which players' programs strip from the name"_s;
    if (isStrippedWhiteSpace(name.back()))
        return u"it ends with white space, which players' programs strip from the name"_s;
    if (const QString problem = fileNameProblem(name); !problem.isEmpty())
        return problem;
    for (QChar forbidden : {u'<', u'>', u'"', u'|', u'?', u'*'}) {
        if (name.contains(forbidden))
            return u"it holds \"%1\", which Windows does not allow in file names"_s.arg(forbidden);
    }
    if (name.startsWith(u'!'))
        return u"it begins with \"!\", which marks a player's own mods: players' programs refuse a site "
               u"that lists it"_s;
    if (name.endsWith(u'.'))
        return u"it ends with a dot, which Windows drops from file names"_s;
    if (isReservedDeviceName(name))
        return u"Windows reserves the device name \"%1\", with any extension"_s.arg(deviceNamePart(name));
    return {};
}

QString loaderIdProblem(const QString &loaderId)
{
    const QString problem = lineValueProblem(loaderId);
    if (!problem.isEmpty())
        return problem;
    // The parser strips blanks after the tag and at the line's end; they would be lost.
    if (loaderId.front().isSpace() || loaderId.back().isSpace())
        return u"it begins or ends with white space"_s;
    for (QChar separator : {u'/', u'\\'}) {
        if (loaderId.contains(separator))
            return u"it holds \"%1\", but it names a directory in the launcher's \"versions\""_s.arg(
                separator);
    }
    return fileNameProblem(loaderId);
}

QString installerArgumentsProblem(const QString &arguments)
{
    const QString problem = lineValueProblem(arguments);
    if (!problem.isEmpty())
        return problem;
    // The line is split at single spaces and the parser strips both ends: a blank there would be
    // lost.
    if (arguments.front().isSpace() || arguments.back().isSpace())
        return u"it begins or ends with white space"_s;
    return {};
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
            shown += c;
            shown += text.at(++i);
        } else if (c.isSurrogate() || isControl(c)) {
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
