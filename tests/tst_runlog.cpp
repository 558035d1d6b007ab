#include "Constants.h"
#include "RunLog.h"
#include "TestHome.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray runs(int first, int last, int linesEach = 2)
{
    QByteArray text;
    for (int run = first; run <= last; ++run) {
        text += "==== Corvane run " + QByteArray::number(run) + " ====\n";
        for (int line = 0; line < linesEach; ++line)
            text += "12:00:00 line " + QByteArray::number(line) + " of run " + QByteArray::number(run) + "\n";
    }
    return text;
}

QString logPath()
{
    return PROFILEDIR.filePath(u"corvane.log"_s);
}

} // namespace

class TestRunLog : public QObject
{
    Q_OBJECT

private slots:
    void historyIsBounded_data();
    void historyIsBounded();
    void linesWaitForTheProfileFolder();
};

void TestRunLog::historyIsBounded_data()
{
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QByteArray>("kept");

    QTest::newRow("no log yet") << QByteArray() << QByteArray();
    QTest::newRow("fewer runs than kept") << runs(1, 3) << runs(1, 3);
    // With this run the log holds the last five.
    QTest::newRow("more runs than kept") << runs(1, 9) << runs(6, 9);
    // One huge run is cut at a line, from its start, to half the size limit.
    const QByteArray huge = runs(1, 1, 20000);
    QTest::newRow("one run over the size") << huge << QByteArray();
}

void TestRunLog::historyIsBounded()
{
    QFETCH(QByteArray, old);
    QFETCH(QByteArray, kept);
    const QByteArray result = RunLog::keptHistory(old);
    QVERIFY(result.size() <= RunLog::maxSize / 2);
    if (old.size() > RunLog::maxSize / 2) {
        QVERIFY(old.endsWith(result));
        QVERIFY(result.startsWith("12:00:00 line "));
    } else {
        QCOMPARE(result, kept);
    }
}

void TestRunLog::linesWaitForTheProfileFolder()
{
    TestHome::reset();
    RunLog::start();
    qInfo("before the folder exists");
    QVERIFY(RunLog::path().isEmpty());
    QVERIFY(!PROFILEDIR.exists());

    QVERIFY(QDir().mkpath(PROFILEDIR.path()));
    qInfo("after it exists");
    QCOMPARE(QDir::cleanPath(RunLog::path()), QDir::cleanPath(logPath()));
    const QByteArray written = TestHome::readFile(logPath());
    QVERIFY2(written.startsWith("==== Corvane run "), written.constData());
    QVERIFY(written.contains(" before the folder exists\n"));
    QVERIFY(written.contains(" after it exists\n"));

    // Before the folder is deleted the log lets go of its file; nothing more is written.
    RunLog::close();
    qInfo("after closing");
    QVERIFY(RunLog::path().isEmpty());
    QVERIFY(!TestHome::readFile(logPath()).contains("after closing"));
}

QTEST_GUILESS_MAIN(TestRunLog)
#include "tst_runlog.moc"
