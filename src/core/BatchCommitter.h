#pragma once

#include "FileSystem.h"

#include <QDir>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>
#include <vector>

class PartFile;
class QThreadPool;

// Gives files that arrived whole and checked their real names, in batches, on a thread of its own:
// each sync of a file system costs about the same for one file as for hundreds, and a sync per file
// made a pack's many small files cost milliseconds each, on the thread that reads the network.
class BatchCommitter : public QObject
{
    Q_OBJECT

public:
    // Arrived files wait at most this long for others to share their batch's sync, and at most
    // this many share one: the open files stay well below a system's limit.
    static constexpr std::chrono::milliseconds gathering{200};
    static constexpr std::size_t maxBatch = 128;

    explicit BatchCommitter(QObject *parent = nullptr);
    // Waits for a batch under way.
    ~BatchCommitter() override;

    // A file whose transfer proved good; directory names the disk in the words for a failure.
    void add(int id, std::shared_ptr<PartFile> part, const QDir &directory);
    // Starts a batch now, or, while moreComing, once it is full or has gathered for long enough.
    void flush(bool moreComing);
    // Files waiting for a batch never take their names; a batch under way completes each of its
    // files or removes its temporary one, and is waited for. No committed() follows for either.
    void abort();

    // "the disk is full" where that is why a write failed: Qt reports it as "Unknown error" on some
    // paths, and the player needs to hear which it is.
    static QString describeFileError(const QString &reason, const QDir &directory);

signals:
    // Once per file added, unless aborted: problem is empty when it took its name, with the stamp
    // it had then.
    void committed(int id, const QString &problem, const QString &targetPath,
                   const std::optional<FileSystem::FileStamp> &stamp);

private:
    struct Arrival
    {
        int id = 0;
        std::shared_ptr<PartFile> part;
        QDir directory;
    };

    void startBatch();

    std::unique_ptr<QThreadPool> pool;
    std::vector<Arrival> arrived;
    bool running = false;
    bool moreExpected = false;
    QTimer gatherTimer;
    // Bumped by abort(): results of a batch started before it are dropped.
    int generation = 0;
};
