#include "BuildConfig.h"
#include "Capture.h"
#include "Constants.h"
#include "FileList.h"
#include "FileSystem.h"
#include "HttpFixture.h"
#include "Initialise.h"
#include "InstallRecord.h"
#include "Manifest.h"
#include "MinisignTool.h"
#include "OptionalToString.h"
#include "PackDocument.h"
#include "SiteRecord.h"
#include "SyncAction.h"
#include "TestHome.h"
#include "TreeSnapshot.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QSignalSpy>
#include <QTest>

#include <limits>
#include <memory>

using namespace Qt::StringLiterals;
using Response = HttpFixture::Response;

namespace {

constexpr int waitMs = 30000;

const QString loaderId = u"fabric-loader-0.16.10-1.21.1"_s;
const QByteArray launcherProfiles = R"({ "profiles" : { } })";

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// The first hex digit of the first digest line that begins with keyword turned into another one.
QByteArray flipDigest(QByteArray manifest, const QByteArray &keyword)
{
    const qsizetype digit = manifest.indexOf("\n" + keyword + ' ') + keyword.size() + 2;
    manifest[digit] = manifest[digit] == '0' ? '1' : '0';
    return manifest;
}

QByteArray flipLastByte(QByteArray bytes)
{
    bytes.back() = char(bytes.back() ^ 0x01);
    return bytes;
}

struct ProfileFile
{
    QString path;
    SiteDocuments::FileMode mode = SiteDocuments::FileMode::Sync;
    QByteArray content;
};

// What an owner publishes: meta, the files it names, and the manifest over them; with profile
// files, the list of them too.
struct Site
{
    QByteArray loader;
    QList<std::pair<QString, QByteArray>> mods;
    quint64 sequence = 5;
    QList<ProfileFile> files;

    QByteArray fileList() const
    {
        SiteDocuments::FileList list;
        list.sequence = sequence;
        const QByteArray manifestBytes = manifest();
        list.manifestSha256 = sha256(manifestBytes);
        list.manifestSize = manifestBytes.size();
        for (const ProfileFile &file : files)
            list.files.append({file.path, file.mode, file.content.size(), sha256(file.content)});
        return SiteDocuments::writeFileList(list);
    }

    QByteArray meta() const
    {
        QByteArray bytes = "LID" + loaderId.toUtf8() +
                           "\nCMD-jar %loader --install-dir %minecraft --version " + loaderId.toUtf8() + '\n';
        for (const auto &[name, content] : mods)
            bytes += name.toUtf8() + '\n';
        return bytes;
    }

    QByteArray manifest() const
    {
        SiteDocuments::Manifest manifest;
        manifest.sequence = sequence;
        const QByteArray metaBytes = meta();
        manifest.metaSha256 = sha256(metaBytes);
        manifest.metaSize = metaBytes.size();
        manifest.loader = SiteDocuments::FileDigest{u"loader.jar"_s, loader.size(), sha256(loader)};
        for (const auto &[name, content] : mods)
            manifest.mods.append({name, content.size(), sha256(content)});
        return SiteDocuments::writeManifest(manifest);
    }
};

// Where the sample installer records its arguments: proof that java ran it.
QString installerTrace()
{
    return MINECRAFTDIR.filePath(u"installer-arguments.bin"_s);
}

QString sequencePath()
{
    return PROFILEDIR.filePath(u"site-sequence"_s);
}

// What the record holds for that key and this build's site.
std::optional<quint64> recorded(const QString &publicKey)
{
    const SiteRecord::Lookup lookup = SiteRecord::lookUp(PROFILEDIR, publicKey, BuildConfig::syncBaseUrl());
    if (!lookup.error.isEmpty())
        qWarning().noquote() << lookup.error;
    return lookup.sequence;
}

// As a run that accepted that manifest leaves the record (the profile folder is made if needed).
void record(const QString &publicKey, quint64 sequence, const QUrl &baseUrl = BuildConfig::syncBaseUrl())
{
    QVERIFY(QDir().mkpath(PROFILEDIR.path()));
    const QString problem = SiteRecord::store(PROFILEDIR, {publicKey, baseUrl, sequence});
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// A document of the site as the program asks for it: below the build's base URL.
QString siteUrl(const QString &relativePath)
{
    QUrl base = BuildConfig::syncBaseUrl();
    if (!base.path().endsWith(u'/'))
        base.setPath(base.path() + u'/');
    return base.resolved(QUrl(relativePath)).toDisplayString();
}

// The action createSyncAction builds, or the message it refused the site with.
struct Built
{
    std::unique_ptr<SyncAction> action;
    QString error;
};

Built build(const QString &publicKey)
{
    const QFuture<SyncAction *> future = Initialise::createSyncAction(publicKey);
    QFutureWatcher<SyncAction *> watcher;
    QSignalSpy finished(&watcher, &QFutureWatcherBase::finished);
    watcher.setFuture(future);
    if (!future.isFinished() && !finished.wait(waitMs))
        return {nullptr, u"timed out"_s};
    try {
        return {std::unique_ptr<SyncAction>(future.result()), {}};
    } catch (const MetadataFetchError &error) {
        return {nullptr, QString::fromUtf8(error.what())};
    }
}

// Runs the action to its end; empty on success, else the failure.
QString run(SyncAction &action, int *steps = nullptr)
{
    QSignalSpy stepSpy(&action, &SyncAction::finishStep);
    QSignalSpy succeeded(&action, &SyncAction::syncSucceeded);
    QSignalSpy failed(&action, &SyncAction::syncFailed);
    action.startAction();
    if (!QTest::qWaitFor(
            [&] {
                return succeeded.count() + failed.count() > 0;
            },
            waitMs))
        return u"timed out"_s;
    if (steps)
        *steps = int(stepSpy.count());
    return failed.isEmpty() ? QString() : failed.first().first().toString();
}

// The request path of a profile file's body, as the program sends it.
QString bodyPath(const QString &path)
{
    return syncUrl(u"profile-files/"_s + path).path(QUrl::FullyEncoded);
}

// Every file below the profile folder outside the mods folder that is none of the program's own:
// after a run that installed no profile file, what it left behind (QSaveFile's temporary files).
QStringList leftovers()
{
    QStringList found;
    QDirIterator it(PROFILEDIR.path(), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = PROFILEDIR.relativeFilePath(it.next());
        if (!path.startsWith(u"mods/"_s) && !SiteDocuments::programFileNames().contains(path))
            found.append(path);
    }
    return found;
}

enum class FileListTamper {
    None,
    Stranger,    // signed with another key
    ByteChanged, // a listed digest changed after signing
    NoSignature,
    Malformed,
    OtherManifest, // a good signature over a list that names another manifest
    ServerError,
};

enum class PackServed {
    None,
    Signed,
    Unsigned,
    OtherManifest,
    ServerError,
    NamedMissing, // named by the manifest's signature, not served
    NamedOther,   // named by the manifest's signature, another one served
};

enum class Tamper {
    None,
    MetaByte,
    ManifestByte,
    WrongKey,
    NoSignature,
    NoManifest,
    MalformedManifest,
    ManifestServerError,
    SignatureServerError,
    OlderManifest,
    ModByte,
    LoaderByte,
    ModLonger,
};

} // namespace

Q_DECLARE_METATYPE(PackServed)

class TestSignedSite : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void siteRefusedBeforeAnyTransfer_data();
    void siteRefusedBeforeAnyTransfer();
    void tamperedFileNeverTakesItsName_data();
    void tamperedFileNeverTakesItsName();
    void changedModsAreFetchedAgain_data();
    void changedModsAreFetchedAgain();
    void siteWithoutManifestWorksAsBefore();
    void presentModsAgainstTheManifest_data();
    void presentModsAgainstTheManifest();
    void sequenceOnlyGrows();
    void failedSequenceWriteFailsTheRun_data();
    void failedSequenceWriteFailsTheRun();
    void recordedBeforeAnyDownload_data();
    void recordedBeforeAnyDownload();
    void otherKeysAndSitesDoNotCount_data();
    void otherKeysAndSitesDoNotCount();
    void siteThatDropsItsManifest_data();
    void siteThatDropsItsManifest();
    void profileFilesInstalledAndUpdated();
    void fileListRefused_data();
    void fileListRefused();
    void missingFileListDeletesNothing();
    void failedProfileFileFailsTheRun_data();
    void failedProfileFileFailsTheRun();
    void cancelLeavesNoTemporaryFile();
    void linkedFolderIsNotWrittenThrough();
    void linkInAFilesPlaceIsReplaced();
    void packDocument_data();
    void packDocument();

private:
    // Serves the site, signed with keyName unless it is empty, then applies tamper.
    void publish(const Site &site, const QString &keyName, Tamper tamper = Tamper::None,
                 FileListTamper filesTamper = FileListTamper::None);
    // A profile that a run installed before: mods, the loader's version, the player's own mod.
    void installProfile(const QList<std::pair<QString, QByteArray>> &mods);
    QString ownerKey() const { return minisign.publicKeyLine(u"owner"_s); }

