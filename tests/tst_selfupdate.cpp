#include "Capture.h"
#include "Constants.h"
#include "HttpFixture.h"
#include "Manifest.h"
#include "Minisign.h"
#include "PrivateMounts.h"
#include "ProgramOffer.h"
#include "ProgramSwap.h"
#include "SelfUpdate.h"
#include "SiteRecord.h"
#include "TestHome.h"
#include "TreeSnapshot.h"
#include "ZipWriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#if defined(Q_OS_WIN)
#endif

using namespace Qt::StringLiterals;
using namespace SiteDocuments;

namespace {

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

void writeFile(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup);
}

using PackageFiles = QMap<QString, QByteArray>;

// The release packages as cmake/Release.cmake has CPack make them: "Corvane-<version>-<system>"
// with one top folder of that name, bin/ in it.
#if defined(Q_OS_WIN)
const QString platform = u"windows-x86_64"_s;
const QString systemName = u"windows"_s;
const QString packageSuffix = u".zip"_s;
const QString programPath = u"bin/corvane.exe"_s;
const QString librarySuffix = u".dll"_s;
// File by file: Windows lets no folder holding a running program be renamed.
const QString oldProgramLeftAt = u"old/"_s;
#else
const QString platform = u"linux-x86_64"_s;
const QString systemName = u"linux-x86_64"_s;
const QString packageSuffix = u".tar.gz"_s;
const QString programPath = u"bin/corvane"_s;
const QString librarySuffix = u".so"_s;
// The folders trade places: the old program lies where the package was unpacked.
const QString oldProgramLeftAt = u"package/Corvane-9.9.9-linux-x86_64/"_s;
#endif
const QString packageTop = u"Corvane-9.9.9-"_s + systemName;

QString packageName(const QString &version)
{
    return u"Corvane-%1-%2%3"_s.arg(version, systemName, packageSuffix);
}

QString libraryPath(const QString &name)
{
    return u"bin/lib"_s + name + librarySuffix;
}

// A program that answers --version as Corvane does, and records any other start.
struct Program
{
    QByteArray answer;
    int exitCode = 0;
    bool hang = false;   // never answers --version
    bool linger = false; // any other start runs on until its standard input closes
};

#if defined(Q_OS_WIN)
// The stand-in (support/ProgramStandInProgram.cpp) with the file beside it that says how it behaves.
PackageFiles programFiles(const Program &program)
{
    static const QByteArray standIn = TestHome::readFile(QStringLiteral(PROGRAM_STAND_IN));
    QByteArray behaviour =
        "answer=" + program.answer + "\nexit=" + QByteArray::number(program.exitCode) + '\n';
    if (program.hang)
        behaviour += "hang\n";
    if (program.linger)
        behaviour += "linger\n";
    return {{programPath, standIn}, {programPath + u".answer"_s, behaviour}};
}
#else
PackageFiles programFiles(const Program &program)
{
    if (program.hang)
        return {{programPath, "#!/bin/sh\nexec sleep 30\n"}};
    return {{programPath, "#!/bin/sh\nif [ \"$1\" = --version ]; then echo '" + program.answer + "'; exit " +
                              QByteArray::number(program.exitCode) +
                              "; fi\necho \"$CORVANE_UPDATED_FROM $*\" > \"$(dirname \"$0\")/../started\"\n" +
                              (program.linger ? "while read -r line; do :; done\n" : "")}};
}
#endif

// The program, wherever it lies in the package: marked executable.
bool isProgram(const QString &path)
{
    return QFileInfo(path).fileName() == QFileInfo(programPath).fileName();
}

// The versioned layout of the Windows packages: the stub at bin/corvane(.exe) and bin/current
// beside bin/app-<version>/, which holds the program's files ("bin/x" moves to "bin/app-<version>/x").
PackageFiles versioned(const QString &version, const PackageFiles &files)
{
#if defined(Q_OS_WIN)
    static const QByteArray stub = TestHome::readFile(QStringLiteral(CORVANE_STUB));
#else
    static const QByteArray stub =
        "#!/bin/sh\nhere=$(dirname \"$0\")\nexec \"$here/$(cat \"$here/current\")/corvane\" \"$@\"\n";
#endif
    PackageFiles layout{{programPath, stub}, {u"bin/current"_s, "app-" + version.toLatin1() + '\n'}};
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        layout.insert(u"bin/app-"_s + version + it.key().mid(3), it.value());
    return layout;
}

