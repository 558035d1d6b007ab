#pragma once

#include "TransferQueue.h"

#include <QDir>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

// The file transfers one owner started on a transfer queue that others share, told apart from
// theirs. Each one's end is reported once, a failure just before it. When the last one running has
// ended, the folders that files arrived in are synced to disk before that end is reported: a full
// count of ends means the new names are durable. Transfers added after that form the next group.
class TransferBatch : public QObject
{
    Q_OBJECT

public:
    explicit TransferBatch(TransferQueue *queue, QObject *parent = nullptr);

    // Queues a GET of url into folder under fileName. shownName names the file in messages (the
    // path relative to the profile folder, a mod's name); fileName when empty. A target that
    // TransferQueue::checkTarget() refuses is never sent: it ends from the event loop with that
    // message, as any other failure does. Callers that must refuse at once check first.
    void add(const QUrl &url, const QDir &folder, const QString &fileName,
             std::optional<TransferQueue::Expected> expected = std::nullopt, const QString &shownName = {});
    // The same for a target that TransferQueue::checkTarget() passed a moment ago, as the callers
    // that refuse at once have done.
    void addChecked(const QUrl &url, const QDir &folder, const QString &fileName,
                    std::optional<TransferQueue::Expected> expected = std::nullopt,
                    const QString &shownName = {}, TransferQueue::CheckedTarget checked = {});

    // The transfers added so far that have ended, whatever their outcome.
    int endedCount() const { return ended; }
    TransferQueue *transferQueue() const { return queue; }

signals:
    // A message for the player naming the file, or the folder that could not be synced.
    void transferFailed(const QString &message);
    void transferEnded();

private:
    void onTransferFinished(int id, const QString &failure);
    void end(const QString &failure, const QString &folder);

    TransferQueue *queue;
    // The folder of each transfer still running, by the queue's id.
    QHash<int, QString> running;
    int refusalsPending = 0;
    // Since the last group ended.
    QSet<QString> foldersWritten;
    int ended = 0;
};