    HttpFixture server;
    MinisignTool minisign;
    QByteArray sampleJar;
    Site site;
};

void TestSignedSite::initTestCase()
{
    if (!MinisignTool::isInstalled())
        QSKIP("minisign is not installed; scripts/install-deps installs it");
    QVERIFY2(minisign.makeKey(u"owner"_s), qPrintable(minisign.lastError));
    QVERIFY2(minisign.makeKey(u"stranger"_s), qPrintable(minisign.lastError));
    QVERIFY2(server.listen(), "port 5000 is taken");
    QFile jar(QStringLiteral(SAMPLE_LOADER_JAR));
    QVERIFY2(jar.open(QIODevice::ReadOnly), SAMPLE_LOADER_JAR);
    sampleJar = jar.readAll();
}

void TestSignedSite::init()
{
    TestHome::reset();
    TestHome::writeFile(MINECRAFTDIR.filePath(u"launcher_profiles.json"_s), launcherProfiles);
    server.clear();
    site = Site{sampleJar, {{u"a.jar"_s, "mod a"_ba}, {u"b.jar"_s, "mod b, a little longer"_ba}}};
}

void TestSignedSite::publish(const Site &published, const QString &keyName, Tamper tamper,
                             FileListTamper filesTamper)
{
    if (!published.files.isEmpty()) {
        QByteArray list = published.fileList();
        if (filesTamper == FileListTamper::Malformed)
            list.replace("sync ", "copy ");
        if (filesTamper == FileListTamper::OtherManifest) {
            Site other = published;
            other.mods.append({u"extra.jar"_s, "extra"_ba});
            list = other.fileList();
        }
        const QString signer = filesTamper == FileListTamper::Stranger ? u"stranger"_s : keyName;
        if (!signer.isEmpty() && filesTamper != FileListTamper::NoSignature)
            server.serve(u"/files.minisig"_s, minisign.sign(signer, list));
        if (filesTamper == FileListTamper::ByteChanged)
            list = flipDigest(list, "sync");
        server.serve(u"/files"_s, filesTamper == FileListTamper::ServerError ? Response{500, "oops"}
                                                                             : Response{200, list});
        for (const ProfileFile &file : published.files)
            server.serve(bodyPath(file.path), file.content);
    }

    QByteArray meta = published.meta();
    QByteArray manifest = published.manifest();
    if (tamper == Tamper::MalformedManifest)
        manifest = "corvane-manifest 1\nsequence five\n";
    if (tamper == Tamper::ManifestByte)
        manifest = flipDigest(manifest, "mod");
    const QString signer = tamper == Tamper::WrongKey ? u"stranger"_s : keyName;
    // Signed before the bytes change: what an attacker who cannot sign would serve.
    const QByteArray signature =
        signer.isEmpty() ? QByteArray() : minisign.sign(signer, published.manifest());
    const QByteArray signatureOfServed = signer.isEmpty() ? QByteArray() : minisign.sign(signer, manifest);
    if (tamper == Tamper::MetaByte)
        meta.replace("a.jar", "c.jar");

    server.serve(u"/meta"_s, meta);
    if (tamper == Tamper::ManifestServerError)
        server.serve(u"/manifest"_s, Response{500, "oops"});
    else if (tamper != Tamper::NoManifest)
        server.serve(u"/manifest"_s, manifest);
    if (tamper == Tamper::SignatureServerError)
        // Not 503: a busy server is waited for, as long as a crowd needs.
        server.serve(u"/manifest.minisig"_s, Response{502, "bad gateway"});
    else if (!signer.isEmpty() && tamper != Tamper::NoSignature && tamper != Tamper::NoManifest)
        server.serve(u"/manifest.minisig"_s, tamper == Tamper::ManifestByte || tamper == Tamper::MetaByte
                                                 ? signature
                                                 : signatureOfServed);

    server.serve(u"/loader.jar"_s,
                 tamper == Tamper::LoaderByte ? flipLastByte(published.loader) : published.loader);
    for (const auto &[name, content] : published.mods) {
        QByteArray served = content;
        if (name == u"a.jar"_s && tamper == Tamper::ModByte)
            served = flipLastByte(content);
        if (name == u"a.jar"_s && tamper == Tamper::ModLonger)
            served = content + "and more";
        server.serve(u"/mods/"_s + name, served);
    }
}

void TestSignedSite::installProfile(const QList<std::pair<QString, QByteArray>> &mods)
{
    for (const auto &[name, content] : mods)
        TestHome::writeFile(MODSDIR.filePath(name), content);
    TestHome::writeFile(MODSDIR.filePath(u"!mine.jar"_s), "the player's own");
    TestHome::writeFile(MINECRAFTDIR.filePath(u"versions/%1/%1.json"_s.arg(loaderId)), "{}");
}

