#include "SelfUpdate.h"

#include "Archive.h"
#include "BuildConfig.h"
#include "Constants.h"
#include "Manifest.h"
#include "ProgramSwap.h"
#include "SiteRecord.h"
#include "TransferQueue.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QString updatedFromVariable = u"CORVANE_UPDATED_FROM"_s;
const QString stagingSuffix = u".corvane-update"_s;
// Inside the staging folder.
const QString packageFolder = u"package"_s;
const QString asideFolder = u"old"_s;

// Signature files are a few hundred bytes.
constexpr qint64 maxSignatureSize = 64 * 1024;

QString shown(const QString &path)
{
    return SiteDocuments::quoted(QDir::toNativeSeparators(path), 300);
}

QString lockPath(const QString &root)
{
    return SelfUpdate::stagingFolder(root) + u".lock"_s;
}

std::unique_ptr<QLockFile> takeLock(const QString &root)
{
    auto lock = std::make_unique<QLockFile>(lockPath(root));
    // A lock left by a run that crashed is taken over at once.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

std::optional<QByteArray> readBounded(const QString &path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit)
        return std::nullopt;
    return file.readAll();
}

// Whether the folder takes new entries: a read-only mount refuses even root, whose permissions
// checks otherwise always pass.
bool isWritableFolder(const QString &path)
{
    return QFileInfo(path).isDir() && QFileInfo(path).isWritable();
}

// The package as unpacked: CPack puts everything in one folder named after the package.
QString packageRootIn(const QString &unpacked)
{
    const QFileInfoList entries =
        QDir(unpacked).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (entries.size() == 1 && entries.first().isDir() && !entries.first().isSymLink() &&
        !entries.first().fileName().endsWith(u".app"_s))
        return entries.first().filePath();
    return unpacked;
}

// Whether two small files' bytes differ (one missing counts as different).
bool filesDiffer(const QString &first, const QString &second)
{
    const std::optional<QByteArray> a = readBounded(first, 64 * 1024 * 1024);
    const std::optional<QByteArray> b = readBounded(second, 64 * 1024 * 1024);
    return !a || !b || *a != *b;
}

#if defined(Q_OS_MACOS)
// Untested here (no macOS machine): the disk image is mounted read-only at a private mount point,
// its bundle copied with ditto, which keeps the frameworks' links and attributes, and detached.
QString copyBundleFromDiskImage(const QString &image, const QString &destination)
{
    const QString mountPoint = QFileInfo(destination).absolutePath() + u"/mount"_s;
    if (!QDir().mkpath(mountPoint))
        return u"cannot create %1"_s.arg(shown(mountPoint));
    auto run = [](const QString &program, const QStringList &arguments) {
        QProcess process;
        process.start(program, arguments);
        return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    };
    if (!run(u"/usr/bin/hdiutil"_s, {u"attach"_s, u"-nobrowse"_s, u"-readonly"_s, u"-noautoopen"_s,
                                     u"-mountpoint"_s, mountPoint, image}))
        return u"cannot mount the disk image"_s;
    QString error;
    const QStringList bundles = QDir(mountPoint).entryList({u"*.app"_s}, QDir::Dirs | QDir::NoDotAndDotDot);
    if (bundles.size() != 1)
        error = u"the disk image does not hold one application bundle"_s;
    else if (!QDir().mkpath(destination) ||
             !run(u"/usr/bin/ditto"_s,
                  {QDir(mountPoint).filePath(bundles.first()), QDir(destination).filePath(bundles.first())}))
        error = u"cannot copy the bundle out of the disk image"_s;
    run(u"/usr/bin/hdiutil"_s, {u"detach"_s, mountPoint});
    QDir().rmdir(mountPoint);
    return error;
}
#endif

} // namespace

SelfUpdate::Installation SelfUpdate::thisProgram()
{
    Installation installation = installationAt(QCoreApplication::applicationFilePath());
    installation.platform = SiteDocuments::currentPlatform();
    installation.publicKey = BuildConfig::signingPublicKey();
    installation.version = SiteDocuments::parseProgramVersion(BuildConfig::programVersion())
                               .value_or(SiteDocuments::ProgramVersion{});
    return installation;
}

