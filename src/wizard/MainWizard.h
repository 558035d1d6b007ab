#pragma once

#include <QWizard>

class SyncAction;

class MainWizard : public QWizard
{
    Q_OBJECT

public:
    // Only one of the first two pages is in a wizard: Welcome when the profile folder is missing,
    // Existing Instance when it is there.
    enum PageId { WelcomePageId, ExistingInstancePageId, SyncPageId, FinishingPageId };

    // Takes ownership of the action.
    explicit MainWizard(SyncAction *action, QWidget *parent = nullptr);

    // Cancel, Escape and the close button: whatever the action started stops here.
    void reject() override;

private:
    SyncAction *action;
};