PackageFiles operator+(PackageFiles files, const PackageFiles &more)
{
    files.insert(more);
    return files;
}

// What snapshotTree() sees of a folder holding exactly these files.
QMap<QString, QByteArray> treeOf(const PackageFiles &files)
{
    QMap<QString, QByteArray> tree;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        tree.insert(it.key(), it.value());
        for (QString folder = QFileInfo(it.key()).path(); folder != u"."_s; folder = QFileInfo(folder).path())
            tree.insert(folder, "<dir>");
    }
    return tree;
}

void writeFiles(const QString &root, const PackageFiles &files)
{
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        writeFile(QDir(root).filePath(it.key()), it.value(), isProgram(it.key()));
}

#if defined(Q_OS_WIN)
// The release package's shape as a deflated zip, made by a Unix host as CPack's libarchive does,
// so that a link keeps its kind.
QByteArray package(const PackageFiles &files, const QMap<QString, QString> &links = {})
{
    const quint16 utf8Names = 0x0800;
    QList<ZipWriter::Item> items;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        items.append({(packageTop + u'/' + it.key()).toUtf8(), it.value(), 8,
                      isProgram(it.key()) ? 0100755u : 0100644u, utf8Names});
    for (auto it = links.cbegin(); it != links.cend(); ++it)
        items.append({(packageTop + u'/' + it.key()).toUtf8(), it.value().toUtf8(), 8, 0120777u, utf8Names});
    return ZipWriter::zip(items);
}
#else
// The release package's shape as GNU tar writes it.
QByteArray package(const PackageFiles &files, const QMap<QString, QString> &links = {})
{
    QTemporaryDir source;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        writeFile(source.filePath(packageTop + u'/' + it.key()), it.value(), isProgram(it.key()));
    for (auto it = links.cbegin(); it != links.cend(); ++it)
        QFile::link(it.value(), source.filePath(packageTop + u'/' + it.key()));
    QProcess tar;
    tar.setWorkingDirectory(source.path());
    tar.start(u"tar"_s, {u"-czf"_s, u"package.tar.gz"_s, packageTop});
    if (!tar.waitForFinished(30000) || tar.exitCode() != 0)
        return {};
    QFile file(source.filePath(u"package.tar.gz"_s));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}
#endif

enum class Tamper {
    None,
    ArchiveChanged,        // the package's bytes changed after the offer was signed
    OfferSignedByStranger, // a valid signature, by another key
    OfferOfOlderManifest,  // a validly signed offer of an earlier publish
    ManifestOlderThanRecorded,
    NoOffer,
};

} // namespace

Q_DECLARE_METATYPE(Tamper)

class TestSelfUpdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void updatesOnlyToAGoodNewerPackage_data();
    void updatesOnlyToAGoodNewerPackage();
    void refusesToUpdate_data();
    void refusesToUpdate();
    void readOnlyFolderNeverUpdates();
    void tidyUpRemovesTheOldProgram();
    void interruptedSwapKeepsTheStagingFolder();
    void updatesWhileTheOldProgramRuns();
    void startsTheNewProgramWithTheSameArguments();
    void cancelledDownloadLeavesNothing();
    void updatesToTheVersionedLayout_data();
    void updatesToTheVersionedLayout();

private:
    struct Site
    {
        QByteArray package;
        QString version = u"9.9.9"_s;
        Tamper tamper = Tamper::None;
    };
    void serve(const Site &site);
    SelfUpdate::Installation installation() const;
    // Runs the task to its end; its one result.
    bool runUpdate(SelfUpdate::Installation installed, std::chrono::milliseconds versionTimeout = {},
                   qint64 *lastReceived = nullptr);

    HttpFixture server;
    Minisign::SecretKey owner = *Minisign::generateKey();
    Minisign::SecretKey stranger = *Minisign::generateKey();
    std::unique_ptr<QTemporaryDir> folder;
    QString root;
    PackageFiles oldFiles;
    const quint64 sequence = 5000;
};

void TestSelfUpdate::initTestCase()
{
    QVERIFY2(server.listen(), "port 5000 is taken");
    QVERIFY2(!programFiles({}).value(programPath).isEmpty(), "the program cannot be read");
}

