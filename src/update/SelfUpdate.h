#pragma once

#include "ProgramOffer.h"

#include <QByteArray>
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

class QProcess;
class QTimer;
class TransferQueue;

// The program keeps itself current from the owner's signed site: when "program" offers a newer
// version for this platform, the package is downloaded through the transfer queue (size and SHA-256
// checked), unpacked beside the program's folder, started once with --version, and swapped in
// (ProgramSwap). Any failure leaves the old program in place, logs why, and the run goes on with
// it. A task with one end: finished(true) once the new program is in place, false otherwise.
class SelfUpdate : public QObject
{
    Q_OBJECT

public:
    struct Installation
    {
        QString root;       // the package's folder: the one holding bin/ (on macOS the .app bundle)
        // What a player starts and an update restarts, relative to root ("bin/corvane"): the
        // program itself, or in the versioned layout the stub that starts it.
        QString executable;
        SiteDocuments::ProgramVersion version;
        QString platform;  // SiteDocuments::currentPlatform()
        QString publicKey; // the build's signing key; empty: never updates
        // In the versioned layout (ProgramSwap::switchVersion): the folder in bin/ this program
        // runs from ("app-1.2.3"). Empty when the program lies in bin/ itself.
        QString versionFolder;
    };

    // The running program as the build and its path describe it.
    static Installation thisProgram();
    // The package around the program at programPath (root, executable, versionFolder).
    static Installation installationAt(const QString &programPath);
    // Why the program at installation cannot replace itself (no key, no package around it, a
    // system folder, no permission to write); empty when it can.
    static QString whyNotUpdatable(const Installation &installation);
    // Beside the program's folder: what an update downloads and unpacks, and after a swap the old
    // program, until the next start removes it.
    static QString stagingFolder(const QString &root);
    // Ends a swap that a kill or a power loss interrupted (ProgramSwap::recover), unless another
    // run is updating right now; first at every start, before tidyUp. Empty when root holds one
    // whole program, else why it does not, for the player's box.
    static QString recoverInterruptedSwap(const QString &root);
    // Removes what an earlier update left beside the program, unless another run is updating it or
    // a swap is not finished.
    static void tidyUp(const QString &root);
    // In the versioned layout, removes the version folders that are neither current nor this
    // program's, unless another run is updating or a swap is not finished; at every start, after
    // recoverInterruptedSwap.
    static void removeUnusedVersions(const Installation &installation);
    // Logs which version this one replaced, when an update started it.
    static void noteUpdate();
    // Starts the program at the installation's path with the arguments, telling it which version
    // it replaced. False when it could not be started.
    static bool startUpdated(const Installation &installation, const SiteDocuments::ProgramVersion &from,
                             const QStringList &arguments);

    explicit SelfUpdate(const Installation &installation, QObject *parent = nullptr);
    ~SelfUpdate() override;

    // How long the new program may take to answer --version.
    std::chrono::milliseconds versionCheckTimeout{30000};

    void start();
    // Stops every transfer and process it started and removes what it downloaded.
    void abort();

    // The version now in place, after finished(true).
    std::optional<SiteDocuments::ProgramVersion> installedVersion() const { return newVersion; }

signals:
    void finished(bool updated);
    // While the package arrives: bytes so far of its size.
    void downloading(const SiteDocuments::ProgramVersion &version, qint64 received, qint64 size);

private:
    enum class Phase { Idle, Offer, Documents, Package, VersionCheck, Done };

    void onTransferFinished(int id, const QString &failure);
    void checkDocuments();
    void unpackAndCheck();
    void onVersionAnswer();
    void swapIn();
    void fail(const QString &reason);
    void end(bool updated);
    QString stagingPath(const QString &name) const;

    Installation installation;
    Phase phase = Phase::Idle;
    std::unique_ptr<QLockFile> lock;
    QPointer<TransferQueue> queue;
    QPointer<QProcess> versionProcess;
    QPointer<QTimer> versionTimer;
    int pendingTransfers = 0;
    qint64 receivedBeforePackage = 0;
    QStringList transferFailures;
    std::optional<SiteDocuments::ProgramArchive> archive;
    std::optional<SiteDocuments::ProgramVersion> offeredVersion;
    std::optional<SiteDocuments::ProgramVersion> newVersion;
    QString newRoot;
    QString newVersionFolder; // the package's bin/app-<version>, in the versioned layout
    bool keepStaging = false;
};
