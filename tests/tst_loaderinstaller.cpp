#include "Capture.h"
#include "Constants.h"
#include "HttpFixture.h"
#include "LoaderInstaller.h"
#include "TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <iostream>
#include <stdexcept>

#if defined(Q_OS_WIN)
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// The test re-runs itself once, with a home whose path holds a space and the text of a
// placeholder: a path split at its spaces, or a filled-in path that is searched again for
// placeholders, then shows in the arguments. The variable marks the run inside that home.
const QString awkwardHomeParent = u"home with space %minecraft"_s;
constexpr char awkwardHomeVariable[] = "CORVANE_TEST_IN_AWKWARD_HOME";

int runInAwkwardHome()
{
    const QString home = TestHome::path() + u'/' + awkwardHomeParent + u"/scratch-home-loaderinstaller"_s;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    TestHome::setHome(environment, home);
    environment.insert(QString::fromLatin1(awkwardHomeVariable), u"1"_s);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
    if (!child.waitForStarted()) {
        std::cerr << "Cannot run the test again: " << qPrintable(child.errorString()) << '\n';
        return 1;
    }
    // Ends before CTest's own timeout would leave the child behind.
    if (!child.waitForFinished(270000)) {
        child.kill();
        child.waitForFinished();
    }
    if (child.exitStatus() != QProcess::NormalExit) {
        std::cerr << "The test did not run to its end in " << qPrintable(home) << '\n';
        return 1;
    }
    return child.exitCode();
}

// Names the version folder in the lookup and download tests. The installation tests use "v1"
// instead, which has to match the --version value given to the sample installer.
const QString loaderId = u"fabric-loader-0.16.10-1.21.1"_s;

QString minecraftPath()
{
    return MINECRAFTDIR.absolutePath();
}

QString loaderPath()
{
    return QDir::toNativeSeparators(PROFILEDIR.filePath(u"loader.jar"_s));
}

// Exists only once a sample installer has run, so its absence also serves as proof that no
// installer was started.
QString argumentsFile()
{
    return MINECRAFTDIR.filePath(u"installer-arguments.bin"_s);
}

// What the sample installer recorded of the arguments it received, after "-jar loader.jar".
QStringList recordedArguments()
{
    // The arguments are separated by null characters, which no argument can contain. Empty
    // arguments therefore survive: "a", null, null, "b", null splits into "a", "", "b" and a last
    // empty piece.
    QStringList arguments = QString::fromUtf8(TestHome::readFile(argumentsFile())).split(QChar(0));
    // Removes just the one piece after the final null. Removing all empty strings would hide the
    // empty arguments that passesArguments expects.
    if (!arguments.isEmpty() && arguments.constLast().isEmpty())
        arguments.removeLast();
    return arguments;
}

// Holds the working directory the installer ran in. abortKillsTheInstaller also uses the file's
// appearance as the sign that the installer is up and running.
QString directoryFile()
{
    return MINECRAFTDIR.filePath(u"installer-directory.txt"_s);
}

// The java processes whose command line names this test's home: the installers it started. On
// Windows, where a command line is not for others to read, the running java children of this test.
QList<qint64> javaProcessesInHome()
{
    QList<qint64> found;
#if defined(Q_OS_WIN)
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return found;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (bool more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ParentProcessID != GetCurrentProcessId() ||
            QString::fromWCharArray(entry.szExeFile).compare(u"java.exe"_s, Qt::CaseInsensitive) != 0)
            continue;
        // One that was killed may still be listed while a handle to it is open.
        const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        DWORD exitCode = 0;
        if (process && GetExitCodeProcess(process, &exitCode) && exitCode == STILL_ACTIVE)
            found.append(entry.th32ProcessID);
        if (process)
            CloseHandle(process);
    }
    CloseHandle(snapshot);
#else
    const QStringList entries = QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        QFile cmdline(u"/proc/"_s + entry + u"/cmdline"_s);
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = cmdline.readAll();
        if (line.contains("--hang") && line.contains(QFile::encodeName(MINECRAFTDIR.absolutePath())))
            found.append(pid);
    }
#endif
    return found;
}

QString javaPath()
{
    return QStandardPaths::findExecutable(u"java"_s);
}

