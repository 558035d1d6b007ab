#include "FileList.h"
#include "HttpFixture.h"
#include "Initialise.h"
#include "Manifest.h"
#include "Minisign.h"
#include "MinisignTool.h"
#include "PackDocument.h"
#include "PrivateMounts.h"
#include "ProgramOffer.h"
#include "Publisher.h"
#include "SiteCheck.h"
#include "TestHome.h"
#include "TransferQueue.h"
#include "TreeSnapshot.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QUrl>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

#if defined(Q_OS_LINUX)
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>
#endif

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(HttpFixture::Response)

namespace {

// A scratch owner's machine: a mods folder, the loader installer and the site directory.
struct OwnerFolder
{
    OwnerFolder() { QDir(root.path()).mkdir(u"mods"_s); }

    QTemporaryDir root;
    QString mods() const { return root.filePath(u"mods"_s); }
    QString site() const { return root.filePath(u"site"_s); }
    QString loader() const { return QStringLiteral(SAMPLE_LOADER_JAR); }

    void addMod(const QString &name, const QByteArray &content = {})
    {
        TestHome::writeFile(QDir(mods()).filePath(name), content.isNull() ? name.toUtf8() : content);
    }
    Publisher::Site siteFor(const QString &loaderId = u"fabric-loader-0.16.9-1.21.1"_s,
                            const QString &arguments = u"-jar %loader client -dir %minecraft"_s) const
    {
        return {mods(), loader(), loaderId, arguments, site()};
    }
    // The profile's other files, for --files.
    QString files() const { return root.filePath(u"files"_s); }
    // "path" a file with content, "path/" a folder, "path->target" a symbolic link. A link that this
    // system cannot make says why in cannotHere (TestHome::makeSymbolicLink()).
    bool addFile(const QString &entry, const QByteArray &content = {}, QString *cannotHere = nullptr)
    {
        const QDir folder(files());
        const QStringList link = entry.split(u"->"_s);
        if (link.size() == 2) {
            const QString path = folder.filePath(link.at(0));
            return QDir().mkpath(QFileInfo(path).absolutePath()) &&
                   TestHome::makeSymbolicLink(link.at(1), path, cannotHere);
        }
        if (entry.endsWith(u'/'))
            return QDir().mkpath(folder.filePath(entry));
        TestHome::writeFile(folder.filePath(entry), content.isNull() ? entry.toUtf8() : content);
        return true;
    }
    Publisher::Site siteWithFiles(const QStringList &onceGlobs = {}) const
    {
        Publisher::Site site = siteFor();
        site.filesDirectory = files();
        site.onceGlobs = onceGlobs;
        return site;
    }
    // Where the site keeps the body of a file that --files published.
    QString body(const QString &path = {}) const
    {
        const QString folder = QDir(site()).filePath(SiteDocuments::fileBodiesFolder);
        return path.isEmpty() ? folder : QDir(folder).filePath(path);
    }
    QByteArray meta() const { return siteFile(u"meta"_s); }
    QByteArray manifest() const { return siteFile(u"manifest"_s); }
    QByteArray siteFile(const QString &path) const { return TestHome::readFile(QDir(site()).filePath(path)); }
    bool siteHas(const QString &path) const { return QFileInfo::exists(QDir(site()).filePath(path)); }
};

bool waitFor(const QFuture<SyncMetadata> &future)
{
    QFutureWatcher<SyncMetadata> watcher;
    QSignalSpy finished(&watcher, &QFutureWatcherBase::finished);
    watcher.setFuture(future);
    return future.isFinished() || finished.wait(15000);
}

QString joined(const QStringList &messages)
{
    return messages.join(u'\n');
}

// The request path of a site file below the "/pack/" prefix ("/pack/mods/my%20mod.jar").
QString packPath(const QString &file)
{
    QUrl url;
    url.setPath(u"/pack/"_s + file, QUrl::DecodedMode);
    return url.path(QUrl::FullyEncoded);
}

// Identifies the file itself rather than its contents: a rewrite through a temporary file gives a new
// one. Zero where the platform has no such number.
quint64 fileIdentity(const QString &path)
{
#if defined(Q_OS_UNIX)
    struct stat status
    {
    };
    if (stat(QFile::encodeName(path).constData(), &status) == 0)
        return quint64(status.st_ino);
#else
    Q_UNUSED(path);
#endif
    return 0;
}

struct PublishRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The real program with its standard input from a pipe, as a script runs it. Deriving a key from a
// password takes seconds and a gigabyte.
PublishRun runPublish(const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    process.start(QStringLiteral(CORVANE_PUBLISH_BINARY), arguments);
    PublishRun run;
    if (!process.waitForStarted()) {
        run.err = process.errorString();
        return run;
    }
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
#if defined(Q_OS_WIN)
    // A Windows console program ends its lines with CR LF.
    run.out.replace(u"\r\n"_s, u"\n"_s);
    run.err.replace(u"\r\n"_s, u"\n"_s);
#endif
    return run;
}

#if defined(Q_OS_LINUX)
// The real program on a pseudo-terminal of its own, as an owner at a shell runs it: what it prints
// and what the terminal echoes all arrive in output.
class TerminalSession
{
public:
    ~TerminalSession()
    {
        if (child > 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        if (terminal >= 0)
            close(terminal);
    }

    bool start(const QStringList &arguments)
    {
        std::vector<std::string> strings{CORVANE_PUBLISH_BINARY};
        for (const QString &argument : arguments)
            strings.push_back(argument.toStdString());
        std::vector<char *> argv;
        for (std::string &string : strings)
            argv.push_back(string.data());
        argv.push_back(nullptr);
        child = forkpty(&terminal, nullptr, nullptr, nullptr);
        if (child == 0) {
            execv(argv.front(), argv.data());
            _exit(127);
        }
        return child > 0;
    }

    // Reads until the output holds text; false when the program ends or stalls first.
    bool waitFor(const QByteArray &text)
    {
        while (!output.contains(text)) {
            if (!readSome())
                return false;
        }
        return true;
    }

    bool type(const QByteArray &line)
    {
        const QByteArray keys = line + '\r'; // Enter, as a terminal sends it
        return write(terminal, keys.constData(), size_t(keys.size())) == ssize_t(keys.size());
    }

    // Reads to the end; the exit code, or -1.
    int finish()
    {
        while (readSome()) {
        }
        int status = 0;
        const pid_t ended = waitpid(child, &status, 0);
        child = -1;
        return ended > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    QByteArray output;

private:
    bool readSome()
    {
        pollfd ready{terminal, POLLIN, 0};
        if (poll(&ready, 1, 120000) <= 0)
            return false;
        char buffer[4096];
        const ssize_t size = read(terminal, buffer, sizeof buffer);
        if (size <= 0)
            return false; // EIO once the program has closed its side
        output.append(buffer, size);
        return true;
    }

    int terminal = -1;
    pid_t child = -1;
};
#endif

} // namespace

class TestPublish : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(server.listen(), "port 5000 is taken");
        if (MinisignTool::isInstalled())
            QVERIFY2(minisign.makeKey(u"owner"_s), qPrintable(minisign.lastError));
    }
    void init()
    {
        TestHome::reset();
        server.clear();
    }

    void warnsAboutInstallerArguments_data();
    void warnsAboutInstallerArguments();

    void refusesWhatPlayersCannotStore_data();
    void refusesWhatPlayersCannotStore();
    void refusedFilesStopThePublish();
    void refusesNamesThatClash();
    void skipsFoldersAndHiddenFiles();
    void programReadsBackThePublishedSite_data();
    void programReadsBackThePublishedSite();
    void republishReplacesTheProfile();
    void failedPublishKeepsThePreviousMeta();
    void commandLine_data();
    void commandLine();

    void manifestDescribesThePublishedFiles();
    void sequenceOnlyGrows();
    void refusesUnsafeFolders_data();
    void refusesUnsafeFolders();
    void acceptsFreshOrEarlierOutput_data();
    void acceptsFreshOrEarlierOutput();
    void removesOnlyWhatItPublished_data();
    void removesOnlyWhatItPublished();
    void failedManifestRemovesNothing();
    void fullDiskPublishesNothing();
    void minisignAcceptsTheSignature();
    void signingAfterwardsAsThePublishSays();
    void unsignedRepublishDropsTheOldSignature();
    void signsWithAPasswordProtectedKey();
    void newKeyWorksWithMinisign_data();
    void newKeyWorksWithMinisign();
    void newKeyRefuses_data();
    void newKeyRefuses();
    void newKeyAsksTwiceOnATerminal_data();
    void newKeyAsksTwiceOnATerminal();
    void checkFindsEveryProblem_data();
    void checkFindsEveryProblem();
    void checkFetchesAsPlayersDo_data();
    void checkFetchesAsPlayersDo();
    void checkLimitsAreThePlayersProgram();

    void publishesFilesBesideTheMods();
    void refusesFilesFolder_data();
    void refusesFilesFolder();
    void refusesLinksInTheModsFolder_data();
    void refusesLinksInTheModsFolder();
    void republishUpdatesTheFiles();
    void republishSwitchesFileAndFolder_data();
    void republishSwitchesFileAndFolder();
    void minisignAcceptsTheFileListSignature();
    void publishesThePackDocument();
    void filesFollowTheOwnersVersions();
    void excludeAndInclude_data();
    void excludeAndInclude();
    void modsWithPublicSourcesStayOffTheSite();
    void optionalModsFromTheCommandLine_data();
    void optionalModsFromTheCommandLine();

    void programOptions_data();
    void programOptions();
    void offersTheProgramBesideTheProfile();
    void checkFollowsTheProgramOffer_data();
    void checkFollowsTheProgramOffer();
    void checkFollowsThePackDocument_data();
    void checkFollowsThePackDocument();

private:
    HttpFixture server;
    MinisignTool minisign;
};

void TestPublish::warnsAboutInstallerArguments_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QStringList>("warnings");
    QTest::newRow("fine") << u"-jar %loader client"_s << QStringList{};
    QTest::newRow("two blanks") << u"-jar %loader  client"_s << QStringList{u"empty argument"_s};
    QTest::newRow("quoted path") << u"-jar %loader -dir \"%minecraft\""_s << QStringList{u"quotes"_s};
    QTest::newRow("both") << u"-jar %loader  'client'"_s << QStringList{u"empty argument"_s, u"quotes"_s};
}

void TestPublish::warnsAboutInstallerArguments()
{
    QFETCH(QString, arguments);
    QFETCH(QStringList, warnings);
    const QStringList got = Publisher::installerArgumentsWarnings(arguments);
    QCOMPARE(got.size(), warnings.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        QVERIFY2(got.at(i).contains(warnings.at(i)), qPrintable(got.at(i)));
}

void TestPublish::refusesWhatPlayersCannotStore_data()
{
    QTest::addColumn<QStringList>("mods"); // added to the owner's mods folder after a good publish
    QTest::addColumn<QString>("loaderId");
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QStringList>("errors"); // parts of the error output
    // Why an NTFS disk cannot hold the mods as named, so that the case cannot be laid out on
    // Windows; the refusal itself is covered there by the site documents' name rules.
    QTest::addColumn<QString>("notOnWindows");

    const QString id = u"fabric-1"_s;
    const QString arguments = u"-jar %loader client"_s;
    const QString device = u"Windows opens the device, not a file, for that name"_s;
    const QString stripped = u"Windows drops a trailing dot or blank from a file name"_s;
    const QString oneFile = u"Windows keeps one file for names that differ only in letter case"_s;
    // Windows stores these under another name or not at all.
    QTest::newRow("device name") << QStringList{u"NUL.jar"_s} << id << arguments
                                 << QStringList{u"\"NUL.jar\": Windows reserves the device name \"NUL\""_s}
                                 << device;
    QTest::newRow("port in lower case") << QStringList{u"com1.jar"_s} << id << arguments
                                        << QStringList{u"\"com1.jar\""_s, u"\"COM1\""_s} << device;
    QTest::newRow("device name, blank before the extension")
        << QStringList{u"nul .jar"_s} << id << arguments << QStringList{u"\"nul .jar\""_s, u"\"NUL\""_s}
        << device;
    QTest::newRow("trailing dot") << QStringList{u"x.jar."_s} << id << arguments
                                  << QStringList{u"\"x.jar.\": it ends with a dot"_s} << stripped;
    QTest::newRow("trailing blank") << QStringList{u"x.jar "_s} << id << arguments
                                    << QStringList{u"\"x.jar \": it ends with white space"_s} << stripped;
    QTest::newRow("angle bracket") << QStringList{u"a<b.jar"_s} << id << arguments
                                   << QStringList{u"\"a<b.jar\""_s, u"\"<\""_s}
                                   << u"\"<\" is not allowed in a Windows file name"_s;
    QTest::newRow("invisible character") << QStringList{u"a\u200b.jar"_s} << id << arguments
                                         << QStringList{u"\"a\\u200b.jar\""_s, u"U+200B"_s} << QString();
    // What a file name from macOS's older file system looks like.
    QTest::newRow("decomposed letter") << QStringList{u"Cafe\u0301.jar"_s} << id << arguments
                                       << QStringList{u"\"Cafe\u0301.jar\""_s, u"NFC"_s} << QString();
    QTest::newRow("241 bytes") << QStringList{QString(237, u'm') + u".jar"_s} << id << arguments
                               << QStringList{u"240 bytes"_s} << QString();
    QTest::newRow("player's mark") << QStringList{u"!mine.jar"_s} << id << arguments
                                   << QStringList{u"\"!mine.jar\": it begins with \"!\""_s} << QString();
    QTest::newRow("letter case pair")
        << QStringList{u"A.jar"_s, u"a.jar"_s} << id << arguments
        << QStringList{u"The mod files \"A.jar\" and \"a.jar\" differ only in letter case"_s} << oneFile;
    QTest::newRow("non-ASCII letter case pair")
        << QStringList{u"\u00e9t\u00e9.jar"_s, u"\u00c9T\u00c9.JAR"_s} << id << arguments
        << QStringList{u"\"\u00c9T\u00c9.JAR\" and \"\u00e9t\u00e9.jar\""_s} << oneFile;
    // The decomposed name is refused on its own: the pair never reaches a player.
    QTest::newRow("a name and its decomposed form")
        << QStringList{u"Caf\u00e9.jar"_s, u"Cafe\u0301.jar"_s} << id << arguments
        << QStringList{u"\"Cafe\u0301.jar\": its letters"_s} << QString();

    QTest::newRow("loader id of a device")
        << QStringList{} << u"Con"_s << arguments
        << QStringList{u"Refusing the loader id \"Con\""_s, u"\"CON\""_s} << QString();
    QTest::newRow("loader id ending with a dot")
        << QStringList{} << u"fabric."_s << arguments << QStringList{u"\"fabric.\": it ends with a dot"_s}
        << QString();

    // java reads options of its own up to "-jar <file>": each of these runs something else too.
    for (const QString &refused :
         {u"-XX:OnError=calc -jar %loader"_s, u"-javaagent:x.jar -jar %loader"_s, u"@argfile"_s,
          u"-cp x -jar %loader"_s, u"-jar other.jar"_s, u"-jar  %loader"_s}) {
        QTest::addRow("arguments %s", qPrintable(refused))
            << QStringList{} << id << refused
            << QStringList{u"Refusing the installer arguments "_s + Publisher::quoted(refused),
                           u"must begin with \"-jar %loader\""_s}
            << QString();
    }
    QTest::newRow("arguments with %loader twice") << QStringList{} << id << u"-jar %loader --x %loader"_s
                                                  << QStringList{u"%loader again"_s} << QString();
}

// Through the command line, over an earlier publish that must stay as it was.
void TestPublish::refusesWhatPlayersCannotStore()
{
    QFETCH(QStringList, mods);
    QFETCH(QString, loaderId);
    QFETCH(QString, arguments);
    QFETCH(QStringList, errors);
    QFETCH(QString, notOnWindows);
#if defined(Q_OS_WIN)
    if (!notOnWindows.isEmpty())
        QSKIP(qUtf8Printable(u"%1: %2"_s.arg(notOnWindows, mods.join(u", "_s))));
#else
    Q_UNUSED(notOnWindows);
#endif
    OwnerFolder owner;
    owner.addMod(u"good.jar"_s);
    QVERIFY(Publisher::publish(owner.siteFor()).published);
    const QMap<QString, QByteArray> before = snapshotTree(owner.site());
    for (const QString &mod : mods)
        owner.addMod(mod);

    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);
    const int exitCode = Publisher::runCommandLine(
        {u"corvane-publish"_s, u"--mods"_s, owner.mods(), u"--loader"_s, owner.loader(), u"--loader-id"_s,
         loaderId, u"--installer-args"_s, arguments, u"--output"_s, owner.site()},
        out, err);
    out.flush();
    err.flush();
    QCOMPARE(exitCode, 1);
    QCOMPARE(outText, QString());
    for (const QString &error : errors)
        QVERIFY2(errText.contains(error), qPrintable(errText));
    QVERIFY2(errText.endsWith(u"Nothing was published.\n"_s), qPrintable(errText));
    QCOMPARE(describeTree(snapshotTree(owner.site())), describeTree(before));
}