void TestSelfUpdate::init()
{
    TestHome::reset();
    server.clear();
    // A blank in the path, as in "C:\\Program Files", which a program's command line must quote.
    folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + u"/corvane update-XXXXXX"_s);
    root = folder->filePath(u"Corvane-1.0.0-"_s + systemName);
    oldFiles = programFiles({"Corvane 1.0.0"}) + PackageFiles{{libraryPath(u"old"_s), "old library"}};
    writeFiles(root, oldFiles);
}

SelfUpdate::Installation TestSelfUpdate::installation() const
{
    return {root, programPath, {1, 0, 0}, platform, Minisign::publicKeyLine(owner)};
}

void TestSelfUpdate::serve(const Site &site)
{
    auto manifestOf = [](quint64 number) {
        Manifest manifest;
        manifest.sequence = number;
        manifest.metaSha256 = sha256("meta");
        manifest.metaSize = 4;
        manifest.loader = FileDigest{u"loader.jar"_s, 1, sha256("l")};
        return writeManifest(manifest);
    };
    const quint64 served = site.tamper == Tamper::ManifestOlderThanRecorded ? sequence - 1 : sequence;
    const QByteArray manifest = manifestOf(served);
    const QByteArray boundTo =
        site.tamper == Tamper::OfferOfOlderManifest ? manifestOf(served - 1) : manifest;

    ProgramOffer offer;
    offer.sequence = parseManifest(boundTo)->sequence;
    offer.manifestSha256 = sha256(boundTo);
    offer.manifestSize = boundTo.size();
    offer.version = *parseProgramVersion(site.version);
    const QString name = packageName(site.version);
    offer.archives << ProgramArchive{platform, name, site.package.size(), sha256(site.package)};
    const QByteArray offerBytes = writeProgramOffer(offer);
    const auto &signer = site.tamper == Tamper::OfferSignedByStranger ? stranger : owner;

    server.serve(u"/manifest"_s, manifest);
    server.serve(u"/manifest.minisig"_s, Minisign::sign(manifest, owner, u"file:manifest"_s));
    if (site.tamper != Tamper::NoOffer) {
        server.serve(u"/program"_s, offerBytes);
        server.serve(u"/program.minisig"_s, Minisign::sign(offerBytes, signer, u"file:program"_s));
    }
    QByteArray package = site.package;
    if (site.tamper == Tamper::ArchiveChanged)
        package[package.size() / 2] = char(package.at(package.size() / 2) ^ 1);
    server.serve(u"/programs/"_s + name, package);
}

bool TestSelfUpdate::runUpdate(SelfUpdate::Installation installed, std::chrono::milliseconds versionTimeout,
                               qint64 *lastReceived)
{
    SelfUpdate update(installed);
    if (lastReceived)
        QObject::connect(&update, &SelfUpdate::downloading, &update,
                         [lastReceived](const ProgramVersion &, qint64 received, qint64) {
                             *lastReceived = received;
                         });
    if (versionTimeout.count() > 0)
        update.versionCheckTimeout = versionTimeout;
    QSignalSpy finished(&update, &SelfUpdate::finished);
    update.start();
    if (finished.isEmpty() && !finished.wait(60000))
        return false;
    [&] {
        QCOMPARE(finished.size(), 1);
    }();
    return finished.first().first().toBool();
}

void TestSelfUpdate::updatesOnlyToAGoodNewerPackage_data()
{
    QTest::addColumn<QString>("offered");
    QTest::addColumn<bool>("updated");
    QTest::addColumn<QString>("logged");

    QTest::newRow("newer") << u"9.9.9"_s << true << u"Corvane 9.9.9 is in place of 1.0.0"_s;
    QTest::newRow("newer by a two-digit part") << u"1.10.0"_s << true << u"Corvane 1.10.0 is in place"_s;
    QTest::newRow("the same") << u"1.0.0"_s << false << u"is the version the sync site offers"_s;
    QTest::newRow("older: never a downgrade") << u"0.9.9"_s << false << u"older than this 1.0.0"_s;
}