// The loader stage's signals in the order they came, failures with their message.
struct StageEvents
{
    explicit StageEvents(LoaderInstaller &installer)
    {
        QObject::connect(&installer, &LoaderInstaller::loaderFailed, &context,
                         [this](const QString &message) {
                             events << u"failed: "_s + message;
                         });
        QObject::connect(&installer, &LoaderInstaller::loaderDownloadFinished, &context, [this] {
            events << u"downloaded"_s;
        });
        QObject::connect(&installer, &LoaderInstaller::loaderInstalled, &context, [this] {
            events << u"installed"_s;
        });
    }
    // Looks at the whole list, so it returns true at once for an event that came earlier. To wait
    // for a second event of the same name, count the entries instead, as secondDownloadOverwrites
    // does.
    bool waitFor(const QString &event)
    {
        return QTest::qWaitFor(
            [&] {
                return events.contains(event);
            },
            30000);
    }
    QObject context;
    QStringList events;
};

} // namespace

class TestLoaderInstaller : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void loaderVersionExists_data();
    void loaderVersionExists();
    void downloadsLoader_data();
    void downloadsLoader();
    void secondDownloadOverwrites();
    void passesArguments_data();
    void passesArguments();
    void logsOutputAndReportsExit_data();
    void logsOutputAndReportsExit();
    void failedInstallKeepsEarlierVersions();
    void installerThatMakesAnotherVersion();
    void runsDetachedFromTheCaller();
    void silentInstallerIsStopped();
    void abortKillsTheInstaller();
    void installerDiesWithTheProgram();
    void javaThatCannotStart();
    void missingLoaderJar();

private:
    // Fetches "loader.jar" from the fixture and runs it; false if a stage never ended.
    bool downloadAndInstall(LoaderInstaller &installer, StageEvents &stage);

    // Listens from initTestCase on for the whole run; init() sets its answers anew for each test.
    HttpFixture server;
    QByteArray sampleJar;
};

// Runs before any _data slot, so sampleJar is already filled when downloadsLoader_data copies it
// into its rows. The environment is changed here because the java processes started later inherit
// it.
void TestLoaderInstaller::initTestCase()
{
    QVERIFY2(server.listen(), "port 5000 is taken");
    QFile jar(QStringLiteral(SAMPLE_LOADER_JAR));
    QVERIFY2(jar.open(QIODevice::ReadOnly), SAMPLE_LOADER_JAR);
    sampleJar = jar.readAll();
    // These make java print a notice of its own on standard error.
    qunsetenv("JAVA_TOOL_OPTIONS");
    qunsetenv("_JAVA_OPTIONS");
    qunsetenv("JDK_JAVA_OPTIONS");
    // Guards the set-up: with an ordinary home path the argument tests would still pass, but would
    // no longer prove that spaces and placeholder text in a path are left alone.
    QVERIFY(minecraftPath().contains(u' '));
    QVERIFY(loaderPath().contains(u"%minecraft"_s));
}

void TestLoaderInstaller::init()
{
    TestHome::reset();
    QVERIFY(QDir().mkpath(PROFILEDIR.path()));
    server.clear();
    server.serve(u"/loader.jar"_s, sampleJar);
}

// True means only that both stages ended. A failed installation also ends with "installed", so the
// caller has to check stage.events for the outcome.
bool TestLoaderInstaller::downloadAndInstall(LoaderInstaller &installer, StageEvents &stage)
{
    installer.downloadLoader();
    if (!stage.waitFor(u"downloaded"_s))
        return false;
    installer.installLoader();
    return stage.waitFor(u"installed"_s);
}

