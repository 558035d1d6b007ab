#include "Publisher.h"

#include "SiteDocuments.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 copyChunkSize = 256 * 1024;

// The bytes that the players' metadata parser strips from both ends of every line.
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

bool sameContents(const QString &first, const QString &second)
{
    QFile a(first);
    QFile b(second);
    if (a.size() != b.size() || !a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
        return false;
    while (!a.atEnd()) {
        const QByteArray chunk = a.read(copyChunkSize);
        if (chunk.isEmpty() || chunk != b.read(copyChunkSize))
            return false;
    }
    return b.atEnd();
}

// Copies through a QSaveFile, so the target either keeps its old bytes or gets all the new ones.
QString copyFile(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return u"cannot read %1: %2"_s.arg(Publisher::quoted(source), in.errorString());
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return u"cannot write %1: %2"_s.arg(Publisher::quoted(target), out.errorString());
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(copyChunkSize);
        if (chunk.isEmpty()) {
            if (in.error() == QFileDevice::NoError)
                break;
            out.cancelWriting();
            return u"cannot read %1: %2"_s.arg(Publisher::quoted(source), in.errorString());
        }
        if (out.write(chunk) != chunk.size())
            break; // the error is reported by commit()
    }
    if (!out.commit())
        return u"cannot write %1: %2"_s.arg(Publisher::quoted(target), out.errorString());
    return {};
}

bool isInsideOrEqual(const QString &path, const QString &directory)
{
    const QString cleanPath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString cleanDirectory = QDir::cleanPath(QFileInfo(directory).absoluteFilePath());
    return cleanPath == cleanDirectory || cleanPath.startsWith(cleanDirectory + u'/');
}

} // namespace