void TestPublish::refusedFilesStopThePublish()
{
    OwnerFolder owner;
    QStringList bad{u" lead.jar"_s, u"!mine.jar"_s, u"zero\u200bwidth.jar"_s};
    // An NTFS disk cannot hold these as files: ":" names a stream there, "nul" is a device, a
    // trailing dot is dropped and control characters are refused.
#if !defined(Q_OS_WIN)
    bad << u"bad:name.jar"_s << u"nul.jar"_s << u"trail."_s << u"tab\t.jar"_s;
#endif
    owner.addMod(u"good.jar"_s);
    for (const QString &name : std::as_const(bad))
        owner.addMod(name);

    const Publisher::Result result = Publisher::publish(owner.siteFor());
    QVERIFY(!result.published);
    QCOMPARE(result.errors.size(), bad.size());
    for (const QString &name : std::as_const(bad))
        QVERIFY2(joined(result.errors).contains(Publisher::quoted(name)), qPrintable(name));
    // Shown, not written raw.
    QVERIFY(joined(result.errors).contains(u"\"zero\\u200bwidth.jar\""_s));
#if !defined(Q_OS_WIN)
    QVERIFY(joined(result.errors).contains(u"\"tab\\u0009.jar\""_s));
#endif
    QVERIFY(!QFileInfo::exists(owner.site()));
}

// On Windows and macOS only one file of each group would be left on a player's disk.
void TestPublish::refusesNamesThatClash()
{
#if defined(Q_OS_WIN)
    QSKIP("Windows keeps one file for names that differ only in letter case: such a mods folder cannot "
          "exist there");
#endif
    OwnerFolder owner;
    for (const QString &name :
         {u"Mod.jar"_s, u"mod.jar"_s, u"MOD.JAR"_s, u"other.jar"_s, u"\u00c4.jar"_s, u"\u00e4.jar"_s})
        owner.addMod(name);

    const Publisher::Result result = Publisher::publish(owner.siteFor());
    QVERIFY(!result.published);
    QVERIFY(result.mods.isEmpty());
    // The folder is listed in code-unit order: each later name of a group, with the first one.
    QCOMPARE(result.errors.size(), 3);
    QVERIFY2(result.errors.at(0).contains(u"\"MOD.JAR\" and \"Mod.jar\" differ only in letter case"_s),
             qPrintable(result.errors.at(0)));
    QVERIFY2(result.errors.at(1).contains(u"\"MOD.JAR\" and \"mod.jar\""_s), qPrintable(result.errors.at(1)));
    QVERIFY2(result.errors.at(2).contains(u"\"\u00c4.jar\" and \"\u00e4.jar\""_s),
             qPrintable(result.errors.at(2)));
    QVERIFY(!joined(result.errors).contains(u"other.jar"_s));
    QVERIFY(!QFileInfo::exists(owner.site()));
}

void TestPublish::skipsFoldersAndHiddenFiles()
{
    OwnerFolder owner;
    owner.addMod(u"a.jar"_s);
    owner.addMod(u"config/inner.jar"_s);
    owner.addMod(u".DS_Store"_s);
    owner.addMod(u".hidden.jar"_s);

    const Publisher::Result result = Publisher::publish(owner.siteFor());
    QVERIFY(result.published);
    QCOMPARE(result.mods, QStringList{u"a.jar"_s});
    QCOMPARE(TestHome::listDirectory(QDir(owner.site()).filePath(u"mods"_s)), QStringList{u"a.jar"_s});
    QCOMPARE(result.warnings.filter(u"\"config\""_s).size(), 1);
    QCOMPARE(result.warnings.filter(u"\".DS_Store\""_s).size(), 1);
    QCOMPARE(result.warnings.filter(u"\".hidden.jar\""_s).size(), 1);
}

void TestPublish::programReadsBackThePublishedSite_data()
{
    QTest::addColumn<QStringList>("mods");
    QTest::addColumn<QString>("loaderId");
    QTest::addColumn<QString>("arguments");

    QTest::newRow("names that need care in a URL")
        << QStringList{u"my mod.jar"_s,         u"100%.jar"_s,   u"a#b.jar"_s, u"m\u00fcnchen-\u00df.jar"_s,
                       u"mod-\U0001F600.jar"_s, u"x.jar\u00a0"_s}
        << u"fabric-loader-0.16.9-1.21.1"_s << u"-jar %loader client -dir %minecraft -noprofile"_s;
    QTest::newRow("no mods") << QStringList{} << u"neoforge-21.1.77"_s << u"-jar %loader --install-client"_s;
    QTest::newRow("inner blanks kept")
        << QStringList{u"a.jar"_s} << u"loader 1.0 \u00e9"_s << u"-jar %loader  --dir \"%minecraft\""_s;
}

void TestPublish::programReadsBackThePublishedSite()
{
    QFETCH(QStringList, mods);
    QFETCH(QString, loaderId);
    QFETCH(QString, arguments);
    OwnerFolder owner;
    for (const QString &mod : mods)
        owner.addMod(mod, "content of " + mod.toUtf8());

    const Publisher::Result result = Publisher::publish(owner.siteFor(loaderId, arguments));
    QVERIFY2(result.published, qPrintable(joined(result.errors)));
    const QByteArray meta = owner.meta();
    QVERIFY(!meta.contains('\r'));
    QVERIFY(meta.endsWith('\n'));

    server.serve(u"/meta"_s, meta);
    const QFuture<SyncMetadata> future = Initialise::fetchSyncMetadata();
    QVERIFY(waitFor(future));
    SyncMetadata metadata;
    try {
        metadata = future.result();
    } catch (const MetadataFetchError &error) {
        QFAIL(error.what());
    }
    QCOMPARE(metadata.loaderId, loaderId);
    QCOMPARE(metadata.loaderCommand, arguments);
    // The player's mods directory is empty, so every published name is to be downloaded.
    QStringList sorted = mods;
    sorted.sort();
    QStringList downloaded = metadata.modsToDownload;
    downloaded.sort();
    QCOMPARE(downloaded, sorted);
    QCOMPARE(metadata.modsToDownload, result.mods);

    const QDir site(owner.site());
    for (const QString &mod : mods)
        QCOMPARE(TestHome::readFile(site.filePath(u"mods/"_s + mod)), "content of " + mod.toUtf8());
    QCOMPARE(TestHome::readFile(site.filePath(u"loader.jar"_s)), TestHome::readFile(owner.loader()));
    QCOMPARE(result.newMods, mods.size());
}

void TestPublish::republishReplacesTheProfile()
{
    OwnerFolder owner;
    owner.addMod(u"a.jar"_s, "a1");
    owner.addMod(u"b.jar"_s, "b1");
    owner.addMod(u"same.jar"_s, "s");
    QVERIFY(Publisher::publish(owner.siteFor()).published);
    const QDir siteMods(QDir(owner.site()).filePath(u"mods"_s));
    // Something that is not a mod copy, which a republish must leave alone.
    QVERIFY(siteMods.mkdir(u"keep-me"_s));

    QVERIFY(QFile::remove(QDir(owner.mods()).filePath(u"a.jar"_s)));
    owner.addMod(u"b.jar"_s, "b2 changed");
    owner.addMod(u"c.jar"_s, "c1");
    const Publisher::Result result = Publisher::publish(owner.siteFor(u"fabric-2"_s));
    QVERIFY2(result.published, qPrintable(joined(result.errors)));

    QCOMPARE(owner.meta(),
             "LIDfabric-2\nCMD-jar %loader client -dir %minecraft\nb.jar\nc.jar\nsame.jar\n"_ba);
    QCOMPARE(result.removedMods, QStringList{u"a.jar"_s});
    QCOMPARE(TestHome::listDirectory(siteMods.path()),
             (QStringList{u"b.jar"_s, u"c.jar"_s, u"keep-me"_s, u"same.jar"_s}));
    QCOMPARE(TestHome::readFile(siteMods.filePath(u"b.jar"_s)), "b2 changed"_ba);
    QCOMPARE(result.newMods, 1);
    QCOMPARE(result.changedMods, 1);
    QCOMPARE(result.unchangedMods, 1);
    // Players who have b.jar keep the old copy; the owner must hear about it.
    const QStringList changed = result.warnings.filter(u"new file name"_s);
    QCOMPARE(changed.size(), 1);
    QVERIFY(changed.first().contains(u"\"b.jar\""_s));
}

void TestPublish::failedPublishKeepsThePreviousMeta()
{
    OwnerFolder owner;
    owner.addMod(u"a.jar"_s, "a1");
    QVERIFY(Publisher::publish(owner.siteFor()).published);
    const QByteArray previousMeta = owner.meta();
    const QDir site(owner.site());

    owner.addMod(u"a.jar"_s, "a2");
    owner.addMod(u"z.jar"_s, "z");
    // A directory where the copy of z.jar must go makes that copy fail.
    QVERIFY(site.mkpath(u"mods/z.jar/blocker"_s));
    QVERIFY(QFile::remove(QDir(owner.mods()).filePath(u"a.jar"_s)));
    owner.addMod(u"b.jar"_s, "b");

    const Publisher::Result result = Publisher::publish(owner.siteFor(u"other"_s));
    QVERIFY(!result.published);
    QCOMPARE(result.errors.size(), 1);
    QVERIFY(result.errors.first().contains(u"\"z.jar\""_s));
    QCOMPARE(owner.meta(), previousMeta);
    // Every mod that the surviving "meta" names is still there, with the bytes it had.
    QCOMPARE(TestHome::readFile(site.filePath(u"mods/a.jar"_s)), "a1"_ba);
    QVERIFY(result.removedMods.isEmpty());
}

void TestPublish::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expectedOut");
    QTest::addColumn<QString>("expectedErr");
    QTest::addColumn<bool>("publishes");

    const QStringList good{
        u"--mods"_s,   u"@mods"_s,    u"--loader"_s, u"@loader"_s,          u"--loader-id"_s,
        u"fabric-1"_s, u"--output"_s, u"@site"_s,    u"--installer-args"_s, u"-jar %loader client"_s};
    QTest::newRow("publishes") << good << 0 << u"Published 1 mod (1 new, 0 changed, 0 unchanged)"_s
                               << QString() << true;
    QTest::newRow("signs") << (good + QStringList{u"--sign"_s, u"@key"_s}) << 0 << u"Signed manifest number"_s
                           << QString() << true;
    QTest::newRow("help") << QStringList{u"--help"_s} << 0 << u"--installer-args <args>"_s << QString()
                          << false;
    QTest::newRow("help lists the check")
        << QStringList{u"--help"_s} << 0 << u"--check <url>"_s << QString() << false;
    QTest::newRow("check a URL that is not http")
        << QStringList{u"--check"_s, u"ftp://example.org/pack/"_s} << 2 << QString()
        << u"\"ftp://example.org/pack/\" cannot be one: it is not an http or https URL"_s << false;
    QTest::newRow("check with a query") << QStringList{u"--check"_s, u"https://example.org/?a=b"_s} << 2
                                        << QString() << u"no query"_s << false;
    QTest::newRow("check while publishing")
        << (QStringList{u"--check"_s, u"http://127.0.0.1:5000/"_s} + good.mid(0, 2)) << 2 << QString()
        << u"give it without --mods"_s << false;
    QTest::newRow("check with a key that is none")
        << QStringList{u"--check"_s, u"http://127.0.0.1:5000/"_s, u"--key"_s, u"@mods/a.jar"_s} << 2
        << QString() << u"a.jar\" is neither"_s << false;
    QTest::newRow("key without check") << (good + QStringList{u"--key"_s, u"@publickey"_s}) << 2 << QString()
                                       << u"--key goes with --check only"_s << false;
    QTest::newRow("help lists --files")
        << QStringList{u"--help"_s} << 0 << u"--files <dir>"_s << QString() << false;
    QTest::newRow("help lists --once")
        << QStringList{u"--help"_s} << 0 << u"--once <pattern>"_s << QString() << false;
    QTest::newRow("publishes files")
        << (good + QStringList{u"--files"_s, u"@files"_s, u"--once"_s, u"options.txt"_s}) << 0
        << u"Published 2 files (1 kept in step, 1 installed once; 2 new, 0 changed, 0 unchanged)."_s
        << QString() << true;
    QTest::newRow("unsigned with files says what to sign")
        << (good + QStringList{u"--files"_s, u"@files"_s}) << 0
        << u" with: minisign -S -s <your secret key> -m manifest files\n"_s << QString() << true;
    QTest::newRow("once pattern matching nothing")
        << (good + QStringList{u"--files"_s, u"@files"_s, u"--once"_s, u"option.txt"_s}) << 0
        << u"and its file list, unsigned."_s
        << u"warning: The --once pattern \"option.txt\" matches no file in the files folder."_s << true;
    QTest::newRow("publishes files that follow updates")
        << (good + QStringList{u"--files"_s, u"@files"_s, u"--once"_s, u"options.txt"_s, u"--update"_s,
                               u"config/**"_s})
        << 0
        << u"Published 2 files (0 kept in step, 1 installed once, 1 replaced only by your new versions; 2 "
           u"new, 0 changed, 0 unchanged)."_s
        << QString() << true;
    QTest::newRow("unsigned with a pack says what to sign")
        << (good + QStringList{u"--files"_s, u"@files"_s, u"--update"_s, u"config/a.toml"_s}) << 0
        << u" -m manifest files pack\n"_s << QString() << true;
    QTest::newRow("once and update on one file")
        << (good + QStringList{u"--files"_s, u"@files"_s, u"--once"_s, u"*.txt"_s, u"--update"_s, u"**"_s})
        << 1 << QString() << u"\"options.txt\" matches both --once and --update (\"**\")"_s << false;
    QTest::newRow("update without files")
        << (good + QStringList{u"--update"_s, u"config/**"_s}) << 2 << QString()
        << u"--update goes with --files or --import only"_s << false;
    QTest::newRow("exclude without files")
        << (good + QStringList{u"--exclude"_s, u"config/**"_s}) << 2 << QString()
        << u"--exclude goes with --files or --import only"_s << false;
    QTest::newRow("include without files")
        << (good + QStringList{u"--include"_s, u"**/.*"_s}) << 2 << QString()
        << u"--include goes with --files or --import only"_s << false;
    QTest::newRow("once without files")
        << (good + QStringList{u"--once"_s, u"options.txt"_s}) << 2 << QString()
        << u"--once goes with --files or --import only"_s << false;
    QTest::newRow("empty files folder name")
        << (good + QStringList{u"--files="_s}) << 2 << QString() << u"--files needs a folder"_s << false;
    QTest::newRow("missing files folder") << (good + QStringList{u"--files"_s, u"@mods/none"_s}) << 1
                                          << QString() << u"none\" does not exist"_s << false;
    QTest::newRow("files folder is the mods folder")
        << (good + QStringList{u"--files"_s, u"@mods"_s}) << 1 << QString() << u"overlap"_s << false;
    QTest::newRow("files folder holds the output") << (good + QStringList{u"--files"_s, u"@site/.."_s}) << 1
                                                   << QString() << u"lies inside the files folder"_s << false;
    QTest::newRow("new key with files")
        << QStringList{u"--new-key"_s, u"@mods/new.key"_s, u"--files"_s, u"@files"_s} << 2 << QString()
        << u"give it without --files"_s << false;
    QStringList missing = good.mid(0, 4);
    QTest::newRow("missing options") << missing << 2 << QString()
                                     << u"Missing --loader-id, --installer-args, --output"_s << false;
    QTest::newRow("unknown option") << (good + QStringList{u"--force"_s}) << 2 << QString() << u"force"_s
                                    << false;
    QTest::newRow("stray argument") << (good + QStringList{u"extra"_s}) << 2 << QString() << u"\"extra\""_s
                                    << false;
    QStringList leadingBlank = good.mid(0, 8) + QStringList{u"--installer-args= -jar %loader"_s};
    QTest::newRow("leading blank in the arguments")
        << leadingBlank << 1 << QString() << u"Refusing the installer arguments \" -jar %loader\""_s << false;
    QStringList emptyId = good;
    emptyId[5] = QString();
    QTest::newRow("empty loader id") << emptyId << 1 << QString() << u"Refusing the loader id \"\""_s
                                     << false;
    QStringList missingLoader = good;
    missingLoader[3] = u"@mods/none.jar"_s;
    QTest::newRow("missing loader jar")
        << missingLoader << 1 << QString() << u"none.jar\" does not exist"_s << false;
    QTest::newRow("missing secret key") << (good + QStringList{u"--sign"_s, u"@mods/none.key"_s}) << 1
                                        << QString() << u"Cannot sign with the secret key"_s << false;
    QTest::newRow("a public key is no secret key")
        << (good + QStringList{u"--sign"_s, u"@publickey"_s}) << 1 << QString()
        << u"not a minisign secret key file"_s << false;
}

void TestPublish::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, expectedOut);
    QFETCH(QString, expectedErr);
    QFETCH(bool, publishes);
    OwnerFolder owner;
    owner.addMod(u"a.jar"_s);
    QVERIFY(owner.addFile(u"options.txt"_s));
    QVERIFY(owner.addFile(u"config/a.toml"_s));
    if (arguments.join(u' ').contains(u"key"_s) && !MinisignTool::isInstalled())
        QSKIP("minisign is not installed; scripts/install-deps installs it");
    for (QString &argument : arguments) {
        argument.replace(u"@key"_s, minisign.secretKeyPath(u"owner"_s));
        argument.replace(u"@publickey"_s, minisign.publicKeyPath(u"owner"_s));
        argument.replace(u"@mods"_s, owner.mods());
        argument.replace(u"@site"_s, owner.site());
        argument.replace(u"@files"_s, owner.files());
        argument.replace(u"@loader"_s, owner.loader());
    }
    arguments.prepend(u"corvane-publish"_s);

    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);
    QCOMPARE(Publisher::runCommandLine(arguments, out, err), exitCode);
    out.flush();
    err.flush();
    // An empty expectation means nothing at all on that stream, not "anything".
    if (expectedOut.isEmpty())
        QCOMPARE(outText, QString());
    else
        QVERIFY2(outText.contains(expectedOut), qPrintable(outText));
    if (expectedErr.isEmpty())
        QCOMPARE(errText, QString());
    else
        QVERIFY2(errText.contains(expectedErr), qPrintable(errText));
    if (publishes) {
        QCOMPARE(owner.meta(), "LIDfabric-1\nCMD-jar %loader client\na.jar\n"_ba);
        QVERIFY(QFileInfo::exists(QDir(owner.site()).filePath(u"manifest"_s)));
    } else {
        QVERIFY(!QFileInfo::exists(owner.site()));
    }
}