void TestSignedSite::siteRefusedBeforeAnyTransfer_data()
{
    QTest::addColumn<Tamper>("tamper");
    QTest::addColumn<bool>("withKey");
    QTest::addColumn<QString>("message"); // the start of it

    QTest::newRow("meta changed")
        << Tamper::MetaByte << true
        << u"The sync site's manifest is for another meta than the one it served."_s;
    QTest::newRow("meta changed, no key")
        << Tamper::MetaByte << false
        << u"The sync site's manifest is for another meta than the one it served."_s;
    QTest::newRow("manifest changed")
        << Tamper::ManifestByte << true << u"The signature of the sync site's manifest is not valid: "_s;
    QTest::newRow("signed with another key")
        << Tamper::WrongKey << true << u"The signature of the sync site's manifest is not valid: "_s;
    QTest::newRow("no signature") << Tamper::NoSignature << true
                                  << u"The sync site's manifest is not signed (no manifest.minisig)"_s;
    QTest::newRow("no manifest") << Tamper::NoManifest << true << u"The sync site has no manifest"_s;
    QTest::newRow("malformed manifest")
        << Tamper::MalformedManifest << true << u"The sync site's manifest is malformed: "_s;
    QTest::newRow("malformed manifest, no key")
        << Tamper::MalformedManifest << false << u"The sync site's manifest is malformed: "_s;
    QTest::newRow("older manifest replayed")
        << Tamper::OlderManifest << true
        << u"The sync site offers an older profile (number 5) than one this program accepted before (number 6)"_s;
    QTest::newRow("older manifest replayed, no key")
        << Tamper::OlderManifest << false << u"The sync site offers an older profile (number 5)"_s;
    QTest::newRow("manifest fails on the server")
        << Tamper::ManifestServerError << true
        << u"Network error occurred and failed to fetch metadata\n\nThe sync server answered 500 Internal "
           u"Server Error (the site's \"manifest\").\n\nCorvane asked the sync server for "_s +
               siteUrl(u"manifest"_s) + u"."_s;
    QTest::newRow("signature fails on the server")
        << Tamper::SignatureServerError << true
        << u"Network error occurred and failed to fetch metadata\n\nThe sync server answered 502 Bad "
           u"Gateway (the site's \"manifest.minisig\").\n\nCorvane asked the sync server for "_s +
               siteUrl(u"manifest.minisig"_s) + u"."_s;
    QTest::newRow("manifest fails on the server, no key")
        << Tamper::ManifestServerError << false << u"Network error occurred and failed to fetch metadata"_s;
}

void TestSignedSite::siteRefusedBeforeAnyTransfer()
{
    QFETCH(Tamper, tamper);
    QFETCH(bool, withKey);
    QFETCH(QString, message);
    // An update whose mods all changed, so that any accepted run would fetch and install.
    installProfile({{u"a.jar"_s, "old a"_ba}});
    QFile::remove(MINECRAFTDIR.filePath(u"versions/%1/%1.json"_s.arg(loaderId)));
    record(withKey ? ownerKey() : QString(), tamper == Tamper::OlderManifest ? 6 : 4);
    publish(site, withKey ? u"owner"_s : QString(), tamper);
    const auto before = snapshotTree(MINECRAFTDIR.path());

    InfoLog log;
    const Built built = build(withKey ? ownerKey() : QString());
    QVERIFY(!built.action);
    QVERIFY2(built.error.startsWith(message), qPrintable(built.error));
    // The run log says why as well: the box is gone once the player closed it.
    const QString lastLine = log.lines.value(log.lines.size() - 1);
    if (built.error.startsWith(u"Network error"_s))
        QVERIFY2(lastLine.startsWith(u"Could not fetch "_s + siteUrl(u"manifest"_s)), qPrintable(lastLine));
    else
        QVERIFY2(lastLine.endsWith(built.error), qPrintable(lastLine));
    for (const QString &request : server.requests())
        QVERIFY2(request == u"/meta"_s || request.startsWith(u"/manifest"_s), qPrintable(request));
    QCOMPARE(describeTree(snapshotTree(MINECRAFTDIR.path())), describeTree(before));
}

void TestSignedSite::tamperedFileNeverTakesItsName_data()
{
    QTest::addColumn<Tamper>("tamper");
    QTest::addColumn<bool>("loaderInstalled");
    QTest::addColumn<QString>("tampered"); // below the profile folder
    QTest::addColumn<QStringList>("failureParts");

    const QString differs = u"its contents differ from what the server owner published"_s;
    QTest::newRow("mod changed") << Tamper::ModByte << true << u"mods/a.jar"_s
                                 << QStringList{u"\"a.jar\""_s, differs};
    QTest::newRow("mod longer than announced")
        << Tamper::ModLonger << true << u"mods/a.jar"_s
        << QStringList{u"\"a.jar\""_s,
                       u"the sync server sent more than the 5 bytes that the site announces"_s};
    QTest::newRow("loader changed") << Tamper::LoaderByte << false << u"loader.jar"_s
                                    << QStringList{u"\"loader.jar\""_s, differs};
}

void TestSignedSite::tamperedFileNeverTakesItsName()
{
    QFETCH(Tamper, tamper);
    QFETCH(bool, loaderInstalled);
    QFETCH(QString, tampered);
    QFETCH(QStringList, failureParts);
    if (loaderInstalled)
        TestHome::writeFile(MINECRAFTDIR.filePath(u"versions/%1/%1.json"_s.arg(loaderId)), "{}");
    publish(site, u"owner"_s, tamper);

    Built built = build(ownerKey());
    QVERIFY2(built.action, qPrintable(built.error));
    const QString failure = run(*built.action);
    for (const QString &part : std::as_const(failureParts))
        QVERIFY2(failure.contains(part), qPrintable(failure));

    QVERIFY(!QFile::exists(PROFILEDIR.filePath(tampered)));
    QVERIFY(!QFile::exists(installerTrace()));
    // Recorded before the first transfer, so the failed run cannot be answered with an older site.
    QCOMPARE(recorded(ownerKey()), std::optional<quint64>(site.sequence));
    QCOMPARE(TestHome::readFile(MINECRAFTDIR.filePath(u"launcher_profiles.json"_s)), launcherProfiles);
    // No temporary file is left behind either: whatever is there is a finished, good mod.
    for (const QString &name : TestHome::listDirectory(MODSDIR.path())) {
        const auto published = std::find_if(site.mods.cbegin(), site.mods.cend(), [&name](const auto &mod) {
            return mod.first == name;
        });
        QVERIFY2(published != site.mods.cend(), qPrintable(name));
        QCOMPARE(TestHome::readFile(MODSDIR.filePath(name)), published->second);
    }
}

void TestSignedSite::changedModsAreFetchedAgain_data()
{
    QTest::addColumn<bool>("withKey");
    QTest::newRow("signed") << true;
    // Without a key the manifest's sizes and hashes still count.
    QTest::newRow("no key") << false;
}

