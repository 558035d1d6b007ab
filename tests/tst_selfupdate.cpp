#include "Capture.h"
#include "Constants.h"
#include "HttpFixture.h"
#include "Manifest.h"
#include "Minisign.h"
#include "PrivateMounts.h"
#include "ProgramOffer.h"
#include "SelfUpdate.h"
#include "SiteRecord.h"
#include "TestHome.h"
#include "TreeSnapshot.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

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

// A program that answers --version as Corvane does, and records any other start.
QByteArray programScript(const QByteArray &answer, int exitCode = 0)
{
    return "#!/bin/sh\nif [ \"$1\" = --version ]; then echo '" + answer + "'; exit " +
           QByteArray::number(exitCode) +
           "; fi\necho \"$CORVANE_UPDATED_FROM $*\" > \"$(dirname \"$0\")/../started\"\n";
}

// The release package's shape: one top folder named after the package, bin/ in it.
QByteArray tarball(const QMap<QString, QByteArray> &files, const QMap<QString, QString> &links = {})
{
    QTemporaryDir source;
    const QString top = u"Corvane-9.9.9-linux-x86_64"_s;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        writeFile(source.filePath(top + u'/' + it.key()), it.value(), it.key().startsWith(u"bin/corvane"_s));
    for (auto it = links.cbegin(); it != links.cend(); ++it)
        QFile::link(it.value(), source.filePath(top + u'/' + it.key()));
    QProcess tar;
    tar.setWorkingDirectory(source.path());
    tar.start(u"tar"_s, {u"-czf"_s, u"package.tar.gz"_s, top});
    if (!tar.waitForFinished(30000) || tar.exitCode() != 0)
        return {};
    QFile file(source.filePath(u"package.tar.gz"_s));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

using PackageFiles = QMap<QString, QByteArray>;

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
    void startsTheNewProgramWithTheSameArguments();
    void cancelledDownloadLeavesNothing();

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
    const quint64 sequence = 5000;
};

void TestSelfUpdate::initTestCase()
{
    QVERIFY2(server.listen(), "port 5000 is taken");
}

void TestSelfUpdate::init()
{
    TestHome::reset();
    server.clear();
    folder = std::make_unique<QTemporaryDir>();
    root = folder->filePath(u"Corvane-1.0.0-linux-x86_64"_s);
    writeFile(root + u"/bin/corvane"_s, programScript("Corvane 1.0.0"), true);
    writeFile(root + u"/bin/libold.so"_s, "old library");
}

SelfUpdate::Installation TestSelfUpdate::installation() const
{
    return {root, u"bin/corvane"_s, {1, 0, 0}, u"linux-x86_64"_s, Minisign::publicKeyLine(owner)};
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
    const QString name = u"Corvane-%1-linux-x86_64.tar.gz"_s.arg(site.version);
    offer.archives << ProgramArchive{u"linux-x86_64"_s, name, site.package.size(), sha256(site.package)};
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

    const QMap<QString, QByteArray> newFiles{
        {u"bin/corvane"_s, programScript("Corvane " + offered.toLatin1())},
        {u"bin/libnew.so"_s, "new library"}};
    const QByteArray package = tarball(newFiles);
    QVERIFY(!package.isEmpty());
    serve({package, offered});
    const auto oldTree = snapshotTree(root);

    InfoLog log;
    qint64 received = -1;
    QCOMPARE(runUpdate(installation(), {}, &received), updated);
    QCOMPARE(received, updated ? package.size() : -1);
    QVERIFY2(log.lines.join(u'\n').contains(logged), qPrintable(log.lines.join(u'\n')));
    const bool downloaded =
        server.requests().contains(u"/programs/Corvane-%1-linux-x86_64.tar.gz"_s.arg(offered));
    QCOMPARE(downloaded, updated);
    if (!updated) {
        QCOMPARE(snapshotTree(root), oldTree);
        QCOMPARE(TestHome::listDirectory(folder->path()), QStringList{QFileInfo(root).fileName()});
        return;
    }
    QCOMPARE(TestHome::readFile(root + u"/bin/corvane"_s), newFiles.value(u"bin/corvane"_s));
    QVERIFY(QFileInfo(root + u"/bin/corvane"_s).isExecutable());
    QVERIFY2(!QFileInfo::exists(root + u"/bin/libold.so"_s), "a file of the old program stayed");
    // The old program waits beside the folder for the next start to remove it; no archive stays.
    const QString staging = SelfUpdate::stagingFolder(root);
    QDirIterator it(staging, QDir::Files, QDirIterator::Subdirectories);
    QStringList left;
    while (it.hasNext())
        left << QDir(staging).relativeFilePath(it.next());
    left.sort();
    QCOMPARE(left, (QStringList{u"package/Corvane-9.9.9-linux-x86_64/bin/corvane"_s,
                                u"package/Corvane-9.9.9-linux-x86_64/bin/libold.so"_s}));
}

