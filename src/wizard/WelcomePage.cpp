#include "WelcomePage.h"

#include "OptionalModsPage.h"

#include <QLabel>
#include <QVBoxLayout>

WelcomePage::WelcomePage(SyncAction *action, QWidget *parent)
    : FirstPage(action, parent)
{
    setTitle(tr("Welcome to Corvane!"));
    auto *layout = new QVBoxLayout(this);
    setCommitPage(true);
    setButtonText(QWizard::CommitButton, tr("Create >"));

    auto *label =
        new QLabel(tr("Corvane is a platform distributed by your server owner to streamline the installation "
                      "and updating of mods. <br><br><b>Having trouble connecting to the Minecraft "
                      "server?</b> Try re-running Corvane."),
                   this);
    label->setWordWrap(true);
    layout->addWidget(label);
    addWaitingLine(layout);
}

bool WelcomePage::leadsToModChoice() const
{
    return OptionalModsPage::offersChoice(action);
}

void WelcomePage::actionArrived()
{
    setCommitPage(!leadsToModChoice());
}