void TestSignedSite::changedModsAreFetchedAgain()
{
    QFETCH(bool, withKey);
    site.mods = {{u"same.jar"_s, "unchanged"_ba},
                 {u"same size.jar"_s, "content 1"_ba},
                 {u"resized.jar"_s, "new and longer"_ba},
                 {u"missing.jar"_s, "missing"_ba}};
    installProfile({{u"same.jar"_s, "unchanged"_ba},
                    {u"same size.jar"_s, "content 2"_ba},
                    {u"resized.jar"_s, "old"_ba}});
    // A player's own mod carries the name of a listed one after its "!": still never looked at.
    TestHome::writeFile(MODSDIR.filePath(u"!same.jar"_s), "the player's own");
    const QDateTime ownModTime = QFileInfo(MODSDIR.filePath(u"!mine.jar"_s)).lastModified();
    publish(site, withKey ? u"owner"_s : QString());
    server.serve(u"/mods/same%20size.jar"_s, "content 1"_ba);

    InfoLog log;
    Built built = build(withKey ? ownerKey() : QString());
    QVERIFY2(built.action, qPrintable(built.error));
    QCOMPARE(log.lines.contains(u"The manifest's signature was not checked: this program has no key."_s),
             !withKey);
    QCOMPARE(built.action->getStepNumber(), 3);
    int steps = 0;
    QCOMPARE(run(*built.action, &steps), QString());
    QCOMPARE(steps, 3);

    for (const auto &[name, content] : std::as_const(site.mods))
        QCOMPARE(TestHome::readFile(MODSDIR.filePath(name)), content);
    QStringList modRequests = server.requests().filter(u"/mods/"_s);
    modRequests.sort();
    QCOMPARE(modRequests,
             (QStringList{u"/mods/missing.jar"_s, u"/mods/resized.jar"_s, u"/mods/same%20size.jar"_s}));
    QCOMPARE(TestHome::readFile(MODSDIR.filePath(u"!mine.jar"_s)), "the player's own"_ba);
    QCOMPARE(TestHome::readFile(MODSDIR.filePath(u"!same.jar"_s)), "the player's own"_ba);
    QCOMPARE(QFileInfo(MODSDIR.filePath(u"!mine.jar"_s)).lastModified(), ownModTime);
    QCOMPARE(recorded(withKey ? ownerKey() : QString()), std::optional<quint64>(5));
    QCOMPARE(recorded(withKey ? QString() : ownerKey()), std::nullopt);
}

void TestSignedSite::siteWithoutManifestWorksAsBefore()
{
    installProfile({{u"a.jar"_s, "old a"_ba}});
    publish(site, QString(), Tamper::NoManifest);

    Built built = build(QString());
    QVERIFY2(built.action, qPrintable(built.error));
    // Without a manifest a present mod is taken as it is.
    QCOMPARE(built.action->getStepNumber(), 1);
    QCOMPARE(run(*built.action), QString());
    QCOMPARE(TestHome::readFile(MODSDIR.filePath(u"a.jar"_s)), "old a"_ba);
    QCOMPARE(TestHome::readFile(MODSDIR.filePath(u"b.jar"_s)), site.mods.at(1).second);
    QVERIFY(!server.requests().contains(u"/manifest.minisig"_s));
    QVERIFY(!QFile::exists(sequencePath()));
}

void TestSignedSite::presentModsAgainstTheManifest_data()
{
    QTest::addColumn<QByteArray>("published");
    QTest::addColumn<QByteArray>("onDisk"); // "<dir>" for a directory of that name, empty for none
    QTest::addColumn<bool>("fetched");

    QTest::newRow("missing") << "mod"_ba << QByteArray() << true;
    QTest::newRow("the same") << "mod"_ba
                              << "mod"_ba << false;
    QTest::newRow("the same, empty") << QByteArray() << QByteArray("") << false;
    QTest::newRow("same size, other bytes") << "mod"_ba
                                            << "MOD"_ba << true;
    QTest::newRow("shorter") << "mod"_ba
                             << "mo"_ba << true;
    QTest::newRow("longer") << "mod"_ba
                            << "mod\n"_ba << true;
    // A transfer could not replace it; fetching it would only fail.
    QTest::newRow("a directory of that name") << "mod"_ba
                                              << "<dir>"_ba << false;
}

void TestSignedSite::presentModsAgainstTheManifest()
{
    QFETCH(QByteArray, published);
    QFETCH(QByteArray, onDisk);
    QFETCH(bool, fetched);
    QVERIFY(QDir().mkpath(MODSDIR.path()));
    if (onDisk == "<dir>")
        QVERIFY(QDir().mkpath(MODSDIR.filePath(u"x.jar"_s)));
    else if (!onDisk.isNull())
        TestHome::writeFile(MODSDIR.filePath(u"x.jar"_s), onDisk);
    // Listed around it: the answer keeps the server's order.
    TestHome::writeFile(MODSDIR.filePath(u"kept.jar"_s), "kept");
    SiteDocuments::Manifest manifest;
    manifest.mods = {{u"first.jar"_s, 1, sha256("1")},
                     {u"x.jar"_s, published.size(), sha256(published)},
                     {u"kept.jar"_s, 4, sha256("kept")},
                     {u"last.jar"_s, 1, sha256("2")}};
    const QStringList serverMods{u"first.jar"_s, u"x.jar"_s, u""_s, u"kept.jar"_s, u"last.jar"_s};

    const QStringList expected = fetched ? QStringList{u"first.jar"_s, u"x.jar"_s, u"last.jar"_s}
                                         : QStringList{u"first.jar"_s, u"last.jar"_s};
    QCOMPARE(Initialise::getModsToDownload(serverMods, manifest), expected);
    // Without a manifest only the names count, as before.
    const QStringList byName = onDisk.isNull() ? QStringList{u"first.jar"_s, u"x.jar"_s, u"last.jar"_s}
                                               : QStringList{u"first.jar"_s, u"last.jar"_s};
    QCOMPARE(Initialise::getModsToDownload(serverMods), byName);
}

void TestSignedSite::sequenceOnlyGrows()
{
    installProfile(site.mods);
    record(ownerKey(), 3);
    site.sequence = 7;
    publish(site, u"owner"_s);
    Built built = build(ownerKey());
    QVERIFY2(built.action, qPrintable(built.error));
    QCOMPARE(run(*built.action), QString());
    QCOMPARE(recorded(ownerKey()), std::optional<quint64>(7));

    // The same manifest again is fine; the one before it no longer is.
    server.clear();
    publish(site, u"owner"_s);
    built = build(ownerKey());
    QVERIFY2(built.action, qPrintable(built.error));
    QCOMPARE(run(*built.action), QString());
    site.sequence = 6;
    server.clear();
    publish(site, u"owner"_s);
    built = build(ownerKey());
    QVERIFY(!built.action);
    QVERIFY2(built.error.contains(u"(number 6) than one this program accepted before (number 7)"_s),
             qPrintable(built.error));
}

void TestSignedSite::failedSequenceWriteFailsTheRun_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("message"); // the start of it

    // A folder of that name can be neither read nor replaced by a file.
    const QString path = QDir::toNativeSeparators(sequencePath());
    QTest::newRow("update") << true << u"Could not read the sync site's profile number from %1: "_s.arg(path);
    // Recorded by the action once it has made the profile folder.
    QTest::newRow("first install") << false
                                   << u"Could not record the sync site's profile number in %1: "_s.arg(path);
}

