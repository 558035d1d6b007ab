#include "BatchCommitter.h"

#include "PartFile.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStorageInfo>
#include <QThreadPool>

#include <algorithm>

BatchCommitter::BatchCommitter(QObject *parent)
    : QObject(parent)
    , pool(std::make_unique<QThreadPool>())
{
    pool->setMaxThreadCount(1);
    gatherTimer.setSingleShot(true);
    gatherTimer.setInterval(gathering);
    connect(&gatherTimer, &QTimer::timeout, this, &BatchCommitter::startBatch);
}

BatchCommitter::~BatchCommitter()
{
    abort();
}

QString BatchCommitter::describeFileError(const QString &reason, const QDir &directory)
{
    const QStorageInfo storage(directory);
    if (storage.isValid() && storage.bytesAvailable() < 64 * 1024)
        return QCoreApplication::translate("TransferQueue", "the disk is full");
    return reason;
}

void BatchCommitter::add(int id, std::shared_ptr<PartFile> part, const QDir &directory)
{
    arrived.push_back({id, std::move(part), directory});
}

void BatchCommitter::flush(bool moreComing)
{
    moreExpected = moreComing;
    if (running || arrived.empty())
        return;
    // While more are on their way, a batch waits a moment for them; the last files of a run go at
    // once.
    if (moreComing && arrived.size() < maxBatch) {
        if (!gatherTimer.isActive())
            gatherTimer.start();
        return;
    }
    startBatch();
}

void BatchCommitter::startBatch()
{
    gatherTimer.stop();
    if (running || arrived.empty())
        return;
    running = true;
    // Everything that arrived while the last batch was being synced goes together.
    auto batch = std::make_shared<std::vector<Arrival>>(std::move(arrived));
    arrived.clear();
    const int startedIn = generation;
    pool->start([this, batch, startedIn] {
        std::vector<const PartFile *> byAge;
        for (const Arrival &arrival : *batch)
            byAge.push_back(arrival.part.get());
        std::sort(byAge.begin(), byAge.end(), [](const PartFile *a, const PartFile *b) {
            return a->openOrder() < b->openOrder();
        });
        QList<int> handles;
        for (const PartFile *part : byAge)
            handles.append(part->handle());
        const bool allSafe = FileSystem::syncFileSystemsOf(handles);
        QStringList problems;
        for (const Arrival &arrival : *batch) {
            // Where the file system's sync could not vouch for every file, each one's own sync
            // finds nothing left to write but reports an error in writing it out, a full disk say.
            QString reason = allSafe ? QString() : arrival.part->sync();
            if (reason.isEmpty())
                reason = arrival.part->commit();
            problems.append(reason.isEmpty() ? QString()
                                             : QCoreApplication::translate("TransferQueue",
                                                                           "the file could not be saved (%1)")
                                                   .arg(describeFileError(reason, arrival.directory)));
        }
        QMetaObject::invokeMethod(
            this,
            [this, batch, startedIn, problems] {
                // After an abort, running was cleared there and may be a newer batch's.
                if (startedIn != generation)
                    return;
                running = false;
                const QPointer<BatchCommitter> self(this);
                for (qsizetype index = 0; index < qsizetype(batch->size()); ++index) {
                    // Whoever hears of a file may abort the rest, or end this committer.
                    if (!self || startedIn != generation)
                        return;
                    const Arrival &arrival = batch->at(index);
                    emit committed(arrival.id, problems.at(index), arrival.part->targetPath(),
                                   arrival.part->committedStamp());
                }
                flush(moreExpected);
            },
            Qt::QueuedConnection);
    });
}

void BatchCommitter::abort()
{
    ++generation;
    arrived.clear();
    gatherTimer.stop();
    // A commit under way either completes a whole file or removes its temporary one; either way
    // nothing partial stays once it returns.
    pool->waitForDone();
    running = false;
}
