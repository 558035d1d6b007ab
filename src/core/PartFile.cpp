#include "PartFile.h"

#include "AtomicFile.h"
#include "FileSystem.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>

PartFile::PartFile(QString targetPath)
    : target(std::move(targetPath))
{
}

PartFile::~PartFile()
{
    if (committed || file.fileName().isEmpty())
        return;
    file.close();
    file.remove();
}

QString PartFile::open()
{
    // NewOnly creates the file or fails; it never opens one that is there, nor follows a link
    // planted under the chosen name.
    constexpr int attempts = 8;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const QString candidate = QStringLiteral("%1.%2.part")
                                      .arg(target)
                                      .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        file.setFileName(candidate);
        errno = 0;
        // Unbuffered: the reply's chunks go straight to the file, without another copy.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            static std::atomic<quint64> opened{0};
            order = ++opened;
            return {};
        }
        const int code = errno;
        file.setFileName(QString());
        if (code != EEXIST)
            return AtomicFile::systemReason(file, code);
    }
    return QCoreApplication::translate("PartFile", "no unused temporary name was found");
}

QString PartFile::write(QByteArrayView bytes)
{
    errno = 0;
    const qint64 count = file.write(bytes.data(), bytes.size());
    if (count != bytes.size())
        return AtomicFile::systemReason(file, errno);
    written += count;
    return {};
}

QString PartFile::truncate()
{
    errno = 0;
    if (!file.resize(0) || !file.seek(0))
        return AtomicFile::systemReason(file, errno);
    written = 0;
    return {};
}

QString PartFile::sync()
{
    errno = 0;
    if (!FileSystem::syncFile(file.handle()))
        return AtomicFile::systemReason(file, errno);
    return {};
}

QString PartFile::commit()
{
    // Asked of the open file, where that is the stamp it keeps: no look-up by name.
    stamp = FileSystem::fileStampOf(file.handle());
    // Windows renames only a closed file.
    file.close();
    QString reason;
    if (!FileSystem::replaceFile(file.fileName(), target, &reason)) {
        stamp.reset();
        return reason;
    }
    committed = true;
    if (!stamp)
        stamp = FileSystem::fileStamp(target);
    return {};
}
