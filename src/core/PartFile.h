#pragma once

#include "FileSystem.h"

#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <optional>

// The bytes of a download so far, in a temporary file beside its target ("<name>.<random>.part").
// It takes the target's name only through commit(), after its data was synced; destroyed before
// that it is removed, so a failed or aborted transfer leaves nothing behind. It outlives a failed
// try, so that the next try can continue where the last one stopped.
class PartFile
{
public:
    explicit PartFile(QString targetPath);
    ~PartFile();
    PartFile(const PartFile &) = delete;
    PartFile &operator=(const PartFile &) = delete;

    // Each returns empty on success, else the system's reason ("No space left on device").
    QString open();
    QString write(QByteArrayView bytes);
    // Drops everything written, for a transfer that starts over.
    QString truncate();
    QString sync();
    // Closes the file and renames it onto the target, replacing what is there.
    QString commit();
    // What the committed file's stamp was as it took its name.
    const std::optional<FileSystem::FileStamp> &committedStamp() const { return stamp; }

    qint64 size() const { return written; }
    // Grows with every file opened: tells which of two was opened first.
    quint64 openOrder() const { return order; }
    int handle() const { return file.handle(); }
    const QString &targetPath() const { return target; }
    QString temporaryPath() const { return file.fileName(); }

private:
    QString target;
    QFile file;
    qint64 written = 0;
    quint64 order = 0;
    bool committed = false;
    std::optional<FileSystem::FileStamp> stamp;
};
