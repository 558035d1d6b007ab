#include "MainWizard.h"

#include "ExistingInstancePage.h"
#include "FinishingUpPage.h"
#include "Initialise.h"
#include "SyncPage.h"
#include "WelcomePage.h"

MainWizard::MainWizard(SyncAction *action)
    : QWizard(nullptr)
    , action(action)
{
    // Replaces the whole set, so nothing the style turns on by default stays on.
    setOptions(QWizard::NoCancelButtonOnLastPage);

    if (Initialise::isInstallDirExist())
        addPage(new ExistingInstancePage(action, nullptr));
    else
        addPage(new WelcomePage(action, nullptr));
    addPage(new SyncPage(action, nullptr));
    addPage(new FinishingUpPage);

    setMinimumHeight(400);
    setWindowTitle(QStringLiteral("Corvane"));
}