namespace Publisher {

QString quoted(const QString &name)
{
    QString shown = u"\""_s;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            shown += c;
            shown += name.at(++i);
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
    const QString control = firstControlCharacter(name);
    if (!control.isEmpty())
        return u"it holds "_s + control + u", which Windows does not allow in file names"_s;
    for (QChar separator : {u'/', u'\\'}) {
        if (name.contains(separator))
            return u"it holds \"%1\", a path separator"_s.arg(separator);
    }
    for (QChar forbidden : {u':', u'<', u'>', u'"', u'|', u'?', u'*'}) {
        if (name.contains(forbidden))
            return u"it holds \"%1\", which Windows does not allow in file names"_s.arg(forbidden);
    }
    if (name.startsWith(u'!'))
        return u"it begins with \"!\", which marks a player's own mods: players' programs would "
               u"never delete it"_s;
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
    // The parser strips the line's end, and a blank after the tag would become part of the id.
    if (loaderId.front().isSpace() || loaderId.back().isSpace())
        return u"it begins or ends with white space"_s;
    for (QChar separator : {u'/', u'\\'}) {
        if (loaderId.contains(separator))
            return u"it holds \"%1\", but it names a directory in the launcher's \"versions\""_s.arg(
                separator);
    }
    return {};
}

QString installerArgumentsProblem(const QString &arguments)
{
    const QString problem = lineValueProblem(arguments);
    if (!problem.isEmpty())
        return problem;
    // The line is split at single spaces: a leading blank would survive the parser as an empty
    // first argument of java, a trailing one would be stripped.
    if (arguments.front().isSpace() || arguments.back().isSpace())
        return u"it begins or ends with white space"_s;
    return {};
}

QStringList installerArgumentsWarnings(const QString &arguments)
{
    QStringList warnings;
    if (arguments.contains(u"  "_s))
        warnings << u"The installer arguments %1 hold two blanks in a row; java gets an empty argument "
                    u"between them."_s.arg(quoted(arguments));
    // No shell runs the line: quotes reach java as part of the argument.
    if (arguments.contains(u'"') || arguments.contains(u'\''))
        warnings << u"The installer arguments %1 hold quotes, which java gets as they are; the line is "
                    u"split at blanks only, and a filled-in path stays one argument without quotes."_s.arg(
                        quoted(arguments));
    if (!arguments.contains(u"%loader"_s))
        warnings << u"The installer arguments %1 do not contain %loader, the path of the downloaded "
                    u"loader.jar; java would not run the installer this site offers."_s.arg(
                        quoted(arguments));
    return warnings;
}

QStringList caseOnlyDuplicateWarnings(const QStringList &names)
{
    QHash<QString, QStringList> byFoldedName;
    QStringList foldedOrder;
    for (const QString &name : names) {
        const QString folded = name.toCaseFolded();
        if (!byFoldedName.contains(folded))
            foldedOrder << folded;
        byFoldedName[folded] << name;
    }
    QStringList warnings;
    for (const QString &folded : std::as_const(foldedOrder)) {
        const QStringList group = byFoldedName.value(folded);
        if (group.size() < 2)
            continue;
        QStringList shown;
        for (const QString &name : group)
            shown << quoted(name);
        warnings << u"Mod files %1 differ only in letter case. Windows stores them as one file, so "
                    u"players end up with only one of them."_s.arg(shown.join(u", "_s));
    }
    return warnings;
}

QByteArray metadataDocument(const QString &loaderId, const QString &installerArguments,
                            const QStringList &mods)
{
    return SiteDocuments::writeMeta({loaderId, installerArguments, mods});
}

Result publish(const Site &site)
{
    Result result;

    if (const QString problem = loaderIdProblem(site.loaderId); !problem.isEmpty())
        result.errors << u"Refusing the loader id %1: %2."_s.arg(quoted(site.loaderId), problem);
    if (const QString problem = installerArgumentsProblem(site.installerArguments); !problem.isEmpty())
        result.errors << u"Refusing the installer arguments %1: %2."_s.arg(quoted(site.installerArguments),
                                                                           problem);
    else
        result.warnings << installerArgumentsWarnings(site.installerArguments);

    const QFileInfo loader(site.loaderJar);
    if (!loader.exists()) {
        result.errors << u"The loader installer %1 does not exist."_s.arg(quoted(site.loaderJar));
    } else if (!loader.isFile()) {
        result.errors << u"The loader installer %1 is not a regular file."_s.arg(quoted(site.loaderJar));
    } else {
        QFile file(site.loaderJar);
        if (!file.open(QIODevice::ReadOnly))
            result.errors << u"Cannot read the loader installer %1: %2."_s.arg(quoted(site.loaderJar),
                                                                               file.errorString());
        else if (!file.read(4).startsWith("PK\x03\x04"))
            result.warnings << u"The loader installer %1 does not look like a Java archive."_s.arg(
                quoted(site.loaderJar));
    }

    const QDir modsDirectory(site.modsDirectory);
    if (site.modsDirectory.isEmpty() || !QFileInfo(site.modsDirectory).isDir())
        result.errors << u"The mods folder %1 does not exist."_s.arg(quoted(site.modsDirectory));
    if (site.outputDirectory.isEmpty())
        result.errors << u"No output directory given."_s;
    else if (QFileInfo(site.outputDirectory).exists() && !QFileInfo(site.outputDirectory).isDir())
        result.errors << u"The output %1 is not a directory."_s.arg(quoted(site.outputDirectory));
    else if (!site.modsDirectory.isEmpty() && isInsideOrEqual(site.outputDirectory, site.modsDirectory))
        result.errors << u"The output directory %1 lies inside the mods folder %2."_s.arg(
            quoted(site.outputDirectory), quoted(site.modsDirectory));
    if (!result.errors.isEmpty())
        return result;

    // Hidden entries are listed so that skipping them can be reported; System lets sockets and
    // pipes show up, which would otherwise vanish without a word.
    const QFileInfoList entries = modsDirectory.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (entry.isHidden()) {
            result.warnings << u"Skipping the hidden file %1."_s.arg(quoted(name));
        } else if (entry.isDir()) {
            result.warnings << u"Skipping the folder %1: only the files of the mods folder are published."_s
                                   .arg(quoted(name));
        } else if (!entry.isFile()) {
            result.warnings << u"Skipping %1: it is not a regular file."_s.arg(quoted(name));
        } else if (const QString problem = modNameProblem(name); !problem.isEmpty()) {
            result.errors << u"Refusing the mod file %1: %2."_s.arg(quoted(name), problem);
        } else {
            result.mods << name;
        }
    }
    result.warnings << caseOnlyDuplicateWarnings(result.mods);
    if (!result.errors.isEmpty()) {
        result.mods.clear();
        return result;
    }

    const QDir output(site.outputDirectory);
    const QString siteModsPath = output.filePath(u"mods"_s);
    if (!QDir().mkpath(siteModsPath)) {
        result.errors << u"Cannot create the directory %1."_s.arg(quoted(siteModsPath));
        return result;
    }
    const QDir siteMods(siteModsPath);

    for (const QString &mod : std::as_const(result.mods)) {
        const QString source = modsDirectory.filePath(mod);
        const QString target = siteMods.filePath(mod);
        if (QFileInfo::exists(target)) {
            if (sameContents(source, target)) {
                ++result.unchangedMods;
                continue;
            }
            ++result.changedMods;
            result.warnings << u"The mod file %1 differs from the copy published before under that name. "
                               u"Players who have it already keep their old copy, since their program "
                               u"goes by names only: give a changed mod a new file name."_s.arg(quoted(mod));
        } else {
            ++result.newMods;
        }
        if (const QString error = copyFile(source, target); !error.isEmpty()) {
            result.errors << u"Cannot publish the mod file %1: %2."_s.arg(quoted(mod), error);
            return result;
        }
    }

