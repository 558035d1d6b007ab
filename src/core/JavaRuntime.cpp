#include "JavaRuntime.h"

#include "SiteDocuments.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSysInfo>

#include <memory>
#include <vector>

namespace JavaRuntime {

namespace {

using Platform = LauncherPaths::Platform;

// "-version" prints a few hundred bytes; a candidate that goes on and on is no java.
constexpr qsizetype maxProbeOutput = 16 * 1024;

// The folder of the Microsoft Store launcher's package below %LOCALAPPDATA%.
const QString storePackageRuntime =
    QStringLiteral("/Packages/Microsoft.4297127D64EC6_8wekyb3d8bbwe/LocalCache/Local/runtime");

// Rooted: "/x" everywhere, also "C:/x" and "//server/share" on Windows. "C:x" is relative to
// drive C's working directory, and is not.
bool isRooted(Platform platform, const QString &folder)
{
    if (folder.startsWith(QLatin1Char('/')))
        return true;
    return platform == Platform::Windows && folder.size() >= 3 && folder[0].isLetter() &&
           folder[1] == QLatin1Char(':') && folder[2] == QLatin1Char('/');
}

// A folder from a Windows environment variable with "/" separators and no trailing one; empty
// when it is not an absolute path. QDir::fromNativeSeparators() leaves backslashes alone off
// Windows, and this rule is checked there too.
QString windowsFolder(QString folder)
{
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Not QDir::cleanPath(): off Windows it would fold the "//" of a network share into one.
    while (folder.size() > 3 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return isRooted(Platform::Windows, folder) ? folder : QString();
}

QString seconds(std::chrono::milliseconds duration)
{
    return QString::number(double(duration.count()) / 1000);
}

QMutex chosenMutex;
// Set once the running program has looked; the inner optional is empty when it found none.
std::optional<std::optional<Java>> chosenJava;

} // namespace

QStringList executableNames(Platform platform)
{
    if (platform == Platform::Windows)
        return {QStringLiteral("java.exe"), QStringLiteral("javaw.exe")};
    return {QStringLiteral("java")};
}

QString find(Platform platform, const QStringList &searchPath,
             const std::function<bool(const QString &)> &isExecutableFile)
{
    const QStringList names = executableNames(platform);
    for (QString folder : searchPath) {
        if (platform == Platform::Windows) {
            // QDir::fromNativeSeparators() leaves backslashes alone off Windows, and this rule is
            // checked there too.
            folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
            if (folder.size() >= 2 && folder.startsWith(QLatin1Char('"')) &&
                folder.endsWith(QLatin1Char('"')))
                folder = folder.mid(1, folder.size() - 2);
        }
        if (!isRooted(platform, folder))
            continue;
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        for (const QString &name : names) {
            if (isExecutableFile(folder + name))
                return folder + name;
        }
    }
    return {};
}

bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

QStringList runtimePlatforms(Platform platform, const QString &cpuArchitecture)
{
    const bool arm64 = cpuArchitecture == QLatin1String("arm64");
    const bool x64 = cpuArchitecture == QLatin1String("x86_64");
    const bool x86 = cpuArchitecture == QLatin1String("i386");
    switch (platform) {
    case Platform::Windows:
        // Windows on ARM runs x64 and x86 programs through its emulation.
        if (arm64)
            return {QStringLiteral("windows-arm64"), QStringLiteral("windows-x64"),
                    QStringLiteral("windows-x86")};
        if (x64)
            return {QStringLiteral("windows-x64"), QStringLiteral("windows-x86")};
        if (x86)
            return {QStringLiteral("windows-x86")};
        break;
    case Platform::MacOS:
        // An Intel runtime still runs on Apple silicon through Rosetta.
        if (arm64)
            return {QStringLiteral("mac-os-arm64"), QStringLiteral("mac-os")};
        if (x64)
            return {QStringLiteral("mac-os")};
        break;
    case Platform::OtherUnix:
        // "linux" is the launcher's x64 folder: it runs nowhere else.
        if (x64)
            return {QStringLiteral("linux"), QStringLiteral("linux-i386")};
        if (x86)
            return {QStringLiteral("linux-i386")};
        break;
    }
    return {};
}

QStringList runtimeFolders(Platform platform, const QString &launcherDir, const QString &home,
                           const std::function<QString(const QString &)> &environment)
{
    QStringList folders;
    const auto add = [&folders, platform](const QString &folder) {
        const Qt::CaseSensitivity sensitivity =
            platform == Platform::Windows ? Qt::CaseInsensitive : Qt::CaseSensitive;
        if (isRooted(platform, folder) && !folders.contains(folder, sensitivity))
            folders.append(folder);
    };
    add(launcherDir + QLatin1String("/runtime"));
    if (platform != Platform::Windows)
        return folders;

    QString localAppData = windowsFolder(environment(QStringLiteral("LOCALAPPDATA")));
    if (localAppData.isEmpty())
        localAppData = home + QLatin1String("/AppData/Local");
    add(localAppData + storePackageRuntime);
    // A 64-bit program sees the 32-bit programs' folder as ProgramFiles(x86); 32-bit Windows has
    // only ProgramFiles. Older installers named the folder "Minecraft".
    for (const QString &variable : {QStringLiteral("ProgramFiles(x86)"), QStringLiteral("ProgramFiles")}) {
        const QString programs = windowsFolder(environment(variable));
        if (programs.isEmpty())
            continue;
        add(programs + QLatin1String("/Minecraft Launcher/runtime"));
        add(programs + QLatin1String("/Minecraft/runtime"));
    }
    return folders;
}

QStringList launcherCandidates(Platform platform, const QStringList &runtimeFolders,
                               const QStringList &platformFolders,
                               const std::function<bool(const QString &)> &isExecutableFile)
{
    // On macOS each runtime is a bundle, its java inside the bundle's home.
    const QString binFolder = platform == Platform::MacOS ? QStringLiteral("/jre.bundle/Contents/Home/bin/")
                                                          : QStringLiteral("/bin/");
    const QStringList names = executableNames(platform);
    QStringList candidates;
    for (const QString &root : runtimeFolders) {
        const QStringList components =
            QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QString &component : components) {
            for (const QString &platformFolder : platformFolders) {
                const QString bin = root + QLatin1Char('/') + component + QLatin1Char('/') + platformFolder +
                                    QLatin1Char('/') + component + binFolder;
                for (const QString &name : names) {
                    if (isExecutableFile(bin + name)) {
                        candidates.append(bin + name);
                        break;
                    }
                }
            }
        }
    }
    return candidates;
}

QString versionFromOutput(const QByteArray &output)
{
    // "openjdk version "21.0.3" 2024-04-16", "java version "1.8.0_402"". A line java prints first
    // for JAVA_TOOL_OPTIONS ("Picked up ...") carries no version.
    static const QRegularExpression versionLine(
        QStringLiteral(R"re(^\S+ version "([0-9][0-9A-Za-z._+-]{0,39})")re"));
    for (const QByteArray &line : output.split('\n')) {
        const QRegularExpressionMatch match = versionLine.match(QString::fromLatin1(line.trimmed()));
        if (match.hasMatch())
            return match.captured(1);
    }
    return {};
}

QVersionNumber versionNumber(const QString &version)
{
    QString text = version;
    // "1.8.0_402": the update number counts like a fourth part, the leading "1." not at all.
    text.replace(QLatin1Char('_'), QLatin1Char('.'));
    const QVersionNumber number = QVersionNumber::fromString(text);
    if (number.majorVersion() == 1 && number.segmentCount() > 1)
        return QVersionNumber(number.segments().mid(1));
    return number;
}

QList<Java> probe(const QStringList &candidates, std::chrono::milliseconds timeout, QList<Skipped> *skipped)
{
    // All at once: the wait is that of the slowest, not the sum.
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const QString &path : candidates) {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->setStandardInputFile(QProcess::nullDevice());
        process->start(path, {QStringLiteral("-version")}, QIODevice::ReadOnly);
        processes.push_back(std::move(process));
    }
    const QDeadlineTimer deadline(timeout);

