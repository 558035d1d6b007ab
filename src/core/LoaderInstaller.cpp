#include "LoaderInstaller.h"

#include "Constants.h"
#include "Downloader.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QProcess>
#include <QSaveFile>

#include <iostream>
#include <optional>
#include <stdexcept>

namespace {

const QString loaderFileName = QStringLiteral("loader.jar");
const QString profilesFileName = QStringLiteral("launcher_profiles.json");

// The launcher reads these as dates; fixed so that the entry is the same on every install.
const QString profileEntryTemplate = QStringLiteral("\n    \"corvane\": {"
                                                    "\n      \"lastUsed\": \"1970-01-02T00:00:00.000Z\","
                                                    "\n      \"lastVersionId\": \"%1\","
                                                    "\n      \"created\": \"1970-01-02T00:00:00.000Z\","
                                                    "\n      \"gameDir\" : \"%2\","
                                                    "\n      \"name\": \"Corvane\","
                                                    "\n      \"icon\": \"Dirt\","
                                                    "\n      \"type\": \"custom\""
                                                    "\n    },");

QString loaderPath()
{
    return PROFILEDIR.filePath(loaderFileName);
}

QString profilesPath()
{
    return MINECRAFTDIR.filePath(profilesFileName);
}

// Text that goes between the quotes of a JSON string.
QString jsonStringContent(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            result += QLatin1Char('\\') + c;
        else if (c.unicode() < 0x20)
            result += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            result += c;
    }
    return result;
}

bool isJsonWhiteSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r') || c == QLatin1Char('\v') || c == QLatin1Char('\f');
}

// Drops the white space between tokens; strings keep every character.
QString compactJson(const QString &text)
{
    QString result;
    result.reserve(text.size());
    bool inString = false;
    bool escaped = false;
    for (const QChar c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == QLatin1Char('\\'))
                escaped = true;
            else if (c == QLatin1Char('"'))
                inString = false;
        } else if (c == QLatin1Char('"')) {
            inString = true;
        } else if (isJsonWhiteSpace(c)) {
            continue;
        }
        result += c;
    }
    return result;
}

bool isJsonObject(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    return error.error == QJsonParseError::NoError && document.isObject();
}

// The scanners below walk compact text that has already been checked to be valid JSON.

qsizetype skipString(const QString &json, qsizetype quote)
{
    qsizetype i = quote + 1;
    while (json[i] != QLatin1Char('"'))
        i += json[i] == QLatin1Char('\\') ? 2 : 1;
    return i + 1;
}

qsizetype skipValue(const QString &json, qsizetype start)
{
    const QChar first = json[start];
    if (first == QLatin1Char('"'))
        return skipString(json, start);
    if (first == QLatin1Char('{') || first == QLatin1Char('[')) {
        qsizetype i = start;
        int depth = 0;
        do {
            const QChar c = json[i];
            if (c == QLatin1Char('"')) {
                i = skipString(json, i);
                continue;
            }
            if (c == QLatin1Char('{') || c == QLatin1Char('['))
                ++depth;
            else if (c == QLatin1Char('}') || c == QLatin1Char(']'))
                --depth;
            ++i;
        } while (depth > 0);
        return i;
    }
    qsizetype i = start;
    while (i < json.size() && json[i] != QLatin1Char(',') && json[i] != QLatin1Char('}') &&
           json[i] != QLatin1Char(']'))
        ++i;
    return i;
}

struct Member
{
    qsizetype keyStart;   // the key's opening quote
    qsizetype valueStart; // just behind the colon
    qsizetype valueEnd;   // just behind the value
};

// Only the object's own members count: a key of the same name deeper down is never matched.
std::optional<Member> findMember(const QString &json, qsizetype objectStart, QStringView key)
{
    qsizetype i = objectStart + 1;
    while (json[i] != QLatin1Char('}')) {
        const qsizetype keyEnd = skipString(json, i);
        const qsizetype valueStart = keyEnd + 1;
        const qsizetype valueEnd = skipValue(json, valueStart);
        if (QStringView(json).mid(i + 1, keyEnd - i - 2) == key)
            return Member{i, valueStart, valueEnd};
        i = json[valueEnd] == QLatin1Char(',') ? valueEnd + 1 : valueEnd;
    }
    return std::nullopt;
}

// Where the launcher's profiles object starts, if the top-level object has one.
std::optional<qsizetype> findProfilesObject(const QString &json)
{
    const auto profiles = findMember(json, 0, u"profiles");
    if (!profiles || json[profiles->valueStart] != QLatin1Char('{'))
        return std::nullopt;
    return profiles->valueStart;
}

// Cuts our entry, with exactly one separating comma, out of valid compact JSON. False when the
// profiles object holds no "corvane" object.
bool cutProfileEntry(QString &json)
{
    const auto profilesStart = findProfilesObject(json);
    if (!profilesStart)
        return false;
    const auto entry = findMember(json, *profilesStart, u"corvane");
    if (!entry || json[entry->valueStart] != QLatin1Char('{'))
        return false;

    qsizetype cutStart = entry->keyStart;
    qsizetype cutEnd = entry->valueEnd;
    if (json[cutStart - 1] == QLatin1Char('{')) {
        if (json[cutEnd] == QLatin1Char(','))
            ++cutEnd;
    } else {
        --cutStart;
    }
    json.remove(cutStart, cutEnd - cutStart);
    return true;
}

