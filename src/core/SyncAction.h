#pragma once

#include <QObject>
#include <QString>

// The one unit of work the wizard runs. The page reads getStepNumber() before and during the run,
// so it must not change once the action exists; every step is announced later, from the event loop.
class SyncAction : public QObject
{
    Q_OBJECT

public:
    virtual int getStepNumber() const = 0;
    // Returns without waiting for the work. A failure while starting is thrown as std::runtime_error.
    virtual void startAction() = 0;

signals:
    void finishStep() const;
    // A failure after startAction() has returned: the sync did not do its job. The steps keep
    // coming, so the count stays exact, but the run must not be reported as a success.
    void syncFailed(const QString &message) const;
};
