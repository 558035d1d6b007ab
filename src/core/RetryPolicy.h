#pragma once

#include <QByteArray>
#include <QDateTime>

#include <chrono>
#include <functional>

// When the transfer queue tries again, and how it holds back a server that says it is busy. It
// keeps no timers and reads no clock: the queue asks and waits, and a test asks with the random
// numbers and the time it chooses, so every delay can be checked exactly.
class RetryPolicy
{
public:
    struct Settings
    {
        // The wait before the second try; the third waits twice as long. Jitter is added to both.
        std::chrono::milliseconds retryDelay{1000};
        std::chrono::milliseconds maxRetryAfter{60000};
        // The longest hold after a busy answer (before jitter).
        std::chrono::milliseconds maxBusyDelay{30000};
    };

    // A server that answers 429 or 503 is busy, not broken: a crowd of players updating at once
    // gets such answers until it is their turn. The queue gives up only after this many busy
    // answers in a row with no file arriving that was asked for since the first of them: while
    // files keep arriving, the server is serving this player, at its own pace.
    static constexpr int maxBusyTries = 15;

    // random: a number in [0, 1) each time it is called; by default the system's.
    explicit RetryPolicy(int capacity, std::function<double()> random = {});

    // The wait before the next try of a transfer that failed after `tries` tries. A server's own
    // delay (Retry-After) replaces the policy's, up to maxRetryAfter.
    std::chrono::milliseconds retryDelay(const Settings &settings, int tries,
                                         std::chrono::milliseconds serverDelay) const;

    struct BusyVerdict
    {
        // The streak of busy answers is too long: the transfer fails.
        bool giveUp = false;
        // How long nothing is sent; zero when this answer belongs to a rush already held back for.
        std::chrono::milliseconds hold{0};
    };
    // A busy answer to a request sent in epoch sentInEpoch. A busy answer counts once per rush:
    // answers to requests sent before the last counted one belong to the same rush.
    BusyVerdict onBusyAnswer(const Settings &settings, int sentInEpoch,
                             std::chrono::milliseconds serverDelay);
    // A file asked for in sentInEpoch arrived.
    void onArrival(int sentInEpoch);

    // Stamped on each request as it is sent.
    int epoch() const { return state.epoch; }
    // How many transfers may run at once now.
    int inFlightLimit() const { return state.inFlightLimit; }
    // The most that may run at once. Raising it widens the limit at once, unless a busy server has
    // narrowed it: then it widens one at a time as before.
    void setCapacity(int capacity);
    // Forgets every busy answer.
    void reset();

private:
    double nextRandom() const;

    std::function<double()> random;
    int capacity = 1;
    struct State
    {
        int inFlightLimit = 1;
        int arrivalsSinceWidened = 0;
        int epoch = 0;  // bumped by each busy answer that counts
        int level = 0;  // sets the length of the next hold; busy answers raise it, arrivals lower it
        int inARow = 0; // busy answers since a file asked for after the first of them arrived
        int streakStartEpoch = 0;
    } state;
};

// Retry-After: seconds, or an HTTP date; zero when absent or unreadable.
std::chrono::milliseconds retryAfterOf(const QByteArray &value, const QDateTime &now);