void TestSignedSite::failedSequenceWriteFailsTheRun()
{
    QFETCH(bool, installed);
    QFETCH(QString, message);
    if (installed) {
        installProfile({});
        QVERIFY(QDir().mkpath(sequencePath()));
    }
    publish(site, u"owner"_s);
    Built built = build(ownerKey());
    QString failure = built.error;
    QSignalSpy requested(&server, &HttpFixture::requestReceived);
    if (!installed) {
        QVERIFY2(built.action, qPrintable(built.error));
        // Made after the documents were checked, as if by another program.
        QVERIFY(QDir().mkpath(sequencePath()));
        failure = thrownBy([&built] {
            built.action->startAction();
        });
    } else {
        QVERIFY(!built.action);
    }
    QVERIFY2(failure.startsWith(message), qPrintable(failure));
    // Nothing but the site's documents is fetched once the record failed.
    QVERIFY(!requested.wait(300));
    for (const QString &request : server.requests())
        QVERIFY2(request == u"/meta"_s || request.startsWith(u"/manifest"_s) ||
                     request.startsWith(u"/pack"_s) || request.startsWith(u"/files"_s),
                 qPrintable(request));
    QVERIFY(!QFile::exists(MODSDIR.filePath(u"a.jar"_s)));
}

void TestSignedSite::recordedBeforeAnyDownload_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("withKey");

    QTest::newRow("update") << true << true;
    QTest::newRow("update, no key") << true << false;
    QTest::newRow("first install") << false << true;
    QTest::newRow("first install, no key") << false << false;
}

void TestSignedSite::recordedBeforeAnyDownload()
{
    QFETCH(bool, installed);
    QFETCH(bool, withKey);
    const QString key = withKey ? ownerKey() : QString();
    if (installed) {
        installProfile({});
        record(key, 6);
    }
    // The loader is in place: the mods are the only transfers.
    TestHome::writeFile(MINECRAFTDIR.filePath(u"versions/%1/%1.json"_s.arg(loaderId)), "{}");
    site.sequence = 7;
    publish(site, withKey ? u"owner"_s : QString());
    // The first mod never comes: the run is cut short while it waits for it.
    server.serve(u"/mods/a.jar"_s, Response{200, "mod a", HttpFixture::Behaviour::StallBeforeHeaders});

    Built built = build(key);
    QVERIFY2(built.action, qPrintable(built.error));
    // A first install records nothing before the player commits: the next run would take the
    // profile folder for an install.
    QCOMPARE(PROFILEDIR.exists(), installed);
    QCOMPARE(recorded(key), installed ? std::optional<quint64>(7) : std::nullopt);

    built.action->startAction();
    QTRY_VERIFY_WITH_TIMEOUT(server.requests().contains(u"/mods/a.jar"_s), waitMs);
    QCOMPARE(recorded(key), std::optional<quint64>(7));
    built.action->abort();

    // The run that failed cannot be answered with the publish before it.
    site.sequence = 6;
    server.clear();
    publish(site, withKey ? u"owner"_s : QString());
    built = build(key);
    QVERIFY(!built.action);
    QVERIFY2(built.error.contains(u"(number 6) than one this program accepted before (number 7)"_s),
             qPrintable(built.error));
}

void TestSignedSite::otherKeysAndSitesDoNotCount_data()
{
    QTest::addColumn<bool>("withKey");
    QTest::addColumn<QString>("otherKey"); // a key name, "" for none, "own" for this build's
    QTest::addColumn<QString>("otherSite");
    QTest::addColumn<QByteArray>("legacy"); // written as the whole file instead, when not empty

    const QString thisSite = BuildConfig::syncBaseUrl().toString();
    const QString elsewhere = u"https://elsewhere.example/pack/"_s;
    QTest::newRow("another owner's key, same site") << true << u"stranger"_s << thisSite << QByteArray();
    QTest::newRow("this key, another site") << true << u"own"_s << elsewhere << QByteArray();
    QTest::newRow("an unsigned build, same site") << true << QString() << thisSite << QByteArray();
    QTest::newRow("a signed build, same site, no key") << false << u"owner"_s << thisSite << QByteArray();
    QTest::newRow("another site, no key") << false << u"own"_s << elsewhere << QByteArray();
    // What the version before this one wrote, for whichever key it had.
    QTest::newRow("a bare number") << true << QString() << QString() << "18446744073709551615\n"_ba;
    QTest::newRow("a bare number, no key") << false << QString() << QString() << "18446744073709551615\n"_ba;
}

void TestSignedSite::otherKeysAndSitesDoNotCount()
{
    QFETCH(bool, withKey);
    QFETCH(QString, otherKey);
    QFETCH(QString, otherSite);
    QFETCH(QByteArray, legacy);
    const QString key = withKey ? ownerKey() : QString();
    const QString otherPublicKey = otherKey == u"own"_s ? key
                                   : otherKey.isEmpty() ? QString()
                                                        : minisign.publicKeyLine(otherKey);
    constexpr quint64 highest = std::numeric_limits<quint64>::max();
    installProfile(site.mods);
    if (legacy.isEmpty())
        record(otherPublicKey, highest, QUrl(otherSite));
    else
        TestHome::writeFile(sequencePath(), legacy);
    publish(site, withKey ? u"owner"_s : QString());

    InfoLog log;
    Built built = build(key);
    QVERIFY2(built.action, qPrintable(built.error));
    QCOMPARE(recorded(key), std::optional<quint64>(site.sequence));
    if (legacy.isEmpty()) {
        // Kept as it was, next to this build's line.
        const SiteRecord::Lookup other = SiteRecord::lookUp(PROFILEDIR, otherPublicKey, QUrl(otherSite));
        QCOMPARE(other.sequence, std::optional<quint64>(highest));
        QCOMPARE(TestHome::readFile(sequencePath()).count('\n'), 2);
    } else {
        QVERIFY2(log.lines.filter(u"Ignoring the number 18446744073709551615 in "_s).size() == 1,
                 qPrintable(log.lines.join(u'\n')));
        // Replaced by this build's line.
        QVERIFY(!TestHome::readFile(sequencePath()).contains(legacy));
        QCOMPARE(TestHome::readFile(sequencePath()).count('\n'), 1);
    }
    QCOMPARE(run(*built.action), QString());
}

void TestSignedSite::siteThatDropsItsManifest_data()
{
    QTest::addColumn<QString>("earlierKey");  // whose run accepted a manifest: a key name, "" for none
    QTest::addColumn<QString>("earlierSite"); // "" for this build's site, through a real run
    QTest::addColumn<bool>("refused");

    QTest::newRow("this build accepted one from it") << QString() << QString() << true;
    QTest::newRow("only a signed build accepted one") << u"owner"_s << QString() << false;
    QTest::newRow("only another site served one")
        << QString() << u"https://elsewhere.example/pack/"_s << false;
}