void TestPublish::manifestDescribesThePublishedFiles()
{
    OwnerFolder owner;
    owner.addMod(u"a.jar"_s, "alpha");
    owner.addMod(u"my mod (1).jar"_s, QByteArray(300000, 'm')); // more than one copy chunk
    owner.addMod(u"empty.jar"_s, ""_ba);
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const Publisher::Result result = Publisher::publish(owner.siteFor());
    QVERIFY2(result.published, qPrintable(joined(result.errors)));
    QVERIFY(!result.signedManifest);
    QVERIFY(!owner.siteHas(u"manifest.minisig"_s));

    // What the program checks before it downloads anything.
    const SiteDocuments::ManifestCheck check =
        SiteDocuments::checkManifest(owner.meta(), owner.manifest(), nullptr, QString(), 0);
    QVERIFY2(check.error.isEmpty(), qPrintable(check.error));
    const SiteDocuments::Manifest &manifest = *check.manifest;
    QCOMPARE(manifest.sequence, result.sequence);
    QVERIFY(manifest.sequence >= quint64(before) && manifest.sequence <= quint64(before + 60));
    QCOMPARE(manifest.mods.size(), 3);
    auto matchesFile = [&owner](const SiteDocuments::FileDigest &digest, const QString &path) {
        const QByteArray bytes = owner.siteFile(path);
        return digest.size == bytes.size() &&
               digest.sha256 == QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    };
    for (const QString &mod : result.mods) {
        QVERIFY2(manifest.mod(mod), qPrintable(mod));
        QVERIFY2(matchesFile(*manifest.mod(mod), u"mods/"_s + mod), qPrintable(mod));
    }
    QVERIFY(manifest.loader);
    QCOMPARE(manifest.loader->name, u"loader.jar"_s);
    QVERIFY(matchesFile(*manifest.loader, u"loader.jar"_s));
    // Older programs read meta as before.
    QCOMPARE(owner.meta(), "LIDfabric-loader-0.16.9-1.21.1\nCMD-jar %loader client -dir %minecraft\na.jar\n"
                           "empty.jar\nmy mod (1).jar\n"_ba);
}

void TestPublish::sequenceOnlyGrows()
{
    OwnerFolder owner;
    owner.addMod(u"a.jar"_s);
    const Publisher::Result first = Publisher::publish(owner.siteFor());
    QVERIFY(first.published);
    const Publisher::Result second = Publisher::publish(owner.siteFor());
    QVERIFY(second.published);
    QVERIFY(second.sequence > first.sequence); // even within the same second

    // A manifest from a clock that ran ahead: the next number is still larger.
    SiteDocuments::Manifest ahead = *SiteDocuments::parseManifest(owner.manifest());
    ahead.sequence = 99999999999;
    TestHome::writeFile(QDir(owner.site()).filePath(u"manifest"_s), SiteDocuments::writeManifest(ahead));
    const Publisher::Result third = Publisher::publish(owner.siteFor());
    QVERIFY(third.published);
    QCOMPARE(third.sequence, quint64(100000000000));
    QCOMPARE(SiteDocuments::parseManifest(owner.manifest())->sequence, quint64(100000000000));
}

void TestPublish::refusesUnsafeFolders_data()
{
    QTest::addColumn<QString>("mods");   // relative to the owner's scratch root
    QTest::addColumn<QString>("output"); // likewise
    QTest::addColumn<QString>("error");

    // Publishing into the server's own folder once deleted the server's mod.
    QTest::newRow("output holds someone else's files") << u"mods"_s << u"server"_s << u"not empty"_s;
    QTest::newRow("output holds only a hidden file") << u"mods"_s << u"hidden"_s << u"not empty"_s;
    // "--mods site/mods --output site" once deleted .gitkeep from the owner's own folder.
    QTest::newRow("mods folder inside the output") << u"site/mods"_s << u"site"_s << u"inside the output"_s;
    QTest::newRow("mods folder is the output") << u"mods"_s << u"mods"_s << u"inside the mods folder"_s;
    QTest::newRow("output inside the mods folder")
        << u"mods"_s << u"mods/site"_s << u"inside the mods folder"_s;
    QTest::newRow("mods folder inside the output through a link")
        << u"linked-mods"_s << u"site"_s << u"inside the output"_s;
}

void TestPublish::refusesUnsafeFolders()
{
    QFETCH(QString, mods);
    QFETCH(QString, output);
    QFETCH(QString, error);
    OwnerFolder owner;
    const QDir root(owner.root.path());
    TestHome::writeFile(root.filePath(u"server/mods/server-mod.jar"_s), "the server's own");
    TestHome::writeFile(root.filePath(u"server/server.properties"_s), "motd=hi");
    TestHome::writeFile(root.filePath(u"hidden/.gitkeep"_s), "");
    TestHome::writeFile(root.filePath(u"site/mods/.gitkeep"_s), "");
    TestHome::writeFile(root.filePath(u"site/mods/a.jar"_s), "a");
    TestHome::writeFile(root.filePath(u"site/meta"_s), "LIDx\nCMD-jar %loader\n");
    // QFile::link() makes a shortcut on Windows, which is no folder to publish from.
    if (mods == u"linked-mods"_s)
        TESTHOME_LINK_OR_SKIP(root.filePath(u"site/mods"_s), root.filePath(u"linked-mods"_s));
    else
        QVERIFY(QFile::link(root.filePath(u"site/mods"_s), root.filePath(u"linked-mods"_s)));
    owner.addMod(u"a.jar"_s);
    const QStringList before = TestHome::listDirectory(root.path());

    Publisher::Site site = owner.siteFor();
    site.modsDirectory = root.filePath(mods);
    site.outputDirectory = root.filePath(output);
    const Publisher::Result result = Publisher::publish(site);
    QVERIFY(!result.published);
    QVERIFY2(joined(result.errors).contains(error), qPrintable(joined(result.errors)));
    // Nothing written, nothing removed.
    QCOMPARE(TestHome::listDirectory(root.path()), before);
    QCOMPARE(TestHome::listDirectory(root.filePath(u"server/mods"_s)), QStringList{u"server-mod.jar"_s});
    QCOMPARE(TestHome::listDirectory(root.filePath(u"site/mods"_s)),
             (QStringList{u".gitkeep"_s, u"a.jar"_s}));
    QCOMPARE(TestHome::listDirectory(root.filePath(u"hidden"_s)), QStringList{u".gitkeep"_s});
}

void TestPublish::acceptsFreshOrEarlierOutput_data()
{
    QTest::addColumn<QStringList>("existing"); // files in the output before the publish; "/" ends a folder

    QTest::newRow("output does not exist") << QStringList{};
    QTest::newRow("empty output folder") << QStringList{u"/"_s};
    QTest::newRow("publish from before manifests")
        << QStringList{u"meta"_s, u"loader.jar"_s, u"mods/old.jar"_s};
    QTest::newRow("manifest alone") << QStringList{u"manifest"_s};
}

void TestPublish::acceptsFreshOrEarlierOutput()
{
    QFETCH(QStringList, existing);
    OwnerFolder owner;
    owner.addMod(u"a.jar"_s);
    const QDir site(owner.site());
    for (const QString &file : existing) {
        if (file == u"/"_s)
            QVERIFY(QDir().mkpath(site.path()));
        else
            TestHome::writeFile(site.filePath(file),
                                file == u"meta"_s ? "LIDx\nCMD-jar %loader\nold.jar\n" : "old");
    }
    const Publisher::Result result = Publisher::publish(owner.siteFor());
    QVERIFY2(result.published, qPrintable(joined(result.errors)));
    QCOMPARE(owner.meta(),
             "LIDfabric-loader-0.16.9-1.21.1\nCMD-jar %loader client -dir %minecraft\na.jar\n"_ba);
    QVERIFY(SiteDocuments::parseManifest(owner.manifest()));
}

void TestPublish::removesOnlyWhatItPublished_data()
{
    QTest::addColumn<bool>("keepManifest");   // false: a site from before manifests, meta alone
    QTest::addColumn<QByteArray>("manifest"); // replaces the previous manifest when not null
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QString>("warning");

    QTest::newRow("by the previous manifest") << true << QByteArray() << QStringList{u"a.jar"_s} << QString();
    QTest::newRow("by the previous meta") << false << QByteArray() << QStringList{u"a.jar"_s} << QString();
    QTest::newRow("malformed manifest: by the meta")
        << true << "garbage\n"_ba << QStringList{u"a.jar"_s} << u"previous manifest is malformed"_s;
}

void TestPublish::removesOnlyWhatItPublished()
{
    QFETCH(bool, keepManifest);
    QFETCH(QByteArray, manifest);
    QFETCH(QStringList, removed);
    QFETCH(QString, warning);
    OwnerFolder owner;
    owner.addMod(u"a.jar"_s);
    owner.addMod(u"b.jar"_s);
    QVERIFY(Publisher::publish(owner.siteFor()).published);
    const QDir site(owner.site());
    if (!keepManifest)
        QVERIFY(QFile::remove(site.filePath(u"manifest"_s)));
    if (!manifest.isNull())
        TestHome::writeFile(site.filePath(u"manifest"_s), manifest);
    // The owner's own things beside the published ones.
    TestHome::writeFile(site.filePath(u"mods/.gitkeep"_s), "");
    TestHome::writeFile(site.filePath(u"mods/notes.txt"_s), "mine");
    TestHome::writeFile(site.filePath(u"index.html"_s), "hello");

    QVERIFY(QFile::remove(QDir(owner.mods()).filePath(u"a.jar"_s)));
    const Publisher::Result result = Publisher::publish(owner.siteFor());
    QVERIFY2(result.published, qPrintable(joined(result.errors)));
    QCOMPARE(result.removedMods, removed);
    QCOMPARE(TestHome::listDirectory(site.filePath(u"mods"_s)),
             (QStringList{u".gitkeep"_s, u"b.jar"_s, u"notes.txt"_s}));
    QVERIFY(owner.siteHas(u"index.html"_s));
    if (!warning.isEmpty())
        QCOMPARE(result.warnings.filter(warning).size(), 1);
}

void TestPublish::failedManifestRemovesNothing()
{
    OwnerFolder owner;
    owner.addMod(u"a.jar"_s);
    owner.addMod(u"b.jar"_s);
    QVERIFY(Publisher::publish(owner.siteFor()).published);
    const QDir site(owner.site());
    // A folder where the manifest must go makes writing it fail after meta.
    QVERIFY(QFile::remove(site.filePath(u"manifest"_s)));
    QVERIFY(site.mkpath(u"manifest/blocker"_s));
    QVERIFY(QFile::remove(QDir(owner.mods()).filePath(u"a.jar"_s)));

    const Publisher::Result result = Publisher::publish(owner.siteFor());
    QVERIFY(!result.published);
    QVERIFY2(joined(result.errors).contains(u"manifest\""_s), qPrintable(joined(result.errors)));
    QVERIFY(result.removedMods.isEmpty());
    QVERIFY(owner.siteHas(u"mods/a.jar"_s));
}

// The real program on a small file system: a cut copy must never be published with its own hash.
void TestPublish::fullDiskPublishesNothing()
{
    OwnerFolder owner;
    QVERIFY(QDir().mkpath(owner.site()));
    PrivateMounts mounts;
    if (!PrivateMounts::available() || !mounts.smallFileSystem(owner.site(), 256))
        QSKIP(noTmpfs("Needs root to mount a small file system in a private mount namespace"));
    owner.addMod(u"small.jar"_s, "small");
    const QStringList publishArguments{
        u"--mods"_s,   owner.mods(),          u"--loader"_s,     owner.loader(), u"--loader-id"_s,
        u"fabric-1"_s, u"--installer-args"_s, u"-jar %loader"_s, u"--output"_s,  owner.site()};
    const PublishRun first = runPublish(publishArguments);
    QVERIFY2(first.exitCode == 0, qPrintable(first.err));
    const QMap<QString, QByteArray> before = snapshotTree(owner.site());

    QByteArray big(400 * 1024, 'x');
    for (qsizetype i = 0; i < big.size(); i += 997)
        big[i] = char(i % 251);
    owner.addMod(u"big.jar"_s, big);
    const PublishRun second = runPublish(publishArguments);
    QCOMPARE(second.exitCode, 1);
    QVERIFY2(second.err.contains(u"\"big.jar\""_s), qPrintable(second.err));
    QVERIFY2(second.err.contains(u"No space left"_s), qPrintable(second.err));
    QVERIFY(second.err.contains(u"Nothing was published."_s));
    // The earlier publish is whole, and nothing half-written sits under any name.
    QCOMPARE(describeTree(snapshotTree(owner.site())), describeTree(before));
}

void TestPublish::minisignAcceptsTheSignature()
{
    if (!MinisignTool::isInstalled())
        QSKIP("minisign is not installed; scripts/install-deps installs it");
    OwnerFolder owner;
    owner.addMod(u"a.jar"_s);
    Publisher::Site site = owner.siteFor();
    site.secretKeyFile = minisign.secretKeyPath(u"owner"_s);
    const Publisher::Result result = Publisher::publish(site);
    QVERIFY2(result.published, qPrintable(joined(result.errors)));
    QVERIFY(result.signedManifest);

    const QByteArray signature = owner.siteFile(u"manifest.minisig"_s);
    QVERIFY2(minisign.verifies(u"owner"_s, owner.manifest(), signature), qPrintable(minisign.lastError));
    QVERIFY(minisign.lastError.contains(u"file:manifest"_s));
    QVERIFY(!minisign.verifies(u"owner"_s, owner.meta(), signature));
    const SiteDocuments::ManifestCheck check = SiteDocuments::checkManifest(
        owner.meta(), owner.manifest(), &signature, minisign.publicKeyLine(u"owner"_s), result.sequence);
    QVERIFY2(check.error.isEmpty(), qPrintable(check.error));
}

void TestPublish::signingAfterwardsAsThePublishSays()
{
    if (!MinisignTool::isInstalled())
        QSKIP("minisign is not installed; scripts/install-deps installs it");
    OwnerFolder owner;
    owner.addMod(u"a.jar"_s);
    QVERIFY(owner.addFile(u"config/a.toml"_s, "a = 1\n"));
    const Publisher::Result result = Publisher::publish(owner.siteWithFiles());
    QVERIFY2(result.published, qPrintable(joined(result.errors)));
    QVERIFY(!result.signedManifest);

    // What an unsigned publish with a file list tells the owner to run, in the site's folder.
    QProcess signing;
    signing.setWorkingDirectory(owner.site());
    signing.start(u"minisign"_s,
                  {u"-S"_s, u"-s"_s, minisign.secretKeyPath(u"owner"_s), u"-m"_s, u"manifest"_s, u"files"_s});
    QVERIFY(signing.waitForFinished(30000));
    QVERIFY2(signing.exitCode() == 0, signing.readAllStandardError().constData());

    // Both documents now pass the checks of a program built with the key.
    const QString key = minisign.publicKeyLine(u"owner"_s);
    const QByteArray manifestSignature = owner.siteFile(u"manifest.minisig"_s);
    const SiteDocuments::ManifestCheck manifest = SiteDocuments::checkManifest(
        owner.meta(), owner.manifest(), &manifestSignature, key, result.sequence);
    QVERIFY2(manifest.error.isEmpty(), qPrintable(manifest.error));
    const QByteArray listSignature = owner.siteFile(u"files.minisig"_s);
    const SiteDocuments::FileListCheck list =
        SiteDocuments::checkFileList(owner.siteFile(u"files"_s), &listSignature, key, owner.manifest());
    QVERIFY2(list.fileList, qPrintable(list.error));
}

void TestPublish::unsignedRepublishDropsTheOldSignature()
{
    if (!MinisignTool::isInstalled())
        QSKIP("minisign is not installed; scripts/install-deps installs it");
    OwnerFolder owner;
    owner.addMod(u"a.jar"_s);
    Publisher::Site site = owner.siteFor();
    site.secretKeyFile = minisign.secretKeyPath(u"owner"_s);
    QVERIFY(Publisher::publish(site).published);
    QVERIFY(owner.siteHas(u"manifest.minisig"_s));

    owner.addMod(u"b.jar"_s);
    const Publisher::Result result = Publisher::publish(owner.siteFor());
    QVERIFY(result.published);
    QVERIFY(!result.signedManifest);
    // It signed the previous manifest; left in place, players would be told the site was forged.
    QVERIFY(!owner.siteHas(u"manifest.minisig"_s));
    QCOMPARE(result.warnings.filter(u"minisign -Sm manifest"_s).size(), 1);
}

