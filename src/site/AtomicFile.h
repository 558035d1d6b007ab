#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

// Files reach their real name whole or not at all: through a temporary file beside the target
// that is written, flushed and synced, each step checked, before it is renamed into place. A
// failure leaves the target as it was and no temporary file behind.
namespace AtomicFile {

// Empty when bytes are at path, else a clause naming the file ("cannot write "x": No space left on
// device"). systemError, when given, receives the operating system's reason alone.
QString write(const QString &path, const QByteArray &bytes, QString *systemError = nullptr);

struct Copy
{
    QString error;     // empty when the copy is in place, else a clause naming the file
    qint64 size = 0;   // bytes written to the copy
    QByteArray sha256; // of exactly those bytes, 32 raw bytes
};

// Streams source into target and hashes what it writes, so the digest is that of the committed
// copy: a copy cut short by a full disk or a source that shrank midway never reaches target.
Copy copy(const QString &source, const QString &target);

// For a file that must never replace another (a secret key): creates path only when nothing is
// there, with the permissions from its first byte, then writes, flushes and syncs it; removes it
// again when a step fails. Returns like write().
QString createNew(const QString &path, const QByteArray &bytes,
                  std::optional<QFileDevice::Permissions> permissions, QString *systemError = nullptr);

// The system's reason for a failed write, flush or sync (systemCode: errno, cleared before the
// call): Qt's own error string for them is often "Unknown error", while errno still says "No space
// left on device". The file's error string when errno says nothing.
QString systemReason(const QFileDevice &file, int systemCode);

} // namespace AtomicFile