// Nothing but a parseable object is edited; an unreadable file is never "repaired" by cutting.
QString readCompactProfiles(const QString &readError)
{
    QFile file(profilesPath());
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(readError.toStdString());
    return compactJson(QString::fromUtf8(file.readAll()));
}

// Through a temporary file, so a failed write never leaves the launcher's file half written.
bool writeProfiles(const QString &json)
{
    QSaveFile file(profilesPath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(json.toUtf8());
    return file.commit();
}

} // namespace

LoaderInstaller::LoaderInstaller(QString loaderId, QString loaderCommand)
    : loaderId(std::move(loaderId))
    , loaderCommand(std::move(loaderCommand))
{
}

bool LoaderInstaller::loaderVersionExists() const
{
    QDir versions = MINECRAFTDIR;
    // Without a "versions" directory there is nothing to find; the listing must not fall back
    // to the launcher directory itself.
    const bool found =
        versions.cd(QStringLiteral("versions")) &&
        versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted).contains(loaderId);
    qInfo(found ? "Loader found." : "No loader found.");
    return found;
}

void LoaderInstaller::downloadLoader() const
{
    auto *downloader = new Downloader;
    const QUrl url = syncUrl(loaderFileName);
    try {
        downloader->download(url, PROFILEDIR);
    } catch (...) {
        delete downloader;
        throw;
    }
    connect(downloader, &Downloader::downloadFailed, this, &LoaderInstaller::loaderFailed);
    connect(downloader, &Downloader::downloadFinished, this, [this, downloader] {
        downloader->deleteLater();
        emit loaderDownloadFinished();
    });
}

QStringList LoaderInstaller::installerArguments() const
{
    const QString minecraftPath = MINECRAFTDIR.absolutePath();
    const QString loaderNativePath = QDir::toNativeSeparators(loaderPath());
    QStringList arguments = loaderCommand.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    for (QString &argument : arguments)
        argument.replace(QLatin1String("%minecraft"), minecraftPath)
            .replace(QLatin1String("%loader"), loaderNativePath);
    return arguments;
}

void LoaderInstaller::installLoader() const
{
    if (!QFile::exists(loaderPath()))
        throw std::runtime_error("Cannot find loader.jar");

    const QStringList arguments = installerArguments();
    qInfo() << arguments.join(QLatin1Char(' '));

    auto *process = new QProcess;
    connect(process, &QProcess::readyReadStandardOutput, this, [process] {
        const QByteArray output = process->readAllStandardOutput();
        std::cout.write(output.constData(), output.size());
    });
    connect(process, &QProcess::readyReadStandardError, this, [process] {
        const QByteArray output = process->readAllStandardError();
        std::cerr.write(output.constData(), output.size());
    });
    connect(process, &QProcess::finished, this, [this, process](int exitCode, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status == QProcess::CrashExit)
            emit loaderFailed(QStringLiteral("The loader installer crashed."));
        else if (exitCode != 0)
            emit loaderFailed(QStringLiteral("The loader installer failed with exit code %1.").arg(exitCode));
        emit loaderInstalled();
    });
    // A process that never starts never finishes; end the stage here instead.
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        emit loaderFailed(QStringLiteral("Java could not be started to install the loader: %1")
                              .arg(process->errorString()));
        emit loaderInstalled();
    });
    process->start(QStringLiteral("java"), arguments, QIODevice::ReadWrite);
}

void LoaderInstaller::addProfile() const
{
    const QString gameDir = jsonStringContent(QDir::toNativeSeparators(PROFILEDIR.path()));
    const QString entry = compactJson(profileEntryTemplate.arg(jsonStringContent(loaderId), gameDir));

    if (!QFile::exists(profilesPath()))
        throw std::runtime_error("launcher_profiles.json does not exist");
    QString json = readCompactProfiles(
        QStringLiteral("Insufficient read permissions to remove profile from launcher_profiles.json"));
    if (!isJsonObject(json))
        throw std::runtime_error("Corrupt launcher_profiles.json");

    if (cutProfileEntry(json))
        qInfo("Existing launcher profile found, attempting replace");

    const auto profilesStart = findProfilesObject(json);
    if (!profilesStart)
        throw std::runtime_error("Corrupt launcher_profiles.json");
    const qsizetype insertAt = *profilesStart + 1;
    json.insert(insertAt, json[insertAt] == QLatin1Char('}') ? entry.chopped(1) : entry);

    if (!isJsonObject(json) || !writeProfiles(json))
        throw std::runtime_error("Cannot write to launcher_profiles.json");
    qInfo("Launcher profile added successfully");
}

bool LoaderInstaller::removeProfile()
{
    const QString readError =
        QStringLiteral("Insufficient read permissions to remove profile from launcher_profiles.json");
    QString json = readCompactProfiles(readError);
    if (!isJsonObject(json)) {
        // A broken file is only our business if our entry may be in it.
        if (json.contains(QLatin1String("\"corvane\":{")))
            throw std::runtime_error("Corrupt launcher_profiles.json");
        return false;
    }
    if (!cutProfileEntry(json))
        return false;
    if (!writeProfiles(json))
        throw std::runtime_error(readError.toStdString());
    return true;
}