void TestSignedSite::siteThatDropsItsManifest()
{
    QFETCH(QString, earlierKey);
    QFETCH(QString, earlierSite);
    QFETCH(bool, refused);
    installProfile(site.mods);
    const QString earlierPublicKey = earlierKey.isEmpty() ? QString() : minisign.publicKeyLine(earlierKey);
    if (earlierSite.isEmpty()) {
        publish(site, earlierKey);
        Built earlier = build(earlierPublicKey);
        QVERIFY2(earlier.action, qPrintable(earlier.error));
        QCOMPARE(run(*earlier.action), QString());
    } else {
        record(earlierPublicKey, site.sequence, QUrl(earlierSite));
    }
    const QByteArray before = TestHome::readFile(sequencePath());
    QVERIFY(!before.isEmpty());

    // Then the site answers 404 for its manifest, to this program without a key.
    server.clear();
    publish(site, QString(), Tamper::NoManifest);
    InfoLog log;
    Built built = build(QString());
    if (!refused) {
        QVERIFY2(built.action, qPrintable(built.error));
        QCOMPARE(run(*built.action), QString());
        QCOMPARE(TestHome::readFile(sequencePath()), before);
        return;
    }
    QVERIFY(!built.action);
    const QString message =
        u"The sync site served this install a manifest before (number 5) but now has none, so nothing it "
        u"sends could be checked; this program refuses it. Someone between you and the server may have "
        u"removed the manifest. Ask the server owner."_s;
    QCOMPARE(built.error, message);
    QVERIFY2(log.lines.contains(u"The sync site was refused: "_s + message),
             qPrintable(log.lines.join(u'\n')));
    QCOMPARE(server.requests(), (QList<QString>{u"/meta"_s, u"/manifest"_s}));
    QCOMPARE(TestHome::readFile(sequencePath()), before);
}

void TestSignedSite::profileFilesInstalledAndUpdated()
{
    using SiteDocuments::FileMode;
    site.files = {{u"config/a.toml"_s, FileMode::Sync, "a = 1\n"},
                  {u"config/same.toml"_s, FileMode::Sync, "same\n"},
                  {u"config/edited.toml"_s, FileMode::Sync, "edited = false\n"},
                  {u"options.txt"_s, FileMode::Once, "fov:90\n"},
                  {u"resourcepacks/Faithful 32x.zip"_s, FileMode::Sync, "pack bytes"}};
    publish(site, u"owner"_s);
    Built first = build(ownerKey());
    QVERIFY2(first.action, qPrintable(first.error));
    // The mods, the loader's download and its installer run, and every listed file.
    QCOMPARE(first.action->getStepNumber(), 2 + 2 + 5);
    int steps = 0;
    QCOMPARE(run(*first.action, &steps), QString());
    QCOMPARE(steps, 9);
    for (const ProfileFile &file : std::as_const(site.files))
        QCOMPARE(TestHome::readFile(PROFILEDIR.filePath(file.path)), file.content);
    QVERIFY(server.requests().contains(u"/profile-files/resourcepacks/Faithful%2032x.zip"_s));
    {
        const InstallRecord record = InstallRecord::load(PROFILEDIR);
        QVERIFY(record.find(u"config/a.toml"_s));
        QCOMPARE(record.find(u"config/a.toml"_s)->sha256, sha256("a = 1\n"));
        QVERIFY2(!record.find(u"options.txt"_s), "a once file is the player's");
    }

    // The player plays: changes options, edits a config, adds files of their own.
    TestHome::writeFile(PROFILEDIR.filePath(u"options.txt"_s), "fov:70\n");
    TestHome::writeFile(PROFILEDIR.filePath(u"config/edited.toml"_s), "edited = true\n");
    TestHome::writeFile(PROFILEDIR.filePath(u"config/!own.toml"_s), "mine\n");
    TestHome::writeFile(PROFILEDIR.filePath(u"!mine/notes.txt"_s), "notes\n");
    TestHome::writeFile(PROFILEDIR.filePath(u"screenshots/2024-05-18.png"_s), "png");
    const std::optional<FileSystem::FileStamp> same =
        FileSystem::fileStamp(PROFILEDIR.filePath(u"config/same.toml"_s));
    QVERIFY(same);

    // The owner changes one config, drops the pack and the edited config, and adds a script.
    site.sequence = 6;
    site.files = {{u"config/a.toml"_s, FileMode::Sync, "a = 2\n"},
                  {u"config/same.toml"_s, FileMode::Sync, "same\n"},
                  {u"options.txt"_s, FileMode::Once, "fov:100\n"},
                  {u"kubejs/startup_scripts/main.js"_s, FileMode::Sync, "// hello\n"}};
    server.clear();
    publish(site, u"owner"_s);
    InfoLog log;
    Built update = build(ownerKey());
    QVERIFY2(update.action, qPrintable(update.error));
    QCOMPARE(update.action->getStepNumber(), 2);
    QSignalSpy progress(update.action.get(), &SyncAction::progressText);
    QCOMPARE(run(*update.action), QString());
    // The pack is one line of the run log, not a line per file.
    QVERIFY2(log.lines.contains(u"Downloaded 2 of the profile's files (15 bytes)."_s),
             qPrintable(log.lines.join(u'\n')));
    QVERIFY(log.lines.filter(u"Downloaded \"config/a.toml\""_s).isEmpty());
    // Files counted and their bytes summed: "a = 2\n" and "// hello\n".
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last().first().toString(), u"2 of 2 files - 15 bytes of 15 bytes"_s);

    QCOMPARE(TestHome::readFile(PROFILEDIR.filePath(u"config/a.toml"_s)), "a = 2\n"_ba);
    QCOMPARE(TestHome::readFile(PROFILEDIR.filePath(u"kubejs/startup_scripts/main.js"_s)), "// hello\n"_ba);
    QCOMPARE(TestHome::readFile(PROFILEDIR.filePath(u"options.txt"_s)), "fov:70\n"_ba);
    QVERIFY(!QFile::exists(PROFILEDIR.filePath(u"resourcepacks/Faithful 32x.zip"_s)));
    QCOMPARE(TestHome::readFile(PROFILEDIR.filePath(u"config/edited.toml"_s)), "edited = true\n"_ba);
    QCOMPARE(TestHome::readFile(PROFILEDIR.filePath(u"config/!own.toml"_s)), "mine\n"_ba);
    QCOMPARE(TestHome::readFile(PROFILEDIR.filePath(u"!mine/notes.txt"_s)), "notes\n"_ba);
    QCOMPARE(TestHome::readFile(PROFILEDIR.filePath(u"screenshots/2024-05-18.png"_s)), "png"_ba);
    // Already right: not written again, so its bytes, time and identity stay.
    QVERIFY(FileSystem::fileStamp(PROFILEDIR.filePath(u"config/same.toml"_s)) == same);
    QVERIFY(!server.requests().contains(bodyPath(u"config/same.toml"_s)));
    QVERIFY(!server.requests().contains(bodyPath(u"options.txt"_s)));

    const InstallRecord record = InstallRecord::load(PROFILEDIR);
    QCOMPARE(record.find(u"config/a.toml"_s)->sha256, sha256("a = 2\n"));
    QVERIFY(record.find(u"config/same.toml"_s));
    QVERIFY(record.find(u"kubejs/startup_scripts/main.js"_s));
    QVERIFY(!record.find(u"config/edited.toml"_s));
    QVERIFY(!record.find(u"resourcepacks/Faithful 32x.zip"_s));
    const QString said = log.lines.join(u'\n');
    QVERIFY2(said.contains(u"Keeping \"config/edited.toml\""_s), qPrintable(said));
    QVERIFY2(said.contains(u"Deleted \"resourcepacks/Faithful 32x.zip\""_s), qPrintable(said));
}

