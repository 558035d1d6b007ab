#pragma once

#include <QObject>
#include <QString>

// The one unit of work the wizard runs: a task with one end. It succeeds, fails with a message for
// the player, or is aborted; after that nothing more comes. The step signals only feed the progress
// bar, and getStepNumber() must not change once the action exists, but for the player's choice of
// optional mods before it starts (ProfileSyncAction::chooseOptionalMods).
class SyncAction : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual int getStepNumber() const = 0;
    // Returns without waiting for the work. What can be known before the first request (a profile
    // file that is missing or corrupt, a name that cannot be stored) is thrown as
    // std::runtime_error, and then nothing has been started.
    virtual void startAction() = 0;
    // Stops everything the action started (transfers, the loader installer) and leaves no
    // temporary file. Nothing is reported after it.
    virtual void abort() = 0;

    bool hasEnded() const { return ended; }

signals:
    void finishStep() const;
    // "12 of 48 mods - 96 of 192 MB" and the like, for the line under the progress bar.
    void progressText(const QString &text) const;
    void syncSucceeded() const;
    void syncFailed(const QString &message) const;

protected:
    // The single way an action ends; later calls are ignored.
    void endWithSuccess()
    {
        if (ended)
            return;
        ended = true;
        emit syncSucceeded();
    }
    void endWithFailure(const QString &message)
    {
        if (ended)
            return;
        ended = true;
        emit syncFailed(message);
    }
    void markAborted() { ended = true; }

private:
    bool ended = false;
};
