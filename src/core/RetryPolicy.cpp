#include "RetryPolicy.h"

#include <QRandomGenerator>
#include <QtGlobal>

using namespace std::chrono_literals;

RetryPolicy::RetryPolicy(int capacity, std::function<double()> random)
    : random(std::move(random))
    , capacity(qMax(capacity, 1))
{
    state.inFlightLimit = this->capacity;
}

double RetryPolicy::nextRandom() const
{
    return random ? random() : QRandomGenerator::global()->bounded(1.0);
}

std::chrono::milliseconds RetryPolicy::retryDelay(const Settings &settings, int tries,
                                                  std::chrono::milliseconds serverDelay) const
{
    if (serverDelay > 0ms)
        return qMin(serverDelay, settings.maxRetryAfter);
    const std::chrono::milliseconds delay = settings.retryDelay * (1 << qBound(0, tries - 1, 16));
    // Jitter spreads a crowd of players that failed together, so they don't all come back at once.
    return std::chrono::milliseconds(qint64(double(delay.count()) * (0.5 + nextRandom())));
}

RetryPolicy::BusyVerdict RetryPolicy::onBusyAnswer(const Settings &settings, int sentInEpoch,
                                                   std::chrono::milliseconds serverDelay)
{
    const bool counts = sentInEpoch == state.epoch;
    if (counts) {
        if (state.inARow == 0)
            state.streakStartEpoch = state.epoch;
        ++state.inARow;
        ++state.epoch;
        state.level = qMin(state.level + 1, 16);
        state.inFlightLimit = qMax(1, state.inFlightLimit / 2);
        state.arrivalsSinceWidened = 0;
    }
    BusyVerdict verdict;
    if (state.inARow >= maxBusyTries) {
        verdict.giveUp = true;
        return verdict;
    }
    if (!counts)
        return verdict;
    std::chrono::milliseconds delay =
        qMin(settings.retryDelay * (1 << (state.level - 1)), settings.maxBusyDelay);
    // Jitter spreads a crowd that was refused together, so they don't all come back at once; a
    // server's own delay is a minimum, so it is only stretched.
    double spread = 0.5 + nextRandom();
    if (serverDelay > 0ms) {
        delay = qMin(serverDelay, settings.maxRetryAfter);
        spread = 1 + nextRandom() / 2;
    }
    verdict.hold = std::chrono::milliseconds(qint64(double(delay.count()) * spread));
    return verdict;
}

void RetryPolicy::onArrival(int sentInEpoch)
{
    if (sentInEpoch > state.streakStartEpoch)
        state.inARow = 0;
    state.level = qMax(state.level - 1, 0);
    // One more at a time after a whole round of arrivals: after a busy answer the queue widens
    // slowly and narrows fast.
    if (state.inFlightLimit < capacity && ++state.arrivalsSinceWidened >= state.inFlightLimit) {
        ++state.inFlightLimit;
        state.arrivalsSinceWidened = 0;
    }
}

void RetryPolicy::setCapacity(int newCapacity)
{
    newCapacity = qMax(newCapacity, 1);
    const bool untouched = state.level == 0 && state.inARow == 0 && state.inFlightLimit == capacity;
    capacity = newCapacity;
    if (untouched || state.inFlightLimit > capacity)
        state.inFlightLimit = capacity;
}

void RetryPolicy::reset()
{
    state = {};
    state.inFlightLimit = capacity;
}

std::chrono::milliseconds retryAfterOf(const QByteArray &value, const QDateTime &now)
{
    if (value.isEmpty())
        return 0ms;
    bool isNumber = false;
    const qint64 seconds = value.trimmed().toLongLong(&isNumber);
    if (isNumber)
        return std::chrono::seconds(qBound<qint64>(0, seconds, qint64(24) * 3600));
    // HTTP's dates end in "GMT", which Qt's reading of RFC 2822 does not take as a zone.
    QString text = QString::fromLatin1(value.trimmed());
    if (text.endsWith(QLatin1String(" GMT")))
        text = text.chopped(4) + QLatin1String(" +0000");
    const QDateTime when = QDateTime::fromString(text, Qt::RFC2822Date);
    if (!when.isValid())
        return 0ms;
    return std::chrono::milliseconds(qMax<qint64>(now.msecsTo(when), 0));
}