void TestSignedSite::fileListRefused_data()
{
    QTest::addColumn<FileListTamper>("tamper");
    QTest::addColumn<bool>("withKey");
    QTest::addColumn<QString>("message"); // the start of it

    QTest::newRow("signed with another key")
        << FileListTamper::Stranger << true << u"The signature of the sync site's file list is not valid: "_s;
    QTest::newRow("list changed") << FileListTamper::ByteChanged << true
                                  << u"The signature of the sync site's file list is not valid: "_s;
    QTest::newRow("no signature") << FileListTamper::NoSignature << true
                                  << u"The sync site's file list is not signed (no files.minisig)"_s;
    QTest::newRow("malformed") << FileListTamper::Malformed << true
                               << u"The sync site's file list is malformed: "_s;
    QTest::newRow("malformed, no key")
        << FileListTamper::Malformed << false << u"The sync site's file list is malformed: "_s;
    QTest::newRow("for another manifest")
        << FileListTamper::OtherManifest << true << u"The sync site's file list is for another manifest"_s;
    QTest::newRow("for another manifest, no key")
        << FileListTamper::OtherManifest << false << u"The sync site's file list is for another manifest"_s;
    QTest::newRow("fails on the server")
        << FileListTamper::ServerError << true
        << u"Network error occurred and failed to fetch metadata\n\nThe sync server answered 500 Internal "
           u"Server Error (the site's \"files\").\n\nCorvane asked the sync server for "_s +
               siteUrl(u"files"_s) + u"."_s;
}

void TestSignedSite::fileListRefused()
{
    QFETCH(FileListTamper, tamper);
    QFETCH(bool, withKey);
    QFETCH(QString, message);
    installProfile(site.mods);
    TestHome::writeFile(PROFILEDIR.filePath(u"config/a.toml"_s), "the player's\n");
    site.files = {{u"config/a.toml"_s, SiteDocuments::FileMode::Sync, "a = 1\n"}};
    publish(site, withKey ? u"owner"_s : QString(), Tamper::None, tamper);
    const auto before = snapshotTree(PROFILEDIR.path());

    Built built = build(withKey ? ownerKey() : QString());
    QVERIFY(!built.action);
    QVERIFY2(built.error.startsWith(message), qPrintable(built.error));
    for (const QString &request : server.requests())
        QVERIFY2(request.startsWith(u"/meta"_s) || request.startsWith(u"/manifest"_s) ||
                     request.startsWith(u"/files"_s),
                 qPrintable(request));
    // Nothing but the accepted manifest's number changed.
    auto after = snapshotTree(PROFILEDIR.path());
    after.remove(u"site-sequence"_s);
    auto expected = before;
    expected.remove(u"site-sequence"_s);
    QCOMPARE(describeTree(after), describeTree(expected));
}

void TestSignedSite::missingFileListDeletesNothing()
{
    site.files = {{u"config/a.toml"_s, SiteDocuments::FileMode::Sync, "a = 1\n"}};
    publish(site, u"owner"_s);
    Built first = build(ownerKey());
    QVERIFY2(first.action, qPrintable(first.error));
    QCOMPARE(run(*first.action), QString());
    QVERIFY(InstallRecord::load(PROFILEDIR).find(u"config/a.toml"_s));

    // The list is gone (taken away on the way, or the owner stopped publishing files).
    site.sequence = 6;
    site.files.clear();
    server.clear();
    publish(site, u"owner"_s);
    InfoLog log;
    Built update = build(ownerKey());
    QVERIFY2(update.action, qPrintable(update.error));
    QCOMPARE(run(*update.action), QString());
    QCOMPARE(TestHome::readFile(PROFILEDIR.filePath(u"config/a.toml"_s)), "a = 1\n"_ba);
    QVERIFY(InstallRecord::load(PROFILEDIR).find(u"config/a.toml"_s));
    QVERIFY2(log.lines.contains(u"The sync site lists no files besides the mods; no file outside the mods "
                                u"folder is deleted."_s),
             qPrintable(log.lines.join(u'\n')));
}

void TestSignedSite::failedProfileFileFailsTheRun_data()
{
    QTest::addColumn<Response>("body");
    QTest::addColumn<QString>("message");

    QTest::newRow("missing on the server")
        << Response{404, "<html><body>This page was not found on the server.</body></html>"}
        << u"Could not download \"config/sub/a b.toml\": the sync server answered 404"_s;
    QTest::newRow("other bytes") << Response{200, "a = 9\n"}
                                 << u"Could not download \"config/sub/a b.toml\": its contents differ"_s;
    QTest::newRow("cut short") << Response{200, "a = 1\n", HttpFixture::Behaviour::ShortBody, 3}
                               << u"Could not download \"config/sub/a b.toml\" after 3 tries"_s;
}

void TestSignedSite::failedProfileFileFailsTheRun()
{
    QFETCH(Response, body);
    QFETCH(QString, message);
    const QString path = u"config/sub/a b.toml"_s;
    site.files = {{path, SiteDocuments::FileMode::Sync, "a = 1\n"}};
    publish(site, u"owner"_s);
    server.serve(bodyPath(path), body);
    Built built = build(ownerKey());
    QVERIFY2(built.action, qPrintable(built.error));
    const QString failure = run(*built.action);
    QVERIFY2(failure.startsWith(message), qPrintable(failure));
    QVERIFY(!QFile::exists(PROFILEDIR.filePath(path)));
    QCOMPARE(leftovers(), QStringList());
}

void TestSignedSite::cancelLeavesNoTemporaryFile()
{
    const QString path = u"config/a.toml"_s;
    const QByteArray content = bodyOf(path, 4096);
    site.files = {{path, SiteDocuments::FileMode::Sync, content}};
    publish(site, u"owner"_s);
    server.serve(bodyPath(path), Response{200, content, HttpFixture::Behaviour::StallAfter, 100});
    Built built = build(ownerKey());
    QVERIFY2(built.action, qPrintable(built.error));
    QSignalSpy progress(built.action.get(), &SyncAction::progressText);
    built.action->startAction();
    // The line under the bar names the file while its body streams into a temporary file.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return server.requests().contains(bodyPath(path)) && !progress.isEmpty() &&
                   progress.last().first().toString().contains(u"Downloading "_s + path);
        },
        waitMs));
    built.action->abort();
    QCOMPARE(leftovers(), QStringList());
    QCOMPARE(TestHome::listDirectory(PROFILEDIR.filePath(u"config"_s)), QStringList());
}