void TestLoaderInstaller::loaderVersionExists_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("directories"); // below the launcher directory
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("exists");

    QTest::newRow("exact name") << loaderId << QStringList{u"versions/1.21.1"_s, u"versions/"_s + loaderId}
                                << QStringList{} << true;
    // Expected to be false even where the file system ignores letter case, so the id has to match
    // the folder's real name.
    QTest::newRow("letter case differs") << u"Fabric-Loader-0.16.10-1.21.1"_s
                                         << QStringList{u"versions/"_s + loaderId} << QStringList{} << false;
    // An empty name appended to "versions/" gives the versions directory itself, which exists here
    // but is no version.
    QTest::newRow("empty id") << QString() << QStringList{u"versions/1.21.1"_s} << QStringList{} << false;
    // Catches a lookup that falls back to the launcher directory when "versions" is absent:
    // "saves" exists there and would be found.
    QTest::newRow("no versions directory, id names a launcher directory")
        << u"saves"_s << QStringList{u"saves"_s, u"corvaneprofile"_s} << QStringList{} << false;
    QTest::newRow("a file, not a directory")
        << loaderId << QStringList{u"versions"_s} << QStringList{u"versions/"_s + loaderId} << false;
    // "versions/.." and "versions/." are existing directories, so a bare test for existence would
    // accept both this id and the next one.
    QTest::newRow("parent directory")
        << u".."_s << QStringList{u"versions/1.21.1"_s} << QStringList{} << false;
    QTest::newRow("current directory")
        << u"."_s << QStringList{u"versions/1.21.1"_s} << QStringList{} << false;
    // The directory does exist, but an id has to name a direct child of "versions", not a path
    // that leads deeper.
    QTest::newRow("a path below versions")
        << u"1.21.1/natives"_s << QStringList{u"versions/1.21.1/natives"_s} << QStringList{} << false;
}

void TestLoaderInstaller::loaderVersionExists()
{
    QFETCH(QString, id);
    QFETCH(QStringList, directories);
    QFETCH(QStringList, files);
    QFETCH(bool, exists);
    for (const QString &directory : directories)
        QVERIFY(QDir().mkpath(MINECRAFTDIR.filePath(directory)));
    for (const QString &file : files)
        TestHome::writeFile(MINECRAFTDIR.filePath(file), "{}");

    LoaderInstaller installer(id, u"-jar %loader"_s);
    InfoLog log;
    QCOMPARE(installer.loaderVersionExists(), exists);
    // Comparing the whole list also proves that the lookup logs its result once and adds no other
    // line.
    QCOMPARE(log.lines, QStringList{exists ? u"Loader found."_s : u"No loader found."_s});
}

void TestLoaderInstaller::downloadsLoader_data()
{
    QTest::addColumn<HttpFixture::Response>("response");
    QTest::addColumn<QStringList>("failureParts"); // empty: the download succeeds

    using Behaviour = HttpFixture::Behaviour;
    QTest::newRow("served") << HttpFixture::Response{200, sampleJar} << QStringList{};
    QTest::newRow("missing on the server")
        << HttpFixture::Response{404, "Not Found"} << QStringList{u"\"loader.jar\""_s, u"404"_s};
    QTest::newRow("server error") << HttpFixture::Response{500, "oops"}
                                  << QStringList{u"\"loader.jar\""_s, u"500"_s};
    // In this row and the next the status is 200, so the failure has to be noticed from the
    // transfer itself. There is no error status to quote, and the message need only name the file.
    QTest::newRow("connection dropped")
        << HttpFixture::Response{200, sampleJar, Behaviour::Drop} << QStringList{u"\"loader.jar\""_s};
    QTest::newRow("body cut short") << HttpFixture::Response{200, sampleJar, Behaviour::ShortBody, 100}
                                    << QStringList{u"\"loader.jar\""_s};
}

