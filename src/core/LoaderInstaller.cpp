#include "LoaderInstaller.h"

#include "Constants.h"
#include "Downloader.h"
#include "JavaRuntime.h"
#include "LauncherProfiles.h"
#include "SiteDocuments.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#if defined(Q_OS_LINUX)
#include <csignal>
#include <sys/prctl.h>
#endif

namespace {

const QString loaderFileName = QStringLiteral("loader.jar");

QString loaderPath()
{
    return PROFILEDIR.filePath(loaderFileName);
}

// As the launcher writes paths: with backslashes on Windows.
QString profileGameDir()
{
    return QDir::toNativeSeparators(PROFILEDIR.path());
}

// Only a listed entry counts: an id such as ".." or "a/b" never names one, so whatever acts on
// the answer stays inside "versions".
QStringList versionFolders()
{
    QDir versions = MINECRAFTDIR;
    if (!versions.cd(QStringLiteral("versions")))
        return {};
    return versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

bool versionFolderExists(const QString &loaderId)
{
    QDir versions = MINECRAFTDIR;
    // Without a "versions" directory there is nothing to find; the listing must not fall back
    // to the launcher directory itself.
    return versions.cd(QStringLiteral("versions")) &&
           versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted).contains(loaderId);
}

} // namespace

LoaderInstaller::LoaderInstaller(QString loaderId, QString loaderCommand, QString javaPath,
                                 std::chrono::milliseconds inactivityLimit, QObject *parent)
    : QObject(parent)
    , loaderId(std::move(loaderId))
    , loaderCommand(std::move(loaderCommand))
    , javaPath(std::move(javaPath))
    , inactivityLimit(inactivityLimit)
{
}

LoaderInstaller::~LoaderInstaller()
{
    abort();
}

bool LoaderInstaller::loaderVersionExists() const
{
    const bool found = versionFolderExists(loaderId);
    qInfo(found ? "Loader found." : "No loader found.");
    return found;
}

Result<> LoaderInstaller::fetchLoader()
{
    auto *loaderDownloader = new Downloader(sharedQueue, this);
    if (const Result<> queued = loaderDownloader->fetch(syncUrl(loaderFileName), PROFILEDIR, expectedLoader);
        !queued) {
        delete loaderDownloader;
        return queued;
    }
    downloader = loaderDownloader;
    connect(loaderDownloader, &Downloader::downloadFailed, this, &LoaderInstaller::loaderFailed);
    connect(loaderDownloader, &Downloader::downloadFinished, this, [this, loaderDownloader] {
        loaderDownloader->deleteLater();
        emit loaderDownloadFinished();
    });
    return {};
}

