#include "FinishingUpPage.h"

#include "LauncherProfiles.h"

#include <QLabel>
#include <QVBoxLayout>

FinishingUpPage::FinishingUpPage(QWidget *parent)
    : QWizardPage(parent)
{
    setTitle(tr("Done"));
    auto *layout = new QVBoxLayout(this);
    // The launcher's own words: its Play tab has the list of installations beside the Play button.
    auto *label = new QLabel(tr("Sync has finished! To play:\n\n"
                                "1. Open the Minecraft Launcher.\n"
                                "2. In the list of installations beside the Play button, choose \"%1\".\n"
                                "3. Press Play.\n\n"
                                "The Installations tab of the launcher lists \"%1\" too.")
                                 .arg(LauncherProfiles::entryName),
                             this);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    layout->addWidget(label);
}
