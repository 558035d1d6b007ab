#pragma once

#include <QString>

class QFileInfo;

// The few file system rules that differ between platforms, each in one place.
namespace FileSystem {

// Makes the renames done inside directoryPath durable. A no-op where the platform has no directory
// fsync (Windows, whose renames are journaled with the file). False when the sync failed.
bool syncDirectory(const QString &directoryPath);

// Whether file names differ by letter case on this platform's usual file systems: not on Windows
// (NTFS) nor macOS (APFS), yes elsewhere.
Qt::CaseSensitivity fileNameCaseSensitivity();

// Whether the entry is itself a link (a symbolic link, or an NTFS junction), whatever it points to
// and whether that exists. Such an entry is never read, written or deleted through.
bool isLink(const QFileInfo &info);

// Removes the link at path itself, never what it points to, a linked directory included. False with
// the reason in errorString when it could not be removed.
bool removeLink(const QString &path, QString *errorString = nullptr);

} // namespace FileSystem
