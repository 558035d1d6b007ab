#include "RetryPolicy.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

// The same number every time: a spread of exactly 1.0 for failures, 1.25 for a server's delay.
std::function<double()> always(double value)
{
    return [value] {
        return value;
    };
}

const RetryPolicy::Settings settings{1000ms, 60000ms, 30000ms};

} // namespace

class TestRetryPolicy : public QObject
{
    Q_OBJECT

private slots:
    void failedTriesWaitLongerEachTime_data();
    void failedTriesWaitLongerEachTime();
    void busyAnswersNarrowAndHoldOncePerRush();
    void arrivalsWidenOneAtATimeAndEndTheStreak();
    void aLongStreakGivesUp();
    void multiplexingWidensAtOnceUnlessNarrowed();
    void retryAfterIsReadAsSecondsOrADate_data();
    void retryAfterIsReadAsSecondsOrADate();
};

void TestRetryPolicy::failedTriesWaitLongerEachTime_data()
{
    QTest::addColumn<double>("random");
    QTest::addColumn<int>("tries");
    QTest::addColumn<int>("serverDelayMs");
    QTest::addColumn<int>("expectedMs");

    QTest::newRow("after the first, no jitter") << 0.5 << 1 << 0 << 1000;
    QTest::newRow("after the second, twice as long") << 0.5 << 2 << 0 << 2000;
    QTest::newRow("least jitter halves it") << 0.0 << 2 << 0 << 1000;
    QTest::newRow("most jitter, half as long again") << 0.999 << 1 << 0 << 1499;
    QTest::newRow("the server's delay replaces it") << 0.0 << 2 << 5000 << 5000;
    QTest::newRow("the server's delay is capped") << 0.0 << 1 << 3600000 << 60000;
}

void TestRetryPolicy::failedTriesWaitLongerEachTime()
{
    QFETCH(double, random);
    QFETCH(int, tries);
    QFETCH(int, serverDelayMs);
    QFETCH(int, expectedMs);
    const RetryPolicy policy(6, always(random));
    QCOMPARE(policy.retryDelay(settings, tries, std::chrono::milliseconds(serverDelayMs)).count(),
             expectedMs);
}

void TestRetryPolicy::busyAnswersNarrowAndHoldOncePerRush()
{
    RetryPolicy policy(6, always(0.5));
    const int rush = policy.epoch();
    // Six requests of one rush are refused: only the first counts, the rest wait with it.
    RetryPolicy::BusyVerdict first = policy.onBusyAnswer(settings, rush, 0ms);
    QVERIFY(!first.giveUp);
    QCOMPARE(first.hold, 1000ms);
    QCOMPARE(policy.inFlightLimit(), 3);
    for (int other = 1; other < 6; ++other) {
        const RetryPolicy::BusyVerdict verdict = policy.onBusyAnswer(settings, rush, 0ms);
        QVERIFY(!verdict.giveUp);
        QCOMPARE(verdict.hold, 0ms);
    }
    QCOMPARE(policy.inFlightLimit(), 3);

    // The next rush, sent after the hold, holds twice as long and narrows again.
    const RetryPolicy::BusyVerdict second = policy.onBusyAnswer(settings, policy.epoch(), 0ms);
    QCOMPARE(second.hold, 2000ms);
    QCOMPARE(policy.inFlightLimit(), 1);
    // Never below one, and never longer than the longest hold.
    for (int rushes = 0; rushes < 10; ++rushes)
        policy.onBusyAnswer(settings, policy.epoch(), 0ms);
    QCOMPARE(policy.inFlightLimit(), 1);

    RetryPolicy stretched(6, always(0.5));
    // A server's own delay is a minimum: jitter only stretches it.
    QCOMPARE(stretched.onBusyAnswer(settings, stretched.epoch(), 4000ms).hold, 5000ms);
}

