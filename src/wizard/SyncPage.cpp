#include "SyncPage.h"

#include "PageFlow.h"
#include "SyncAction.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWizard>

#include <stdexcept>

SyncPage::SyncPage(SyncAction *action, QWidget *parent)
    : QWizardPage(parent)
    , action(action)
{
    setTitle(tr("Syncing..."));
    auto *layout = new QVBoxLayout(this);
    statusLabel = new QLabel(
        tr("Corvane is downloading the server's mods and files. Keep this window open until it is done."),
        this);
    statusLabel->setTextFormat(Qt::PlainText);
    statusLabel->setWordWrap(true);
    // No accessible names on the labels: a screen reader reads a label's name instead of its
    // text, and the text is what changes.
    layout->addWidget(statusLabel);
    progressBar = new QProgressBar(this);
    progressBar->setAccessibleName(tr("Sync progress"));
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
    connect(action, &SyncAction::progressText, this, &SyncPage::showProgress);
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

void SyncPage::showProgress(const QString &text)
{
    progressLabel->setText(text);
    // The bar alone says only a percentage; read out, it says what the line says.
    progressBar->setAccessibleDescription(text);
}

void SyncPage::onSucceeded()
{
    succeeded = true;
    progressBar->setValue(progressBar->maximum());
    setTitle(tr("Sync Finished"));
    statusLabel->setText(tr("All files are in place. Click %1 to finish.").arg(nextButtonName()));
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

QString SyncPage::nextButtonName() const
{
    if (!wizard())
        return tr("Next");
    // "&Next >" in the classic styles: the mnemonic marker and the arrow are no part of its name.
    QString name = wizard()->buttonText(QWizard::NextButton);
    name.remove(QLatin1Char('&'));
    if (name.endsWith(QLatin1Char('>')))
        name.chop(1);
    return name.trimmed();
}
