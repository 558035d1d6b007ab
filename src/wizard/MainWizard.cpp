#include "MainWizard.h"

#include "ExistingInstancePage.h"
#include "FinishingUpPage.h"
#include "Initialise.h"
#include "SyncAction.h"
#include "SyncPage.h"
#include "WelcomePage.h"

MainWizard::MainWizard(SyncAction *action, QWidget *parent)
    : QWizard(parent)
    , action(action)
{
    action->setParent(this);
    // Replaces the whole set, so nothing the style turns on by default stays on.
    setOptions(QWizard::NoCancelButtonOnLastPage);

    if (Initialise::isInstallDirExist()) {
        setPage(ExistingInstancePageId, new ExistingInstancePage(action, this));
        setStartId(ExistingInstancePageId);
    } else {
        setPage(WelcomePageId, new WelcomePage(action, this));
        setStartId(WelcomePageId);
    }
    setPage(SyncPageId, new SyncPage(action, this));
    setPage(FinishingPageId, new FinishingUpPage(this));

    setMinimumHeight(400);
    setWindowTitle(tr("Corvane"));
}

void MainWizard::reject()
{
    action->abort();
    QWizard::reject();
}
