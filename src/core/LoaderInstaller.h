#pragma once

#include "LauncherProfiles.h"
#include "Result.h"
#include "TransferQueue.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

class Downloader;
class QProcess;
class QTimer;

class LoaderInstaller : public QObject
{
    Q_OBJECT

public:
    // An installer that neither writes a line nor exits for this long is stuck (waiting for input
    // that never comes, say) and is stopped.
    static constexpr std::chrono::milliseconds defaultInactivityLimit = std::chrono::minutes(10);
    // How many of the installer's last output lines a failure message shows.
    static constexpr int keptOutputLines = 12;

    // javaPath: empty means the java chosen at start-up (JavaRuntime::chosen()).
    LoaderInstaller(QString loaderId, QString loaderCommand, QString javaPath = {},
                    std::chrono::milliseconds inactivityLimit = defaultInactivityLimit,
                    QObject *parent = nullptr);
    ~LoaderInstaller() override;

    const QString &id() const { return loaderId; }

    // Whether the launcher's "versions" directory already holds this loader version.
    bool loaderVersionExists() const;
    // Fetches "loader.jar" into the profile directory; refused, with why, when it cannot be stored
    // there (TransferQueue::checkTarget), and then nothing is queued.
    Result<> fetchLoader();
    // As fetchLoader(), throwing std::runtime_error with the refusal.
    void downloadLoader();
    // Runs the downloaded installer with java; refused ("Cannot find loader.jar" and where it
    // should be) when it is not there, and then nothing is started.
    Result<> runInstaller();
    // As runInstaller(), throwing std::runtime_error with the refusal.
    void installLoader();
    // Stops a running download or installer; nothing is reported after it.
    void abort();

    // The downloads share this queue (the installer's own one otherwise); the size and hash that
    // loader.jar must have, when the site gives them.
    void setTransferQueue(TransferQueue *queue) { sharedQueue = queue; }
    void setExpectedLoader(std::optional<TransferQueue::Expected> expected)
    {
        expectedLoader = std::move(expected);
    }
    const std::optional<TransferQueue::Expected> &expectedLoaderFile() const { return expectedLoader; }

    // Whether the launcher's "corvane" entry names this loader and this install's profile folder;
    // throws when a profile file cannot be read (see LauncherProfiles::entryState).
    LauncherProfiles::EntryState profileState() const;
    // Adds the "corvane" entry to the launcher's profile files, or brings its version and game
    // folder up to date; throws on failure (see LauncherProfiles::writeEntry).
    void addProfile() const;
    // Takes the "corvane" entry out of the launcher's profile files; false when there was none (the
    // files are then left untouched).
    static bool removeProfile();

    // The command line the installer runs with, for the log.
    QStringList installerArguments() const;
    const QString &javaExecutable() const;

signals:
    void loaderDownloadFinished() const;
    void loaderInstalled() const;
    // The download failed, java could not be started, or the installer did not exit with 0.
    // Comes just before the signal that ends that stage.
    void loaderFailed(const QString &message) const;

private:
    void onOutput();
    QString withLastOutput(const QString &message) const;
    // An installer that failed or was stopped may have written its version folder already; the
    // next run only installs the loader when that folder is missing, so a half one must go.
    void discardPartialVersion();
    // After an installer that exited with 0: why the version this profile names is not there, or
    // empty when it is.
    QString missingVersionProblem() const;

    QString loaderId;
    QString loaderCommand;
    mutable QString javaPath;
    std::chrono::milliseconds inactivityLimit;
    TransferQueue *sharedQueue = nullptr;
    std::optional<TransferQueue::Expected> expectedLoader;
    QPointer<Downloader> downloader;
    QPointer<QProcess> process;
    QTimer *inactivityTimer = nullptr;
    QByteArray partialLine;
    QStringList lastLines;
    bool versionWasMissing = false;
    // The launcher's version folders before the installer ran: what it made is what is new after.
    QStringList versionsBefore;
};
