#include "SyncPage.h"

#include "Initialise.h"
#include "PageFlow.h"
#include "SyncAction.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <stdexcept>

SyncPage::SyncPage(SyncAction *action, QWidget *parent)
    : QWizardPage(parent)
    , action(action)
{
    setTitle(QStringLiteral("Syncing..."));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Starting to sync, progress to the next page once syncing has "
                                            "completed to complete install if you haven't already"));
    label->setWordWrap(true);
    layout->addWidget(label);
    progressBar = new QProgressBar;
    layout->addWidget(progressBar);
}

void SyncPage::initializePage()
{
    // A failure shows up as "Can't open file" when the first download starts.
    Initialise::createProfileDir();
    sync();
}

void SyncPage::sync()
{
    progressBar->setMaximum(action->getStepNumber());
    progressBar->setValue(0);
    connect(action, &SyncAction::finishStep, this, &SyncPage::onStepFinished);
    connect(action, &SyncAction::syncFailed, this, &SyncPage::onSyncFailed);
    try {
        action->startAction();
    } catch (const std::runtime_error &error) {
        onSyncFailed(QString::fromUtf8(error.what()));
    }
}

bool SyncPage::isComplete() const
{
    return !failed && finishedSteps >= action->getStepNumber();
}

void SyncPage::onStepFinished()
{
    ++finishedSteps;
    progressBar->setValue(qMin(finishedSteps, progressBar->maximum()));
    if (finishedSteps >= action->getStepNumber())
        emit completeChanged();
}

void SyncPage::onSyncFailed(const QString &message)
{
    // Later failures of the same run add nothing for the player: the program is already ending.
    if (failed) {
        qInfo() << "Further sync failure:" << message;
        return;
    }
    failed = true;
    emit completeChanged();
    PageFlow::reportSyncError(message);
}
