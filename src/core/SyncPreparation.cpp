#include "SyncPreparation.h"

#include "ActionFactory.h"
#include "ProfileSyncAction.h"
#include "SiteDocumentChain.h"
#include "StartupChecks.h"
#include "TransferQueue.h"

#include <QtConcurrent/QtConcurrentRun>

SyncPreparation::SyncPreparation(QString publicKey, QObject *parent)
    : QObject(parent)
    , publicKey(std::move(publicKey))
    , queue(new TransferQueue(this))
{
}

SyncPreparation::~SyncPreparation()
{
    abort();
}

void SyncPreparation::start(Goal goal)
{
    this->goal = goal;
    // Tested before any document arrives, as the window chooses its first page by it: the action
    // must be the kind that page announces.
    profileExisted = StartupChecks::profileFolderExists();
    chain = new SiteDocumentChain(queue, publicKey, this);
    connect(chain, &SiteDocumentChain::accepted, this, &SyncPreparation::onAccepted);
    connect(chain, &SiteDocumentChain::refused, this, &SyncPreparation::fail);
    chain->start();
}

void SyncPreparation::abort()
{
    if (ended)
        return;
    ended = true;
    cancelled->store(true);
    if (queue)
        queue->abort();
    // The look at the files may still be reading on its thread; its result is dropped. Later, not
    // now: this may run inside one of their signals.
    if (planWatcher) {
        planWatcher->disconnect(this);
        planWatcher->deleteLater();
        planWatcher = nullptr;
    }
    if (chain) {
        chain->disconnect(this);
        chain->deleteLater();
        chain = nullptr;
    }
}

void SyncPreparation::onAccepted(const AcceptedSite &site)
{
    if (ended)
        return;
    emit documentsAccepted(site);
    // A receiver may have aborted.
    if (ended)
        return;
    currentStage = Stage::CheckingFiles;
    emit stageChanged(currentStage);
    planWatcher = new QFutureWatcher<SyncMetadata>(this);
    connect(planWatcher, &QFutureWatcherBase::finished, this, &SyncPreparation::onPlanned);
    // Hashing a large profile takes a while; the window stays responsive meanwhile.
    planWatcher->setFuture(QtConcurrent::run([site, cancelled = cancelled] {
        return Reconcile::plan(site, cancelled.get());
    }));
}

void SyncPreparation::onPlanned()
{
    if (ended)
        return;
    const SyncMetadata metadata = planWatcher->result();
    planWatcher->deleteLater();
    planWatcher = nullptr;
    ended = true;
    if (goal == Goal::Metadata) {
        emit metadataReady(metadata);
        return;
    }
    TransferQueue *handedOver = queue;
    queue = nullptr;
    ProfileSyncAction *action = ActionFactory::build(metadata, profileExisted, handedOver);
    emit actionReady(action);
}

void SyncPreparation::fail(const QString &message)
{
    if (ended)
        return;
    ended = true;
    if (queue)
        queue->abort();
    emit failed(message);
}