void TestSelfUpdate::updatesOnlyToAGoodNewerPackage()
{
    QFETCH(QString, offered);
    QFETCH(bool, updated);
    QFETCH(QString, logged);

    const PackageFiles newFiles = programFiles({"Corvane " + offered.toLatin1()}) +
                                  PackageFiles{{libraryPath(u"new"_s), "new library"}};
    const QByteArray zipOrTarball = package(newFiles);
    QVERIFY(!zipOrTarball.isEmpty());
    serve({zipOrTarball, offered});
    const auto oldTree = snapshotTree(root);

    InfoLog log;
    qint64 received = -1;
    QCOMPARE(runUpdate(installation(), {}, &received), updated);
    QCOMPARE(received, updated ? zipOrTarball.size() : -1);
    QVERIFY2(log.lines.join(u'\n').contains(logged), qPrintable(log.lines.join(u'\n')));
    const bool downloaded = server.requests().contains(u"/programs/"_s + packageName(offered));
    QCOMPARE(downloaded, updated);
    if (!updated) {
        QCOMPARE(snapshotTree(root), oldTree);
        QCOMPARE(TestHome::listDirectory(folder->path()), QStringList{QFileInfo(root).fileName()});
        return;
    }
    // Exactly the new package: no file of the old program stayed.
    QCOMPARE(describeTree(snapshotTree(root)), describeTree(treeOf(newFiles)));
    QVERIFY(QFileInfo(root + u'/' + programPath).isExecutable());
    // The old program waits beside the folder for the next start to remove it; no archive stays.
    const QString staging = SelfUpdate::stagingFolder(root);
    QDirIterator it(staging, QDir::Files, QDirIterator::Subdirectories);
    QStringList left;
    while (it.hasNext())
        left << QDir(staging).relativeFilePath(it.next());
    left.sort();
    QStringList oldProgram;
    for (const QString &file : oldFiles.keys())
        oldProgram << oldProgramLeftAt + file;
    QCOMPARE(left, oldProgram);
}

void TestSelfUpdate::refusesToUpdate_data()
{
    QTest::addColumn<PackageFiles>("files");
    QTest::addColumn<Tamper>("tamper");
    QTest::addColumn<bool>("hostileLink");
    QTest::addColumn<int>("versionTimeoutMs");
    QTest::addColumn<QString>("logged");

    const PackageFiles good = programFiles({"Corvane 9.9.9"});
    QTest::newRow("archive changed after signing")
        << good << Tamper::ArchiveChanged << false << 0 << u"its contents differ"_s;
    QTest::newRow("offer signed by a stranger")
        << good << Tamper::OfferSignedByStranger << false << 0 << u"program offer is not valid"_s;
    QTest::newRow("offer of an older publish")
        << good << Tamper::OfferOfOlderManifest << false << 0 << u"another manifest"_s;
    QTest::newRow("manifest older than the recorded one")
        << good << Tamper::ManifestOlderThanRecorded << false << 0 << u"older publish"_s;
    QTest::newRow("no offer") << good << Tamper::NoOffer << false << 0 << u"No new program"_s;
    QTest::newRow("package answers another version")
        << programFiles({"Corvane 9.9.8"}) << Tamper::None << false << 0 << u"not \"Corvane 9.9.9\""_s;
    QTest::newRow("package's program fails")
        << programFiles({"Corvane 9.9.9", 3}) << Tamper::None << false << 0 << u"exit code 3"_s;
    QTest::newRow("package's program does not start")
        << PackageFiles{{programPath, "no program, just text\n"}} << Tamper::None << false << 0
        << u"does not start"_s;
    QTest::newRow("package never answers") << programFiles({"Corvane 9.9.9", 0, true}) << Tamper::None
                                           << false << 300 << u"did not answer --version"_s;
    QTest::newRow("package without the program")
        << PackageFiles{{u"bin/other"_s, "x"}} << Tamper::None << false << 0 << u"no program at"_s;
    QTest::newRow("package with a link") << good << Tamper::None << true << 0 << u"is a link"_s;
}

void TestSelfUpdate::refusesToUpdate()
{
    QFETCH(PackageFiles, files);
    QFETCH(Tamper, tamper);
    QFETCH(bool, hostileLink);
    QFETCH(int, versionTimeoutMs);
    QFETCH(QString, logged);

    const QByteArray zipOrTarball =
        package(files, hostileLink ? QMap<QString, QString>{{u"bin/passwd"_s, u"/etc/passwd"_s}}
                                   : QMap<QString, QString>{});
    QVERIFY(!zipOrTarball.isEmpty());
    serve({zipOrTarball, u"9.9.9"_s, tamper});
    if (tamper == Tamper::ManifestOlderThanRecorded) {
        QVERIFY(QDir().mkpath(PROFILEDIR.path()));
        QVERIFY(SiteRecord::store(PROFILEDIR, {installation().publicKey, ROOTURL, sequence}).isEmpty());
    }
    const auto oldTree = snapshotTree(root);

    InfoLog log;
    QVERIFY(!runUpdate(installation(), std::chrono::milliseconds(versionTimeoutMs)));
    QVERIFY2(log.lines.join(u'\n').contains(logged), qPrintable(log.lines.join(u'\n')));
    QVERIFY2(log.lines.join(u'\n').contains(u"goes on with Corvane 1.0.0"_s) || tamper == Tamper::NoOffer,
             qPrintable(log.lines.join(u'\n')));
    // The old program as it was, and nothing of the attempt beside it: no archive, no unpacked files.
    QCOMPARE(snapshotTree(root), oldTree);
    QCOMPARE(TestHome::listDirectory(folder->path()), QStringList{QFileInfo(root).fileName()});
}