// Checks both outcomes over an existing loader.jar: a good download replaces it, a failed one
// reports the failure, then "downloaded", and leaves the old contents in place.
void TestLoaderInstaller::downloadsLoader()
{
    QFETCH(HttpFixture::Response, response);
    QFETCH(QStringList, failureParts);
    server.serve(u"/loader.jar"_s, response);
    // A loader from an earlier attempt must not be replaced by a broken one.
    TestHome::writeFile(loaderPath(), "earlier loader");

    LoaderInstaller installer(loaderId, u"-jar %loader"_s);
    StageEvents stage(installer);
    installer.downloadLoader();
    QVERIFY(stage.events.isEmpty()); // only ever reported from the event loop
    QVERIFY(stage.waitFor(u"downloaded"_s));

    // Qt sends a request again once when the connection closes before any answer.
    QStringList requests = server.requests();
    // Makes the comparison independent of that repeat: one or two requests for /loader.jar both
    // reduce to one entry, while a request for any other path still shows.
    requests.removeDuplicates();
    QCOMPARE(requests, QStringList{u"/loader.jar"_s});
    if (failureParts.isEmpty()) {
        QCOMPARE(stage.events, QStringList{u"downloaded"_s});
        QCOMPARE(TestHome::readFile(loaderPath()), sampleJar);
        return;
    }
    QCOMPARE(stage.events.size(), 2);
    QCOMPARE(stage.events.at(1), u"downloaded"_s);
    for (const QString &part : std::as_const(failureParts))
        QVERIFY2(stage.events.at(0).startsWith(u"failed: "_s) && stage.events.at(0).contains(part),
                 qPrintable(stage.events.at(0)));
    QCOMPARE(TestHome::readFile(loaderPath()), "earlier loader"_ba);
    // A failed download must also leave no partial or temporary file beside the old loader.
    QCOMPARE(TestHome::listDirectory(PROFILEDIR.path()), QStringList{u"loader.jar"_s});
}

void TestLoaderInstaller::secondDownloadOverwrites()
{
    LoaderInstaller installer(loaderId, u"-jar %loader"_s);
    StageEvents stage(installer);
    installer.downloadLoader();
    QVERIFY(stage.waitFor(u"downloaded"_s));
    QCOMPARE(TestHome::readFile(loaderPath()), sampleJar);

    server.serve(u"/loader.jar"_s, "a newer loader"_ba);
    installer.downloadLoader();
    // "downloaded" is already in the list from the first round, so stage.waitFor() would return
    // before the second download had ended.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return stage.events.size() == 2;
        },
        30000));
    QCOMPARE(stage.events, (QStringList{u"downloaded"_s, u"downloaded"_s}));
    QCOMPARE(TestHome::readFile(loaderPath()), "a newer loader"_ba);
    QCOMPARE(server.requests(), (QStringList{u"/loader.jar"_s, u"/loader.jar"_s}));
}

// The expected lists leave out "-jar" and the first loader path, since java takes those for
// itself. The commands are split at single spaces first and filled in afterwards, which is why a
// path with spaces arrives whole.
void TestLoaderInstaller::passesArguments_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("arguments"); // as the installer receives them

    const QString minecraft = minecraftPath();
    const QString loader = loaderPath();
    QTest::newRow("paths with spaces stay single arguments")
        << u"-jar %loader --install-dir %minecraft --version v1"_s
        << QStringList{u"--install-dir"_s, minecraft, u"--version"_s, u"v1"_s};
    QTest::newRow("every occurrence filled")
        << u"-jar %loader --install-dir %minecraft --version v1 %loader %minecraft %loader"_s
        << QStringList{u"--install-dir"_s, minecraft, u"--version"_s, u"v1"_s, loader, minecraft, loader};
    QTest::newRow("placeholders inside words")
        << u"-jar %loader --install-dir %minecraft --version v1 --paths=%minecraft;%loader;%minecraft"_s
        << QStringList{u"--install-dir"_s, minecraft, u"--version"_s, u"v1"_s,
                       u"--paths="_s + minecraft + u';' + loader + u';' + minecraft};
    // Each further space yields one empty argument: "v1  x" becomes "v1", "" and "x".
    QTest::newRow("two spaces give an empty argument")
        << u"-jar %loader --install-dir %minecraft  --version v1  x"_s
        << QStringList{u"--install-dir"_s, minecraft, u""_s, u"--version"_s, u"v1"_s, u""_s, u"x"_s};
    // Quotes are ordinary characters, so 'a b' arrives as two arguments, each with one quote mark.
    // %loaderx is %loader followed by an x, while %MINECRAFT and %Loader match no placeholder and
    // pass through unchanged.
    QTest::newRow("no quoting, case-sensitive placeholders")
        << u"-jar %loader --install-dir %minecraft --version v1 'a b' \"c\" %MINECRAFT %Loader %loaderx"_s
        << QStringList{u"--install-dir"_s, minecraft,       u"--version"_s, u"v1"_s,      u"'a"_s, u"b'"_s,
                       u"\"c\""_s,         u"%MINECRAFT"_s, u"%Loader"_s,   loader + u'x'};
}

