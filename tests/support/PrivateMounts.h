#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Mounts for one test case, in a mount namespace of this process alone: the machine never sees
// them, and they vanish with the process even if it crashes. Needs root on Linux (CI runs as
// root); elsewhere available() is false and a test skips.
class PrivateMounts
{
public:
    PrivateMounts() = default;
    PrivateMounts(const PrivateMounts &) = delete;
    PrivateMounts &operator=(const PrivateMounts &) = delete;
    ~PrivateMounts();

    static bool available();

    // A tmpfs of that size on directory.
    bool smallFileSystem(const QString &directory, int kilobytes);
    // Makes directory read-only through a bind mount.
    bool readOnly(const QString &directory);

private:
    bool remember(const QByteArray &target, bool mounted);

    QList<QByteArray> targets;
};

// Fills the file system that holds directory, leaving `room` bytes (whole pages).
bool fillFileSystem(const QString &directory, qsizetype room);

// Why a case that needs a small file system, or a read-only mount, skips: onLinux on Linux, where
// root is what is missing; elsewhere that these mounts are Linux's own.
const char *noTmpfs(const char *onLinux);
const char *noReadOnlyMount(const char *onLinux);