// Through the real program: the password comes on stdin, as from a script.
void TestPublish::signsWithAPasswordProtectedKey()
{
    if (!MinisignTool::isInstalled())
        QSKIP("minisign is not installed; scripts/install-deps installs it");
    QVERIFY2(minisign.makeKey(u"locked"_s, "open sesame"), qPrintable(minisign.lastError));
    for (const QByteArray &password : {"wrong"_ba, "open sesame"_ba}) {
        OwnerFolder owner;
        owner.addMod(u"a.jar"_s);
        QProcess publish;
        publish.start(QStringLiteral(CORVANE_PUBLISH_BINARY),
                      {u"--mods"_s, owner.mods(), u"--loader"_s, owner.loader(), u"--loader-id"_s,
                       u"fabric-1"_s, u"--installer-args"_s, u"-jar %loader"_s, u"--output"_s, owner.site(),
                       u"--sign"_s, minisign.secretKeyPath(u"locked"_s)});
        QVERIFY(publish.waitForStarted());
        publish.write(password + '\n');
        publish.closeWriteChannel();
        QVERIFY(publish.waitForFinished(120000));
        const QString err = QString::fromUtf8(publish.readAllStandardError());
        QVERIFY2(err.contains(u"Password for"_s), qPrintable(err));
        if (password == "wrong") {
            QCOMPARE(publish.exitCode(), 1);
            QVERIFY2(err.contains(u"wrong password"_s), qPrintable(err));
            QVERIFY(!QFileInfo::exists(owner.site()));
        } else {
            QVERIFY2(publish.exitCode() == 0, qPrintable(err));
            QVERIFY2(minisign.verifies(u"locked"_s, owner.manifest(), owner.siteFile(u"manifest.minisig"_s)),
                     qPrintable(minisign.lastError));
        }
    }
}

void TestPublish::newKeyWorksWithMinisign_data()
{
    QTest::addColumn<QByteArray>("password"); // empty: --no-password
    QTest::newRow("protected by a password") << "open sesame"_ba;
    QTest::newRow("without a password") << QByteArray();
}

// The key pair that --new-key writes, used by the real minisign and by --sign; the password comes on
// stdin, as from a script.
void TestPublish::newKeyWorksWithMinisign()
{
    if (!MinisignTool::isInstalled())
        QSKIP("minisign is not installed; scripts/install-deps installs it");
    QFETCH(QByteArray, password);
    const QString name = password.isEmpty() ? u"made-open"_s : u"made-locked"_s;
    const QString secretKey = minisign.secretKeyPath(name);
    QStringList arguments{u"--new-key"_s, secretKey};
    if (password.isEmpty())
        arguments << u"--no-password"_s;
    const PublishRun made = runPublish(arguments, password.isEmpty() ? QByteArray() : password + '\n');
    QVERIFY2(made.exitCode == 0, qPrintable(made.err));

    // The public key went beside the secret key, ".key" swapped for ".pub", where minisign looks.
    const QByteArrayList publicLines = minisign.publicKeyFile(name).split('\n');
    QCOMPARE(publicLines.size(), 3); // comment, key, and the end of the last line
    QVERIFY(publicLines.at(0).startsWith("untrusted comment: "));
    const QString keyLine = minisign.publicKeyLine(name);
    QVERIFY(Minisign::parsePublicKey(keyLine));
    QVERIFY2(made.out.contains(u"\n    -DCORVANE_SIGNING_KEY="_s + keyLine + u'\n'), qPrintable(made.out));
    QCOMPARE(Minisign::secretKeyNeedsPassword(TestHome::readFile(secretKey)), !password.isEmpty());
#if !defined(Q_OS_WIN)
    // On Windows who may read a file is in its ACL, inherited from its folder; QFile::permissions()
    // shows only the read-only attribute there.
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    QCOMPARE(QFile::permissions(secretKey) & others, QFileDevice::Permissions());
#endif

    const QByteArray message = "a manifest, say\n"_ba;
    const QByteArray signature = minisign.sign(name, message, false, password);
    QVERIFY2(!signature.isEmpty(), qPrintable(minisign.lastError));
    QVERIFY2(minisign.verifies(name, message, signature), qPrintable(minisign.lastError));

    OwnerFolder owner;
    owner.addMod(u"a.jar"_s);
    const PublishRun published = runPublish(
        {u"--mods"_s, owner.mods(), u"--loader"_s, owner.loader(), u"--loader-id"_s, u"fabric-1"_s,
         u"--installer-args"_s, u"-jar %loader"_s, u"--output"_s, owner.site(), u"--sign"_s, secretKey},
        password.isEmpty() ? QByteArray() : password + '\n');
    QVERIFY2(published.exitCode == 0, qPrintable(published.err));
    QVERIFY2(minisign.verifies(name, owner.manifest(), owner.siteFile(u"manifest.minisig"_s)),
             qPrintable(minisign.lastError));
}

void TestPublish::newKeyRefuses_data()
{
    QTest::addColumn<QStringList>("arguments"); // @key: owner.key in a scratch folder
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("present"); // files there before; "name->target" is a symbolic link
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");

    const QStringList newKey{u"--new-key"_s, u"@key"_s};
    QTest::newRow("secret key file exists")
        << newKey << "pw\n"_ba << QStringList{u"owner.key"_s} << 1 << u"owner.key\" already exists"_s;
    QTest::newRow("public key file exists")
        << newKey << "pw\n"_ba << QStringList{u"owner.pub"_s} << 1 << u"owner.pub\" already exists"_s;
    QTest::newRow("without a password, file exists")
        << (newKey + QStringList{u"--no-password"_s}) << QByteArray() << QStringList{u"owner.key"_s} << 1
        << u"already exists"_s;
    // Writing would follow the link and create its target.
    QTest::newRow("dangling link where the secret key goes")
        << newKey << "pw\n"_ba << QStringList{u"owner.key->elsewhere.key"_s} << 1 << u"already exists"_s;
    QTest::newRow("empty password") << newKey << "\n"_ba << QStringList{} << 1 << u"The password is empty"_s;
    QTest::newRow("no input at all") << newKey << QByteArray() << QStringList{} << 1
                                     << u"The password is empty"_s;
    QTest::newRow("with publish options") << (newKey + QStringList{u"--output"_s, u"site"_s}) << "pw\n"_ba
                                          << QStringList{} << 2 << u"give it without --output"_s;
    QTest::newRow("no file") << QStringList{u"--new-key="_s} << "pw\n"_ba << QStringList{} << 2
                             << u"--new-key needs the file"_s;
    QTest::newRow("--no-password alone") << QStringList{u"--no-password"_s} << QByteArray() << QStringList{}
                                         << 2 << u"goes with --new-key only"_s;
}

void TestPublish::newKeyRefuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QStringList, present);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    QTemporaryDir folder;
    const QDir keys(folder.path());
    for (const QString &entry : present) {
        const QStringList link = entry.split(u"->"_s);
        if (link.size() == 2)
            QVERIFY(QFile::link(link.at(1), keys.filePath(link.at(0))));
        else
            TestHome::writeFile(keys.filePath(entry), "an owner's key, not to be lost\n");
    }
    for (QString &argument : arguments)
        argument.replace(u"@key"_s, keys.filePath(u"owner.key"_s));
    const QMap<QString, QByteArray> before = snapshotTree(folder.path());

    const PublishRun run = runPublish(arguments, input);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(error), qPrintable(run.err));
    QCOMPARE(run.out, QString());
    QCOMPARE(describeTree(snapshotTree(folder.path())), describeTree(before));
}

void TestPublish::newKeyAsksTwiceOnATerminal_data()
{
    QTest::addColumn<QByteArrayList>("typed"); // one line per prompt
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("same password twice")
        << QByteArrayList{"tidewater", "tidewater"} << 0 << "protected by the password"_ba;
    QTest::newRow("passwords differ")
        << QByteArrayList{"tidewater", "tidewaters"} << 1 << "The two passwords differ"_ba;
    QTest::newRow("empty password") << QByteArrayList{""} << 1 << "The password is empty"_ba;
}

void TestPublish::newKeyAsksTwiceOnATerminal()
{
#if !defined(Q_OS_LINUX)
    QSKIP("the pseudo-terminal is driven through forkpty on Linux only");
#else
    QFETCH(QByteArrayList, typed);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, message);
    QTemporaryDir folder;
    const QString secretKey = QDir(folder.path()).filePath(u"owner.key"_s);
    TerminalSession session;
    QVERIFY(session.start({u"--new-key"_s, secretKey}));
    const QList<QByteArray> prompts{"Password for the new secret key: ", "The same password again: "};
    for (qsizetype i = 0; i < typed.size(); ++i) {
        QVERIFY2(session.waitFor(prompts.at(i)), session.output.constData());
        QVERIFY(session.type(typed.at(i)));
    }
    QCOMPARE(session.finish(), exitCode);
    QVERIFY2(session.output.contains(message), session.output.constData());
    // The terminal never showed what was typed.
    for (const QByteArray &password : typed) {
        if (!password.isEmpty())
            QVERIFY2(!session.output.contains(password), session.output.constData());
    }
    if (exitCode != 0) {
        QCOMPARE(TestHome::listDirectory(folder.path()), QStringList());
        return;
    }
    QString reason;
    const auto key = Minisign::decryptSecretKey(TestHome::readFile(secretKey), typed.first(), &reason);
    QVERIFY2(key, qPrintable(reason));
    QCOMPARE(Minisign::publicKeyLine(*key).toUtf8(),
             TestHome::readFile(Publisher::publicKeyFileFor(secretKey)).split('\n').value(1));
#endif
}

void TestPublish::checkFindsEveryProblem_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("problems"); // what each error line says, in order
    QTest::addColumn<QStringList>("warnings"); // what each warning line says, in order

    const QString risk = u", so caches may keep handing out an old copy after a publish, and players then "
                         u"get a mix of two publishes, which their program refuses; send it with "
                         u"\"Cache-Control: no-cache\"."_s;
    const QString uncached = u"served without a Cache-Control header"_s + risk;
    // Every document, in the order fetched, as python3 -m http.server serves them.
    QStringList everyDocumentUncached;
    for (const QString &document :
         {u"meta"_s, u"manifest"_s, u"manifest.minisig"_s, u"files"_s, u"files.minisig"_s})
        everyDocumentUncached << u"\"%1\": "_s.arg(document) + uncached;

    QTest::newRow("all well, key file") << u"none"_s << QStringList{} << QStringList{};
    QTest::newRow("all well, key line") << u"key line"_s << QStringList{} << QStringList{};
    QTest::newRow("a mod missing") << u"a.jar missing"_s
                                   << QStringList{u"\"mods/a.jar\": missing: the server answered HTTP 404"_s}
                                   << QStringList{};
    QTest::newRow("a mod with other bytes")
        << u"my mod.jar other bytes"_s << QStringList{u"\"mods/my mod.jar\": other bytes"_s} << QStringList{};
    QTest::newRow("loader.jar differs")
        << u"loader longer"_s << QStringList{u"\"loader.jar\": larger than the"_s} << QStringList{};
    QTest::newRow("loader.jar cut short")
        << u"loader shorter"_s << QStringList{u"\"loader.jar\": %1 bytes, but the manifest lists"_s}
        << QStringList{};
    QTest::newRow("signature wrong for the key")
        << u"other key"_s
        << QStringList{u"\"manifest.minisig\": does not sign this manifest"_s, u"\"files\": "_s}
        << QStringList{};
    QTest::newRow("signature missing")
        << u"signature missing"_s
        << QStringList{u"\"manifest.minisig\": missing: the server answered HTTP 404"_s} << QStringList{};
    QTest::newRow("meta without Cache-Control")
        << u"meta uncached"_s << QStringList{} << QStringList{u"\"meta\": "_s + uncached};
    QTest::newRow("manifest with max-age=3600")
        << u"manifest max-age"_s << QStringList{}
        << QStringList{u"\"manifest\": served with \"Cache-Control: public, max-age=3600\""_s + risk};
    QTest::newRow("no Cache-Control anywhere") << u"all uncached"_s << QStringList{} << everyDocumentUncached;
    QTest::newRow("no Cache-Control anywhere, a mod missing")
        << u"all uncached, a.jar missing"_s
        << QStringList{u"\"mods/a.jar\": missing: the server answered HTTP 404"_s} << everyDocumentUncached;
    QTest::newRow("a stale meta")
        << u"stale meta"_s << QStringList{u"\"manifest\": The sync site's manifest is for another meta"_s}
        << QStringList{};
    QTest::newRow("a listed file with other bytes")
        << u"config file other bytes"_s
        << QStringList{u"\"profile-files/config/sodium options.json\": other bytes than the file list lists"_s}
        << QStringList{};
    QTest::newRow("a listed file missing")
        << u"options missing"_s
        << QStringList{u"\"profile-files/options.txt\": missing: the server answered HTTP 404"_s}
        << QStringList{};
    QTest::newRow("file list signature missing")
        << u"files signature missing"_s
        << QStringList{u"\"files.minisig\": missing: the server answered HTTP 404"_s} << QStringList{};
    QTest::newRow("file list of another publish")
        << u"stale files"_s << QStringList{u"\"files\": "_s} << QStringList{};
    QTest::newRow("several at once") << u"meta uncached, manifest max-age, a.jar missing, loader longer"_s
                                     << QStringList{u"\"loader.jar\": larger"_s, u"\"mods/a.jar\": missing"_s}
                                     << QStringList{u"\"meta\": served without"_s,
                                                    u"\"manifest\": served with"_s};
}

// A published site served as a web server would, below a path prefix, then changed the way a failed
// upload or a web server's settings change it.
void TestPublish::checkFindsEveryProblem()
{
    QFETCH(QString, change);
    QFETCH(QStringList, problems);
    QFETCH(QStringList, warnings);
    OwnerFolder owner;
    owner.addMod(u"a.jar"_s, "the first mod");
    owner.addMod(u"my mod.jar"_s, "a mod with a blank in its name");
    QVERIFY(owner.addFile(u"config/sodium options.json"_s, "{ \"quality\": 2 }"));
    QVERIFY(owner.addFile(u"options.txt"_s, "fov:0.5\n"));
    QString keyError;
    const auto key = Publisher::makeKeyPair(owner.root.filePath(u"owner.key"_s), {}, &keyError);
    QVERIFY2(key, qPrintable(keyError));
    const auto otherKey = Publisher::makeKeyPair(owner.root.filePath(u"other.key"_s), {}, &keyError);
    QVERIFY2(otherKey, qPrintable(keyError));
    Publisher::Site site = owner.siteWithFiles({u"options.txt"_s});
    site.secretKeyFile = key->secretKeyFile;
    // The file list of an earlier publish, signed as well, to serve beside a newer manifest.
    QVERIFY2(Publisher::publish(site).published, "the earlier publish");
    const QByteArray earlierFileList = TestHome::readFile(QDir(owner.site()).filePath(u"files"_s));
    const QByteArray earlierFileListSignature =
        TestHome::readFile(QDir(owner.site()).filePath(u"files.minisig"_s));
    const Publisher::Result published = Publisher::publish(site);
    QVERIFY2(published.published, qPrintable(joined(published.errors)));

    const QMap<QString, QByteArray> files = snapshotTree(owner.site());
    const QList<QByteArray> noCache{"Cache-Control: no-cache"};
    auto pathOf = [](const QString &file) {
        QUrl url;
        url.setPath(u"/pack/"_s + file, QUrl::DecodedMode);
        return url.path(QUrl::FullyEncoded);
    };
    qint64 bytes = 0;
    int count = 0;
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        if (file.value() == "<dir>")
            continue;
        server.serve(pathOf(file.key()), HttpFixture::Response{200, file.value(), {}, 0, 0, noCache});
        bytes += file.value().size();
        ++count;
    }
    const QByteArray loader = files.value(u"loader.jar"_s);
    for (const QString &part : change.split(u", "_s)) {
        if (part == u"a.jar missing"_s)
            server.serve(pathOf(u"mods/a.jar"_s), HttpFixture::Response{404, "Not Found"});
        else if (part == u"my mod.jar other bytes"_s)
            server.serve(pathOf(u"mods/my mod.jar"_s),
                         HttpFixture::Response{200, "A MOD WITH A BLANK IN ITS NAME", {}, 0, 0, noCache});
        else if (part == u"loader longer"_s)
            server.serve(pathOf(u"loader.jar"_s),
                         HttpFixture::Response{200, loader + "x", {}, 0, 0, noCache});
        else if (part == u"loader shorter"_s)
            server.serve(pathOf(u"loader.jar"_s),
                         HttpFixture::Response{200, loader.chopped(1), {}, 0, 0, noCache});
        else if (part == u"signature missing"_s)
            server.serve(pathOf(u"manifest.minisig"_s), HttpFixture::Response{404, "Not Found"});
        else if (part == u"meta uncached"_s)
            server.serve(pathOf(u"meta"_s), owner.meta());
        else if (part == u"all uncached"_s) {
            for (auto file = files.cbegin(); file != files.cend(); ++file) {
                if (file.value() != "<dir>")
                    server.serve(pathOf(file.key()), HttpFixture::Response{200, file.value()});
            }
        } else if (part == u"manifest max-age"_s)
            server.serve(pathOf(u"manifest"_s),
                         HttpFixture::Response{
                             200, owner.manifest(), {}, 0, 0, {"Cache-Control: public, max-age=3600"}});
        else if (part == u"config file other bytes"_s)
            server.serve(pathOf(u"profile-files/config/sodium options.json"_s),
                         HttpFixture::Response{200, "{ \"quality\": 3 }", {}, 0, 0, noCache});
        else if (part == u"options missing"_s)
            server.serve(pathOf(u"profile-files/options.txt"_s), HttpFixture::Response{404, "Not Found"});
        else if (part == u"files signature missing"_s)
            server.serve(pathOf(u"files.minisig"_s), HttpFixture::Response{404, "Not Found"});
        else if (part == u"stale files"_s) {
            server.serve(pathOf(u"files"_s), HttpFixture::Response{200, earlierFileList, {}, 0, 0, noCache});
            server.serve(pathOf(u"files.minisig"_s),
                         HttpFixture::Response{200, earlierFileListSignature, {}, 0, 0, noCache});
        } else if (part == u"stale meta"_s)
            server.serve(pathOf(u"meta"_s),
                         HttpFixture::Response{200, owner.meta() + "b.jar\n", {}, 0, 0, noCache});
    }
    for (QString &problem : problems)
        problem.replace(u"%1"_s, QString::number(loader.size() - 1));

    QString keyArgument = key->publicKeyFile;
    if (change == u"key line"_s)
        keyArgument = key->publicKeyLine;
    else if (change == u"other key"_s)
        keyArgument = otherKey->publicKeyFile;
    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);
    const int exitCode = Publisher::runCommandLine(
        {u"corvane-publish"_s, u"--check"_s, u"http://127.0.0.1:5000/pack/"_s, u"--key"_s, keyArgument}, out,
        err);
    out.flush();
    err.flush();

    const QStringList errLines = errText.split(u'\n', Qt::SkipEmptyParts);
    const QStringList errorLines = errLines.filter(QRegularExpression(u"^error: "_s));
    QCOMPARE(errorLines.size(), problems.size());
    for (qsizetype i = 0; i < problems.size(); ++i)
        QVERIFY2(errorLines.at(i).startsWith(u"error: "_s + problems.at(i)), qPrintable(errorLines.at(i)));
    const QStringList warningLines = errLines.filter(QRegularExpression(u"^warning: "_s));
    QCOMPARE(warningLines.size(), warnings.size());
    for (qsizetype i = 0; i < warnings.size(); ++i)
        QVERIFY2(warningLines.at(i).startsWith(u"warning: "_s + warnings.at(i)),
                 qPrintable(warningLines.at(i)));
    QCOMPARE(errLines.size(), errorLines.size() + warningLines.size() + (problems.isEmpty() ? 0 : 1));
    // Warnings alone pass: players' programs work against such a site.
    QCOMPARE(exitCode, problems.isEmpty() ? 0 : 1);
    const QString warningCount =
        u"%1 %2"_s.arg(warnings.size()).arg(warnings.size() == 1 ? u"warning"_s : u"warnings"_s);
    if (problems.isEmpty()) {
        QCOMPARE(errLines, warningLines);
        QVERIFY2(
            outText.startsWith(
                u"Checked %1 files (%2 bytes in all) at \"http://127.0.0.1:5000/pack/\""_s.arg(count).arg(
                    bytes)),
            qPrintable(outText));
        QVERIFY2(outText.endsWith(warnings.isEmpty() ? u"No problems found.\n"_s
                                                     : u"No problems found; %1.\n"_s.arg(warningCount)),
                 qPrintable(outText));
    } else {
        QVERIFY2(errText.endsWith(u"Found %1 %2%3.\n"_s.arg(problems.size())
                                      .arg(problems.size() == 1 ? u"problem"_s : u"problems"_s)
                                      .arg(warnings.isEmpty() ? QString() : u" and "_s + warningCount)),
                 qPrintable(errText));
    }
    // Every mod was asked for by its percent-encoded name, below the prefix.
    QVERIFY(server.requests().contains(u"/pack/mods/my%20mod.jar"_s));
}