void TestSignedSite::linkedFolderIsNotWrittenThrough()
{
    // The player keeps their configs elsewhere and links the folder in.
    const QString outside = MINECRAFTDIR.filePath(u"shared-config"_s);
    TestHome::writeFile(outside + u"/a.toml"_s, "the player's\n");
    QVERIFY(QDir().mkpath(PROFILEDIR.path()));
    TESTHOME_LINK_OR_SKIP(outside, PROFILEDIR.filePath(u"config"_s));
    const auto before = snapshotTree(outside);
    site.files = {{u"config/a.toml"_s, SiteDocuments::FileMode::Sync, "a = 1\n"},
                  {u"config/new/b.toml"_s, SiteDocuments::FileMode::Sync, "b = 1\n"},
                  {u"options.txt"_s, SiteDocuments::FileMode::Once, "fov:90\n"}};
    publish(site, u"owner"_s);
    Built built = build(ownerKey());
    QVERIFY2(built.action, qPrintable(built.error));
    // The run cannot put the listed files in place, so it fails before any transfer, once for the link.
    QCOMPARE(
        thrownBy([&] {
            built.action->startAction();
        }),
        u"Cannot install \"config/a.toml\": the folder \"config\" on your disk is a link, and nothing is "
        u"written through a link. Put a real folder in its place and sync again."_s);
    QCOMPARE(describeTree(snapshotTree(outside)), describeTree(before));
    for (const QString &request : server.requests())
        QVERIFY2(!request.startsWith(u"/profile-files/"_s), qPrintable(request));
}

void TestSignedSite::linkInAFilesPlaceIsReplaced()
{
    // A link where a listed file goes: the link is replaced, what it points to is never written.
    const QString outside = MINECRAFTDIR.filePath(u"elsewhere.toml"_s);
    TestHome::writeFile(outside, "the player's\n");
    QVERIFY(QDir().mkpath(PROFILEDIR.filePath(u"config"_s)));
    TESTHOME_LINK_OR_SKIP(outside, PROFILEDIR.filePath(u"config/a.toml"_s));
    site.files = {{u"config/a.toml"_s, SiteDocuments::FileMode::Sync, "a = 1\n"},
                  {u"config/b.toml"_s, SiteDocuments::FileMode::Sync, "b = 1\n"}};
    publish(site, u"owner"_s);
    InfoLog log;
    Built built = build(ownerKey());
    QVERIFY2(built.action, qPrintable(built.error));
    QCOMPARE(run(*built.action), QString());
    const QFileInfo replaced(PROFILEDIR.filePath(u"config/a.toml"_s));
    QVERIFY(!replaced.isSymLink());
    QCOMPARE(TestHome::readFile(replaced.filePath()), "a = 1\n"_ba);
    QCOMPARE(TestHome::readFile(outside), "the player's\n"_ba);
    QVERIFY2(
        log.lines.contains(uR"(Removed the link "config/a.toml"; the downloaded file takes its place.)"_s),
        qPrintable(log.lines.join(u'\n')));
    QCOMPARE(TestHome::readFile(PROFILEDIR.filePath(u"config/b.toml"_s)), "b = 1\n"_ba);
}

void TestSignedSite::packDocument_data()
{
    QTest::addColumn<PackServed>("served");
    QTest::addColumn<QString>("message"); // the start of the refusal; empty when the run succeeds

    QTest::newRow("none on the site") << PackServed::None << QString();
    QTest::newRow("signed, its sources down") << PackServed::Signed << QString();
    QTest::newRow("not signed") << PackServed::Unsigned
                                << u"The sync site's pack document is not signed (no pack.minisig)"_s;
    QTest::newRow("for another manifest")
        << PackServed::OtherManifest << u"The sync site's pack document belongs to another publish"_s;
    // The manifest's signature names the pack document, as corvane-publish's does: a server that
    // drops it, or serves another, is found out.
    QTest::newRow("named by the manifest's signature, not served")
        << PackServed::NamedMissing << u"The sync site does not serve its pack document"_s;
    QTest::newRow("named by the manifest's signature, another served")
        << PackServed::NamedOther << u"The sync site's pack document belongs to another publish"_s;
    QTest::newRow("fails on the server")
        << PackServed::ServerError
        << u"Network error occurred and failed to fetch metadata\n\nThe sync server answered 500 Internal "
           u"Server Error (the site's \"pack\")."_s;
}

void TestSignedSite::packDocument()
{
    QFETCH(PackServed, served);
    QFETCH(QString, message);
    site.files = {{u"config/a.toml"_s, SiteDocuments::FileMode::Sync, "a = 1\n"}};
    publish(site, u"owner"_s);
    SiteDocuments::PackDocument pack;
    pack.sequence = served == PackServed::OtherManifest ? site.sequence + 1 : site.sequence;
    const QByteArray manifest = site.manifest();
    pack.manifestSha256 = sha256(manifest);
    pack.manifestSize = manifest.size();
    // Port 1 of this machine: a public host that is down, so the owner's copies must serve.
    pack.sources.insert(u"mods/a.jar"_s, {u"https://127.0.0.1:1/a.jar"_s});
    pack.sources.insert(u"config/a.toml"_s, {u"https://127.0.0.1:1/a.toml"_s});
    const QByteArray packBytes = SiteDocuments::writePackDocument(pack);
    if (served == PackServed::NamedMissing || served == PackServed::NamedOther) {
        QByteArray named = packBytes;
        if (served == PackServed::NamedOther)
            named.replace("a.toml", "b.toml"); // another publish's pack, of which only the hash matters
        server.serve(u"/manifest.minisig"_s,
                     minisign.sign(u"owner"_s, manifest, false, {},
                                   u"timestamp:0\tfile:manifest\t"_s +
                                       QString::fromLatin1(SiteDocuments::packTrustedCommentField(named))));
    }
    if (served == PackServed::ServerError)
        server.serve(u"/pack"_s, Response{500, "oops"});
    else if (served != PackServed::None && served != PackServed::NamedMissing)
        server.serve(u"/pack"_s, packBytes);
    if (served == PackServed::Signed || served == PackServed::OtherManifest ||
        served == PackServed::NamedOther)
        server.serve(u"/pack.minisig"_s, minisign.sign(u"owner"_s, packBytes));

    InfoLog log;
    Built built = build(ownerKey());
    if (!message.isEmpty()) {
        QVERIFY(!built.action);
        QVERIFY2(built.error.startsWith(message), qPrintable(built.error));
        for (const QString &request : server.requests())
            QVERIFY2(!request.startsWith(u"/mods/"_s) && !request.startsWith(u"/profile-files/"_s),
                     qPrintable(request));
        return;
    }
    QVERIFY2(built.action, qPrintable(built.error));
    QCOMPARE(run(*built.action), QString());
    QCOMPARE(TestHome::readFile(MODSDIR.filePath(u"a.jar"_s)), "mod a"_ba);
    QCOMPARE(TestHome::readFile(PROFILEDIR.filePath(u"config/a.toml"_s)), "a = 1\n"_ba);
    const QStringList switched = log.lines.filter(u"; trying the next source."_s);
    if (served == PackServed::Signed) {
        QCOMPARE(switched.size(), 2);
        QVERIFY2(switched.filter(u"Fetching a.jar from 127.0.0.1 failed: "_s).size() == 1,
                 qPrintable(switched.join(u'\n')));
        QVERIFY2(switched.filter(u"Fetching config/a.toml from 127.0.0.1 failed: "_s).size() == 1,
                 qPrintable(switched.join(u'\n')));
    } else {
        QCOMPARE(switched, QStringList());
    }
}

QTEST_GUILESS_MAIN(TestSignedSite)
#include "tst_signedsite.moc"