SelfUpdate::Installation SelfUpdate::installationAt(const QString &programPath)
{
    Installation installation;
    const QFileInfo program(programPath);
    QDir folder = program.absoluteDir();
#if defined(Q_OS_MACOS)
    // corvane.app/Contents/MacOS/corvane: the bundle is replaced whole.
    if (folder.dirName() == u"MacOS"_s && folder.cdUp() && folder.dirName() == u"Contents"_s &&
        folder.cdUp() && folder.dirName().endsWith(u".app"_s)) {
        installation.root = folder.absolutePath();
        installation.executable = u"Contents/MacOS/"_s + program.fileName();
    }
#else
    // <package>/bin/app-<version>/corvane.exe beside bin/current and the stub bin/corvane.exe, as
    // the Windows packages lay it out: the package's root, and the stub is what starts.
    const QString versionFolder = folder.dirName();
    if (versionFolder.startsWith(u"app-"_s) && ProgramSwap::validName(versionFolder) && folder.cdUp() &&
        folder.dirName() == u"bin"_s && QFileInfo(folder.filePath(program.fileName())).isFile() &&
        QFileInfo::exists(folder.filePath(QLatin1StringView(ProgramSwap::currentFileName))) &&
        folder.cdUp()) {
        installation.root = folder.absolutePath();
        installation.executable = u"bin/"_s + program.fileName();
        installation.versionFolder = versionFolder;
        return installation;
    }
    folder = program.absoluteDir();
    // <package>/bin/corvane, as the other packages, and the Windows ones before, lay it out.
    if (folder.dirName() == u"bin"_s && folder.cdUp()) {
        installation.root = folder.absolutePath();
        installation.executable = u"bin/"_s + program.fileName();
    }
#endif
    return installation;
}

QString SelfUpdate::whyNotUpdatable(const Installation &installation)
{
    if (installation.publicKey.isEmpty())
        return u"this build has no signing key, so nothing vouches for a program from the sync site"_s;
    if (installation.platform.isEmpty())
        return u"no release package is made for this platform"_s;
    if (installation.root.isEmpty())
        return u"it does not run from a release package"_s;
    const QString root = QDir::cleanPath(installation.root);
    const QString parent = QFileInfo(root).absolutePath();
#if defined(Q_OS_LINUX)
    // The system's package manager owns what lies there.
    if (root.startsWith(u"/usr/"_s))
        return u"it is installed in %1, which the system's package manager keeps"_s.arg(shown(root));
#endif
    if (!QFileInfo(QDir(root).filePath(installation.executable)).isFile())
        return u"it does not run from a release package"_s;
    if (!isWritableFolder(root) || !isWritableFolder(parent))
        return u"this user cannot write its folder %1"_s.arg(shown(root));
    return {};
}

QString SelfUpdate::stagingFolder(const QString &root)
{
    return QDir::cleanPath(root) + stagingSuffix;
}

QString SelfUpdate::recoverInterruptedSwap(const QString &root)
{
    if (!ProgramSwap::hasUnfinishedSwap(root))
        return {};
    const std::unique_ptr<QLockFile> lock = takeLock(root);
    if (!lock)
        return {}; // the swap is another run's, still going on
    const ProgramSwap::Recovery recovery = ProgramSwap::recover(root);
    switch (recovery.outcome) {
    case ProgramSwap::Recovery::Outcome::NothingToDo:
        return {};
    case ProgramSwap::Recovery::Outcome::Finished:
        qInfo().noquote() << u"Finished an interrupted update: %1 holds the new program."_s.arg(shown(root));
        return {};
    case ProgramSwap::Recovery::Outcome::RolledBack:
        qInfo().noquote() << u"Rolled back an interrupted update: %1 holds the old program again."_s.arg(
            shown(root));
        return {};
    case ProgramSwap::Recovery::Outcome::Failed:
        break;
    }
    const QString why = u"An interrupted update of %1 could not be finished or rolled back: %2. %3 and %4 "
                        u"stay as they are for the next start."_s.arg(shown(root), recovery.error,
                                                                      shown(ProgramSwap::journalPath(root)),
                                                                      shown(stagingFolder(root)));
    qInfo().noquote() << why;
    if (recovery.rootWhole) {
        qInfo().noquote() << u"%1 holds one whole program all the same; it goes on."_s.arg(shown(root));
        return {};
    }
    return why;
}