void TestLoaderInstaller::passesArguments()
{
    QFETCH(QString, command);
    QFETCH(QStringList, arguments);

    LoaderInstaller installer(u"v1"_s, command);
    StageEvents stage(installer);
    QVERIFY(downloadAndInstall(installer, stage));
    QCOMPARE(stage.events, (QStringList{u"downloaded"_s, u"installed"_s}));
    QCOMPARE(recordedArguments(), arguments);
}

// The options begin with a space because they are appended directly to the command. In the
// expected events, %1 stands for the launcher directory and is filled in by the test.
void TestLoaderInstaller::logsOutputAndReportsExit_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("lastOutput");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("versionKept");

    const QStringList success{u"downloaded"_s, u"installed"_s};
    QTest::newRow("success") << QString() << u"Successfully installed loader v1"_s << success << true;
    QTest::newRow("output without a final line break")
        << u" --partial-output"_s << u"done without newline"_s << success << true;
    // A failure shows the player the installer's last words, which usually say why.
    QTest::newRow("non-zero exit") << u" --exit 3"_s << u"Successfully installed loader v1"_s
                                   << QStringList{u"downloaded"_s,
                                                  u"failed: The loader installer failed with exit code 3.\n\n"
                                                  u"Its last output:\nInstalling loader v1 into %1\n"
                                                  u"notice: sample installer, nothing was downloaded\n"
                                                  u"Successfully installed loader v1"_s,
                                                  u"installed"_s}
                                   << false;
}

void TestLoaderInstaller::logsOutputAndReportsExit()
{
    QFETCH(QString, options);
    QFETCH(QString, lastOutput);
    QFETCH(QStringList, events);
    QFETCH(bool, versionKept);
    // The installer prints its folder as java.nio's Path does: with backslashes on Windows.
    const QString printedMinecraftPath = QDir::toNativeSeparators(minecraftPath());
    for (QString &event : events)
        event.replace(u"%1"_s, printedMinecraftPath);

    LoaderInstaller installer(u"v1"_s, u"-jar %loader --install-dir %minecraft --version v1"_s + options);
    StageEvents stage(installer);
    InfoLog log;
    QVERIFY(downloadAndInstall(installer, stage));
    QCOMPARE(stage.events, events);
    // A GUI program has no console: the output goes to the run log, both channels, line by line.
    QVERIFY(log.lines.contains(u"Loader installer: Installing loader v1 into "_s + printedMinecraftPath));
    QVERIFY(log.lines.contains(u"Loader installer: notice: sample installer, nothing was downloaded"_s));
    QVERIFY2(log.lines.contains(u"Loader installer: "_s + lastOutput) || options.contains(u"partial"_s),
             qPrintable(log.lines.join(u'\n')));
    // The version folder decides whether a later run installs again: the sample installer writes
    // it before it fails, so a failure must take it away.
    QCOMPARE(installer.loaderVersionExists(), versionKept);
}

void TestLoaderInstaller::failedInstallKeepsEarlierVersions()
{
    // Only what this run's installer created goes: a version that was there before, and any
    // other version beside it, are the player's.
    const QDir versions(MINECRAFTDIR.filePath(u"versions"_s));
    QVERIFY(versions.mkpath(u"v1"_s));
    QVERIFY(versions.mkpath(u"1.21.1"_s));
    // The same failing command as in the "non-zero exit" row, where v1 is taken away. Here v1
    // existed beforehand, and that alone changes the result.
    LoaderInstaller installer(u"v1"_s, u"-jar %loader --install-dir %minecraft --version v1 --exit 3"_s);
    StageEvents stage(installer);
    QVERIFY(downloadAndInstall(installer, stage));
    QVERIFY(stage.events.at(1).startsWith(u"failed: "_s));
    QVERIFY(installer.loaderVersionExists());
    QVERIFY(versions.exists(u"1.21.1"_s));
}

