// The stub players start, bin\corvane.exe (src/stub), with the version folder that bin\current
// names holding a program that reports what it got (StubChild.c).
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

#include <string>

using namespace Qt::StringLiterals;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

struct Package
{
    // A blank in the path, as in "C:\Program Files", which the command line must quote.
    QTemporaryDir folder{QDir::tempPath() + u"/corvane stub-XXXXXX"_s};
    QString bin = folder.filePath(u"bin"_s);
    QString stub = bin + u"/corvane.exe"_s;
    QString program = bin + u"/app-9.9.9/corvane.exe"_s;

    Package()
    {
        QDir().mkpath(QFileInfo(program).absolutePath());
        QVERIFY(QFile::copy(QStringLiteral(CORVANE_STUB), stub));
        QVERIFY(QFile::copy(QStringLiteral(STUB_CHILD), program));
        writeFile(bin + u"/current"_s, "app-9.9.9\n");
    }
};

} // namespace

class TestStub : public QObject
{
    Q_OBJECT

private slots:
    void passesTheArgumentsOnExactly_data();
    void passesTheArgumentsOnExactly();
    void answersVersionThroughAPipe();
    void refusesIncompleteFiles_data();
    void refusesIncompleteFiles();
    void runsTheOnlyVersionWithoutCurrent();
};

void TestStub::passesTheArgumentsOnExactly_data()
{
    QTest::addColumn<bool>("quotedProgram"); // argv[0] in quotes, or (a path without blanks) bare
    QTest::addColumn<QString>("arguments");  // the command line after argv[0], as it is passed on
    QTest::addColumn<QStringList>("parsed"); // what the program's C runtime reads from it
    QTest::addColumn<int>("exitCode");

    QTest::newRow("none") << true << QString() << QStringList() << 0;
    QTest::newRow("none, bare program") << false << QString() << QStringList() << 0;
    QTest::newRow("blanks and quotes")
        << true << uR"(--exit=7 "two words" "say \"hi\"" "" tail\\ "ends in \\" x\"y)"_s
        << QStringList{u"--exit=7"_s, u"two words"_s,  u"say \"hi\""_s, QString(),
                       u"tail\\\\"_s, u"ends in \\"_s, u"x\"y"_s}
        << 7;
    QTest::newRow("bare program, several blanks between")
        << false << u"one    \"Drachenhöhle mod\"   --exit=255"_s
        << QStringList{u"one"_s, u"Drachenhöhle mod"_s, u"--exit=255"_s} << 255;
}

void TestStub::passesTheArgumentsOnExactly()
{
    QFETCH(bool, quotedProgram);
    QFETCH(QString, arguments);
    QFETCH(QStringList, parsed);
    QFETCH(int, exitCode);

    Package package;
    QString stub = QDir::toNativeSeparators(package.stub);
    if (!quotedProgram) {
        // The short name: a path without blanks, given bare.
        wchar_t shortPath[MAX_PATH];
        const DWORD length = GetShortPathNameW(reinterpret_cast<LPCWSTR>(stub.utf16()), shortPath, MAX_PATH);
        QVERIFY(length > 0 && length < MAX_PATH);
        stub = QString::fromWCharArray(shortPath, length);
        if (stub.contains(u' '))
            QSKIP("the folder has no short name without blanks");
    }
    QProcess process;
    process.setProgram(package.stub);
    // The exact command line, not QProcess's quoting of a list.
    process.setCreateProcessArgumentsModifier([&](QProcess::CreateProcessArguments *call) {
        const QString line = (quotedProgram ? u'"' + stub + u'"' : stub) + u"    "_s + arguments;
        static std::wstring kept;
        kept = line.toStdWString();
        call->arguments = kept.data();
    });
    process.start();
    QVERIFY2(process.waitForFinished(30000), qPrintable(process.errorString()));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    // Its output in text mode: CRLF.
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput().replace("\r\n", "\n"))
                                  .split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    const QString program = u'"' + QDir::toNativeSeparators(package.program) + u'"';
    QCOMPARE(lines.first(), u"line:"_s + program + (arguments.isEmpty() ? QString() : u' ' + arguments));
    QStringList got;
    for (const QString &line : lines.mid(1))
        got << line.mid(QStringLiteral("argument:").size());
    QCOMPARE(got, parsed);
}

void TestStub::answersVersionThroughAPipe()
{
    Package package;
    QProcess process;
    process.start(package.stub, {u"--version"_s});
    QVERIFY2(process.waitForFinished(30000), qPrintable(process.errorString()));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(process.readAllStandardOutput().trimmed(), QByteArray("Corvane 9.9.9"));
}

void TestStub::refusesIncompleteFiles_data()
{
    QTest::addColumn<QByteArray>("pointer"); // bin\current; empty: none
    QTest::addColumn<bool>("programThere");
    QTest::addColumn<bool>("secondVersion"); // another version folder with a program beside

    QTest::newRow("no current, two versions") << QByteArray() << true << true;
    QTest::newRow("no current, no program") << QByteArray() << false << false;
    QTest::newRow("up and out") << QByteArray("..\\bin\\app-9.9.9\n") << true << false;
    // A bad pointer is no missing one: the only version there is not run in its place.
    QTest::newRow("dots") << QByteArray("..\n") << true << false;
    QTest::newRow("a path") << QByteArray("app-9.9.9/.") << true << false;
    QTest::newRow("a drive") << QByteArray("C:app-9.9.9") << true << false;
    QTest::newRow("not ASCII") << QByteArray("app-9.9.9-\xc3\xbc") << true << false;
    QTest::newRow("the program is not there") << QByteArray("app-9.9.9\n") << false << false;
}

// The player's box, here on the error output that a caller reads; exit code 1.
void TestStub::refusesIncompleteFiles()
{
    QFETCH(QByteArray, pointer);
    QFETCH(bool, programThere);
    QFETCH(bool, secondVersion);

    Package package;
    QFile::remove(package.bin + u"/current"_s);
    if (!pointer.isEmpty())
        writeFile(package.bin + u"/current"_s, pointer);
    if (!programThere)
        QVERIFY(QFile::remove(package.program));
    if (secondVersion) {
        QVERIFY(QDir().mkpath(package.bin + u"/app-9.9.8"_s));
        QVERIFY(QFile::copy(QStringLiteral(STUB_CHILD), package.bin + u"/app-9.9.8/corvane.exe"_s));
    }
    QProcess process;
    process.start(package.stub, {u"--exit=0"_s});
    QVERIFY2(process.waitForFinished(30000), qPrintable(process.errorString()));
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    QCOMPARE(process.readAllStandardError().trimmed(),
             QByteArray("Corvane's files are incomplete. Please install Corvane again."));
}

// An update by an older program, stopped after the stub and the version folder arrived but before
// bin\current did: the one version there runs.
void TestStub::runsTheOnlyVersionWithoutCurrent()
{
    Package package;
    QVERIFY(QFile::remove(package.bin + u"/current"_s));
    QVERIFY(QDir().mkpath(package.bin + u"/app-9.9.8"_s)); // a folder without a program counts not
    QProcess process;
    process.start(package.stub, {u"--version"_s});
    QVERIFY2(process.waitForFinished(30000), qPrintable(process.errorString()));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(process.readAllStandardOutput().trimmed(), QByteArray("Corvane 9.9.9"));
}

QTEST_GUILESS_MAIN(TestStub)
#include "tst_stub.moc"