void TestPublish::checkFetchesAsPlayersDo_data()
{
    using Behaviour = HttpFixture::Behaviour;
    QTest::addColumn<QString>("file");                 // the site file served otherwise
    QTest::addColumn<HttpFixture::Response>("answer"); // an empty body: the published bytes
    QTest::addColumn<QString>("movedTo");              // where the published bytes are served too
    QTest::addColumn<QString>("problem");              // the one problem line; empty when none
    QTest::addColumn<QStringList>("asked");            // the requests for anything but documents

    const QList<QByteArray> noCache{"Cache-Control: no-cache"};
    const QString mod = u"/pack/mods/a.jar"_s;
    const QByteArray elsewhere = "http://localhost:5000/pack/stored/a.jar";
    // The limits below: 0.5 s each, and the mod's 4096 bytes at 2048 bytes a second.
    QTest::newRow("a document trickles")
        << u"meta"_s << HttpFixture::Response{200, {}, Behaviour::Trickle, 1, 100, noCache} << QString()
        << u"\"meta\": cannot be fetched: it did not arrive within 0.5 seconds."_s << QStringList{mod};
    QTest::newRow("a mod trickles")
        << u"mods/a.jar"_s << HttpFixture::Response{200, {}, Behaviour::Trickle, 16, 50} << QString()
        << u"\"mods/a.jar\": cannot be fetched: it did not arrive within 2.5 seconds."_s << QStringList{mod};
    QTest::newRow("a mod stalls")
        << u"mods/a.jar"_s << HttpFixture::Response{200, {}, Behaviour::StallAfter, 100} << QString()
        << u"\"mods/a.jar\": cannot be fetched: no data arrived from the server for 0.5 seconds."_s
        << QStringList{mod};
    QTest::newRow("a redirect on the site is followed")
        << u"mods/a.jar"_s
        << HttpFixture::Response{302, "", Behaviour::Normal, 0, 0, {"Location: ../stored/a.jar"}}
        << u"stored/a.jar"_s << QString() << QStringList{mod, u"/pack/stored/a.jar"_s};
    QTest::newRow("a redirect to another server is refused")
        << u"mods/a.jar"_s
        << HttpFixture::Response{302, "", Behaviour::Normal, 0, 0, {"Location: " + elsewhere}}
        << u"stored/a.jar"_s
        << u"\"mods/a.jar\": cannot be fetched: the server redirects it to another server "
           u"(\"http://localhost:5000/pack/stored/a.jar\"), which players' programs refuse."_s
        << QStringList{mod};
    QTest::newRow("a redirect loop")
        << u"mods/a.jar"_s << HttpFixture::Response{302, "", Behaviour::Normal, 0, 0, {"Location: a.jar"}}
        << QString() << u"\"mods/a.jar\": cannot be fetched: the sync server redirected too many times."_s
        << QStringList(SiteCheck::maxRedirects + 1, mod);
}

// The check meets a slow or redirecting server as a player's program does, and a fetch ends at its
// limit with a problem naming the file.
void TestPublish::checkFetchesAsPlayersDo()
{
    QFETCH(QString, file);
    QFETCH(HttpFixture::Response, answer);
    QFETCH(QString, movedTo);
    QFETCH(QString, problem);
    QFETCH(QStringList, asked);
    OwnerFolder owner;
    owner.addMod(u"a.jar"_s, QByteArray(4096, 'a'));
    const Publisher::Result published = Publisher::publish(owner.siteFor());
    QVERIFY2(published.published, qPrintable(joined(published.errors)));
    const QMap<QString, QByteArray> files = snapshotTree(owner.site());
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (it.value() != "<dir>")
            server.serve(packPath(it.key()),
                         HttpFixture::Response{200, it.value(), {}, 0, 0, {"Cache-Control: no-cache"}});
    }
    if (answer.body.isEmpty() && answer.status == 200)
        answer.body = files.value(file);
    server.serve(packPath(file), answer);
    if (!movedTo.isEmpty())
        server.serve(packPath(movedTo), HttpFixture::Response{200, files.value(file)});

    const SiteCheck::Limits limits{std::chrono::milliseconds(500), std::chrono::milliseconds(500),
                                   std::chrono::milliseconds(500), 2048};
    const SiteCheck::Report report =
        SiteCheck::check(QUrl(u"http://127.0.0.1:5000/pack/"_s), QString(), limits);
    QCOMPARE(report.problems, problem.isEmpty() ? QStringList() : QStringList{problem});
    QCOMPARE(report.warnings, QStringList()); // every document is served with no-cache
    QStringList filesAsked = server.requests();
    filesAsked.removeIf([](const QString &path) {
        return !path.endsWith(u".jar"_s);
    });
    QCOMPARE(filesAsked, QStringList{u"/pack/loader.jar"_s} + asked);
}

// The check's defaults are the players' program's, so an owner's check fails where players would.
void TestPublish::checkLimitsAreThePlayersProgram()
{
    const SiteCheck::Limits check;
    const TransferQueue::Settings players;
    QCOMPARE(check.inactivity.count(), players.inactivityTimeout.count());
    QCOMPARE(check.document.count(), players.documentTimeLimit.count());
    QCOMPARE(SiteCheck::maxRedirects, TransferQueue::maxRedirects);
}

void TestPublish::publishesFilesBesideTheMods()
{
    OwnerFolder owner;
    owner.addMod(u"a.jar"_s);
    for (const QString &path :
         {u"config/a.toml"_s, u"config/sub/b.json5"_s, u"options.txt"_s, u"options.txt.bak"_s,
          u"resourcepacks/Faithful 32x.zip"_s, u"kubejs/startup_scripts/m\u00fcnchen.js"_s,
          u"config/loader.jar"_s, u".git/config"_s, u"config/.DS_Store"_s})
        QVERIFY(owner.addFile(path, "content of " + path.toUtf8()));
    QVERIFY(owner.addFile(u"emptyfolder/"_s));

    const Publisher::Result result = Publisher::publish(
        owner.siteWithFiles({u"options.txt"_s, u"config/*.toml"_s, u"**/*.js"_s, u"shaderpacks/**"_s}));
    QVERIFY2(result.published, qPrintable(joined(result.errors)));
    const QStringList expected{u"config/a.toml"_s,
                               u"config/loader.jar"_s,
                               u"config/sub/b.json5"_s,
                               u"kubejs/startup_scripts/m\u00fcnchen.js"_s,
                               u"options.txt"_s,
                               u"options.txt.bak"_s,
                               u"resourcepacks/Faithful 32x.zip"_s};
    QCOMPARE(result.files, expected);
    QCOMPARE(result.newFiles, expected.size());
    QCOMPARE(result.onceFiles, 3);
    // As in the mods folder, hidden entries are skipped, each with a word to the owner.
    QCOMPARE(result.warnings.filter(u"Skipping the hidden folder \".git\""_s).size(), 1);
    QCOMPARE(result.warnings.filter(u"Skipping the hidden file \"config/.DS_Store\""_s).size(), 1);
    QCOMPARE(result.warnings.filter(u"\"shaderpacks/**\" matches no file"_s).size(), 1);
    QCOMPARE(result.warnings.size(), 3);

    // The bodies, and nothing else, under files/.
    QStringList bodies;
    for (const QString &entry : describeTree(snapshotTree(owner.body()))) {
        if (!entry.endsWith(u'/'))
            bodies << entry.section(u" ("_s, 0, 0);
    }
    bodies.sort();
    QCOMPARE(bodies, expected);

    SiteDocuments::ParseError error;
    const QByteArray manifest = owner.manifest();
    const std::optional<SiteDocuments::FileList> list =
        SiteDocuments::parseFileList(owner.siteFile(u"files"_s), &error);
    QVERIFY2(list, qPrintable(error.reason + u' ' + error.line));
    QCOMPARE(list->sequence, result.sequence);
    QCOMPARE(list->manifestSize, manifest.size());
    QCOMPARE(list->manifestSha256, QCryptographicHash::hash(manifest, QCryptographicHash::Sha256));
    QCOMPARE(list->files.size(), expected.size());
    const QSet<QString> once{u"options.txt"_s, u"config/a.toml"_s,
                             u"kubejs/startup_scripts/m\u00fcnchen.js"_s};
    for (const SiteDocuments::ListedFile &file : list->files) {
        const QByteArray content = "content of " + file.path.toUtf8();
        QCOMPARE(TestHome::readFile(owner.body(file.path)), content);
        QCOMPARE(file.size, content.size());
        QCOMPARE(file.sha256, QCryptographicHash::hash(content, QCryptographicHash::Sha256));
        QVERIFY2((file.mode == SiteDocuments::FileMode::Once) == once.contains(file.path),
                 qPrintable(file.path));
    }
    const SiteDocuments::FileListCheck check =
        SiteDocuments::checkFileList(owner.siteFile(u"files"_s), nullptr, QString(), manifest);
    QVERIFY2(check.error.isEmpty(), qPrintable(check.error));

    // Programs already in players' hands read meta and manifest alone: both are as without files.
    QCOMPARE(owner.meta(),
             "LIDfabric-loader-0.16.9-1.21.1\nCMD-jar %loader client -dir %minecraft\na.jar\n"_ba);
    const SiteDocuments::ManifestCheck manifestCheck =
        SiteDocuments::checkManifest(owner.meta(), manifest, nullptr, QString(), 0);
    QVERIFY2(manifestCheck.error.isEmpty(), qPrintable(manifestCheck.error));
    QCOMPARE(manifestCheck.manifest->mods.size(), 1);
    QCOMPARE(manifestCheck.manifest->mods.first().name, u"a.jar"_s);
    QVERIFY(!manifest.contains("config"));
}

void TestPublish::refusesFilesFolder_data()
{
    QTest::addColumn<QStringList>("entries"); // added to the files folder after a good publish
    QTest::addColumn<QString>("named");       // the path the refusal names
    QTest::addColumn<QString>("reason");      // part of the refusal
    // Why an NTFS disk cannot hold the entries as named; the refusal itself is covered there by the
    // site documents' name rules.
    QTest::addColumn<QString>("notOnWindows");

    const QString oneName = u"Windows keeps one entry for names that differ only in letter case"_s;
    QTest::newRow("mods folder") << QStringList{u"mods/x.jar"_s} << u"mods"_s << u"published with --mods"_s
                                 << QString();
    QTest::newRow("mods folder in another case")
        << QStringList{u"Mods/x.jar"_s} << u"Mods"_s << u"published with --mods"_s << QString();
    QTest::newRow("empty mods folder")
        << QStringList{u"mods/"_s} << u"mods"_s << u"published with --mods"_s << QString();
    for (const QString &own :
         {u"corvane.log"_s, u"loader.jar"_s, u"site-sequence"_s, u"installed-files"_s, u"Installed-Files"_s})
        QTest::addRow("program's own %s", qPrintable(own))
            << QStringList{own} << own << u"the program itself"_s << QString();
    QTest::newRow("device name in a folder")
        << QStringList{u"config/nul.txt"_s} << u"config/nul.txt"_s << u"\"NUL\""_s
        << u"Windows opens the device, not a file, for that name"_s;
    QTest::newRow("folder ending with a dot")
        << QStringList{u"config./a.toml"_s} << u"config./a.toml"_s << u"ends with a dot"_s
        << u"Windows drops a trailing dot from a folder name"_s;
    QTest::newRow("colon") << QStringList{u"config/a:b.toml"_s} << u"config/a:b.toml"_s << u"\":\""_s
                           << u"\":\" names a stream of a file on NTFS"_s;
    QTest::newRow("player's mark on a file") << QStringList{u"config/!mine.toml"_s} << u"config/!mine.toml"_s
                                             << u"begins with \"!\""_s << QString();
    QTest::newRow("player's mark on a folder")
        << QStringList{u"!own/a.txt"_s} << u"!own/a.txt"_s << u"begins with \"!\""_s << QString();
    QTest::newRow("decomposed folder name")
        << QStringList{u"Cafe\u0301/a.txt"_s} << u"Cafe\u0301/a.txt"_s << u"NFC"_s << QString();
    const QString longName = u"config/"_s + QString(241, u'c');
    QTest::newRow("name of 241 bytes") << QStringList{longName} << longName << u"240 bytes"_s << QString();
    QTest::newRow("files differing in letter case")
        << QStringList{u"Options.txt"_s, u"options.txt"_s} << u"options.txt"_s << u"only in letter case"_s
        << oneName;
    QTest::newRow("folders differing in letter case")
        << QStringList{u"Config/a.toml"_s, u"config/b.toml"_s} << u"config/b.toml"_s
        << u"\"config\" differs from \"Config\" in the earlier \"Config/a.toml\""_s << oneName;
    QTest::newRow("file and folder differing in letter case")
        << QStringList{u"Config"_s, u"config/a.toml"_s} << u"config/a.toml"_s << u"only in letter case"_s
        << oneName;
    QTest::newRow("linked file") << QStringList{u"config/link.toml->/etc/hostname"_s} << u"config/link.toml"_s
                                 << u"symbolic link"_s << QString();
    QTest::newRow("linked folder") << QStringList{u"shared->/etc"_s} << u"shared"_s << u"symbolic link"_s
                                   << QString();
    QTest::newRow("dangling link") << QStringList{u"config/gone->nowhere"_s} << u"config/gone"_s
                                   << u"symbolic link"_s << QString();
    // Hidden entries are skipped, but a link is refused wherever the walk meets it.
    QTest::newRow("hidden link") << QStringList{u".secret->/etc/hostname"_s} << u".secret"_s
                                 << u"symbolic link"_s << QString();
}

// Through the command line, over an earlier publish with files that must stay as it was.
void TestPublish::refusesFilesFolder()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, named);
    QFETCH(QString, reason);
    QFETCH(QString, notOnWindows);
#if defined(Q_OS_WIN)
    if (!notOnWindows.isEmpty())
        QSKIP(qUtf8Printable(u"%1: %2"_s.arg(notOnWindows, entries.join(u", "_s))));
#else
    Q_UNUSED(notOnWindows);
