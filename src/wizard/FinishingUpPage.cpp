#include "FinishingUpPage.h"

#include <QLabel>
#include <QVBoxLayout>

FinishingUpPage::FinishingUpPage(QWidget *parent)
    : QWizardPage(parent)
{
    setTitle(tr("Done"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("Sync has finished! Start the Minecraft launcher to play."), this);
    label->setWordWrap(true);
    layout->addWidget(label);
}
