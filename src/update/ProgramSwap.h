#pragma once

#include <QString>

#include <functional>

// Puts a new program's package in place of the running one so that the folder the player starts
// always holds one whole program: the old one or the new one, never a mix that stays.
namespace ProgramSwap {

// The file system steps a swap takes. Tests replace them to interrupt a swap at any step.
struct Operations
{
    // Trades the places of two folders in one step. False with the reason; *unsupported when the
    // platform or the file system has no such step, and nothing was done.
    std::function<bool(const QString &first, const QString &second, QString *error, bool *unsupported)>
        exchange;
    // Moves one file (or an empty folder) to a path whose folder exists. False with the reason.
    std::function<bool(const QString &from, const QString &to, QString *error)> rename;
    // Creates a folder and its parents. False when it cannot.
    std::function<bool(const QString &path)> makeFolder;
};

// The real steps: renameat2(RENAME_EXCHANGE) on Linux, renamex_np(RENAME_SWAP) on macOS, none on
// Windows, where a running program's folder may not be renamed.
Operations systemOperations();

struct Result
{
    QString error; // empty when root holds the new package
    // Only when a failed swap could not be undone: root may hold a mix, and the old files lie here.
    QString oldFilesAt;
};

// Puts the package at newRoot in place of the program at root. The two folders trade places in
// one step where the file system can; otherwise file by file: every old file is moved into aside
// (a new folder beside), then every new file into root, and a failed step moves everything back.
// Afterwards root holds exactly the new package's files and the old program lies at newRoot or in
// aside; after a failure root holds the old program as it was.
Result swap(const QString &root, const QString &newRoot, const QString &aside,
            const Operations &operations = systemOperations());

// The file-by-file way alone: on Windows always, elsewhere where folders cannot trade places.
Result swapFileByFile(const QString &root, const QString &newRoot, const QString &aside,
                      const Operations &operations = systemOperations());

} // namespace ProgramSwap