#endif
    OwnerFolder owner;
    owner.addMod(u"a.jar"_s);
    QVERIFY(owner.addFile(u"options.txt"_s));
    QVERIFY(owner.addFile(u"config/z.toml"_s));
    const Publisher::Result first = Publisher::publish(owner.siteWithFiles({u"options.txt"_s}));
    QVERIFY2(first.published, qPrintable(joined(first.errors)));
    const QMap<QString, QByteArray> before = snapshotTree(owner.site());
    owner.addMod(u"new.jar"_s);
    for (const QString &entry : entries) {
        QString cannotHere;
        if (owner.addFile(entry, {}, &cannotHere))
            continue;
        if (!cannotHere.isEmpty())
            QSKIP(qUtf8Printable(cannotHere));
        QFAIL(qPrintable(entry));
    }

    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);
    const int exitCode = Publisher::runCommandLine(
        {u"corvane-publish"_s, u"--mods"_s, owner.mods(), u"--loader"_s, owner.loader(), u"--loader-id"_s,
         u"fabric-1"_s, u"--installer-args"_s, u"-jar %loader"_s, u"--output"_s, owner.site(), u"--files"_s,
         owner.files(), u"--once"_s, u"options.txt"_s},
        out, err);
    out.flush();
    err.flush();
    QCOMPARE(exitCode, 1);
    QCOMPARE(outText, QString());
    const QString refusal = u"error: Refusing %1 in the files folder: "_s.arg(Publisher::quoted(named));
    QVERIFY2(errText.contains(refusal), qPrintable(errText));
    QVERIFY2(errText.section(refusal, 1).section(u'\n', 0, 0).contains(reason), qPrintable(errText));
    QVERIFY2(errText.endsWith(u"Nothing was published.\n"_s), qPrintable(errText));
    QCOMPARE(describeTree(snapshotTree(owner.site())), describeTree(before));
}

void TestPublish::refusesLinksInTheModsFolder_data()
{
    QTest::addColumn<QString>("link");   // in the mods folder
    QTest::addColumn<QString>("target"); // relative to the owner's scratch root
    QTest::newRow("linked secret key") << u"innocent.jar"_s << u"secret.key"_s;
    QTest::newRow("linked folder") << u"shared"_s << u"elsewhere"_s;
    QTest::newRow("dangling link") << u"gone.jar"_s << u"nowhere.jar"_s;
    // Hidden entries are skipped, but a link is refused wherever the walk meets it.
    QTest::newRow("hidden link") << u".innocent.jar"_s << u"secret.key"_s;
}

// Through the command line, over an earlier publish that must stay as it was.
void TestPublish::refusesLinksInTheModsFolder()
{
    QFETCH(QString, link);
    QFETCH(QString, target);
    OwnerFolder owner;
    const QDir root(owner.root.path());
    TestHome::writeFile(root.filePath(u"secret.key"_s), "untrusted comment: the owner's secret key");
    TestHome::writeFile(root.filePath(u"elsewhere/other.jar"_s), "other");
    owner.addMod(u"a.jar"_s);
    const Publisher::Result first = Publisher::publish(owner.siteFor());
    QVERIFY2(first.published, qPrintable(joined(first.errors)));
    const QMap<QString, QByteArray> before = snapshotTree(owner.site());
    owner.addMod(u"new.jar"_s);
    TESTHOME_LINK_OR_SKIP(root.filePath(target), QDir(owner.mods()).filePath(link));

    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);
    const int exitCode = Publisher::runCommandLine(
        {u"corvane-publish"_s, u"--mods"_s, owner.mods(), u"--loader"_s, owner.loader(), u"--loader-id"_s,
         u"fabric-1"_s, u"--installer-args"_s, u"-jar %loader"_s, u"--output"_s, owner.site()},
        out, err);
    out.flush();
    err.flush();
    QCOMPARE(exitCode, 1);
    QCOMPARE(outText, QString());
    const QString refusal = u"error: Refusing %1 in the mods folder: "_s.arg(Publisher::quoted(link));
    QVERIFY2(errText.contains(refusal), qPrintable(errText));
    QVERIFY2(errText.section(refusal, 1).section(u'\n', 0, 0).contains(u"symbolic link"_s),
             qPrintable(errText));
    QVERIFY2(errText.endsWith(u"Nothing was published.\n"_s), qPrintable(errText));
    QCOMPARE(describeTree(snapshotTree(owner.site())), describeTree(before));
}

void TestPublish::republishUpdatesTheFiles()
{
    OwnerFolder owner;
    owner.addMod(u"a.jar"_s);
    for (const QString &path : {u"options.txt"_s, u"config/same.toml"_s, u"config/changed.toml"_s,
                                u"config/deep/dropped.toml"_s, u"dropped.txt"_s})
        QVERIFY(owner.addFile(path, "first " + path.toUtf8()));
    QVERIFY2(Publisher::publish(owner.siteWithFiles({u"options.txt"_s})).published, "first publish");
    const QDir site(owner.site());
    // Not put there by a publish: a republish leaves it alone.
    TestHome::writeFile(owner.body(u"config/README"_s), "the owner's note");
    const quint64 unchangedBody = fileIdentity(owner.body(u"config/same.toml"_s));

    const QDir files(owner.files());
    QVERIFY(QFile::remove(files.filePath(u"config/deep/dropped.toml"_s)));
    QVERIFY(QFile::remove(files.filePath(u"dropped.txt"_s)));
    QVERIFY(owner.addFile(u"config/changed.toml"_s, "second"));
    QVERIFY(owner.addFile(u"shaderpacks/new.zip"_s, "new"));
    const Publisher::Result second = Publisher::publish(owner.siteWithFiles({u"options.txt"_s}));
    QVERIFY2(second.published, qPrintable(joined(second.errors)));
    QCOMPARE(second.files, (QStringList{u"config/changed.toml"_s, u"config/same.toml"_s, u"options.txt"_s,
                                        u"shaderpacks/new.zip"_s}));
    QCOMPARE(second.removedFiles, (QStringList{u"config/deep/dropped.toml"_s, u"dropped.txt"_s}));
    QCOMPARE(second.newFiles, 1);
    QCOMPARE(second.changedFiles, 1);
    QCOMPARE(second.unchangedFiles, 2);
    QCOMPARE(TestHome::readFile(owner.body(u"config/changed.toml"_s)), "second"_ba);
    QVERIFY(!QFileInfo::exists(owner.body(u"config/deep"_s))); // emptied, so gone
    QCOMPARE(TestHome::listDirectory(owner.body(u"config"_s)),
             (QStringList{u"README"_s, u"changed.toml"_s, u"same.toml"_s}));
#if defined(Q_OS_UNIX)
    QCOMPARE(fileIdentity(owner.body(u"config/same.toml"_s)), unchangedBody);
#else
    Q_UNUSED(unchangedBody);
#endif
    const SiteDocuments::FileListCheck check =
        SiteDocuments::checkFileList(owner.siteFile(u"files"_s), nullptr, QString(), owner.manifest());
    QVERIFY2(check.error.isEmpty(), qPrintable(check.error));
    QCOMPARE(check.fileList->files.size(), 4);

    // A previous list that cannot be read names nothing to remove.
    const QByteArray list = owner.siteFile(u"files"_s);
    TestHome::writeFile(site.filePath(u"files"_s), list + "garbage\n");
    QVERIFY(QFile::remove(files.filePath(u"options.txt"_s)));
    const Publisher::Result third = Publisher::publish(owner.siteWithFiles());
    QVERIFY2(third.published, qPrintable(joined(third.errors)));
    QVERIFY(third.removedFiles.isEmpty());
    QCOMPARE(third.warnings.filter(u"previous file list is malformed"_s).size(), 1);
    QVERIFY(QFileInfo::exists(owner.body(u"options.txt"_s)));

    // Without --files the list goes, and every body that the last list named.
    const Publisher::Result last = Publisher::publish(owner.siteFor());
    QVERIFY2(last.published, qPrintable(joined(last.errors)));
    QVERIFY(!owner.siteHas(u"files"_s));
    QCOMPARE(last.removedFiles,
             (QStringList{u"config/changed.toml"_s, u"config/same.toml"_s, u"shaderpacks/new.zip"_s}));
    QCOMPARE(describeTree(snapshotTree(owner.body())),
             (QStringList{u"config/"_s, describeTree({{u"config/README"_s, "the owner's note"}}).first(),
                          describeTree({{u"options.txt"_s, "first options.txt"}}).first()}));
}

void TestPublish::republishSwitchesFileAndFolder_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<QString>("stranger"); // put below the site's bodies between the publishes
    QTest::addColumn<QString>("error");    // empty: published

    QTest::newRow("a file becomes a folder")
        << QStringList{u"config/a"_s, u"options.txt"_s} << QStringList{u"config/a/b.txt"_s, u"options.txt"_s}
        << QString() << QString();
    QTest::newRow("a folder becomes a file") << QStringList{u"config/a/b.txt"_s, u"config/a/deep/c.txt"_s}
                                             << QStringList{u"config/a"_s} << QString() << QString();
    QTest::newRow("a top-level file becomes a folder")
        << QStringList{u"config"_s} << QStringList{u"config/a/b.txt"_s} << QString() << QString();
    QTest::newRow("someone else's file in the folder")
        << QStringList{u"config/a/b.txt"_s} << QStringList{u"config/a"_s} << u"config/a/README"_s
        << u"Cannot publish the file \"config/a\": the folder \"config/a\" in the site's files is in its "
           u"place and holds \"config/a/README\", which no earlier publish put there."_s;
    QTest::newRow("someone else's file where a folder goes")
        << QStringList{u"options.txt"_s} << QStringList{u"config/a/b.txt"_s} << u"config"_s
        << u"Cannot publish the file \"config/a/b.txt\": \"config\" in the site's files is in the way of its "
           u"folder, and no earlier publish put it there."_s;
}

void TestPublish::republishSwitchesFileAndFolder()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QString, stranger);
    QFETCH(QString, error);
    OwnerFolder owner;
    owner.addMod(u"a.jar"_s);
    for (const QString &path : std::as_const(first))
        QVERIFY(owner.addFile(path, "first " + path.toUtf8()));
    QVERIFY2(Publisher::publish(owner.siteWithFiles()).published, "first publish");
    if (!stranger.isEmpty())
        TestHome::writeFile(owner.body(stranger), "not the tool's");
    const QByteArray firstList = owner.siteFile(u"files"_s);

    QVERIFY(QDir(owner.files()).removeRecursively());
    for (const QString &path : std::as_const(second))
        QVERIFY(owner.addFile(path, "second " + path.toUtf8()));
    const Publisher::Result republished = Publisher::publish(owner.siteWithFiles());
    if (!error.isEmpty()) {
        QCOMPARE(republished.errors, QStringList{error});
        QVERIFY(!republished.published);
        QCOMPARE(owner.siteFile(u"files"_s), firstList);
        QCOMPARE(TestHome::readFile(owner.body(stranger)), "not the tool's"_ba);
        return;
    }
    QVERIFY2(republished.published, qPrintable(joined(republished.errors)));
    QCOMPARE(republished.files, second);
    for (const QString &path : std::as_const(first)) {
        if (!second.contains(path))
            QVERIFY2(republished.removedFiles.contains(path), qPrintable(path));
    }
    QStringList expectedBodies;
    for (const QString &path : std::as_const(second)) {
        QCOMPARE(TestHome::readFile(owner.body(path)), "second " + path.toUtf8());
        expectedBodies << describeTree({{path, "second " + path.toUtf8()}}).first();
    }
    // Nothing of the old layout is left.
    QStringList bodies = describeTree(snapshotTree(owner.body()));
    bodies.removeIf([](const QString &line) {
        return line.endsWith(u'/');
    });
    expectedBodies.sort();
    QCOMPARE(bodies, expectedBodies);
    const SiteDocuments::FileListCheck check =
        SiteDocuments::checkFileList(owner.siteFile(u"files"_s), nullptr, QString(), owner.manifest());
    QVERIFY2(check.error.isEmpty(), qPrintable(check.error));
    QCOMPARE(check.fileList->files.size(), second.size());
}

void TestPublish::minisignAcceptsTheFileListSignature()
{
    if (!MinisignTool::isInstalled())
        QSKIP("minisign is not installed; scripts/install-deps installs it");
    OwnerFolder owner;
    owner.addMod(u"a.jar"_s);
    QVERIFY(owner.addFile(u"options.txt"_s));
    Publisher::Site site = owner.siteWithFiles({u"options.txt"_s});
    site.secretKeyFile = minisign.secretKeyPath(u"owner"_s);
    const Publisher::Result result = Publisher::publish(site);
    QVERIFY2(result.published, qPrintable(joined(result.errors)));

    const QByteArray list = owner.siteFile(u"files"_s);
    const QByteArray signature = owner.siteFile(u"files.minisig"_s);
    QVERIFY2(minisign.verifies(u"owner"_s, list, signature), qPrintable(minisign.lastError));
    QVERIFY(minisign.lastError.contains(u"file:files"_s));
    QVERIFY(!minisign.verifies(u"owner"_s, owner.manifest(), signature));
    const QString key = minisign.publicKeyLine(u"owner"_s);
    const QByteArray manifestSignature = owner.siteFile(u"manifest.minisig"_s);
    const SiteDocuments::ManifestCheck manifestCheck =
        SiteDocuments::checkManifest(owner.meta(), owner.manifest(), &manifestSignature, key, 0);
    QVERIFY2(manifestCheck.error.isEmpty(), qPrintable(manifestCheck.error));
    const SiteDocuments::FileListCheck check =
        SiteDocuments::checkFileList(list, &signature, key, owner.manifest());
    QVERIFY2(check.error.isEmpty(), qPrintable(check.error));

    // Unsigned, the old signature would call the new list forged; without files, the list goes too.
    QVERIFY(Publisher::publish(owner.siteWithFiles()).published);
    QVERIFY(owner.siteHas(u"files"_s));
    QVERIFY(!owner.siteHas(u"files.minisig"_s));
    QVERIFY(Publisher::publish(site).published);
    QVERIFY(owner.siteHas(u"files.minisig"_s));
    site.filesDirectory.clear();
    site.onceGlobs.clear();
    QVERIFY(Publisher::publish(site).published);
    QVERIFY(!owner.siteHas(u"files"_s));
    QVERIFY(!QFileInfo::exists(owner.body()));
    QVERIFY(!owner.siteHas(u"files.minisig"_s));
}

void TestPublish::publishesThePackDocument()
{
    if (!MinisignTool::isInstalled())
        QSKIP("minisign is not installed; scripts/install-deps installs it");
    OwnerFolder owner;
    owner.addMod(u"a.jar"_s);
    owner.addMod(u"minimap.jar"_s);
    QVERIFY(owner.addFile(u"config/a.toml"_s));
    QVERIFY(owner.addFile(u"options.txt"_s));
    Publisher::Site site = owner.siteWithFiles({u"options.txt"_s});
    site.secretKeyFile = minisign.secretKeyPath(u"owner"_s);
    site.pack.memoryMiB = 6144;
    site.pack.sources.insert(u"mods/a.jar"_s, {u"https://cdn.example.org/a.jar"_s});
    site.pack.optionalMods << SiteDocuments::OptionalMod{u"mods/minimap.jar"_s, u"A minimap"_s};
    site.pack.updatePaths << u"config/a.toml"_s;
    Publisher::Result result = Publisher::publish(site);
    QVERIFY2(result.published, qPrintable(joined(result.errors)));

    // As a player's program checks it: signed, bound to this manifest, every path one of the publish's.
    const QByteArray pack = owner.siteFile(u"pack"_s);
    const QByteArray signature = owner.siteFile(u"pack.minisig"_s);
    QVERIFY2(minisign.verifies(u"owner"_s, pack, signature), qPrintable(minisign.lastError));
    QVERIFY(minisign.lastError.contains(u"file:pack"_s));
    const std::optional<SiteDocuments::FileList> list =
        SiteDocuments::parseFileList(owner.siteFile(u"files"_s));
    QVERIFY(list);
    const SiteDocuments::PackDocumentCheck check = SiteDocuments::checkPackDocument(
        pack, &signature, minisign.publicKeyLine(u"owner"_s), owner.manifest(),
        {u"a.jar"_s, u"minimap.jar"_s}, &*list, QUrl(u"https://mc.example.org/"_s));
    QVERIFY2(check.error.isEmpty(), qPrintable(check.error));
    QCOMPARE(check.pack->memoryMiB, std::optional<qint64>(6144));
    QCOMPARE(check.pack->sourcesOf(u"mods/a.jar"_s), QStringList{u"https://cdn.example.org/a.jar"_s});
    QCOMPARE(check.pack->updatePaths, QStringList{u"config/a.toml"_s});

    // Refused before anything is written: a path the publish does not hold, an "update" for a file
    // installed once, and sources on another server without a signature.
    const QByteArray manifestBefore = owner.manifest();
    Publisher::Site unknown = site;
    unknown.pack.optionalMods << SiteDocuments::OptionalMod{u"mods/gone.jar"_s, {}};
    unknown.pack.updatePaths << u"options.txt"_s;
    result = Publisher::publish(unknown);
    QVERIFY(!result.published);
    QVERIFY2(joined(result.errors).contains(u"\"mods/gone.jar\", \"options.txt\""_s),
             qPrintable(joined(result.errors)));
    Publisher::Site unsignedSources = site;
    unsignedSources.secretKeyFile.clear();
    result = Publisher::publish(unsignedSources);
    QVERIFY(!result.published);
    QVERIFY2(joined(result.errors).contains(u"need a signed publish"_s), qPrintable(joined(result.errors)));
    QCOMPARE(owner.manifest(), manifestBefore);

    // A publish with none of it withdraws the document and its signature.
    site.pack = {};
    QVERIFY(Publisher::publish(site).published);
    QVERIFY(!owner.siteHas(u"pack"_s));
    QVERIFY(!owner.siteHas(u"pack.minisig"_s));
}

