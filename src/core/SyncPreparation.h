#pragma once

#include "Reconcile.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <memory>

class SiteDocumentChain;
class SyncAction;
class TransferQueue;

// Everything between start-up and a sync action ready to run: the site's documents through one
// transfer queue, then the look at the player's files on a worker thread, then the action, which
// takes that queue over. A task with one end: actionReady (or metadataReady), failed with the
// player's message, or aborted, after which nothing more comes, no transfer runs and nothing is
// left on disk.
class SyncPreparation : public QObject
{
    Q_OBJECT

public:
    enum class Goal { Metadata, Action };
    enum class Stage { ContactingServer, CheckingFiles };

    explicit SyncPreparation(QString publicKey, QObject *parent = nullptr);
    ~SyncPreparation() override;

    void start(Goal goal = Goal::Action);
    void abort();

    Stage stage() const { return currentStage; }
    // The queue until the action takes it over; nullptr after.
    TransferQueue *transferQueue() const { return queue; }

signals:
    void stageChanged(SyncPreparation::Stage stage);
    // Every document checked and accepted, before anything is downloaded or run.
    void documentsAccepted(const AcceptedSite &site);
    void metadataReady(const SyncMetadata &metadata);
    // The receiver owns the action.
    void actionReady(SyncAction *action);
    void failed(const QString &message);

private:
    void onAccepted(const AcceptedSite &site);
    void onPlanned();
    void fail(const QString &message);

    const QString publicKey;
    Goal goal = Goal::Action;
    Stage currentStage = Stage::ContactingServer;
    bool profileExisted = false;
    bool ended = false;
    TransferQueue *queue = nullptr;
    SiteDocumentChain *chain = nullptr;
    QFutureWatcher<SyncMetadata> *planWatcher = nullptr;
    std::shared_ptr<std::atomic_bool> cancelled = std::make_shared<std::atomic_bool>(false);
};