void TestLoaderInstaller::installerThatMakesAnotherVersion()
{
    // The owner gave the game's short version where the installer writes the full one.
    const QDir versions(MINECRAFTDIR.filePath(u"versions"_s));
    QVERIFY(versions.mkpath(u"1.20.1"_s));
    LoaderInstaller installer(u"loader-1.20"_s,
                              u"-jar %loader --install-dir %minecraft --version loader-1.20.1"_s);
    StageEvents stage(installer);
    QVERIFY(downloadAndInstall(installer, stage));
    QCOMPARE(stage.events.size(), 3);
    QCOMPARE(stage.events.last(), u"installed"_s);
    const QString failure = stage.events.at(1);
    QVERIFY2(failure.startsWith(u"failed: The loader installer finished, but it made the game version "
                                u"\"loader-1.20.1\", not \"loader-1.20\" that this profile starts. Tell your "
                                u"server owner"_s),
             qPrintable(failure));
    // Versions that were there before are not among what it made, and the next run installs again.
    QVERIFY2(!failure.contains(u"\"1.20.1\""_s), qPrintable(failure));
    QVERIFY(!installer.loaderVersionExists());
    QVERIFY(versions.exists(u"1.20.1"_s));
}

void TestLoaderInstaller::runsDetachedFromTheCaller()
{
    // An installer that reads standard input gets its end at once instead of waiting for a key.
    LoaderInstaller installer(u"v1"_s, u"-jar %loader --install-dir %minecraft --version v1 --read-input"_s,
                              javaPath(), std::chrono::seconds(20));
    StageEvents stage(installer);
    QVERIFY(downloadAndInstall(installer, stage));
    QCOMPARE(stage.events, (QStringList{u"downloaded"_s, u"installed"_s}));
    // Java's "user.dir" has the platform's separators.
    QCOMPARE(QDir::fromNativeSeparators(QString::fromUtf8(TestHome::readFile(directoryFile()))),
             QDir(PROFILEDIR).canonicalPath());
    QVERIFY(QDir::isAbsolutePath(installer.javaExecutable()));
}

// The limit counts time without output, not total running time. 1500 ms has to appear in the
// message as "1.5 seconds", and the output written before the silence has to follow it.
void TestLoaderInstaller::silentInstallerIsStopped()
{
    LoaderInstaller installer(u"v1"_s, u"-jar %loader --install-dir %minecraft --version v1 --hang"_s,
                              javaPath(), std::chrono::milliseconds(1500));
    StageEvents stage(installer);
    QVERIFY(downloadAndInstall(installer, stage));
    QCOMPARE(stage.events.size(), 3);
    QVERIFY2(
        stage.events.at(1).startsWith(
            u"failed: The loader installer stopped responding: it wrote nothing for 1.5 seconds, so it was "
            u"stopped.\n\nIts last output:\n"_s),
        qPrintable(stage.events.at(1)));
    QVERIFY(stage.events.at(1).endsWith(u"Waiting for ever"_s));
    QCOMPARE(stage.events.at(2), u"installed"_s);
}

// Waits until the installer is really running, aborts it, and then checks that the process is gone
// and that no further event arrives.
void TestLoaderInstaller::abortKillsTheInstaller()
{
    LoaderInstaller installer(u"v1"_s, u"-jar %loader --install-dir %minecraft --version v1 --hang"_s);
    StageEvents stage(installer);
    installer.downloadLoader();
    QVERIFY(stage.waitFor(u"downloaded"_s));
    installer.installLoader();
    QVERIFY(QTest::qWaitFor(
        [] {
            return QFile::exists(directoryFile());
        },
        30000));
    const QList<qint64> before = javaProcessesInHome();
    QCOMPARE(before.size(), 1);

    installer.abort();
    // Checked without waiting or running the event loop, so abort() may return only after the
    // process has ended.
    QCOMPARE(javaProcessesInHome(), QList<qint64>());
    // Inverted wait: it passes only if "downloaded" is still the last event after 500 ms, so an
    // abort is reported neither as a failure nor as an installation.
    QVERIFY(!QTest::qWaitFor(
        [&stage] {
            return !stage.events.endsWith(u"downloaded"_s);
        },
        500));
}

