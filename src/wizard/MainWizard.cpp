#include "MainWizard.h"

#include "Constants.h"
#include "ExistingInstancePage.h"
#include "FinishingUpPage.h"
#include "Initialise.h"
#include "OptionalModsPage.h"
#include "SyncAction.h"
#include "SyncPage.h"
#include "SyncPreparation.h"
#include "WelcomePage.h"

#include <QPushButton>

MainWizard::MainWizard(QWidget *parent)
    : QWizard(parent)
{
    // Replaces the whole set, so nothing the style turns on by default stays on.
    setOptions(QWizard::NoCancelButtonOnLastPage);

    if (Initialise::isInstallDirExist()) {
        firstPage = new ExistingInstancePage(nullptr, this);
        setPage(ExistingInstancePageId, firstPage);
        setStartId(ExistingInstancePageId);
    } else {
        firstPage = new WelcomePage(nullptr, this);
        setPage(WelcomePageId, firstPage);
        setStartId(WelcomePageId);
    }
    optionalModsPage = new OptionalModsPage(this);
    setPage(OptionalModsPageId, optionalModsPage);
    syncPage = new SyncPage(nullptr, this);
    setPage(SyncPageId, syncPage);
    setPage(FinishingPageId, new FinishingUpPage(this));

    setMinimumHeight(400);
    setWindowTitle(tr("Corvane"));
    // A focused push button in a dialog takes Return for itself, and under the windowsvista style
    // the first page opens with the focus on Cancel: Return would end the program instead of
    // pressing the commit button.
    if (auto *cancel = qobject_cast<QPushButton *>(button(QWizard::CancelButton)))
        cancel->setAutoDefault(false);
}

MainWizard::MainWizard(SyncAction *action, QWidget *parent)
    : MainWizard(parent)
{
    setAction(action);
}

MainWizard::MainWizard(SyncPreparation *preparation, QWidget *parent)
    : MainWizard(parent)
{
    this->preparation = preparation;
    preparation->setParent(this);
    connect(preparation, &SyncPreparation::stageChanged, this, &MainWizard::showStage);
    connect(preparation, &SyncPreparation::actionReady, this, &MainWizard::setAction);
    showStage();
}

void MainWizard::showStage()
{
    if (!preparation)
        return;
    switch (preparation->stage()) {
    case SyncPreparation::Stage::ContactingServer:
        firstPage->showWaiting(tr("Contacting the sync server %1...").arg(ROOTURL.host()));
        break;
    case SyncPreparation::Stage::CheckingFiles:
        firstPage->showWaiting(tr("Checking the files already installed..."));
        break;
    }
}

void MainWizard::setAction(SyncAction *action)
{
    this->action = action;
    action->setParent(this);
    syncPage->setAction(action);
    optionalModsPage->setAction(action);
    firstPage->setAction(action);
    qInfo("The sync is ready to start.");
}

SyncAction *MainWizard::syncAction() const
{
    return action;
}

void MainWizard::stopWork()
{
    if (preparation)
        preparation->abort();
    if (action)
        action->abort();
}

void MainWizard::reject()
{
    stopWork();
    QWizard::reject();
}
