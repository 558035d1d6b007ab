#include "FinishingUpPage.h"

#include <QLabel>
#include <QVBoxLayout>

FinishingUpPage::FinishingUpPage()
{
    setTitle(QStringLiteral("Done"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Sync has finished! Start the Minecraft launcher to play."));
    label->setWordWrap(true);
    layout->addWidget(label);
}