void SelfUpdate::tidyUp(const QString &root)
{
    const QString staging = stagingFolder(root);
    if (!QFileInfo::exists(staging))
        return;
    const std::unique_ptr<QLockFile> lock = takeLock(root);
    if (!lock)
        return; // another run is updating right now
    // The swap's journal names the files in here that a later start needs to end it.
    if (ProgramSwap::hasUnfinishedSwap(root)) {
        qInfo().noquote() << u"Kept %1: an interrupted update is not finished."_s.arg(shown(staging));
        return;
    }
    if (QDir(staging).removeRecursively())
        qInfo().noquote() << u"Removed %1, what the last update left beside the program."_s.arg(
            shown(staging));
    else
        qInfo().noquote() << u"Could not remove all of %1, what the last update left beside the program."_s
                                 .arg(shown(staging));
}

void SelfUpdate::removeUnusedVersions(const Installation &installation)
{
    if (installation.versionFolder.isEmpty())
        return;
    const std::unique_ptr<QLockFile> lock = takeLock(installation.root);
    // Another run may be moving its new version in, or a swap's journal may name these files.
    if (!lock || ProgramSwap::hasUnfinishedSwap(installation.root))
        return;
    const QString bin = QFileInfo(QDir(installation.root).filePath(installation.executable)).absolutePath();
    const QStringList removed = ProgramSwap::removeUnusedVersions(bin, installation.versionFolder);
    if (!removed.isEmpty())
        qInfo().noquote() << u"Removed what earlier versions left in %1: %2."_s.arg(shown(bin),
                                                                                    removed.join(u", "_s));
}

void SelfUpdate::noteUpdate()
{
    // Only a version: whatever else the variable holds is not shown.
    const std::optional<SiteDocuments::ProgramVersion> from =
        SiteDocuments::parseProgramVersion(qEnvironmentVariable(qPrintable(updatedFromVariable)));
    // Programs this one starts (java) have nothing to do with it.
    qunsetenv(qPrintable(updatedFromVariable));
    if (from)
        qInfo().noquote() << u"Corvane was updated from %1 to %2."_s.arg(from->toString(),
                                                                         BuildConfig::programVersion());
}

bool SelfUpdate::startUpdated(const Installation &installation, const SiteDocuments::ProgramVersion &from,
                              const QStringList &arguments)
{
    QProcess process;
    process.setProgram(QDir(installation.root).filePath(installation.executable));
    process.setArguments(arguments);
    process.setWorkingDirectory(QDir::currentPath());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(updatedFromVariable, from.toString());
    process.setProcessEnvironment(environment);
    return process.startDetached();
}

SelfUpdate::SelfUpdate(const Installation &installation, QObject *parent)
    : QObject(parent)
    , installation(installation)
{
    this->installation.root = QDir::cleanPath(installation.root);
}

SelfUpdate::~SelfUpdate()
{
    // Nobody listens any more; what was started still stops and what was downloaded still goes.
    blockSignals(true);
    abort();
}

QString SelfUpdate::stagingPath(const QString &name) const
{
    return QDir(stagingFolder(installation.root)).filePath(name);
}

void SelfUpdate::start()
{
    phase = Phase::Offer;
    lock = takeLock(installation.root);
    if (!lock)
        return fail(u"another Corvane is updating this program right now"_s);
    const QString staging = stagingFolder(installation.root);
    if (ProgramSwap::hasUnfinishedSwap(installation.root)) {
        keepStaging = true;
        return fail(u"an interrupted update is not finished (%1)"_s.arg(
            shown(ProgramSwap::journalPath(installation.root))));
    }
    // Left by a run that ended before it could tidy up.
    if (QFileInfo::exists(staging) && !QDir(staging).removeRecursively())
        return fail(u"cannot remove %1, left by an earlier update"_s.arg(shown(staging)));
    if (!QDir().mkdir(staging))
        return fail(u"cannot create %1 beside the program"_s.arg(shown(staging)));

    queue = new TransferQueue(this);
    connect(queue, &TransferQueue::transferFinished, this, &SelfUpdate::onTransferFinished);
    // The documents have no announced size: an endless one must not fill the disk.
    connect(queue, &TransferQueue::bytesReceivedChanged, this, [this](qint64 total) {
        const qint64 limit =
            SiteDocuments::maxProgramOfferSize + SiteDocuments::maxManifestSize + 2 * maxSignatureSize;
        if ((phase == Phase::Offer || phase == Phase::Documents) && total > limit) {
            queue->abort();
            fail(u"the sync site's documents are larger than %1 bytes"_s.arg(limit));
        } else if (phase == Phase::Package) {
            emit downloading(*offeredVersion, total - receivedBeforePackage, archive->size);
        }
    });
    if (const Result<int> queued = queue->tryEnqueue(syncUrl(SiteDocuments::programOfferName), QDir(staging),
                                                     SiteDocuments::programOfferName);
        !queued)
        return fail(queued.message());
    pendingTransfers = 1;
}