void TestLoaderInstaller::installerDiesWithTheProgram()
{
#ifdef Q_OS_LINUX
    // The child program goes straight to installLoader(), so the jar has to be in place first. The
    // child inherits HOME and therefore looks in this same profile directory.
    TestHome::writeFile(PROFILEDIR.filePath(u"loader.jar"_s), sampleJar);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Makes main() in the child branch to runInstallerAndWait() instead of running the tests.
    environment.insert(u"CORVANE_TEST_INSTALLER_CHILD"_s, u"1"_s);
    program.setProcessEnvironment(environment);
    program.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(program.waitForStarted());
    QVERIFY(QTest::qWaitFor(
        [] {
            return javaProcessesInHome().size() == 1;
        },
        30000));

    // Killed outright, it can clean nothing up: the installer must not be left running.
    program.kill();
    QVERIFY(program.waitForFinished());
    // The installer's end follows the program's with some delay, so it gets up to five seconds.
    QVERIFY(QTest::qWaitFor(
        [] {
            return javaProcessesInHome().isEmpty();
        },
        5000));
#else
    QSKIP("The installer follows the program only on Linux");
#endif
}

void TestLoaderInstaller::javaThatCannotStart()
{
    // A path inside a new, empty directory is sure to name no java, whatever the machine has
    // installed.
    QTemporaryDir emptyDirectory;
    QVERIFY(emptyDirectory.isValid());
    LoaderInstaller installer(u"v1"_s, u"-jar %loader --install-dir %minecraft --version v1"_s,
                              emptyDirectory.filePath(u"java"_s));
    StageEvents stage(installer);
    // The download has to come first: without loader.jar, installLoader() throws before it gets as
    // far as starting java.
    installer.downloadLoader();
    QVERIFY(stage.waitFor(u"downloaded"_s));

    installer.installLoader();
    QVERIFY(stage.waitFor(u"installed"_s));

    QCOMPARE(stage.events.size(), 3);
    QVERIFY2(stage.events.at(1).startsWith(u"failed: Java could not be started"_s),
             qPrintable(stage.events.at(1)));
    // The reason alone does not tell which java it was.
    const QString tried = u"\n\nCorvane tried the java at \"%1\"."_s.arg(
        QDir::toNativeSeparators(emptyDirectory.filePath(u"java"_s)));
    QVERIFY2(stage.events.at(1).endsWith(tried), qPrintable(stage.events.at(1)));
    QCOMPARE(stage.events.at(2), u"installed"_s);
    QVERIFY(!QFile::exists(argumentsFile()));
}

// A missing jar is reported by an exception from installLoader() itself, not by a signal, and
// nothing is logged or started.
void TestLoaderInstaller::missingLoaderJar()
{
    // Placed in the launcher directory, so a lookup there instead of in the profile directory
    // would find it and the expected exception would not come.
    TestHome::writeFile(MINECRAFTDIR.filePath(u"loader.jar"_s), sampleJar); // the wrong directory
    LoaderInstaller installer(u"v1"_s, u"-jar %loader --install-dir %minecraft --version v1"_s);
    StageEvents stage(installer);
    InfoLog log;
    QCOMPARE(
        thrownBy([&] {
            installer.installLoader();
        }),
        u"Cannot find loader.jar\n\nThe mod loader's installer should be at \"%1\", but it is not there."_s
            .arg(QDir::toNativeSeparators(PROFILEDIR.filePath(u"loader.jar"_s))));
    // Gives a signal still waiting in the event queue the chance to arrive before the list is
    // checked for being empty.
    QCoreApplication::processEvents();
    QVERIFY(stage.events.isEmpty());
    QVERIFY(log.lines.isEmpty());
    QVERIFY(!QFile::exists(argumentsFile()));
}

// The program that the installerDiesWithTheProgram case kills: it runs a silent installer from
// the loader.jar already in place and waits.
int runInstallerAndWait()
{
    LoaderInstaller installer(u"v1"_s, u"-jar %loader --install-dir %minecraft --version v1 --hang"_s);
    installer.installLoader();
    // Nothing here ends the event loop, so the installer object stays alive until the process is
    // killed.
    return QCoreApplication::exec();
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("CORVANE_TEST_INSTALLER_CHILD"))
        return runInstallerAndWait();
    if (!qEnvironmentVariableIsSet(awkwardHomeVariable))
        return runInAwkwardHome();
    TestLoaderInstaller test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_loaderinstaller.moc"