void TestPublish::filesFollowTheOwnersVersions()
{
    OwnerFolder owner;
    owner.addMod(u"a.jar"_s);
    for (const QString &path : {u"config/jei/jei-client.ini"_s, u"config/jei/jei-debug.ini"_s,
                                u"config/sodium-options.json"_s, u"options.txt"_s})
        QVERIFY(owner.addFile(path));
    Publisher::Site site = owner.siteWithFiles({u"options.txt"_s});
    site.updateGlobs = {u"config/jei/*"_s, u"config/sodium-options.json"_s, u"kubejs/**"_s};
    // Already in the pack through another way: named once all the same.
    site.pack.updatePaths << u"config/sodium-options.json"_s;
    Publisher::Result result = Publisher::publish(site);
    QVERIFY2(result.published, qPrintable(joined(result.errors)));
    QCOMPARE(result.updateFiles, 3);
    QVERIFY2(joined(result.warnings).contains(u"The --update pattern \"kubejs/**\" matches no file"_s),
             qPrintable(joined(result.warnings)));

    // Kept in step for programs that know no pack; named "update" for those that do.
    const std::optional<SiteDocuments::FileList> list =
        SiteDocuments::parseFileList(owner.siteFile(u"files"_s));
    QVERIFY(list);
    for (const SiteDocuments::ListedFile &file : list->files)
        QCOMPARE(file.mode, file.path == u"options.txt"_s ? SiteDocuments::FileMode::Once
                                                          : SiteDocuments::FileMode::Sync);
    const SiteDocuments::PackDocumentCheck check =
        SiteDocuments::checkPackDocument(owner.siteFile(u"pack"_s), nullptr, {}, owner.manifest(),
                                         {u"a.jar"_s}, &*list, QUrl(u"https://mc.example.org/"_s));
    QVERIFY2(check.error.isEmpty(), qPrintable(check.error));
    QCOMPARE(check.pack->updatePaths,
             (QStringList{u"config/sodium-options.json"_s, u"config/jei/jei-client.ini"_s,
                          u"config/jei/jei-debug.ini"_s}));

    // A file both installed once and replaced by each new version is refused, and nothing written.
    const QByteArray manifestBefore = owner.manifest();
    site.updateGlobs = {u"*.txt"_s};
    result = Publisher::publish(site);
    QVERIFY(!result.published);
    QCOMPARE(result.errors,
             QStringList{u"\"options.txt\" matches both --once and --update (\"*.txt\"); give it "
                         u"one of the two."_s});
    QCOMPARE(owner.manifest(), manifestBefore);

    // Without update files or anything else for it, the pack is withdrawn.
    site.updateGlobs.clear();
    site.pack = {};
    QVERIFY(Publisher::publish(site).published);
    QVERIFY(!owner.siteHas(u"pack"_s));
}

void TestPublish::excludeAndInclude_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("exclude");
    QTest::addColumn<QStringList>("include");
    QTest::addColumn<QStringList>("published"); // empty: refused
    QTest::addColumn<QString>("message");       // in the errors when refused, else in the warnings

    const QString readme = u"config/NuclearCraft/heat_sinks/! README.TXT"_s;
    const QStringList nuclearCraft{readme, u"config/NuclearCraft/heat_sinks/sinks.toml"_s,
                                   u"config/NuclearCraft/radiation.toml"_s};
    QTest::newRow("a refused name says how to leave it out")
        << nuclearCraft << QStringList{} << QStringList{} << QStringList{}
        << u"leave it out with --exclude"_s;
    QTest::newRow("excluded before the name rules")
        << nuclearCraft << QStringList{u"**/! README.TXT"_s} << QStringList{}
        << QStringList{u"config/NuclearCraft/heat_sinks/sinks.toml"_s,
                       u"config/NuclearCraft/radiation.toml"_s}
        << QString();
    QTest::newRow("a folder excluded whole")
        << nuclearCraft << QStringList{u"config/NuclearCraft/heat_sinks"_s} << QStringList{}
        << QStringList{u"config/NuclearCraft/radiation.toml"_s} << QString();
    QTest::newRow("an excluded link is no refusal")
        << QStringList{u"config/a.toml"_s, u"config/secret->/etc/hostname"_s}
        << QStringList{u"config/secret"_s} << QStringList{} << QStringList{u"config/a.toml"_s} << QString();
    const QStringList craftoria{u"config/euphoria_patcher/.data.json"_s, u"config/euphoria_patcher/a.toml"_s,
                                u".git/config"_s, u"config/.DS_Store"_s};
    QTest::newRow("hidden files skipped")
        << craftoria << QStringList{} << QStringList{} << QStringList{u"config/euphoria_patcher/a.toml"_s}
        << u"Skipping the hidden file \"config/euphoria_patcher/.data.json\" (publish it with --include)."_s;
    QTest::newRow("a hidden file included")
        << craftoria << QStringList{} << QStringList{u"config/euphoria_patcher/.data.json"_s}
        << QStringList{u"config/euphoria_patcher/.data.json"_s, u"config/euphoria_patcher/a.toml"_s}
        << u"Skipping the hidden folder \".git\""_s;
    // Inside an included hidden folder only what the pattern names.
    QTest::newRow("into a hidden folder")
        << QStringList{u".minecraft/a.json"_s, u".minecraft/b.txt"_s, u"options.txt"_s} << QStringList{}
        << QStringList{u".minecraft/*.json"_s} << QStringList{u".minecraft/a.json"_s, u"options.txt"_s}
        << QString();
    QTest::newRow("excluded wins over included")
        << craftoria << QStringList{u"**/.data.json"_s} << QStringList{u"**/.*"_s}
        << QStringList{u"config/.DS_Store"_s, u"config/euphoria_patcher/a.toml"_s} << QString();
    QTest::newRow("an included file still follows the name rules")
        << QStringList{u"config/.bad:name"_s, u"config/a.toml"_s} << QStringList{}
        << QStringList{u"config/.*"_s} << QStringList{}
        << u"Refusing \"config/.bad:name\" in the files folder"_s;
    QTest::newRow("patterns that match nothing")
        << QStringList{u"config/a.toml"_s} << QStringList{u"kubejs/**"_s} << QStringList{u"**/.x"_s}
        << QStringList{u"config/a.toml"_s} << u"The --exclude pattern \"kubejs/**\" matches nothing"_s;
}

void TestPublish::excludeAndInclude()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, exclude);
    QFETCH(QStringList, include);
    QFETCH(QStringList, published);
    QFETCH(QString, message);
    OwnerFolder owner;
    owner.addMod(u"a.jar"_s);
    for (const QString &file : std::as_const(files)) {
        QString cannotHere;
        if (!owner.addFile(file, {}, &cannotHere))
            QSKIP(qPrintable(cannotHere));
    }
    Publisher::Site site = owner.siteWithFiles();
    site.excludeGlobs = exclude;
    site.includeGlobs = include;
    const Publisher::Result result = Publisher::publish(site);
    if (published.isEmpty()) {
        QVERIFY(!result.published);
        QVERIFY2(joined(result.errors).contains(message), qPrintable(joined(result.errors)));
        return;
    }
    QVERIFY2(result.published, qPrintable(joined(result.errors)));
    QStringList paths = result.files;
    paths.sort();
    published.sort();
    QCOMPARE(paths, published);
    if (!message.isEmpty())
        QVERIFY2(joined(result.warnings).contains(message), qPrintable(joined(result.warnings)));
    for (const QString &path : std::as_const(published))
        QCOMPARE(TestHome::readFile(owner.body(path)), path.toUtf8());
}

void TestPublish::optionalModsFromTheCommandLine_data()
{
    QTest::addColumn<QStringList>("patterns");
    QTest::addColumn<QStringList>("optional"); // the pack document's, in its order; empty: no document
    QTest::addColumn<QString>("warning");
    QTest::newRow("one pattern") << QStringList{u"minimap-*.jar"_s} << QStringList{u"mods/minimap-1.2.jar"_s}
                                 << QString();
    QTest::newRow("patterns that overlap")
        << QStringList{u"minimap-*.jar"_s, u"mini*"_s, u"Shaders ?amp*"_s}
        << QStringList{u"mods/minimap-1.2.jar"_s} << u"The --optional pattern \"Shaders ?amp*\""_s;
    QTest::newRow("a name with a blank and &")
        << QStringList{u"Shaders & more.jar"_s, u"a.jar"_s}
        << QStringList{u"mods/Shaders & more.jar"_s, u"mods/a.jar"_s} << QString();
    QTest::newRow("matches nothing") << QStringList{u"gone*.jar"_s} << QStringList()
                                     << u"The --optional pattern \"gone*.jar\" matches no mod"_s;
}

void TestPublish::optionalModsFromTheCommandLine()
{
    QFETCH(QStringList, patterns);
    QFETCH(QStringList, optional);
    QFETCH(QString, warning);
    OwnerFolder owner;
    for (const QString &mod : {u"a.jar"_s, u"minimap-1.2.jar"_s, u"Shaders & more.jar"_s})
        owner.addMod(mod);
    QStringList arguments{u"corvane-publish"_s,
                          u"--mods"_s,
                          owner.mods(),
                          u"--loader"_s,
                          owner.loader(),
                          u"--loader-id"_s,
                          u"fabric-loader-0.16.9-1.21.1"_s,
                          u"--installer-args"_s,
                          u"-jar %loader"_s,
                          u"--output"_s,
                          owner.site()};
    for (const QString &pattern : patterns)
        arguments << u"--optional"_s << pattern;
    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);
    QCOMPARE(Publisher::runCommandLine(arguments, out, err), 0);
    err.flush();
    QCOMPARE(errText.contains(u"warning: "_s), !warning.isEmpty());
    if (!warning.isEmpty())
        QVERIFY2(errText.contains(warning), qPrintable(errText));
    if (optional.isEmpty()) {
        QVERIFY(!owner.siteHas(u"pack"_s));
        return;
    }
    const auto pack = SiteDocuments::parsePackDocument(owner.siteFile(u"pack"_s));
    QVERIFY(pack);
    QStringList paths;
    for (const SiteDocuments::OptionalMod &mod : pack->optionalMods) {
        paths << mod.path;
        QCOMPARE(mod.description, QString());
    }
    QCOMPARE(paths, optional);
}

// Packages as CPack makes them, as far as corvane-publish looks: the zip's and gzip's first bytes,
// and the disk image's trailer.
void writePackages(const QString &folder);

// Without --host-mods a mod with a public source gets no copy on the site, only with an offer of a
// program that reads the pack; a copy published before goes once the new documents are in place.
void TestPublish::modsWithPublicSourcesStayOffTheSite()
{
    if (!MinisignTool::isInstalled())
        QSKIP("minisign is not installed; scripts/install-deps installs it");
    OwnerFolder owner;
    owner.addMod(u"a.jar"_s);
    owner.addMod(u"b.jar"_s);
    QVERIFY(owner.addFile(u"options.txt"_s));
    const QString packages = owner.root.filePath(u"packages"_s);
    writePackages(packages);
    Publisher::Site site = owner.siteWithFiles();
    site.secretKeyFile = minisign.secretKeyPath(u"owner"_s);
    site.pack.sources.insert(u"mods/a.jar"_s, {u"https://cdn.example.org/a.jar"_s});
    // Hosted first, as a publish with --host-mods leaves it.
    Publisher::Result result = Publisher::publish(site);
    QVERIFY2(result.published, qPrintable(joined(result.errors)));
    QVERIFY(owner.siteHas(u"mods/a.jar"_s));
    const QByteArray manifestBefore = owner.manifest();

    site.hostEveryMod = false;
    result = Publisher::publish(site);
    QVERIFY(!result.published);
    QVERIFY2(
        joined(result.errors).contains(u"Add --host-mods to copy them onto the site too, or --program"_s),
        qPrintable(joined(result.errors)));
    QCOMPARE(owner.manifest(), manifestBefore);
    QVERIFY(owner.siteHas(u"mods/a.jar"_s));

    site.programVersion = u"2.0.0"_s;
    site.programs = {{u"linux-x86_64"_s, packages + u"/Corvane-2.0.0-linux-x86_64.tar.gz"_s}};
    result = Publisher::publish(site);
    QVERIFY2(result.published, qPrintable(joined(result.errors)));
    QVERIFY(!owner.siteHas(u"mods/a.jar"_s));
    QVERIFY(owner.siteHas(u"mods/b.jar"_s));
    QCOMPARE(result.removedMods, QStringList{u"a.jar"_s});
    // Still named with its hash and size, which the source's bytes must match.
    const std::optional<SiteDocuments::Manifest> manifest = SiteDocuments::parseManifest(owner.manifest());
    QVERIFY(manifest);
    const SiteDocuments::FileDigest *digest = manifest->mod(u"a.jar"_s);
    QVERIFY(digest);
    QCOMPARE(digest->sha256,
             QCryptographicHash::hash(TestHome::readFile(QDir(owner.mods()).filePath(u"a.jar"_s)),
                                      QCryptographicHash::Sha256));
    QVERIFY(owner.siteFile(u"meta"_s).contains("\na.jar\n"));
}

void writePackages(const QString &folder)
{
    TestHome::writeFile(folder + u"/Corvane-2.0.0-linux-x86_64.tar.gz"_s, "\x1f\x8b\x08 a tarball"_ba);
    TestHome::writeFile(folder + u"/Corvane-2.0.0-windows.zip"_s, "PK\x03\x04 a zip"_ba);
    TestHome::writeFile(folder + u"/Corvane-2.0.0-macos.dmg"_s,
                        QByteArray(600, 'd') + "koly" + QByteArray(508, '\0'));
}

void TestPublish::programOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected"); // in what it prints

    const QStringList good{
        u"--mods"_s,   u"@mods"_s,    u"--loader"_s, u"@loader"_s,          u"--loader-id"_s,
        u"fabric-1"_s, u"--output"_s, u"@site"_s,    u"--installer-args"_s, u"-jar %loader client"_s};
    const QStringList sign{u"--sign"_s, u"@key"_s};
    const QString linuxPackage = u"linux-x86_64=@packages/Corvane-2.0.0-linux-x86_64.tar.gz"_s;
    const QString windowsPackage = u"windows-x86_64=@packages/Corvane-2.0.0-windows.zip"_s;
    const QString macPackage = u"macos=@packages/Corvane-2.0.0-macos.dmg"_s;

    QTest::newRow("offers") << good + sign + QStringList{u"--program-version"_s, u"2.0.0"_s,
                                                         u"--program"_s,         linuxPackage,
                                                         u"--program"_s,         windowsPackage,
                                                         u"--program"_s,         macPackage}
                            << 0 << u"Offered Corvane 2.0.0 to players: Corvane-2.0.0-linux-x86_64.tar.gz"_s;
    QTest::newRow("help lists the version")
        << QStringList{u"--help"_s} << 0 << u"--program-version <version>"_s;
    QTest::newRow("help lists the packages")
        << QStringList{u"--help"_s} << 0 << u"--program <platform=package>"_s;
    // An unsigned site never offers a program.
    QTest::newRow("without --sign") << good + QStringList{u"--program-version"_s, u"2.0.0"_s, u"--program"_s,
                                                          linuxPackage}
                                    << 1 << u"only on a signed site"_s;
    QTest::newRow("package without version") << good + sign + QStringList{u"--program"_s, linuxPackage} << 2
                                             << u"--program needs --program-version"_s;
    QTest::newRow("version without package") << good + sign + QStringList{u"--program-version"_s, u"2.0.0"_s}
                                             << 2 << u"--program-version needs --program"_s;
    QTest::newRow("not platform=package")
        << good + sign + QStringList{u"--program-version"_s, u"2.0.0"_s, u"--program"_s, u"linux-x86_64"_s}
        << 2 << u"needs PLATFORM=PACKAGE"_s;
    QTest::newRow("malformed version")
        << good + sign + QStringList{u"--program-version"_s, u"2.0"_s, u"--program"_s, linuxPackage} << 1
        << u"Refusing the program version \"2.0\""_s;
    QTest::newRow("version with a suffix")
        << good + sign + QStringList{u"--program-version"_s, u"2.0.0-rc1"_s, u"--program"_s, linuxPackage}
        << 1 << u"Refusing the program version"_s;
    QTest::newRow("unknown platform")
        << good + sign +
               QStringList{u"--program-version"_s, u"2.0.0"_s, u"--program"_s,
                           u"linux-arm64=@packages/Corvane-2.0.0-linux-x86_64.tar.gz"_s}
        << 1 << u"Refusing the platform \"linux-arm64\""_s;
    QTest::newRow("platform twice") << good + sign + QStringList{u"--program-version"_s, u"2.0.0"_s,
                                                                 u"--program"_s,         linuxPackage,
                                                                 u"--program"_s,         linuxPackage}
                                    << 1 << u"has two packages"_s;
    QTest::newRow("missing package") << good + sign +
                                            QStringList{u"--program-version"_s, u"2.0.0"_s, u"--program"_s,
                                                        u"linux-x86_64=@packages/none.tar.gz"_s}
                                     << 1 << u"none.tar.gz\" for linux-x86_64: it does not exist"_s;
    QTest::newRow("a folder as the package")
        << good + sign +
               QStringList{u"--program-version"_s, u"2.0.0"_s, u"--program"_s, u"linux-x86_64=@packages"_s}
        << 1 << u"not a regular file"_s;
    QTest::newRow("the zip as the Linux package")
        << good + sign +
               QStringList{u"--program-version"_s, u"2.0.0"_s, u"--program"_s,
                           u"linux-x86_64=@packages/Corvane-2.0.0-windows.zip"_s}
        << 1 << u"not a gzip-compressed tarball"_s;
    QTest::newRow("the tarball as the Windows package")
        << good + sign +
               QStringList{u"--program-version"_s, u"2.0.0"_s, u"--program"_s,
                           u"windows-x86_64=@packages/Corvane-2.0.0-linux-x86_64.tar.gz"_s}
        << 1 << u"not a zip archive"_s;
    QTest::newRow("the zip as the disk image")
        << good + sign +
               QStringList{u"--program-version"_s, u"2.0.0"_s, u"--program"_s,
                           u"macos=@packages/Corvane-2.0.0-windows.zip"_s}
        << 1 << u"not a disk image"_s;
}