void SelfUpdate::abort()
{
    if (phase == Phase::Idle || phase == Phase::Done)
        return;
    if (queue)
        queue->abort();
    if (versionProcess) {
        versionProcess->disconnect(this);
        versionProcess->kill();
        versionProcess->waitForFinished(5000);
    }
    fail(u"it was cancelled"_s);
}

void SelfUpdate::onTransferFinished(int, const QString &failure)
{
    if (!failure.isEmpty())
        transferFailures << failure;
    if (--pendingTransfers > 0)
        return;
    const QStringList failures = std::exchange(transferFailures, {});
    const QDir staging(stagingFolder(installation.root));

    if (phase == Phase::Offer) {
        if (!failures.isEmpty()) {
            // No offer is the usual case: most publishes have none.
            qInfo().noquote() << u"No new program from the sync site: %1"_s.arg(failures.first());
            return end(false);
        }
        phase = Phase::Documents;
        const QStringList documents{u"manifest"_s, u"manifest.minisig"_s,
                                    QString(SiteDocuments::programOfferSignatureName)};
        // The staging folder may have gone since the offer arrived.
        for (const QString &name : documents) {
            if (const Result<> target = TransferQueue::checkTarget(staging, name); !target)
                return fail(target.message());
        }
        pendingTransfers = int(documents.size());
        for (const QString &name : documents)
            queue->enqueueChecked(syncUrl(name), staging, name);
        return;
    }
    if (!failures.isEmpty())
        return fail(failures.join(u' '));
    if (phase == Phase::Documents)
        return checkDocuments();
    if (phase == Phase::Package)
        return unpackAndCheck();
}

void SelfUpdate::checkDocuments()
{
    const auto offerBytes =
        readBounded(stagingPath(SiteDocuments::programOfferName), SiteDocuments::maxProgramOfferSize);
    const auto offerSignature =
        readBounded(stagingPath(SiteDocuments::programOfferSignatureName), maxSignatureSize);
    const auto manifest = readBounded(stagingPath(u"manifest"_s), SiteDocuments::maxManifestSize);
    const auto manifestSignature = readBounded(stagingPath(u"manifest.minisig"_s), maxSignatureSize);
    for (const QString &name :
         {QString(SiteDocuments::programOfferName), QString(SiteDocuments::programOfferSignatureName),
          u"manifest"_s, u"manifest.minisig"_s})
        QFile::remove(stagingPath(name));
    if (!offerBytes || !offerSignature || !manifest || !manifestSignature)
        return fail(u"the sync site's documents are too large or cannot be read back"_s);

    // The offer is bound to a manifest; that manifest must be the owner's and no older than the last
    // publish this install accepted, or an old offer could be replayed with its own old manifest.
    if (const QString problem =
            SiteDocuments::verifySignature(*manifest, *manifestSignature, installation.publicKey);
        !problem.isEmpty())
        return fail(u"the signature of the sync site's manifest is not valid: %1"_s.arg(problem));
    const std::optional<SiteDocuments::Manifest> parsedManifest = SiteDocuments::parseManifest(*manifest);
    if (!parsedManifest)
        return fail(u"the sync site's manifest is malformed"_s);
    const SiteRecord::Lookup recorded = SiteRecord::lookUp(PROFILEDIR, installation.publicKey, ROOTURL);
    if (!recorded.error.isEmpty())
        return fail(recorded.error);
    if (recorded.sequence && parsedManifest->sequence < *recorded.sequence)
        return fail(
            u"the sync site serves an older publish (number %1) than one accepted before (number %2)"_s
                .arg(parsedManifest->sequence)
                .arg(*recorded.sequence));

    const SiteDocuments::ProgramOfferCheck check =
        SiteDocuments::checkProgramOffer(*offerBytes, &*offerSignature, installation.publicKey, *manifest);
    if (!check.offer)
        return fail(check.error);
    const SiteDocuments::ProgramOffer &offer = *check.offer;
    offeredVersion = offer.version;
    const QString offered = offer.version.toString();
    const QString running = installation.version.toString();
    const SiteDocuments::ProgramArchive *package = offer.archive(installation.platform);
    if (!package) {
        qInfo().noquote() << u"The sync site offers Corvane %1, but no package for %2."_s.arg(
            offered, installation.platform);
        return end(false);
    }
    if (offer.version == installation.version) {
        qInfo().noquote() << u"Corvane %1 is the version the sync site offers."_s.arg(running);
        return end(false);
    }
    if (offer.version < installation.version) {
        qInfo().noquote() << u"The sync site offers Corvane %1, older than this %2; it is not installed."_s
                                 .arg(offered, running);
        return end(false);
    }

    archive = *package;
    qInfo().noquote() << u"The sync site offers Corvane %1 (this is %2); downloading %3 (%4 bytes)."_s.arg(
        offered, running, SiteDocuments::quoted(package->name), QString::number(package->size));
    phase = Phase::Package;
    pendingTransfers = 1;
    receivedBeforePackage = queue->bytesReceived();
    if (const Result<int> queued =
            queue->tryEnqueue(syncUrl(QString(SiteDocuments::programArchivesFolder) + u'/' + package->name),
                              QDir(stagingFolder(installation.root)), package->name,
                              TransferQueue::Expected{package->size, package->sha256});
        !queued)
        return fail(queued.message());
}