void LoaderInstaller::downloadLoader()
{
    throwOnFailure(fetchLoader());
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

const QString &LoaderInstaller::javaExecutable() const
{
    // Looked for only when needed: trying a java costs a tenth of a second or more, and most runs
    // install no loader.
    if (javaPath.isEmpty())
        javaPath = JavaRuntime::chosen().value_or(JavaRuntime::Java()).path;
    return javaPath;
}

void LoaderInstaller::installLoader()
{
    throwOnFailure(runInstaller());
}

Result<> LoaderInstaller::runInstaller()
{
    if (!QFile::exists(loaderPath()))
        return Result<>::failure(
            tr("Cannot find loader.jar") + QLatin1String("\n\n") +
            tr("The mod loader's installer should be at %1, but it is not there.")
                .arg(SiteDocuments::quoted(QDir::toNativeSeparators(loaderPath()), 300)));

    const QStringList arguments = installerArguments();
    qInfo().noquote() << "Running the loader installer:" << QDir::toNativeSeparators(javaExecutable())
                      << arguments.join(QLatin1Char(' '));

    lastLines.clear();
    partialLine.clear();
    versionWasMissing = !versionFolderExists(loaderId);
    versionsBefore = versionFolders();
    process = new QProcess(this);
    // A GUI program has no console to show this output; it goes to the log and, on failure, to
    // the player. Standard input is the null device, so an installer that asks a question gets
    // an end of file instead of waiting for ever.
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setWorkingDirectory(PROFILEDIR.path());
#if defined(Q_OS_LINUX)
    // Should this program be killed or crash, the installer goes with it instead of running on.
    process->setChildProcessModifier([] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
#endif

    inactivityTimer = new QTimer(this);
    inactivityTimer->setSingleShot(true);
    inactivityTimer->setInterval(inactivityLimit);
    connect(inactivityTimer, &QTimer::timeout, this, [this] {
        const QProcess *stuck = process;
        if (!stuck)
            return;
        const qint64 minutes = std::chrono::duration_cast<std::chrono::minutes>(inactivityLimit).count();
        // Seconds may have a fraction, which plural forms do not cover.
        const QString limit =
            minutes >= 1 ? QCoreApplication::translate("LoaderInstaller", "%n minutes", nullptr, int(minutes))
                         : QCoreApplication::translate("LoaderInstaller", "%1 seconds")
                               .arg(double(inactivityLimit.count()) / 1000);
        const QString message = withLastOutput(
            QCoreApplication::translate(
                "LoaderInstaller", "The loader installer stopped responding: it wrote nothing for %1, so it "
                                   "was stopped.")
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
        const QString missing =
            status == QProcess::NormalExit && exitCode == 0 ? missingVersionProblem() : QString();
        if (status == QProcess::CrashExit || exitCode != 0 || !missing.isEmpty())
            discardPartialVersion();
        if (!missing.isEmpty())
            emit loaderFailed(withLastOutput(missing));
        else if (status == QProcess::CrashExit)
            emit loaderFailed(withLastOutput(
                QCoreApplication::translate("LoaderInstaller", "The loader installer crashed.")));
        else if (exitCode != 0)
            emit loaderFailed(
                withLastOutput(QCoreApplication::translate("LoaderInstaller",
                                                           "The loader installer failed with exit code %1.")
                                   .arg(exitCode)));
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
        emit loaderFailed(
            QCoreApplication::translate("LoaderInstaller",
                                        "Java could not be started to install the loader: %1.\n\nCorvane "
                                        "tried the java at %2.")
                .arg(reason, SiteDocuments::quoted(QDir::toNativeSeparators(javaExecutable()), 300)));
        emit loaderInstalled();
    });
    inactivityTimer->start();
    process->start(javaExecutable(), arguments, QIODevice::ReadOnly);
    return {};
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
    return message + QLatin1String("\n\n") +
           QCoreApplication::translate("LoaderInstaller", "Its last output:") + QLatin1Char('\n') +
           shown.join(QLatin1Char('\n'));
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
        discardPartialVersion();
    }
}

QString LoaderInstaller::missingVersionProblem() const
{
    // The launcher starts a version by its <id>/<id>.json: an installer that made another one
    // (the owner gave "...-1.20" where it writes "...-1.20.1") leaves an entry that cannot start,
    // and a next run that installs again.
    if (QFileInfo(MINECRAFTDIR.filePath(QStringLiteral("versions/%1/%1.json").arg(loaderId))).isFile())
        return {};
    QStringList made;
    for (const QString &version : versionFolders()) {
        if (!versionsBefore.contains(version) && version != loaderId)
            made.append(SiteDocuments::quoted(version, 120));
    }
    qInfo().noquote() << "The loader installer did not make the version" << loaderId
                      << (made.isEmpty() ? QStringLiteral("(and no other)")
                                         : QStringLiteral("but made ") + made.join(QStringLiteral(", ")));
    if (made.isEmpty())
        return QCoreApplication::translate(
                   "LoaderInstaller",
                   "The loader installer finished, but it did not make the game version %1 that this profile "
                   "starts, nor any other. Tell your server owner: the site's loader id does not match what "
                   "its "
                   "installer installs.")
            .arg(SiteDocuments::quoted(loaderId, 120));
    return QCoreApplication::translate(
               "LoaderInstaller",
               "The loader installer finished, but it made the game version %2, not %1 that this profile "
               "starts. Tell your server owner: the site's loader id does not match what its installer "
               "installs.")
        .arg(SiteDocuments::quoted(loaderId, 120), made.join(QStringLiteral(", ")));
}

void LoaderInstaller::discardPartialVersion()
{
    if (!versionWasMissing || !versionFolderExists(loaderId))
        return;
    qInfo().noquote() << "Removing the loader version the installer left unfinished:" << loaderId;
    if (!QDir(MINECRAFTDIR.filePath(QStringLiteral("versions/") + loaderId)).removeRecursively())
        qInfo("Some of its files could not be removed.");
}

LauncherProfiles::EntryState LoaderInstaller::profileState() const
{
    return LauncherProfiles::entryState(MINECRAFTDIR, loaderId, profileGameDir());
}

void LoaderInstaller::addProfile() const
{
    LauncherProfiles::writeEntry(MINECRAFTDIR, loaderId, profileGameDir());
}

bool LoaderInstaller::removeProfile()
{
    return LauncherProfiles::removeEntry(MINECRAFTDIR);
}
