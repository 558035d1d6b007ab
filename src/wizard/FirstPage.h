#pragma once

#include <QWizardPage>

class QLabel;
class QVBoxLayout;
class SyncAction;

// What the two possible first pages share: the window shows before the sync action exists, so the
// page says what is under way and keeps its commit button disabled until the action arrives.
class FirstPage : public QWizardPage
{
    Q_OBJECT

public:
    // action may be null: setAction() brings it later.
    explicit FirstPage(SyncAction *action, QWidget *parent = nullptr);

    void setAction(SyncAction *action);
    // The short line under the page's text while the action is still being prepared.
    void showWaiting(const QString &text);
    QString waitingText() const;

    bool isComplete() const override;
    bool validatePage() override;
    int nextId() const override;

protected:
    // Puts the waiting line at the end of the page's layout.
    void addWaitingLine(QVBoxLayout *layout);
    // Whether the page leads to the choice of optional mods, which then commits instead of it.
    virtual bool leadsToModChoice() const { return false; }
    // The action has arrived.
    virtual void actionArrived() {}

    SyncAction *action = nullptr;

private:
    QLabel *waitingLabel = nullptr;
};