void TestSelfUpdate::readOnlyFolderNeverUpdates()
{
    QVERIFY(SelfUpdate::whyNotUpdatable(installation()).isEmpty());
    SelfUpdate::Installation unsigned_ = installation();
    unsigned_.publicKey.clear();
    QVERIFY(SelfUpdate::whyNotUpdatable(unsigned_).contains(u"no signing key"_s));
    SelfUpdate::Installation buildTree = installation();
    buildTree.executable = u"src/corvane"_s;
    QVERIFY(SelfUpdate::whyNotUpdatable(buildTree).contains(u"release package"_s));
#if defined(Q_OS_LINUX)
    SelfUpdate::Installation system = installation();
    system.root = u"/usr/lib/corvane"_s;
    QVERIFY(SelfUpdate::whyNotUpdatable(system).contains(u"package manager"_s));
#endif

#if defined(Q_OS_WIN)
    QSKIP("the read-only folder here is a Linux mount; on Windows it takes an access list, which Wine 8 "
          "does not enforce");
#endif
    if (!PrivateMounts::available())
        QSKIP("needs root for a private read-only mount");
    PrivateMounts mounts;
    QVERIFY(mounts.readOnly(root));
    QVERIFY(SelfUpdate::whyNotUpdatable(installation()).contains(u"cannot write"_s));
}

void TestSelfUpdate::tidyUpRemovesTheOldProgram()
{
    const PackageFiles newFiles = programFiles({"Corvane 9.9.9"});
    serve({package(newFiles)});
    QVERIFY(runUpdate(installation()));
    QVERIFY(QFileInfo::exists(SelfUpdate::stagingFolder(root)));

    // While another run updates, its files stay.
    {
        QLockFile busy(SelfUpdate::stagingFolder(root) + u".lock"_s);
        QVERIFY(busy.tryLock(0));
        SelfUpdate::tidyUp(root);
        QVERIFY(QFileInfo::exists(SelfUpdate::stagingFolder(root)));
    }
    SelfUpdate::tidyUp(root);
    QCOMPARE(TestHome::listDirectory(folder->path()), QStringList{QFileInfo(root).fileName()});
    QCOMPARE(describeTree(snapshotTree(root)), describeTree(treeOf(newFiles)));
}

// A swap killed halfway leaves its journal: the staging folder holds the rest of both programs, so
// neither tidyUp nor a new update removes it, and the next start's recovery puts root back whole.
void TestSelfUpdate::interruptedSwapKeepsTheStagingFolder()
{
    struct Killed
    {
    };
    const auto oldTree = snapshotTree(root);
    const QString staging = SelfUpdate::stagingFolder(root);
    const QString newRoot = staging + u"/package/"_s + packageTop;
    writeFiles(newRoot, programFiles({"Corvane 9.9.9"}));
    ProgramSwap::Operations dying = ProgramSwap::systemOperations();
    dying.exchange = [](const QString &, const QString &, QString *error, bool *unsupported) {
        *unsupported = true;
        *error = u"injected"_s;
        return false;
    };
    // Killed before the second rename: one old file lies aside, the program is still in root.
    int renames = 0;
    dying.rename = [&renames, rename = dying.rename](const QString &from, const QString &to, QString *error) {
        if (++renames == 2)
            throw Killed{};
        return rename(from, to, error);
    };
    QVERIFY_THROWS_EXCEPTION(Killed,
                             ProgramSwap::swap(root, newRoot, staging + u"/old"_s, dying, programPath));
    const QString journal = ProgramSwap::journalPath(root);
    QVERIFY(QFileInfo::exists(journal));
    const auto left = snapshotTree(folder->path());

    SelfUpdate::tidyUp(root);
    serve({package(programFiles({"Corvane 9.9.9"}))});
    QVERIFY(!runUpdate(installation()));
    QCOMPARE(describeTree(snapshotTree(folder->path())), describeTree(left));

    // A journal that cannot be read is left alone, and the player is told.
    const QByteArray written = TestHome::readFile(journal);
    writeFile(journal, "{\"format\": 1, \"root\": ");
    QVERIFY(SelfUpdate::recoverInterruptedSwap(root).contains(u"damaged"_s));
    SelfUpdate::tidyUp(root);
    QVERIFY(QFileInfo::exists(newRoot + u'/' + programPath));
    writeFile(journal, written);

    QCOMPARE(SelfUpdate::recoverInterruptedSwap(root), QString());
    QCOMPARE(describeTree(snapshotTree(root)), describeTree(oldTree));
    QVERIFY(!QFileInfo::exists(journal));
    SelfUpdate::tidyUp(root);
    QCOMPARE(TestHome::listDirectory(folder->path()), QStringList{QFileInfo(root).fileName()});
}

