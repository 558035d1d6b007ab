#pragma once

#include <QString>

// The few file system rules that differ between platforms, each in one place.
namespace FileSystem {

// Makes the renames done inside directoryPath durable. A no-op where the platform has no directory
// fsync (Windows, whose renames are journaled with the file). False when the sync failed.
bool syncDirectory(const QString &directoryPath);

// Whether file names differ by letter case on this platform's usual file systems: not on Windows
// (NTFS) nor macOS (APFS), yes elsewhere.
Qt::CaseSensitivity fileNameCaseSensitivity();

} // namespace FileSystem
