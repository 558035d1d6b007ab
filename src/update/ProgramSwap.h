#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Puts a new program's package in place of the running one so that the folder the player starts
// always holds one whole program: the old one or the new one, never a mix that stays.
namespace ProgramSwap {

// The real steps that Operations defaults to.
bool removeEmptyFolder(const QString &path);
QString writeFileDurably(const QString &path, const QByteArray &bytes);
bool removeFileDurably(const QString &path);
bool removeFolderTree(const QString &path);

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
    // Removes an empty folder. False when it cannot (not empty, in use).
    std::function<bool(const QString &path)> removeFolder = removeEmptyFolder;
    // Puts a small file (the journal) at path whole and durably. Empty, or the reason.
    std::function<QString(const QString &path, const QByteArray &bytes)> writeFile = writeFileDurably;
    // Removes a file durably. False when it cannot.
    std::function<bool(const QString &path)> removeFile = removeFileDurably;
    // Removes a folder and everything in it. False when something stayed.
    std::function<bool(const QString &path)> removeTree = removeFolderTree;
};

// The real steps: renameat2(RENAME_EXCHANGE) on Linux, renamex_np(RENAME_SWAP) on macOS, none on
// Windows, where a running program's folder may not be renamed.
Operations systemOperations();

struct Result
{
    QString error; // empty when root holds the new package
    // Only when a failed swap could not be undone: root may hold a mix, and the old files lie here.
    // The journal stays, and recover() tries again.
    QString oldFilesAt;
};

// Puts the package at newRoot in place of the program at root. The two folders trade places in
// one step where the file system can; otherwise file by file: every old file is moved into aside
// (a new folder beside), then every new file into root, and a failed step moves everything back.
// Afterwards root holds exactly the new package's files and the old program lies at newRoot or in
// aside; after a failure root holds the old program as it was. program (relative to root) is
// the last old file to leave and the first new one to arrive, so that it is missing for one
// rename only.
Result swap(const QString &root, const QString &newRoot, const QString &aside,
            const Operations &operations = systemOperations(), const QString &program = {});

// The file-by-file way alone: on Windows always, elsewhere where folders cannot trade places.
// Before its first rename it writes a journal (journalPath) with the planned moves; it removes it
// once root is whole again.
Result swapFileByFile(const QString &root, const QString &newRoot, const QString &aside,
                      const Operations &operations = systemOperations(), const QString &program = {});

// Beside root, so that a start finds it from its own folder alone, and a staging folder removed
// whole never takes it along.
QString journalPath(const QString &root);

// Whether a journal says that a file-by-file swap at root has not ended: the files it names
// (aside, newRoot) are still needed.
bool hasUnfinishedSwap(const QString &root);

struct Recovery
{
    enum class Outcome {
        NothingToDo, // no journal
        Finished,    // root holds the new program; the old one lies in aside
        RolledBack,  // root holds the old program; the package is back at newRoot
        Failed,      // the journal and every file it names are left as they are
    };
    Outcome outcome = Outcome::NothingToDo;
    QString error;         // when Failed
    bool rootWhole = true; // when Failed: whether root holds one whole program all the same
};

// Ends a file-by-file swap that a kill or a power loss interrupted: forward when every old file
// had left root (the new program's files follow from the package), else back. A kill during this
// leaves a state the next call ends the same way.
Recovery recover(const QString &root, const Operations &operations = systemOperations());

// The versioned layout of the Windows package: bin/corvane.exe is a stub (src/stub) that starts
// bin/<current>/corvane.exe, where the one line of bin/current names a version folder,
// bin/app-<version>/, holding the program and everything it loads. Rewriting bin/current is the one
// step that switches versions. The stub reads that file with the same rule as validName(); both
// must stay as they are, since an installed stub is never replaced.
inline constexpr char currentFileName[] = "current";

// A name bin/current may hold: plain ASCII letters, digits, '.', '-', '_', no "..", at most 100.
bool validName(const QString &name);
// The folder bin/current names; nullopt with the reason when it is missing or names no plain folder.
std::optional<QString> currentFolder(const QString &bin, QString *error = nullptr);

// Moves the unpacked version folder newFolder (bin/app-<version> of a package on the same volume)
// into bin, removing a leftover of that name first, syncs it, and then rewrites bin/current to
// name it. A kill before that write leaves the old version current, after it the new one, each
// whole; a failure leaves the old one current.
Result switchVersion(const QString &bin, const QString &newFolder,
                     const Operations &operations = systemOperations());

// Removes bin's version folders (app-*) that are neither current nor running, and temporary files
// of bin/current that a kill left. Nothing when bin/current cannot be read. The ones removed.
QStringList removeUnusedVersions(const QString &bin, const QString &running,
                                 const Operations &operations = systemOperations());

} // namespace ProgramSwap