void TestSelfUpdate::refusesToUpdate_data()
{
    QTest::addColumn<PackageFiles>("files");
    QTest::addColumn<Tamper>("tamper");
    QTest::addColumn<bool>("hostileLink");
    QTest::addColumn<int>("versionTimeoutMs");
    QTest::addColumn<QString>("logged");

    const QMap<QString, QByteArray> good{{u"bin/corvane"_s, programScript("Corvane 9.9.9")}};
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
        << QMap<QString, QByteArray>{{u"bin/corvane"_s, programScript("Corvane 9.9.8")}} << Tamper::None
        << false << 0 << u"not \"Corvane 9.9.9\""_s;
    QTest::newRow("package does not start")
        << QMap<QString, QByteArray>{{u"bin/corvane"_s, programScript("Corvane 9.9.9", 3)}} << Tamper::None
        << false << 0 << u"exit code 3"_s;
    QTest::newRow("package never answers")
        << QMap<QString, QByteArray>{{u"bin/corvane"_s, "#!/bin/sh\nexec sleep 30\n"}} << Tamper::None
        << false << 300 << u"did not answer --version"_s;
    QTest::newRow("package without the program") << QMap<QString, QByteArray>{{u"bin/other"_s, "x"}}
                                                 << Tamper::None << false << 0 << u"no program at"_s;
    QTest::newRow("package with a link") << good << Tamper::None << true << 0 << u"is a link"_s;
}

void TestSelfUpdate::refusesToUpdate()
{
    QFETCH(PackageFiles, files);
    QFETCH(Tamper, tamper);
    QFETCH(bool, hostileLink);
    QFETCH(int, versionTimeoutMs);
    QFETCH(QString, logged);

    const QByteArray package =
        tarball(files, hostileLink ? QMap<QString, QString>{{u"bin/passwd"_s, u"/etc/passwd"_s}}
                                   : QMap<QString, QString>{});
    QVERIFY(!package.isEmpty());
    serve({package, u"9.9.9"_s, tamper});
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
    if (!PrivateMounts::available())
        QSKIP("needs root for a private read-only mount");
    PrivateMounts mounts;
    QVERIFY(SelfUpdate::whyNotUpdatable(installation()).isEmpty());
    QVERIFY(mounts.readOnly(root));
    QVERIFY(SelfUpdate::whyNotUpdatable(installation()).contains(u"cannot write"_s));

    SelfUpdate::Installation unsigned_ = installation();
    unsigned_.publicKey.clear();
    QVERIFY(SelfUpdate::whyNotUpdatable(unsigned_).contains(u"no signing key"_s));
    SelfUpdate::Installation system = installation();
    system.root = u"/usr/lib/corvane"_s;
    QVERIFY(SelfUpdate::whyNotUpdatable(system).contains(u"package manager"_s));
    SelfUpdate::Installation buildTree = installation();
    buildTree.executable = u"src/corvane"_s;
    QVERIFY(SelfUpdate::whyNotUpdatable(buildTree).contains(u"release package"_s));
}

void TestSelfUpdate::tidyUpRemovesTheOldProgram()
{
    serve({tarball({{u"bin/corvane"_s, programScript("Corvane 9.9.9")}})});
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
    QCOMPARE(TestHome::readFile(root + u"/bin/corvane"_s), programScript("Corvane 9.9.9"));
}

void TestSelfUpdate::startsTheNewProgramWithTheSameArguments()
{
    serve({tarball({{u"bin/corvane"_s, programScript("Corvane 9.9.9")}})});
    QVERIFY(runUpdate(installation()));
    QVERIFY(SelfUpdate::startUpdated(installation(), {1, 0, 0}, {u"--one"_s, u"two words"_s}));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(root + u"/started"_s), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(TestHome::readFile(root + u"/started"_s), QByteArray("1.0.0 --one two words\n"),
                              10000);
}

void TestSelfUpdate::cancelledDownloadLeavesNothing()
{
    const QByteArray package = tarball(
        {{u"bin/corvane"_s, programScript("Corvane 9.9.9")}, {u"bin/big"_s, QByteArray(200000, 'b')}});
    serve({package});
    // Half the package, then silence: the player cancels while it hangs.
    server.serve(u"/programs/Corvane-9.9.9-linux-x86_64.tar.gz"_s,
                 HttpFixture::Response{200, package, HttpFixture::Behaviour::StallAfter, package.size() / 2});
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

QTEST_GUILESS_MAIN(TestSelfUpdate)
#include "tst_selfupdate.moc"
