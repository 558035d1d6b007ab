#include "AtomicFile.h"

#include "SiteDocuments.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>

#include <cerrno>

#if defined(Q_OS_WIN)
#include <io.h>
#else
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 copyChunkSize = 256 * 1024;

QString shown(const QString &path)
{
    // Long enough for any path a file system stores.
    return SiteDocuments::quoted(path, 300);
}

QString failure(const QString &verb, const QString &path, const QString &reason, QString *systemError)
{
    if (systemError)
        *systemError = reason;
    return u"cannot %1 %2: %3"_s.arg(verb, shown(path), reason);
}

// A file system may report a full disk or an I/O error only when the data goes out (delayed
// allocation, network file systems); QSaveFile::commit() syncs too but ignores the result.
bool syncToDisk(QFileDevice &file)
{
    const int handle = file.handle();
    if (handle < 0)
        return true; // no descriptor to sync; commit() does what it can
#if defined(Q_OS_WIN)
    return _commit(handle) == 0;
#else
    return fsync(handle) == 0;
#endif
}

// Empty when all bytes went out, else the reason.
QString writeAll(QFileDevice &file, const QByteArray &bytes)
{
    errno = 0;
    if (file.write(bytes) != bytes.size())
        return AtomicFile::systemReason(file, errno);
    return {};
}

// Flushes Qt's buffer and syncs; empty when both went through, else the reason.
QString flushAndSync(QFileDevice &file)
{
    errno = 0;
    if (!file.flush() || !syncToDisk(file))
        return AtomicFile::systemReason(file, errno);
    return {};
}

// Qt 6.4's QSaveFile::commit() ignores a failed final flush: on a full disk it would rename a cut
// copy into place. So the buffer is flushed, and the data synced, before commit.
QString commit(QSaveFile &file, const QString &path, QString *systemError)
{
    if (const QString reason = flushAndSync(file); !reason.isEmpty()) {
        file.cancelWriting();
        return failure(u"write"_s, path, reason, systemError);
    }
    if (!file.commit())
        return failure(u"write"_s, path, file.errorString(), systemError);
    return {};
}

} // namespace

namespace AtomicFile {

QString write(const QString &path, const QByteArray &bytes, QString *systemError)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(u"write"_s, path, file.errorString(), systemError);
    if (const QString reason = writeAll(file, bytes); !reason.isEmpty()) {
        file.cancelWriting();
        return failure(u"write"_s, path, reason, systemError);
    }
    return commit(file, path, systemError);
}

Copy copy(const QString &source, const QString &target)
{
    Copy result;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        result.error = failure(u"read"_s, source, in.errorString(), nullptr);
        return result;
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        result.error = failure(u"write"_s, target, out.errorString(), nullptr);
        return result;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const qint64 expected = in.size();
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(copyChunkSize);
        if (chunk.isEmpty()) {
            if (in.error() == QFileDevice::NoError)
                break;
            out.cancelWriting();
            result.error = failure(u"read"_s, source, in.errorString(), nullptr);
            return result;
        }
        if (const QString reason = writeAll(out, chunk); !reason.isEmpty()) {
            out.cancelWriting();
            result.error = failure(u"write"_s, target, reason, nullptr);
            return result;
        }
        hash.addData(chunk);
        result.size += chunk.size();
    }
    // A source that changed size while it was read is no file anyone meant to copy.
    if (result.size != expected || result.size != in.size()) {
        out.cancelWriting();
        result.error = u"cannot read %1 whole: it changed while it was copied"_s.arg(shown(source));
        result.size = 0;
        return result;
    }
    result.error = commit(out, target, nullptr);
    if (result.error.isEmpty())
        result.sha256 = hash.result();
    else
        result.size = 0;
    return result;
}

QString createNew(const QString &path, const QByteArray &bytes,
                  std::optional<QFileDevice::Permissions> permissions, QString *systemError)
{
    QFile file(path);
    // NewOnly never replaces a file that appeared since a check; QSaveFile's temporary file would
    // be readable by others until its permissions were set.
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::NewOnly;
    if (!(permissions ? file.open(mode, *permissions) : file.open(mode)))
        return failure(u"create"_s, path, file.errorString(), systemError);
    QString reason = writeAll(file, bytes);
    if (reason.isEmpty())
        reason = flushAndSync(file);
    if (reason.isEmpty()) {
        file.close();
        if (file.error() == QFileDevice::NoError)
            return {};
        reason = file.errorString();
    }
    // QFile::remove() keeps a file whose closing flush fails, as it does on a full disk.
    file.close();
    QFile::remove(path);
    return failure(u"write"_s, path, reason, systemError);
}

} // namespace AtomicFile

QString AtomicFile::systemReason(const QFileDevice &file, int systemCode)
{
    if (systemCode != 0)
        return qt_error_string(systemCode);
    return file.errorString();
}