void SelfUpdate::unpackAndCheck()
{
    const QString archivePath = stagingPath(archive->name);
    const QString unpacked = stagingPath(packageFolder);
    if (!QDir().mkdir(unpacked))
        return fail(u"cannot create %1"_s.arg(shown(unpacked)));
    const QString suffix = SiteDocuments::programArchiveSuffix(archive->platform);
    QString problem;
    if (suffix == u".tar.gz"_s || suffix == u".zip"_s) {
        problem = Archive::unpack(
            archivePath, suffix == u".zip"_s ? Archive::Format::Zip : Archive::Format::TarGzip, unpacked);
    } else {
#if defined(Q_OS_MACOS)
        problem = copyBundleFromDiskImage(archivePath, unpacked);
#else
        problem = u"this platform cannot open a disk image"_s;
#endif
    }
    // The package is unpacked or refused; either way no copy of it stays.
    QFile::remove(archivePath);
    if (!problem.isEmpty())
        return fail(u"the package %1 was refused: %2"_s.arg(SiteDocuments::quoted(archive->name), problem));

    newRoot = packageRootIn(unpacked);
    QString program = QDir(newRoot).filePath(installation.executable);
    if (!installation.versionFolder.isEmpty()) {
        // The versioned layout takes only a package of that layout: its bin/current names the
        // folder that moves in, and the program there is the one checked.
        const QString newBin = QFileInfo(program).absolutePath();
        const std::optional<QString> folder = ProgramSwap::currentFolder(newBin);
        if (!folder || !folder->startsWith(u"app-"_s))
            return fail(u"the package has no version folder that its %1 names"_s.arg(
                SiteDocuments::quoted(QDir(newRoot).relativeFilePath(
                    QDir(newBin).filePath(QLatin1StringView(ProgramSwap::currentFileName))))));
        newVersionFolder = QDir(newBin).filePath(*folder);
        program = QDir(newVersionFolder).filePath(QFileInfo(program).fileName());
    }
    const QFileInfo programInfo(program);
    if (!programInfo.isFile() || !programInfo.isExecutable())
        return fail(u"the package has no program at %1"_s.arg(
            SiteDocuments::quoted(QDir(newRoot).relativeFilePath(program))));

    // A program that does not start is never swapped in.
    phase = Phase::VersionCheck;
    versionProcess = new QProcess(this);
    versionProcess->setProgram(program);
    versionProcess->setArguments({u"--version"_s});
    versionProcess->setProcessChannelMode(QProcess::SeparateChannels);
    versionTimer = new QTimer(this);
    versionTimer->setSingleShot(true);
    connect(versionTimer, &QTimer::timeout, this, [this] {
        versionProcess->disconnect(this);
        versionProcess->kill();
        versionProcess->waitForFinished(5000);
        fail(u"the new program did not answer --version within %1 seconds"_s.arg(versionCheckTimeout.count() /
                                                                                 1000.0));
    });
    connect(versionProcess, &QProcess::finished, this, &SelfUpdate::onVersionAnswer);
    connect(versionProcess, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        versionTimer->stop();
        fail(u"the new program %1 does not start: %2"_s.arg(shown(versionProcess->program()),
                                                            versionProcess->errorString()));
    });
    versionTimer->start(versionCheckTimeout);
    versionProcess->start();
}

