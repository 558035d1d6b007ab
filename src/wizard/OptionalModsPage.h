#pragma once

#include <QList>
#include <QWizardPage>

class ProfileSyncAction;
class QCheckBox;
class QScrollArea;
class QVBoxLayout;
class SyncAction;

// The site's optional mods as check boxes, a ticked one installed: before the first install, and on
// a later run when the player asks for it from the existing-instance page. Its commit applies the
// choice to the action and then goes on as the first page would have.
class OptionalModsPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit OptionalModsPage(QWidget *parent = nullptr);

    // Whether the action has optional mods to offer.
    static bool offersChoice(const SyncAction *action);

    void setAction(SyncAction *action);
    void initializePage() override;
    bool isComplete() const override;
    bool validatePage() override;
    int nextId() const override;

private:
    ProfileSyncAction *syncAction() const;

    SyncAction *action = nullptr;
    QScrollArea *scrollArea = nullptr;
    QList<QCheckBox *> boxes; // in the pack's order
};
