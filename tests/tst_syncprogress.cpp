#include "SyncProgress.h"

#include <QLocale>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(std::chrono::milliseconds)

class TestSyncProgress : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void lineUnderTheBar_data();
    void lineUnderTheBar();
};

void TestSyncProgress::lineUnderTheBar_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("filesDone");
    QTest::addColumn<int>("fileCount");
    QTest::addColumn<qint64>("bytesReceived");
    QTest::addColumn<qint64>("bytesTotal");
    QTest::addColumn<bool>("installingLoader");
    QTest::addColumn<QStringList>("inFlight");
    QTest::addColumn<std::chrono::milliseconds>("busyWait");
    QTest::addColumn<QString>("text");

    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const qint64 mebibyte = 1024 * 1024;

    QTest::newRow("nothing yet") << english << 0 << 3 << qint64(0) << 3 * mebibyte / 2 << false
                                 << QStringList{} << 0ms << u"0 of 3 files - 0 bytes of 1.5 MB"_s;
    QTest::newRow("a few bytes") << english << 2 << 2 << qint64(15) << qint64(15) << false << QStringList{}
                                 << 0ms << u"2 of 2 files - 15 bytes of 15 bytes"_s;
    // Below 10 MiB a size keeps one decimal, from there on none.
    QTest::newRow("either side of 10 MiB") << english << 1 << 2 << 19 * mebibyte / 2 << 10 * mebibyte << false
                                           << QStringList{} << 0ms << u"1 of 2 files - 9.5 MB of 10 MB"_s;
    QTest::newRow("a large pack") << english << 12 << 48 << 96 * mebibyte << 192 * mebibyte << false
                                  << QStringList{} << 0ms << u"12 of 48 files - 96 MB of 192 MB"_s;
    QTest::newRow("gigabytes") << english << 300 << 1200 << 1536 * mebibyte << 5 * 1024 * mebibyte << false
                               << QStringList{} << 0ms << u"300 of 1200 files - 2 GB of 5 GB"_s;
    // A site without a manifest announces no sizes.
    QTest::newRow("total unknown") << english << 1 << 2 << qint64(1024) << qint64(-1) << false
                                   << QStringList{} << 0ms << u"1 of 2 files - 1.0 kB"_s;
    QTest::newRow("the player's locale") << german << 1 << 2 << 3 * mebibyte / 2 << 19 * mebibyte / 2 << false
                                         << QStringList{} << 0ms << u"1 of 2 files - 1,5 MB of 9,5 MB"_s;
    // Every file is in, loader.jar too, and the bar's last step is still to come: the line says why.
    QTest::newRow("the loader installing")
        << english << 3 << 3 << qint64(20480) << qint64(20480) << true << QStringList{} << 0ms
        << u"3 of 3 files - 20.0 kB of 20.0 kB\nInstalling the mod loader..."_s;
    QTest::newRow("files in flight")
        << english << 1 << 4 << qint64(100) << qint64(400) << false
        << QStringList{u"a mod.jar"_s, u"config/b.toml"_s} << 0ms
        << u"1 of 4 files - 100 bytes of 400 bytes\nDownloading a mod.jar, config/b.toml"_s;
    // A wait is rounded up: "0 s" would say the wait is over while nothing moves.
    QTest::newRow("busy for a moment")
        << english << 0 << 1 << qint64(0) << qint64(10) << false << QStringList{} << 1ms
        << u"0 of 1 files - 0 bytes of 10 bytes\nThe sync server is busy; "
           u"asking again in 1 s"_s;
    QTest::newRow("busy for just over a second")
        << english << 0 << 1 << qint64(0) << qint64(10) << false << QStringList{} << 1001ms
        << u"0 of 1 files - 0 bytes of 10 bytes\nThe sync server is busy; asking again in 2 s"_s;
    QTest::newRow("everything at once")
        << english << 2 << 3 << qint64(2048) << qint64(-1) << true << QStringList{u"a.jar"_s} << 30000ms
        << u"2 of 3 files - 2.0 kB\nInstalling the mod loader...\nDownloading a.jar\nThe sync server is "
           u"busy; asking again in 30 s"_s;
}

void TestSyncProgress::lineUnderTheBar()
{
    QFETCH(QLocale, locale);
    QFETCH(int, filesDone);
    QFETCH(int, fileCount);
    QFETCH(qint64, bytesReceived);
    QFETCH(qint64, bytesTotal);
    QFETCH(bool, installingLoader);
    QFETCH(QStringList, inFlight);
    QFETCH(std::chrono::milliseconds, busyWait);
    QFETCH(QString, text);

    QLocale::setDefault(locale);
    SyncProgress progress;
    progress.filesDone = filesDone;
    progress.fileCount = fileCount;
    progress.bytesReceived = bytesReceived;
    progress.bytesTotal = bytesTotal;
    progress.installingLoader = installingLoader;
    progress.inFlight = inFlight;
    progress.busyWait = busyWait;
    QCOMPARE(progress.text(), text);
}

QTEST_GUILESS_MAIN(TestSyncProgress)
#include "tst_syncprogress.moc"
