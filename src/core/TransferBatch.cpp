#include "TransferBatch.h"

#include "FileSystem.h"
#include "SiteDocuments.h"

#include <utility>

namespace {

// The queue's messages put their own quotes around the name, translated ones in some languages;
// inside them it is escaped and bounded as every text from outside is.
QString shownInQuotes(const QString &name)
{
    const QString quoted = SiteDocuments::quoted(name);
    return quoted.sliced(1, quoted.size() - 2);
}

} // namespace

TransferBatch::TransferBatch(TransferQueue *queue, QObject *parent)
    : QObject(parent)
    , queue(queue)
{
    connect(queue, &TransferQueue::transferFinished, this, &TransferBatch::onTransferFinished);
}

void TransferBatch::add(const QUrl &url, const QDir &folder, const QString &fileName,
                        std::optional<TransferQueue::Expected> expected, const QString &shownName)
{
    const Result<int> queued = queue->tryEnqueue(url, folder, fileName, std::move(expected),
                                                 shownInQuotes(shownName.isEmpty() ? fileName : shownName));
    if (!queued) {
        ++refusalsPending;
        QMetaObject::invokeMethod(
            this,
            [this, message = queued.message()] {
                --refusalsPending;
                end(message, {});
            },
            Qt::QueuedConnection);
        return;
    }
    running.insert(queued.value(), folder.path());
}

void TransferBatch::addChecked(const QUrl &url, const QDir &folder, const QString &fileName,
                               std::optional<TransferQueue::Expected> expected, const QString &shownName,
                               TransferQueue::CheckedTarget checked)
{
    running.insert(queue->enqueueChecked(url, folder, fileName, std::move(expected),
                                         shownInQuotes(shownName.isEmpty() ? fileName : shownName), checked),
                   folder.path());
}

void TransferBatch::onTransferFinished(int id, const QString &failure)
{
    const auto transfer = running.constFind(id);
    if (transfer == running.constEnd())
        return;
    const QString folder = *transfer;
    running.erase(transfer);
    end(failure, folder);
}

void TransferBatch::end(const QString &failure, const QString &folder)
{
    ++ended;
    if (failure.isEmpty())
        foldersWritten.insert(folder);
    else
        emit transferFailed(failure);
    if (running.isEmpty() && refusalsPending == 0) {
        const QSet<QString> folders = std::exchange(foldersWritten, {});
        QString failed;
        QString reason;
        if (!FileSystem::syncDirectories(folders.values(), &failed, &reason))
            emit transferFailed(
                tr("The folder %1 could not be synced to disk: %2.")
                    .arg(SiteDocuments::quoted(QDir::toNativeSeparators(failed), 300), reason));
    }
    emit transferEnded();
}