// Windows neither deletes nor overwrites the program file of a running process (only renames it):
// the old program runs from the installation folder all through the swap.
void TestSelfUpdate::updatesWhileTheOldProgramRuns()
{
    writeFiles(root, programFiles({"Corvane 1.0.0", 0, false, true}));
    QProcess old;
    old.start(root + u'/' + programPath, {u"--running"_s});
    QVERIFY2(old.waitForStarted(20000), qPrintable(old.errorString()));
    QTRY_COMPARE_WITH_TIMEOUT(TestHome::readFile(root + u"/started"_s), QByteArray(" --running\n"), 20000);

    const PackageFiles newFiles =
        programFiles({"Corvane 9.9.9"}) + PackageFiles{{libraryPath(u"new"_s), "new library"}};
    serve({package(newFiles)});
    QVERIFY(runUpdate(installation()));
    QCOMPARE(describeTree(snapshotTree(root)), describeTree(treeOf(newFiles)));
    QCOMPARE(old.state(), QProcess::Running);

    // What cannot go while the old program runs stays for a later start; the new program is untouched.
    SelfUpdate::tidyUp(root);
    QCOMPARE(describeTree(snapshotTree(root)), describeTree(treeOf(newFiles)));
    old.closeWriteChannel();
    QVERIFY(old.waitForFinished(20000));
    QCOMPARE(old.exitStatus(), QProcess::NormalExit);
    QCOMPARE(old.exitCode(), 0);
    SelfUpdate::tidyUp(root);
    QCOMPARE(TestHome::listDirectory(folder->path()), QStringList{QFileInfo(root).fileName()});
    QCOMPARE(describeTree(snapshotTree(root)), describeTree(treeOf(newFiles)));
}

void TestSelfUpdate::startsTheNewProgramWithTheSameArguments()
{
    serve({package(programFiles({"Corvane 9.9.9"}))});
    QVERIFY(runUpdate(installation()));
    QVERIFY(
        SelfUpdate::startUpdated(installation(), {1, 0, 0}, {u"--one"_s, u"two words"_s, u"Drachenhöhle"_s}));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(root + u"/started"_s), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(TestHome::readFile(root + u"/started"_s),
                              u"1.0.0 --one two words Drachenhöhle\n"_s.toUtf8(), 10000);
}

void TestSelfUpdate::cancelledDownloadLeavesNothing()
{
    const QByteArray zipOrTarball =
        package(programFiles({"Corvane 9.9.9"}) + PackageFiles{{u"bin/big"_s, QByteArray(200000, 'b')}});
    serve({zipOrTarball});
    // Half the package, then silence: the player cancels while it hangs.
    server.serve(u"/programs/"_s + packageName(u"9.9.9"_s),
                 HttpFixture::Response{200, zipOrTarball, HttpFixture::Behaviour::StallAfter,
                                       zipOrTarball.size() / 2});
    const auto oldTree = snapshotTree(root);

    SelfUpdate update(installation());
    QSignalSpy finished(&update, &SelfUpdate::finished);
    QSignalSpy downloading(&update, &SelfUpdate::downloading);
    update.start();
    QTRY_VERIFY_WITH_TIMEOUT(!downloading.isEmpty() && downloading.last().at(1).toLongLong() > 0, 20000);
    update.abort();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toBool(), false);
    QCOMPARE(snapshotTree(root), oldTree);
    QCOMPARE(TestHome::listDirectory(folder->path()), QStringList{QFileInfo(root).fileName()});
    server.resumeStalled();
}

