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
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <iostream>
#include <sstream>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The launcher paths are fixed from HOME before main() runs, so the test re-runs itself with a
// home whose path holds a space and the text of a placeholder: a path split at its spaces, or a
// filled-in path that is searched again for placeholders, then shows in the arguments.
const QString awkwardHomeParent = u"home with space %minecraft"_s;

int runInAwkwardHome()
{
    const QString home = QDir::homePath() + u'/' + awkwardHomeParent + u"/scratch-home-loaderinstaller"_s;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home);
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

const QString loaderId = u"fabric-loader-0.16.10-1.21.1"_s;

QString minecraftPath()
{
    return MINECRAFTDIR.absolutePath();
}

QString loaderPath()
{
    return QDir::toNativeSeparators(PROFILEDIR.filePath(u"loader.jar"_s));
}

QString argumentsFile()
{
    return MINECRAFTDIR.filePath(u"installer-arguments.bin"_s);
}

// What the sample installer recorded of the arguments it received, after "-jar loader.jar".
QStringList recordedArguments()
{
    QStringList arguments = QString::fromUtf8(TestHome::readFile(argumentsFile())).split(QChar(0));
    if (!arguments.isEmpty() && arguments.constLast().isEmpty())
        arguments.removeLast();
    return arguments;
}

// Redirects std::cout and std::cerr, where the installer's output is copied, while it lives.
struct StandardStreams
{
    StandardStreams()
        : previousOut(std::cout.rdbuf(out.rdbuf()))
        , previousErr(std::cerr.rdbuf(err.rdbuf()))
    {
    }
    ~StandardStreams()
    {
        std::cout.rdbuf(previousOut);
        std::cerr.rdbuf(previousErr);
    }
    std::stringstream out;
    std::stringstream err;
    std::streambuf *previousOut;
    std::streambuf *previousErr;
};

// Puts PATH back however the test ends.
struct PathGuard
{
    QByteArray saved = qgetenv("PATH");
    ~PathGuard() { qputenv("PATH", saved); }
};

// The loader stage's signals in the order they came, failures with their message.
struct StageEvents
{
    explicit StageEvents(const LoaderInstaller &installer)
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
    void forwardsOutputAndReportsExit_data();
    void forwardsOutputAndReportsExit();
    void javaThatCannotStart();
    void missingLoaderJar();

private:
    // Fetches "loader.jar" from the fixture and runs it; false if a stage never ended.
    bool downloadAndInstall(const LoaderInstaller &installer, StageEvents &stage);

    HttpFixture server;
    QByteArray sampleJar;
};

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

bool TestLoaderInstaller::downloadAndInstall(const LoaderInstaller &installer, StageEvents &stage)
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
    QTest::newRow("letter case differs") << u"Fabric-Loader-0.16.10-1.21.1"_s
                                         << QStringList{u"versions/"_s + loaderId} << QStringList{} << false;
    QTest::newRow("empty id") << QString() << QStringList{u"versions/1.21.1"_s} << QStringList{} << false;
    QTest::newRow("no versions directory, id names a launcher directory")
        << u"saves"_s << QStringList{u"saves"_s, u"corvaneprofile"_s} << QStringList{} << false;
    QTest::newRow("a file, not a directory")
        << loaderId << QStringList{u"versions"_s} << QStringList{u"versions/"_s + loaderId} << false;
    QTest::newRow("parent directory")
        << u".."_s << QStringList{u"versions/1.21.1"_s} << QStringList{} << false;
    QTest::newRow("current directory")
        << u"."_s << QStringList{u"versions/1.21.1"_s} << QStringList{} << false;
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

    const LoaderInstaller installer(id, u"-jar %loader"_s);
    InfoLog log;
    QCOMPARE(installer.loaderVersionExists(), exists);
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
    QTest::newRow("connection dropped")
        << HttpFixture::Response{200, sampleJar, Behaviour::Drop} << QStringList{u"\"loader.jar\""_s};
    QTest::newRow("body cut short") << HttpFixture::Response{200, sampleJar, Behaviour::ShortBody, 100}
                                    << QStringList{u"\"loader.jar\""_s};
}

void TestLoaderInstaller::downloadsLoader()
{
    QFETCH(HttpFixture::Response, response);
    QFETCH(QStringList, failureParts);
    server.serve(u"/loader.jar"_s, response);
    // A loader from an earlier attempt must not be replaced by a broken one.
    TestHome::writeFile(loaderPath(), "earlier loader");

    const LoaderInstaller installer(loaderId, u"-jar %loader"_s);
    StageEvents stage(installer);
    installer.downloadLoader();
    QVERIFY(stage.events.isEmpty()); // only ever reported from the event loop
    QVERIFY(stage.waitFor(u"downloaded"_s));

    // Qt sends a request again once when the connection closes before any answer.
    QStringList requests = server.requests();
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
    QCOMPARE(TestHome::listDirectory(PROFILEDIR.path()), QStringList{u"loader.jar"_s});
}

