#pragma once

#include <QPointer>
#include <QWizard>

class FirstPage;
class OptionalModsPage;
class SyncAction;
class SyncPage;
class SyncPreparation;

class MainWizard : public QWizard
{
    Q_OBJECT

public:
    // Only one of the first two pages is in a wizard: Welcome when the profile folder is missing,
    // Existing Instance when it is there.
    // The optional mods' page comes between the first page and the sync page when the site has
    // optional mods: always before a first install, on the player's request before an update.
    enum PageId { WelcomePageId, ExistingInstancePageId, OptionalModsPageId, SyncPageId, FinishingPageId };

    // Takes ownership of the action.
    explicit MainWizard(SyncAction *action, QWidget *parent = nullptr);
    // Opens before the action exists: the first page tells what the preparation is doing and waits
    // for its action. Takes ownership of the preparation; its failure is the caller's to report.
    explicit MainWizard(SyncPreparation *preparation, QWidget *parent = nullptr);

    // Takes ownership of the action and lets the first page go on.
    void setAction(SyncAction *action);
    SyncAction *syncAction() const;
    // Stops whatever runs for the window: the preparation, or the action.
    void stopWork();

    // Cancel, Escape and the close button: whatever the action started stops here.
    void reject() override;

private:
    explicit MainWizard(QWidget *parent);
    void showStage();

    QPointer<SyncAction> action;
    QPointer<SyncPreparation> preparation;
    FirstPage *firstPage = nullptr;
    SyncPage *syncPage = nullptr;
    OptionalModsPage *optionalModsPage = nullptr;
};