void TestRetryPolicy::arrivalsWidenOneAtATimeAndEndTheStreak()
{
    RetryPolicy policy(6, always(0.5));
    policy.onBusyAnswer(settings, policy.epoch(), 0ms);
    policy.onBusyAnswer(settings, policy.epoch(), 0ms);
    QCOMPARE(policy.inFlightLimit(), 1);
    // A whole round of arrivals at the current width widens it by one.
    const int sentAfter = policy.epoch();
    policy.onArrival(sentAfter);
    QCOMPARE(policy.inFlightLimit(), 2);
    policy.onArrival(sentAfter);
    QCOMPARE(policy.inFlightLimit(), 2);
    policy.onArrival(sentAfter);
    QCOMPARE(policy.inFlightLimit(), 3);
    // Back at the level of one busy answer: the next rush's hold is short again.
    QCOMPARE(policy.onBusyAnswer(settings, policy.epoch(), 0ms).hold, 1000ms);
}

void TestRetryPolicy::aLongStreakGivesUp()
{
    RetryPolicy policy(6, always(0.5));
    // Files asked for before the streak began do not end it when they arrive.
    const int beforeTheStreak = policy.epoch();
    for (int answer = 1; answer < RetryPolicy::maxBusyTries; ++answer) {
        QVERIFY(!policy.onBusyAnswer(settings, policy.epoch(), 0ms).giveUp);
        policy.onArrival(beforeTheStreak);
    }
    QVERIFY(policy.onBusyAnswer(settings, policy.epoch(), 0ms).giveUp);

    RetryPolicy served(6, always(0.5));
    for (int answer = 0; answer < 3 * RetryPolicy::maxBusyTries; ++answer) {
        QVERIFY(!served.onBusyAnswer(settings, served.epoch(), 0ms).giveUp);
        // A file asked for during the streak arrived: the server still serves this player.
        served.onArrival(served.epoch());
    }
}

void TestRetryPolicy::multiplexingWidensAtOnceUnlessNarrowed()
{
    RetryPolicy fresh(6, always(0.5));
    fresh.setCapacity(64);
    QCOMPARE(fresh.inFlightLimit(), 64);
    fresh.reset();
    QCOMPARE(fresh.inFlightLimit(), 64);

    RetryPolicy narrowed(6, always(0.5));
    narrowed.onBusyAnswer(settings, narrowed.epoch(), 0ms);
    narrowed.setCapacity(64);
    QCOMPARE(narrowed.inFlightLimit(), 3);
    // It widens as it would have, one at a time, now up to the larger capacity.
    for (int arrival = 0; arrival < 3 + 4 + 5 + 6; ++arrival)
        narrowed.onArrival(narrowed.epoch());
    QCOMPARE(narrowed.inFlightLimit(), 7);
}

void TestRetryPolicy::retryAfterIsReadAsSecondsOrADate_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<qint64>("expectedMs");

    QTest::newRow("seconds") << QByteArray("7") << qint64(7000);
    QTest::newRow("zero") << QByteArray("0") << qint64(0);
    QTest::newRow("negative") << QByteArray("-5") << qint64(0);
    QTest::newRow("absurdly many seconds") << QByteArray("99999999999999") << qint64(24) * 3600 * 1000;
    QTest::newRow("a date ten seconds ahead") << QByteArray("Sun, 03 Jan 2027 12:00:10 GMT") << qint64(10000);
    QTest::newRow("a date gone by") << QByteArray("Sun, 03 Jan 2027 11:00:00 GMT") << qint64(0);
    QTest::newRow("absent") << QByteArray() << qint64(0);
    QTest::newRow("unreadable") << QByteArray("soon") << qint64(0);
}

void TestRetryPolicy::retryAfterIsReadAsSecondsOrADate()
{
    QFETCH(QByteArray, value);
    QFETCH(qint64, expectedMs);
    const QDateTime now(QDate(2027, 1, 3), QTime(12, 0), Qt::UTC);
    QCOMPARE(qint64(retryAfterOf(value, now).count()), expectedMs);
}

QTEST_GUILESS_MAIN(TestRetryPolicy)
#include "tst_retrypolicy.moc"