void SelfUpdate::onVersionAnswer()
{
    versionTimer->stop();
    const QByteArray output = versionProcess->readAllStandardOutput().left(1024);
    const bool exitedWell =
        versionProcess->exitStatus() == QProcess::NormalExit && versionProcess->exitCode() == 0;
    const QByteArray expected = "Corvane " + offeredVersion->toString().toLatin1();
    if (!exitedWell || output.trimmed() != expected)
        return fail(u"the new program answered --version with %1 (exit code %2), not \"%3\""_s.arg(
            SiteDocuments::quoted(QString::fromUtf8(output.trimmed()), 80),
            QString::number(versionProcess->exitCode()), QString::fromLatin1(expected)));
    swapIn();
}

void SelfUpdate::swapIn()
{
    if (!newVersionFolder.isEmpty()) {
        const QString stub = QDir(installation.root).filePath(installation.executable);
        const QString bin = QFileInfo(stub).absolutePath();
        const ProgramSwap::Result switched = ProgramSwap::switchVersion(bin, newVersionFolder);
        if (!switched.error.isEmpty())
            return fail(switched.error);
        newVersion = offeredVersion;
        qInfo().noquote() << u"Corvane %1 is in place of %2 in %3: %4 names %5."_s.arg(
            offeredVersion->toString(), installation.version.toString(), shown(installation.root),
            shown(QDir(bin).filePath(QLatin1StringView(ProgramSwap::currentFileName))),
            QFileInfo(newVersionFolder).fileName());
        // The installed stub runs (it waits for this program) and reads the same bin/current.
        const QString newStub = QDir(newRoot).filePath(installation.executable);
        if (filesDiffer(stub, newStub))
            qInfo().noquote() << u"The package's %1 differs from the installed one, which stays."_s.arg(
                SiteDocuments::quoted(installation.executable));
        return end(true);
    }
    const ProgramSwap::Result swapped =
        ProgramSwap::swap(installation.root, newRoot, stagingPath(asideFolder),
                          ProgramSwap::systemOperations(), installation.executable);
    if (!swapped.error.isEmpty()) {
        if (!swapped.oldFilesAt.isEmpty()) {
            keepStaging = true;
            return fail(
                u"%1. The old program's files are in %2"_s.arg(swapped.error, shown(swapped.oldFilesAt)));
        }
        return fail(swapped.error);
    }
    newVersion = offeredVersion;
    qInfo().noquote() << u"Corvane %1 is in place of %2 in %3."_s.arg(
        offeredVersion->toString(), installation.version.toString(), shown(installation.root));
    end(true);
}

void SelfUpdate::fail(const QString &reason)
{
    if (phase == Phase::Done)
        return;
    if (archive)
        qInfo().noquote() << u"The update to Corvane %1 failed: %2. This run goes on with Corvane %3."_s.arg(
            offeredVersion->toString(), reason, installation.version.toString());
    else
        qInfo().noquote() << u"Could not look for a new Corvane: %1. This run goes on with Corvane %2."_s.arg(
            reason, installation.version.toString());
    end(false);
}

void SelfUpdate::end(bool updated)
{
    if (phase == Phase::Done)
        return;
    phase = Phase::Done;
    if (queue && pendingTransfers > 0)
        queue->abort();
    // After a swap the old program lies in the staging folder: the next start removes it, once the
    // new program runs. Otherwise nothing of this attempt stays.
    const QString staging = stagingFolder(installation.root);
    if (!updated && !keepStaging && lock && !ProgramSwap::hasUnfinishedSwap(installation.root))
        QDir(staging).removeRecursively();
    lock.reset();
    emit finished(updated);
}