void TestLoaderInstaller::secondDownloadOverwrites()
{
    const LoaderInstaller installer(loaderId, u"-jar %loader"_s);
    StageEvents stage(installer);
    installer.downloadLoader();
    QVERIFY(stage.waitFor(u"downloaded"_s));
    QCOMPARE(TestHome::readFile(loaderPath()), sampleJar);

    server.serve(u"/loader.jar"_s, "a newer loader"_ba);
    installer.downloadLoader();
    QVERIFY(QTest::qWaitFor(
        [&] {
            return stage.events.size() == 2;
        },
        30000));
    QCOMPARE(stage.events, (QStringList{u"downloaded"_s, u"downloaded"_s}));
    QCOMPARE(TestHome::readFile(loaderPath()), "a newer loader"_ba);
    QCOMPARE(server.requests(), (QStringList{u"/loader.jar"_s, u"/loader.jar"_s}));
}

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
    QTest::newRow("two spaces give an empty argument")
        << u"-jar %loader --install-dir %minecraft  --version v1  x"_s
        << QStringList{u"--install-dir"_s, minecraft, u""_s, u"--version"_s, u"v1"_s, u""_s, u"x"_s};
    QTest::newRow("no quoting, case-sensitive placeholders")
        << u"-jar %loader --install-dir %minecraft --version v1 'a b' \"c\" %MINECRAFT %Loader %loaderx"_s
        << QStringList{u"--install-dir"_s, minecraft,       u"--version"_s, u"v1"_s,      u"'a"_s, u"b'"_s,
                       u"\"c\""_s,         u"%MINECRAFT"_s, u"%Loader"_s,   loader + u'x'};
}

void TestLoaderInstaller::passesArguments()
{
    QFETCH(QString, command);
    QFETCH(QStringList, arguments);

    const LoaderInstaller installer(u"v1"_s, command);
    StageEvents stage(installer);
    StandardStreams streams;
    QVERIFY(downloadAndInstall(installer, stage));
    QCOMPARE(stage.events, (QStringList{u"downloaded"_s, u"installed"_s}));
    QCOMPARE(recordedArguments(), arguments);
}

void TestLoaderInstaller::forwardsOutputAndReportsExit_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QByteArray>("lastOutput");
    QTest::addColumn<QStringList>("events");

    const QStringList success{u"downloaded"_s, u"installed"_s};
    QTest::newRow("success") << QString() << "Successfully installed loader v1\n"_ba << success;
    QTest::newRow("output without a final line break")
        << u" --partial-output"_s << "done without newline"_ba << success;
    QTest::newRow("non-zero exit") << u" --exit 3"_s << "Successfully installed loader v1\n"_ba
                                   << QStringList{u"downloaded"_s,
                                                  u"failed: The loader installer failed with exit code 3."_s,
                                                  u"installed"_s};
}

void TestLoaderInstaller::forwardsOutputAndReportsExit()
{
    QFETCH(QString, options);
    QFETCH(QByteArray, lastOutput);
    QFETCH(QStringList, events);

    const LoaderInstaller installer(u"v1"_s,
                                    u"-jar %loader --install-dir %minecraft --version v1"_s + options);
    StageEvents stage(installer);
    QByteArray out;
    QByteArray err;
    {
        StandardStreams streams;
        QVERIFY(downloadAndInstall(installer, stage));
        out = QByteArray::fromStdString(streams.out.str());
        err = QByteArray::fromStdString(streams.err.str());
    }
    QCOMPARE(stage.events, events);
    QCOMPARE(out, "Installing loader v1 into "_ba + minecraftPath().toUtf8() + '\n' + lastOutput);
    QCOMPARE(err, "notice: sample installer, nothing was downloaded\n"_ba);
    // What the installer left is what decides a later run.
    QVERIFY(installer.loaderVersionExists());
}

void TestLoaderInstaller::javaThatCannotStart()
{
    const LoaderInstaller installer(u"v1"_s, u"-jar %loader --install-dir %minecraft --version v1"_s);
    StageEvents stage(installer);
    installer.downloadLoader();
    QVERIFY(stage.waitFor(u"downloaded"_s));

    QTemporaryDir emptyDirectory;
    QVERIFY(emptyDirectory.isValid());
    PathGuard path;
    qputenv("PATH", QFile::encodeName(emptyDirectory.path()));
    installer.installLoader();
    QVERIFY(stage.waitFor(u"installed"_s));

    QCOMPARE(stage.events.size(), 3);
    QVERIFY2(stage.events.at(1).startsWith(u"failed: Java could not be started"_s),
             qPrintable(stage.events.at(1)));
    QCOMPARE(stage.events.at(2), u"installed"_s);
    QVERIFY(!QFile::exists(argumentsFile()));
}

void TestLoaderInstaller::missingLoaderJar()
{
    TestHome::writeFile(MINECRAFTDIR.filePath(u"loader.jar"_s), sampleJar); // the wrong directory
    const LoaderInstaller installer(u"v1"_s, u"-jar %loader --install-dir %minecraft --version v1"_s);
    StageEvents stage(installer);
    InfoLog log;
    QCOMPARE(thrownBy([&] {
                 installer.installLoader();
             }),
             u"Cannot find loader.jar"_s);
    QCoreApplication::processEvents();
    QVERIFY(stage.events.isEmpty());
    QVERIFY(log.lines.isEmpty());
    QVERIFY(!QFile::exists(argumentsFile()));
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (!QDir::homePath().contains(awkwardHomeParent))
        return runInAwkwardHome();
    TestLoaderInstaller test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_loaderinstaller.moc"
