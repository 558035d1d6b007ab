#include "SyncPage.h"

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
    setTitle(tr("Syncing..."));
    auto *layout = new QVBoxLayout(this);
    auto *label =
        new QLabel(tr("Starting to sync, progress to the next page once syncing has completed to complete "
                      "install if you haven't already"),
                   this);
    label->setWordWrap(true);
    layout->addWidget(label);
    progressBar = new QProgressBar(this);
    layout->addWidget(progressBar);
    progressLabel = new QLabel(this);
    // It names the mods in flight, which are the server's names.
    progressLabel->setTextFormat(Qt::PlainText);
    progressLabel->setWordWrap(true);
    layout->addWidget(progressLabel);
}

void SyncPage::initializePage()
{
    sync();
}

void SyncPage::sync()
{
    progressBar->setMaximum(action->getStepNumber());
    progressBar->setValue(0);
    connect(action, &SyncAction::finishStep, this, &SyncPage::onStepFinished);
    connect(action, &SyncAction::progressText, progressLabel, &QLabel::setText);
    connect(action, &SyncAction::syncSucceeded, this, &SyncPage::onSucceeded);
    connect(action, &SyncAction::syncFailed, this, &SyncPage::onSyncFailed);
    try {
        action->startAction();
    } catch (const std::runtime_error &error) {
        onSyncFailed(QString::fromUtf8(error.what()));
    }
}

bool SyncPage::isComplete() const
{
    return succeeded && !failed;
}

void SyncPage::onStepFinished()
{
    ++finishedSteps;
    progressBar->setValue(qMin(finishedSteps, progressBar->maximum()));
}

void SyncPage::onSucceeded()
{
    succeeded = true;
    progressBar->setValue(progressBar->maximum());
    emit completeChanged();
}

void SyncPage::onSyncFailed(const QString &message)
{
    if (failed)
        return;
    failed = true;
    emit completeChanged();
    PageFlow::reportSyncError(this, message);
}