    QList<Java> answered;
    for (std::size_t index = 0; index < processes.size(); ++index) {
        QProcess &process = *processes[index];
        const QString &path = candidates.at(qsizetype(index));
        QByteArray output;
        bool tooLong = false;
        // The others write into their pipes meanwhile; the few bytes of "-version" fit there. Past
        // the deadline the waits take no time, but still notice a candidate that answered while an
        // earlier one kept this loop waiting: QProcess learns of an end only when asked.
        if (process.waitForStarted(int(deadline.remainingTime()))) {
            while (process.state() != QProcess::NotRunning) {
                const int wait = int(deadline.remainingTime());
                const bool readable = process.waitForReadyRead(wait);
                output += process.readAll();
                if (output.size() > maxProbeOutput) {
                    tooLong = true;
                    break;
                }
                if (!readable && process.state() != QProcess::NotRunning && !process.waitForFinished(wait))
                    break;
            }
            output += process.readAll();
        }

        QString reason;
        if (process.error() == QProcess::FailedToStart)
            reason = QStringLiteral("it could not be started (%1)").arg(process.errorString());
        else if (tooLong)
            reason = QStringLiteral("it printed more than a version");
        else if (process.state() != QProcess::NotRunning)
            reason = QStringLiteral("it did not answer within %1 seconds").arg(seconds(timeout));
        else if (process.exitStatus() == QProcess::CrashExit)
            reason = QStringLiteral("it crashed");
        else if (process.exitCode() != 0)
            reason = QStringLiteral("it exited with code %1").arg(process.exitCode());

        const QString version = reason.isEmpty() ? versionFromOutput(output) : QString();
        if (reason.isEmpty() && version.isEmpty())
            reason = QStringLiteral("it printed no version");
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(1000);
        }
        if (!reason.isEmpty()) {
            if (skipped)
                skipped->append({path, reason});
            continue;
        }
        answered.append({path, version});
    }
    return answered;
}

