#include "FirstPage.h"

#include "MainWizard.h"
#include "PageFlow.h"
#include "SyncAction.h"

#include <QLabel>
#include <QVBoxLayout>

FirstPage::FirstPage(SyncAction *action, QWidget *parent)
    : QWizardPage(parent)
    , action(action)
    , waitingLabel(new QLabel(this))
{
    waitingLabel->setTextFormat(Qt::PlainText);
    waitingLabel->setWordWrap(true);
    waitingLabel->setAccessibleName(tr("Preparation status"));
    waitingLabel->setVisible(false);
}

void FirstPage::addWaitingLine(QVBoxLayout *layout)
{
    layout->addStretch();
    layout->addWidget(waitingLabel);
}

void FirstPage::setAction(SyncAction *action)
{
    this->action = action;
    waitingLabel->clear();
    waitingLabel->setVisible(false);
    actionArrived();
    emit completeChanged();
}

void FirstPage::showWaiting(const QString &text)
{
    if (action)
        return;
    waitingLabel->setText(text);
    waitingLabel->setVisible(true);
}

QString FirstPage::waitingText() const
{
    return waitingLabel->isVisible() ? waitingLabel->text() : QString();
}

bool FirstPage::isComplete() const
{
    return action != nullptr;
}

bool FirstPage::validatePage()
{
    if (action && leadsToModChoice())
        return true;
    return action && PageFlow::commitFirstPage(action, this);
}

int FirstPage::nextId() const
{
    if (action && leadsToModChoice())
        return MainWizard::OptionalModsPageId;
    return action ? PageFlow::nextIdAfterFirstPage(action) : int(MainWizard::SyncPageId);
}