void TestSelfUpdate::updatesToTheVersionedLayout_data()
{
    QTest::addColumn<bool>("fromFlat");
    QTest::newRow("from a version folder: the pointer switches") << false;
    QTest::newRow("from the flat layout: the swap") << true;
}

// The program in bin/app-<version>/ is the package's; the stub in bin/ is what starts, and what
// reads bin/current when the update restarts it.
void TestSelfUpdate::updatesToTheVersionedLayout()
{
    QFETCH(bool, fromFlat);

    const QString programName = QFileInfo(programPath).fileName();
    if (!fromFlat) {
        QVERIFY(QDir(root).removeRecursively());
        writeFiles(root, versioned(u"1.0.0"_s, oldFiles));
    }
    SelfUpdate::Installation installed = SelfUpdate::installationAt(
        root + (fromFlat ? u'/' + programPath : u"/bin/app-1.0.0/"_s + programName));
    QCOMPARE(installed.root, QFileInfo(root).absoluteFilePath());
    QCOMPARE(installed.executable, programPath);
    QCOMPARE(installed.versionFolder, fromFlat ? QString() : u"app-1.0.0"_s);
    installed.version = {1, 0, 0};
    installed.platform = platform;
    installed.publicKey = installation().publicKey;

    const PackageFiles newFiles = versioned(
        u"9.9.9"_s, programFiles({"Corvane 9.9.9"}) + PackageFiles{{libraryPath(u"new"_s), "new library"}});
    serve({package(newFiles)});
    InfoLog log;
    QVERIFY2(runUpdate(installed), qPrintable(log.lines.join(u'\n')));
    QVERIFY2(log.lines.join(u'\n').contains(fromFlat ? u"is in place of 1.0.0"_s : u"names app-9.9.9"_s),
             qPrintable(log.lines.join(u'\n')));
    PackageFiles expected = newFiles;
    if (!fromFlat) {
        // The old version stays until the next start, as it runs.
        const PackageFiles old = versioned(u"1.0.0"_s, oldFiles);
        for (auto it = old.cbegin(); it != old.cend(); ++it) {
            if (it.key().startsWith(u"bin/app-"_s))
                expected.insert(it.key(), it.value());
        }
    }
    QCOMPARE(describeTree(snapshotTree(root)), describeTree(treeOf(expected)));

    QVERIFY(SelfUpdate::startUpdated(installed, {1, 0, 0}, {u"--one"_s, u"two words"_s, u"Drachenhöhle"_s}));
    QTRY_COMPARE_WITH_TIMEOUT(TestHome::readFile(root + u"/bin/started"_s),
                              u"1.0.0 --one two words Drachenhöhle\n"_s.toUtf8(), 20000);

    // The next start, the new version's, removes the old one and what the update left beside.
    SelfUpdate::Installation next = SelfUpdate::installationAt(root + u"/bin/app-9.9.9/"_s + programName);
    QCOMPARE(next.versionFolder, u"app-9.9.9"_s);
    SelfUpdate::removeUnusedVersions(next);
    SelfUpdate::tidyUp(root);
    QCOMPARE(describeTree(snapshotTree(root)),
             describeTree(treeOf(
                 newFiles + PackageFiles{{u"bin/started"_s, TestHome::readFile(root + u"/bin/started"_s)}})));
    QCOMPARE(TestHome::listDirectory(folder->path()), QStringList{QFileInfo(root).fileName()});

    // A package of the flat layout has no version folder to switch to.
    next.version = {9, 9, 9};
    next.platform = platform;
    next.publicKey = installed.publicKey;
    serve({package(programFiles({"Corvane 9.9.10"})), u"9.9.10"_s});
    QVERIFY(!runUpdate(next));
    QVERIFY2(log.lines.join(u'\n').contains(u"the package has no version folder"_s),
             qPrintable(log.lines.join(u'\n')));
    QCOMPARE(ProgramSwap::currentFolder(root + u"/bin"_s).value_or(QString()), u"app-9.9.9"_s);
}

QTEST_GUILESS_MAIN(TestSelfUpdate)
#include "tst_selfupdate.moc"