    const QString loaderTarget = output.filePath(u"loader.jar"_s);
    if (!sameContents(site.loaderJar, loaderTarget)) {
        if (const QString error = copyFile(site.loaderJar, loaderTarget); !error.isEmpty()) {
            result.errors << u"Cannot publish the loader installer: %1."_s.arg(error);
            return result;
        }
    }

    // Last: until here the previous "meta" stays, and every file it names is still in place.
    QSaveFile meta(output.filePath(u"meta"_s));
    const QByteArray document = metadataDocument(site.loaderId, site.installerArguments, result.mods);
    if (!meta.open(QIODevice::WriteOnly) || meta.write(document) != document.size() || !meta.commit()) {
        result.errors << u"Cannot write %1: %2."_s.arg(quoted(meta.fileName()), meta.errorString());
        return result;
    }
    result.published = true;

    const QSet<QString> published(result.mods.cbegin(), result.mods.cend());
    QSet<QString> publishedFolded;
    for (const QString &mod : std::as_const(result.mods))
        publishedFolded.insert(mod.toCaseFolded());
    const QStringList siteFiles =
        siteMods.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &file : siteFiles) {
        if (published.contains(file))
            continue;
        // On a file system that ignores case this may be the very file just published.
        if (publishedFolded.contains(file.toCaseFolded())) {
            result.warnings << u"Left %1 in the site's mods: a published mod differs from it only in letter "
                               u"case."_s.arg(quoted(file));
            continue;
        }
        if (QFile::remove(siteMods.filePath(file)))
            result.removedMods << file;
        else
            result.warnings << u"Cannot remove the old mod %1 from the site."_s.arg(quoted(file));
    }
    return result;
}

int runCommandLine(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Turns a folder of mod files and a loader installer into the directory that the sync server "
        u"serves on port 5000: \"meta\", \"mods/\" and \"loader.jar\"."_s);
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption modsOption(u"mods"_s, u"Folder whose files are the profile's mods."_s, u"dir"_s);
    const QCommandLineOption loaderOption(u"loader"_s, u"The mod loader's installer, a Java archive."_s,
                                          u"jar"_s);
    const QCommandLineOption loaderIdOption(
        u"loader-id"_s, u"Version id that the installed loader carries in the launcher's \"versions\"."_s,
        u"id"_s);
    const QCommandLineOption argumentsOption(
        u"installer-args"_s,
        u"Arguments for java to run the installer, separated by single spaces; %loader stands for "
        u"the downloaded loader.jar, %minecraft for the launcher's data directory."_s,
        u"args"_s);
    const QCommandLineOption outputOption(u"output"_s, u"Directory to write the site into."_s, u"dir"_s);
    parser.addOptions({modsOption, loaderOption, loaderIdOption, argumentsOption, outputOption});

    if (!parser.parse(arguments)) {
        err << parser.errorText() << u"\nTry --help.\n"_s;
        return 2;
    }
    if (parser.isSet(helpOption) || parser.isSet(u"help-all"_s)) {
        out << parser.helpText();
        return 0;
    }
    if (parser.isSet(versionOption)) {
        out << QCoreApplication::applicationName() << u' ' << QCoreApplication::applicationVersion() << u'\n';
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        err << u"Unexpected argument %1.\nTry --help.\n"_s.arg(quoted(parser.positionalArguments().first()));
        return 2;
    }
    QStringList missing;
    for (const QCommandLineOption &option :
         {modsOption, loaderOption, loaderIdOption, argumentsOption, outputOption}) {
        if (!parser.isSet(option))
            missing << u"--"_s + option.names().first();
    }
    if (!missing.isEmpty()) {
        err << u"Missing %1.\nTry --help.\n"_s.arg(missing.join(u", "_s));
        return 2;
    }

    const Site site{parser.value(modsOption), parser.value(loaderOption), parser.value(loaderIdOption),
                    parser.value(argumentsOption), parser.value(outputOption)};
    const Result result = publish(site);
    for (const QString &warning : result.warnings)
        err << u"warning: "_s << warning << u'\n';
    for (const QString &error : result.errors)
        err << u"error: "_s << error << u'\n';
    if (!result.published) {
        err << u"Nothing was published."_s << u'\n';
        return 1;
    }
    const qsizetype count = result.mods.size();
    out << u"Published %1 %2 (%3 new, %4 changed, %5 unchanged) and loader %6 to %7.\n"_s.arg(
        QString::number(count), count == 1 ? u"mod"_s : u"mods"_s, QString::number(result.newMods),
        QString::number(result.changedMods), QString::number(result.unchangedMods), quoted(site.loaderId),
        quoted(QDir::toNativeSeparators(QFileInfo(site.outputDirectory).absoluteFilePath())));
    if (!result.removedMods.isEmpty())
        out << u"Removed from the site: "_s << result.removedMods.join(u", "_s) << u'\n';
    return 0;
}

} // namespace Publisher