Search choose(Platform platform, const QStringList &searchPath, const QStringList &runtimeFolders,
              const QStringList &platformFolders, std::chrono::milliseconds timeout)
{
    Search search;
    search.runtimeFolders = runtimeFolders;
    const QString onPath = find(platform, searchPath, isExecutableFile);
    if (!onPath.isEmpty()) {
        const QList<Java> answered = probe({onPath}, timeout, &search.skipped);
        if (!answered.isEmpty()) {
            search.java = answered.first();
            return search;
        }
    }

    QStringList candidates = launcherCandidates(platform, runtimeFolders, platformFolders, isExecutableFile);
    candidates.removeAll(onPath);
    if (candidates.size() > maxLauncherCandidates) {
        qInfo().noquote() << QStringLiteral(
                                 "Found %1 of the launcher's Java runtimes; only the first %2 are tried.")
                                 .arg(candidates.size())
                                 .arg(maxLauncherCandidates);
        candidates.resize(maxLauncherCandidates);
    }
    for (const Java &java : probe(candidates, timeout, &search.skipped)) {
        if (!search.java || versionNumber(java.version) > versionNumber(search.java->version))
            search.java = java;
    }
    return search;
}

namespace {

// The running program's PATH, launcher folders and processor.
struct Places
{
    Platform platform = LauncherPaths::currentPlatform();
    QStringList searchPath;
    QStringList runtimeFolders;
    QStringList platformFolders;
};

Places runningPlaces()
{
    Places places;
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    places.searchPath =
        environment.value(QStringLiteral("PATH")).split(QDir::listSeparator(), Qt::SkipEmptyParts);
    places.runtimeFolders = runtimeFolders(places.platform, LauncherPaths::launcherDir(), LauncherPaths::homeDir(),
                                           [&environment](const QString &name) {
                                               return environment.value(name);
                                           });
    places.platformFolders = runtimePlatforms(places.platform, QSysInfo::currentCpuArchitecture());
    return places;
}

} // namespace

Search candidates()
{
    const Places places = runningPlaces();
    Search search;
    search.runtimeFolders = places.runtimeFolders;
    if (!find(places.platform, places.searchPath, isExecutableFile).isEmpty() ||
        !launcherCandidates(places.platform, places.runtimeFolders, places.platformFolders, isExecutableFile)
             .isEmpty())
        search.java = Java();
    return search;
}

Search choose()
{
    const Places places = runningPlaces();
    const Search search =
        choose(places.platform, places.searchPath, places.runtimeFolders, places.platformFolders);

    for (const Skipped &candidate : search.skipped)
        qInfo().noquote() << QStringLiteral("Skipped java %1: %2.")
                                 .arg(QDir::toNativeSeparators(candidate.path), candidate.reason);
    if (search.java)
        qInfo().noquote() << QStringLiteral("Using java %1 (%2).")
                                 .arg(QDir::toNativeSeparators(search.java->path), search.java->version);
    else
        qInfo("Found no java that runs, on PATH or among the launcher's Java runtimes.");

    const QMutexLocker locker(&chosenMutex);
    chosenJava = search.java;
    return search;
}

std::optional<Java> chosen()
{
    {
        const QMutexLocker locker(&chosenMutex);
        if (chosenJava)
            return *chosenJava;
    }
    return choose().java;
}

QString searchReport(const Search &search)
{
    QString report = QStringLiteral("Corvane looked for java on PATH and in the Minecraft Launcher's Java "
                                    "runtimes, in:");
    for (const QString &folder : search.runtimeFolders)
        report += QLatin1Char('\n') + SiteDocuments::quoted(QDir::toNativeSeparators(folder), 260);
    if (!search.skipped.isEmpty()) {
        report += QStringLiteral("\n\nThese did not answer \"-version\":");
        for (const Skipped &candidate : search.skipped)
            report += QLatin1Char('\n') +
                      SiteDocuments::quoted(QDir::toNativeSeparators(candidate.path), 260) +
                      QStringLiteral(": ") + candidate.reason;
    }
    report += QStringLiteral("\n\nStarting a game once in the Minecraft Launcher makes it download its own "
                             "Java, which Corvane then uses.");
    return report;
}

} // namespace JavaRuntime