void TestPublish::programOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    if (!MinisignTool::isInstalled())
        QSKIP("minisign is not installed; scripts/install-deps installs it");
    OwnerFolder owner;
    owner.addMod(u"a.jar"_s);
    const QString packages = owner.root.filePath(u"packages"_s);
    writePackages(packages);
    // An earlier publish: a refused one leaves every byte of it as it was.
    Publisher::Site earlier = owner.siteFor();
    earlier.secretKeyFile = minisign.secretKeyPath(u"owner"_s);
    QVERIFY(Publisher::publish(earlier).published);
    const auto before = snapshotTree(owner.site());
    for (QString &argument : arguments) {
        argument.replace(u"@key"_s, minisign.secretKeyPath(u"owner"_s));
        argument.replace(u"@mods"_s, owner.mods());
        argument.replace(u"@site"_s, owner.site());
        argument.replace(u"@loader"_s, owner.loader());
        argument.replace(u"@packages"_s, packages);
    }
    arguments.prepend(u"corvane-publish"_s);

    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);
    QCOMPARE(Publisher::runCommandLine(arguments, out, err), exitCode);
    out.flush();
    err.flush();
    QVERIFY2((outText + errText).contains(expected), qPrintable(outText + errText));
    if (exitCode != 0 || arguments.contains(u"--help"_s)) {
        QCOMPARE(describeTree(snapshotTree(owner.site())), describeTree(before));
        return;
    }
    QVERIFY(owner.siteHas(u"program"_s));
    QVERIFY(owner.siteHas(u"program.minisig"_s));
    for (const QString &name : {u"Corvane-2.0.0-linux-x86_64.tar.gz"_s, u"Corvane-2.0.0-windows-x86_64.zip"_s,
                                u"Corvane-2.0.0-macos.dmg"_s})
        QVERIFY2(owner.siteHas(u"programs/"_s + name), qPrintable(name));
}

// The offer as a player's program reads it, beside a profile that programs already in players' hands
// read as before; a republish without packages withdraws it.
void TestPublish::offersTheProgramBesideTheProfile()
{
    if (!MinisignTool::isInstalled())
        QSKIP("minisign is not installed; scripts/install-deps installs it");
    OwnerFolder owner;
    owner.addMod(u"a.jar"_s);
    QVERIFY(owner.addFile(u"options.txt"_s));
    const QString packages = owner.root.filePath(u"packages"_s);
    writePackages(packages);
    Publisher::Site site = owner.siteWithFiles();
    site.secretKeyFile = minisign.secretKeyPath(u"owner"_s);
    site.programVersion = u"2.0.0"_s;
    site.programs = {{u"linux-x86_64"_s, packages + u"/Corvane-2.0.0-linux-x86_64.tar.gz"_s},
                     {u"windows-x86_64"_s, packages + u"/Corvane-2.0.0-windows.zip"_s}};
    const Publisher::Result result = Publisher::publish(site);
    QVERIFY2(result.published, qPrintable(joined(result.errors)));
    const QString key = minisign.publicKeyLine(u"owner"_s);

    // What programs already in players' hands read is as it was: meta, the version-1 manifest, files.
    const QByteArray manifestSignature = owner.siteFile(u"manifest.minisig"_s);
    const SiteDocuments::ManifestCheck manifest =
        SiteDocuments::checkManifest(owner.meta(), owner.manifest(), &manifestSignature, key, 0);
    QVERIFY2(manifest.error.isEmpty(), qPrintable(manifest.error));
    const QByteArray filesSignature = owner.siteFile(u"files.minisig"_s);
    QVERIFY(SiteDocuments::checkFileList(owner.siteFile(u"files"_s), &filesSignature, key, owner.manifest())
                .error.isEmpty());

    const QByteArray offerBytes = owner.siteFile(u"program"_s);
    const QByteArray offerSignature = owner.siteFile(u"program.minisig"_s);
    QVERIFY2(minisign.verifies(u"owner"_s, offerBytes, offerSignature), qPrintable(minisign.lastError));
    QVERIFY(minisign.lastError.contains(u"file:program"_s));
    const SiteDocuments::ProgramOfferCheck check =
        SiteDocuments::checkProgramOffer(offerBytes, &offerSignature, key, owner.manifest());
    QVERIFY2(check.error.isEmpty(), qPrintable(check.error));
    QCOMPARE(check.offer->version, (SiteDocuments::ProgramVersion{2, 0, 0}));
    QCOMPARE(check.offer->sequence, result.sequence);
    QCOMPARE(check.offer->archives.size(), 2);
    for (const SiteDocuments::ProgramArchive &archive : check.offer->archives) {
        const QByteArray published = owner.siteFile(u"programs/"_s + archive.name);
        QCOMPARE(published, TestHome::readFile(archive.platform == u"linux-x86_64"_s
                                                   ? packages + u"/Corvane-2.0.0-linux-x86_64.tar.gz"_s
                                                   : packages + u"/Corvane-2.0.0-windows.zip"_s));
        QCOMPARE(archive.size, published.size());
        QCOMPARE(archive.sha256, QCryptographicHash::hash(published, QCryptographicHash::Sha256));
    }

    // A new version replaces the packages; the old ones leave the site.
    TestHome::writeFile(packages + u"/Corvane-2.1.0-linux-x86_64.tar.gz"_s, "\x1f\x8b newer"_ba);
    site.programVersion = u"2.1.0"_s;
    site.programs = {{u"linux-x86_64"_s, packages + u"/Corvane-2.1.0-linux-x86_64.tar.gz"_s}};
    const Publisher::Result newer = Publisher::publish(site);
    QVERIFY2(newer.published, qPrintable(joined(newer.errors)));
    QCOMPARE(TestHome::listDirectory(QDir(owner.site()).filePath(u"programs"_s)),
             QStringList{u"Corvane-2.1.0-linux-x86_64.tar.gz"_s});
    QCOMPARE(newer.removedPrograms.size(), 2);

    // Without packages the offer goes, with them.
    site.programVersion.clear();
    site.programs.clear();
    const Publisher::Result withdrawn = Publisher::publish(site);
    QVERIFY2(withdrawn.published, qPrintable(joined(withdrawn.errors)));
    QVERIFY(!owner.siteHas(u"program"_s));
    QVERIFY(!owner.siteHas(u"program.minisig"_s));
    QVERIFY(!owner.siteHas(u"programs"_s));
    QCOMPARE(withdrawn.removedPrograms, QStringList{u"Corvane-2.1.0-linux-x86_64.tar.gz"_s});
}

void TestPublish::checkFollowsTheProgramOffer_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("withKey");
    QTest::addColumn<QStringList>("problems"); // how each problem line starts, in order
    QTest::addColumn<QStringList>("warnings"); // how each warning line starts, in order

    const QString linuxPackage = u"\"programs/Corvane-2.0.0-linux-x86_64.tar.gz\": "_s;
    const QString windowsPackage = u"\"programs/Corvane-2.0.0-windows-x86_64.zip\": "_s;
    QTest::newRow("offer and packages as published") << u"none"_s << true << QStringList{} << QStringList{};
    QTest::newRow("as published, without a key") << u"none"_s << false << QStringList{} << QStringList{};
    // The offer is optional: most sites have none.
    QTest::newRow("no program at all") << u"no program"_s << true << QStringList{} << QStringList{};
    QTest::newRow("offer without Cache-Control")
        << u"offer uncached"_s << true << QStringList{}
        << QStringList{u"\"program\": served without a Cache-Control header"_s,
                       u"\"program.minisig\": served without a Cache-Control header"_s};
    QTest::newRow("signature missing")
        << u"signature missing"_s << true
        << QStringList{u"\"program.minisig\": missing: the server answered HTTP 404"_s} << QStringList{};
    // No player's program takes an unsigned offer, whatever key the check has.
    QTest::newRow("signature missing, without a key")
        << u"signature missing"_s << false
        << QStringList{u"\"program.minisig\": missing: the server answered HTTP 404"_s} << QStringList{};
    QTest::newRow("signed with another key")
        << u"other key"_s << true
        << QStringList{u"\"program.minisig\": does not sign this program offer with the given key: "_s}
        << QStringList{};
    QTest::newRow("the offer of an earlier publish")
        << u"stale offer"_s << true
        << QStringList{u"\"program\": The sync site's program offer is for another manifest"_s}
        << QStringList{};
    QTest::newRow("a package with other bytes")
        << u"linux package other bytes"_s << true
        << QStringList{linuxPackage + u"other bytes than the program offer lists (its SHA-256 differs)."_s}
        << QStringList{};
    QTest::newRow("a package longer") << u"linux package longer"_s << false
                                      << QStringList{linuxPackage + u"larger than the "_s} << QStringList{};
    QTest::newRow("a package missing")
        << u"windows package missing"_s << true
        << QStringList{windowsPackage + u"missing: the server answered HTTP 404 Not Found."_s}
        << QStringList{};
}

// A site offering a program, served below a prefix, then changed as a failed upload or a web server's
// settings change it: the check finds what would keep players' programs from updating themselves.
void TestPublish::checkFollowsTheProgramOffer()
{
    QFETCH(QString, change);
    QFETCH(bool, withKey);
    QFETCH(QStringList, problems);
    QFETCH(QStringList, warnings);
    OwnerFolder owner;
    owner.addMod(u"a.jar"_s);
    const QString packages = owner.root.filePath(u"packages"_s);
    writePackages(packages);
    QString keyError;
    const auto key = Publisher::makeKeyPair(owner.root.filePath(u"owner.key"_s), {}, &keyError);
    QVERIFY2(key, qPrintable(keyError));
    Publisher::Site site = owner.siteFor();
    site.secretKeyFile = key->secretKeyFile;
    if (change != u"no program"_s) {
        site.programVersion = u"2.0.0"_s;
        site.programs = {{u"linux-x86_64"_s, packages + u"/Corvane-2.0.0-linux-x86_64.tar.gz"_s},
                         {u"windows-x86_64"_s, packages + u"/Corvane-2.0.0-windows.zip"_s}};
    }
    // An earlier publish's offer, signed as well, to serve beside a newer manifest.
    QVERIFY2(Publisher::publish(site).published, "the earlier publish");
    const QByteArray earlierOffer = owner.siteFile(u"program"_s);
    const QByteArray earlierSignature = owner.siteFile(u"program.minisig"_s);
    const Publisher::Result published = Publisher::publish(site);
    QVERIFY2(published.published, qPrintable(joined(published.errors)));

    const QList<QByteArray> noCache{"Cache-Control: no-cache"};
    const QMap<QString, QByteArray> files = snapshotTree(owner.site());
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        if (file.value() != "<dir>")
            server.serve(packPath(file.key()), HttpFixture::Response{200, file.value(), {}, 0, 0, noCache});
    }
    const QString linuxPackage = u"programs/Corvane-2.0.0-linux-x86_64.tar.gz"_s;
    if (change == u"offer uncached"_s) {
        server.serve(packPath(u"program"_s), owner.siteFile(u"program"_s));
        server.serve(packPath(u"program.minisig"_s), owner.siteFile(u"program.minisig"_s));
    } else if (change == u"signature missing"_s) {
        server.serve(packPath(u"program.minisig"_s), HttpFixture::Response{404, "Not Found"});
    } else if (change == u"other key"_s) {
        const std::optional<Minisign::SecretKey> otherKey = Minisign::generateKey();
        QVERIFY(otherKey);
        const QByteArray signature = Minisign::sign(owner.siteFile(u"program"_s), *otherKey,
                                                    u"timestamp:0\tfile:program\tprehashed"_s);
        server.serve(packPath(u"program.minisig"_s),
                     HttpFixture::Response{200, signature, {}, 0, 0, noCache});
    } else if (change == u"stale offer"_s) {
        server.serve(packPath(u"program"_s), HttpFixture::Response{200, earlierOffer, {}, 0, 0, noCache});
        server.serve(packPath(u"program.minisig"_s),
                     HttpFixture::Response{200, earlierSignature, {}, 0, 0, noCache});
    } else if (change == u"linux package other bytes"_s) {
        QByteArray other = files.value(linuxPackage);
        other[other.size() - 1] = 'X';
        server.serve(packPath(linuxPackage), HttpFixture::Response{200, other, {}, 0, 0, noCache});
    } else if (change == u"linux package longer"_s) {
        server.serve(packPath(linuxPackage),
                     HttpFixture::Response{200, files.value(linuxPackage) + "x", {}, 0, 0, noCache});
    } else if (change == u"windows package missing"_s) {
        server.serve(packPath(u"programs/Corvane-2.0.0-windows-x86_64.zip"_s),
                     HttpFixture::Response{404, "Not Found"});
    }

    const SiteCheck::Report report =
        SiteCheck::check(QUrl(u"http://127.0.0.1:5000/pack/"_s), withKey ? key->publicKeyLine : QString());
    QCOMPARE(report.problems.size(), problems.size());
    for (qsizetype i = 0; i < problems.size(); ++i)
        QVERIFY2(report.problems.at(i).startsWith(problems.at(i)), qPrintable(report.problems.at(i)));
    QCOMPARE(report.warnings.size(), warnings.size());
    for (qsizetype i = 0; i < warnings.size(); ++i)
        QVERIFY2(report.warnings.at(i).startsWith(warnings.at(i)), qPrintable(report.warnings.at(i)));
    // Each package the offer lists was fetched once, whatever was wrong with the offer; a site
    // without one was asked for the offer alone.
    QStringList asked = server.requests();
    asked.removeIf([](const QString &path) {
        return !path.startsWith(u"/pack/program"_s);
    });
    asked.sort();
    const QStringList expected =
        change == u"no program"_s
            ? QStringList{u"/pack/program"_s}
            : QStringList{u"/pack/program"_s, u"/pack/program.minisig"_s, packPath(linuxPackage),
                          u"/pack/programs/Corvane-2.0.0-windows-x86_64.zip"_s};
    QCOMPARE(asked, expected);
}

void TestPublish::checkFollowsThePackDocument_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("problems"); // the start of each, in order
    QTest::addColumn<QStringList>("warnings");

    // The source speaks https to the test's plain-http server: it fails as a dead host would.
    const QString sourceFails =
        u"\"mods/a.jar\": its source \"https://127.0.0.1:5000/elsewhere/a.jar\" fails"_s;
    QTest::newRow("no pack") << u"no pack"_s << QStringList() << QStringList();
    QTest::newRow("source fails, the site's copy serves")
        << u"copy on the site"_s << QStringList() << QStringList{sourceFails};
    QTest::newRow("source fails, no copy on the site")
        << u"no copy"_s << QStringList{u"\"mods/a.jar\": no source serves it and the site has no copy"_s}
        << QStringList{sourceFails};
    // The manifest's signature names the pack document: a server that drops it is found out.
    QTest::newRow("pack not served")
        << u"pack not served"_s
        << QStringList{u"\"pack\": missing, though the manifest's signature names it"_s} << QStringList();
    QTest::newRow("pack without its signature")
        << u"signature missing"_s << QStringList{u"\"pack.minisig\": missing"_s} << QStringList();
}

void TestPublish::checkFollowsThePackDocument()
{
    QFETCH(QString, change);
    QFETCH(QStringList, problems);
    QFETCH(QStringList, warnings);
    OwnerFolder owner;
    owner.addMod(u"a.jar"_s);
    owner.addMod(u"b.jar"_s);
    QString keyError;
    const auto key = Publisher::makeKeyPair(owner.root.filePath(u"owner.key"_s), {}, &keyError);
    QVERIFY2(key, qPrintable(keyError));
    Publisher::Site site = owner.siteFor();
    site.secretKeyFile = key->secretKeyFile;
    if (change != u"no pack"_s)
        site.pack.sources.insert(u"mods/a.jar"_s, {u"https://127.0.0.1:5000/elsewhere/a.jar"_s});
    const Publisher::Result published = Publisher::publish(site);
    QVERIFY2(published.published, qPrintable(joined(published.errors)));

    const QList<QByteArray> noCache{"Cache-Control: no-cache"};
    const QMap<QString, QByteArray> files = snapshotTree(owner.site());
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        if (file.value() != "<dir>")
            server.serve(packPath(file.key()), HttpFixture::Response{200, file.value(), {}, 0, 0, noCache});
    }
    if (change == u"no copy"_s)
        server.serve(packPath(u"mods/a.jar"_s), HttpFixture::Response{404, "Not Found"});
    else if (change == u"signature missing"_s)
        server.serve(packPath(u"pack.minisig"_s), HttpFixture::Response{404, "Not Found"});
    else if (change == u"pack not served"_s)
        server.serve(packPath(u"pack"_s), HttpFixture::Response{404, "Not Found"});

    const SiteCheck::Report report =
        SiteCheck::check(QUrl(u"http://127.0.0.1:5000/pack/"_s), key->publicKeyLine);
    QCOMPARE(report.problems.size(), problems.size());
    for (qsizetype i = 0; i < problems.size(); ++i)
        QVERIFY2(report.problems.at(i).startsWith(problems.at(i)), qPrintable(report.problems.at(i)));
    QCOMPARE(report.warnings.size(), warnings.size());
    for (qsizetype i = 0; i < warnings.size(); ++i)
        QVERIFY2(report.warnings.at(i).startsWith(warnings.at(i)), qPrintable(report.warnings.at(i)));
    // The mod without sources is checked on the site alone, as before.
    QCOMPARE(server.requests().count(packPath(u"mods/b.jar"_s)), 1);
}

QTEST_MAIN(TestPublish)
#include "tst_publish.moc"
