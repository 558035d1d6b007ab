#include "LoaderInstaller.h"

#include "Constants.h"
#include "Downloader.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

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

LoaderInstaller::LoaderInstaller(QString loaderId, QString loaderCommand, QString javaPath,
                                 std::chrono::milliseconds inactivityLimit, QObject *parent)
    : QObject(parent)
    , loaderId(std::move(loaderId))
    , loaderCommand(std::move(loaderCommand))
    , javaPath(javaPath.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("java")) : std::move(javaPath))
    , inactivityLimit(inactivityLimit)
{
}

LoaderInstaller::~LoaderInstaller()
{
    abort();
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

void LoaderInstaller::downloadLoader()
{
    auto *loaderDownloader = new Downloader(sharedQueue, this);
    try {
        loaderDownloader->download(syncUrl(loaderFileName), PROFILEDIR, expectedLoader);
    } catch (...) {
        delete loaderDownloader;
        throw;
    }
    downloader = loaderDownloader;
    connect(loaderDownloader, &Downloader::downloadFailed, this, &LoaderInstaller::loaderFailed);
    connect(loaderDownloader, &Downloader::downloadFinished, this, [this, loaderDownloader] {
        loaderDownloader->deleteLater();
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

void LoaderInstaller::installLoader()
{
    if (!QFile::exists(loaderPath()))
        throw std::runtime_error("Cannot find loader.jar");

    const QStringList arguments = installerArguments();
    qInfo().noquote() << "Running the loader installer:" << QDir::toNativeSeparators(javaPath)
                      << arguments.join(QLatin1Char(' '));

    lastLines.clear();
    partialLine.clear();
    process = new QProcess(this);
    // A GUI program has no console to show this output; it goes to the log and, on failure, to
    // the player. Standard input is the null device, so an installer that asks a question gets
    // an end of file instead of waiting for ever.
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setWorkingDirectory(PROFILEDIR.path());

    inactivityTimer = new QTimer(this);
    inactivityTimer->setSingleShot(true);
    inactivityTimer->setInterval(inactivityLimit);
    connect(inactivityTimer, &QTimer::timeout, this, [this] {
        const QProcess *stuck = process;
        if (!stuck)
            return;
        const qint64 minutes = std::chrono::duration_cast<std::chrono::minutes>(inactivityLimit).count();
        const QString limit = minutes >= 1 ? QStringLiteral("%1 minutes").arg(minutes)
                                           : QStringLiteral("%1 seconds").arg(double(inactivityLimit.count()) / 1000);
        const QString message = withLastOutput(
            QStringLiteral("The loader installer stopped responding: it wrote nothing for %1, so it was stopped.")
                .arg(limit));
        abort();
        emit loaderFailed(message);
        emit loaderInstalled();
    });

    connect(process, &QProcess::readyReadStandardOutput, this, &LoaderInstaller::onOutput);
    connect(process, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        onOutput();
        if (!partialLine.trimmed().isEmpty())
            lastLines.append(QString::fromLocal8Bit(partialLine).trimmed());
        partialLine.clear();
        delete inactivityTimer;
        inactivityTimer = nullptr;
        process->deleteLater();
        process = nullptr;
        if (status == QProcess::CrashExit)
            emit loaderFailed(withLastOutput(QStringLiteral("The loader installer crashed.")));
        else if (exitCode != 0)
            emit loaderFailed(
                withLastOutput(QStringLiteral("The loader installer failed with exit code %1.").arg(exitCode)));
        else
            qInfo("The loader installer finished.");
        emit loaderInstalled();
    });
    // A process that never starts never finishes; end the stage here instead.
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        const QString reason = process->errorString();
        delete inactivityTimer;
        inactivityTimer = nullptr;
        process->deleteLater();
        process = nullptr;
        emit loaderFailed(QStringLiteral("Java could not be started to install the loader: %1").arg(reason));
        emit loaderInstalled();
    });
    inactivityTimer->start();
    process->start(javaPath, arguments, QIODevice::ReadOnly);
}

void LoaderInstaller::onOutput()
{
    if (!process)
        return;
    if (inactivityTimer)
        inactivityTimer->start();
    partialLine += process->readAllStandardOutput();
    qsizetype end;
    while ((end = partialLine.indexOf('\n')) >= 0) {
        const QString line = QString::fromLocal8Bit(partialLine.left(end)).trimmed();
        partialLine.remove(0, end + 1);
        qInfo().noquote() << "Loader installer:" << line;
        lastLines.append(line);
        if (lastLines.size() > keptOutputLines)
            lastLines.removeFirst();
    }
}

QString LoaderInstaller::withLastOutput(const QString &message) const
{
    QStringList shown = lastLines;
    if (!partialLine.trimmed().isEmpty())
        shown.append(QString::fromLocal8Bit(partialLine).trimmed());
    while (shown.size() > keptOutputLines)
        shown.removeFirst();
    if (shown.isEmpty())
        return message;
    return message + QStringLiteral("\n\nIts last output:\n") + shown.join(QLatin1Char('\n'));
}

void LoaderInstaller::abort()
{
    if (downloader) {
        // Its transfers belong to the queue, which the action aborts; this only silences it.
        disconnect(downloader, nullptr, this, nullptr);
        downloader->deleteLater();
        downloader = nullptr;
    }
    delete inactivityTimer;
    inactivityTimer = nullptr;
    if (process) {
        QProcess *running = process;
        process = nullptr;
        disconnect(running, nullptr, this, nullptr);
        running->kill();
        running->waitForFinished(5000);
        running->deleteLater();
    }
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
