#include "ProgramSwap.h"

#include "AtomicFile.h"
#include "FileSystem.h"
#include "SiteDocuments.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>

#include <cstdio>
#include <string>

#if defined(Q_OS_LINUX)
#include <fcntl.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace {

using ProgramSwap::Operations;

QString shown(const QString &path)
{
    return SiteDocuments::quoted(QDir::toNativeSeparators(path), 300);
}

bool exchangeFolders(const QString &first, const QString &second, QString *error, bool *unsupported)
{
    *unsupported = false;
#if defined(Q_OS_LINUX) || defined(Q_OS_MACOS)
    const QByteArray a = QFile::encodeName(first);
    const QByteArray b = QFile::encodeName(second);
#if defined(Q_OS_LINUX)
    const int status = ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE);
#else
    const int status = ::renamex_np(a.constData(), b.constData(), RENAME_SWAP);
#endif
    if (status == 0)
        return true;
    // The kernel or the file system (FAT, some network and FUSE file systems) lacks the exchange.
    *unsupported = errno == EINVAL || errno == ENOSYS || errno == ENOTSUP;
    *error = qt_error_string(errno);
    return false;
#else
    Q_UNUSED(first);
    Q_UNUSED(second);
    *unsupported = true;
    *error = u"the system cannot exchange two folders"_s;
    return false;
#endif
}

bool renamePath(const QString &from, const QString &to, QString *error)
{
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) {
        *error = u"%1 is in the way"_s.arg(shown(to));
        return false;
    }
    // Not QFile::rename: where a rename fails it copies and deletes, and a running program's file
    // can be copied but not deleted. Here it is one rename or nothing: MoveFileExW without flags
    // refuses an existing target and never copies to another volume.
#if defined(Q_OS_WIN)
    const std::wstring source = QDir::toNativeSeparators(from).toStdWString();
    const std::wstring target = QDir::toNativeSeparators(to).toStdWString();
    if (MoveFileExW(source.c_str(), target.c_str(), 0))
        return true;
    *error = qt_error_string(int(GetLastError()));
#else
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *error = qt_error_string(errno);
#endif
    return false;
}

// Every entry below root by relative path, files (anything that is not a folder, links included,
// which are moved as they are) and folders apart, folders listed parents first.
void listTree(const QString &root, QStringList *files, QStringList *folders)
{
    const QDir base(root);
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isDir() && !info.isSymLink())
            folders->append(base.relativeFilePath(path));
        else
            files->append(base.relativeFilePath(path));
    }
    std::sort(files->begin(), files->end());
    std::sort(folders->begin(), folders->end());
}

QString parentOf(const QString &relative)
{
    const qsizetype slash = relative.lastIndexOf(u'/');
    return slash < 0 ? QString() : relative.left(slash);
}

bool present(const QString &path)
{
    return FileSystem::entryKind(path) != FileSystem::EntryKind::Missing;
}

// Far more than any package's list of files.
constexpr qint64 maxJournalSize = 16 * 1024 * 1024;

// What a file-by-file swap plans, written before its first step. Its progress is not written: each
// move's state follows from the disk, as a rename is one step and every target is new (see done()).
struct Journal
{
    QString root;
    QString newRoot;
    QString aside;
    QStringList oldFiles; // relative to root, in the order they move into aside
    QStringList oldFolders;
    QStringList newFiles; // relative to newRoot, in the order they move into root
    QStringList newFolders;
    bool movesDone = false;

    QByteArray toBytes() const
    {
        const auto list = [](const QStringList &strings) {
            return QJsonArray::fromStringList(strings);
        };
        const QJsonObject object{
            {u"format"_s, 1},
            {u"root"_s, root},
            {u"newRoot"_s, newRoot},
            {u"aside"_s, aside},
            {u"oldFiles"_s, list(oldFiles)},
            {u"oldFolders"_s, list(oldFolders)},
            {u"newFiles"_s, list(newFiles)},
            {u"newFolders"_s, list(newFolders)},
            {u"movesDone"_s, movesDone},
        };
        return QJsonDocument(object).toJson(QJsonDocument::Indented);
    }

    static std::optional<Journal> parse(const QByteArray &bytes)
    {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
        const QJsonObject object = document.object();
        if (error.error != QJsonParseError::NoError || object.value(u"format"_s).toInt() != 1)
            return std::nullopt;
        bool valid = true;
        const auto text = [&](const QString &key) {
            const QJsonValue value = object.value(key);
            valid = valid && value.isString() && !value.toString().isEmpty();
            return value.toString();
        };
        const auto list = [&](const QString &key) {
            QStringList strings;
            const QJsonValue value = object.value(key);
            valid = valid && value.isArray();
            for (const QJsonValue &entry : value.toArray()) {
                // Names inside the three folders only: a damaged journal must not move anything else.
                const QString name = entry.toString();
                valid = valid && entry.isString() && !name.isEmpty() && QDir::cleanPath(name) == name &&
                        !QDir::isAbsolutePath(name) && name != u".."_s && !name.startsWith(u"../"_s);
                strings.append(name);
            }
            return strings;
        };
        Journal journal{text(u"root"_s),       text(u"newRoot"_s),
                        text(u"aside"_s),      list(u"oldFiles"_s),
                        list(u"oldFolders"_s), list(u"newFiles"_s),
                        list(u"newFolders"_s), object.value(u"movesDone"_s).toBool()};
        if (!valid)
            return std::nullopt;
        return journal;
    }
};

// Runs the moves a journal plans, forward or back, from whatever state a kill left them in.
class Mover
{
public:
    Mover(const Journal &journal, const Operations &operations)
        : journal(journal)
        , operations(operations)
        , rootDir(journal.root)
        , newDir(journal.newRoot)
        , asideDir(journal.aside)
    {
    }

    // Every target is a new place: aside is empty before the swap, and a new file's place in root
    // is free only once the old file of that name left. So the target tells whether a move is done.
    bool oldFileOut(const QString &file) const { return present(asideDir.filePath(file)); }
    bool newFileIn(const QString &file) const
    {
        return !present(newDir.filePath(file)) && present(rootDir.filePath(file));
    }

    bool everyOldFileOut() const
    {
        return std::all_of(journal.oldFiles.cbegin(), journal.oldFiles.cend(), [this](const QString &file) {
            return oldFileOut(file);
        });
    }
    bool holdsTheOldProgram() const
    {
        return std::none_of(journal.oldFiles.cbegin(), journal.oldFiles.cend(),
                            [this](const QString &file) {
                                return oldFileOut(file) || !present(rootDir.filePath(file));
                            }) &&
               std::none_of(journal.newFiles.cbegin(), journal.newFiles.cend(), [this](const QString &file) {
                   return newFileIn(file);
               });
    }
    bool holdsTheNewProgram() const
    {
        return everyOldFileOut() &&
               std::all_of(journal.newFiles.cbegin(), journal.newFiles.cend(), [this](const QString &file) {
                   return newFileIn(file);
               });
    }

    // The moves not done yet, in order. Empty, or why one failed.
    QString forward()
    {
        QString failure;
        if (!makeFolder(QDir(), journal.aside, &failure))
            return failure;
        // The old files leave first: a running program's files can be renamed, never overwritten.
        for (const QString &file : journal.oldFiles) {
            if (oldFileOut(file))
                continue;
            if (!makeFolder(asideDir, parentOf(file), &failure) ||
                !move(rootDir.filePath(file), asideDir.filePath(file), &failure))
                return failure;
        }
        for (const QString &file : journal.newFiles) {
            if (newFileIn(file))
                continue;
            if (!makeFolder(rootDir, parentOf(file), &failure) ||
                !move(newDir.filePath(file), rootDir.filePath(file), &failure))
                return failure;
        }
        return {};
    }

    // The moves done so far, newest first, so each file returns to a place that is free again;
    // then the folders only the new files needed. What could not be moved back, empty when all was.
    QStringList back()
    {
        QStringList stuck;
        for (auto it = journal.newFiles.crbegin(); it != journal.newFiles.crend(); ++it) {
            if (newFileIn(*it))
                moveBack(rootDir.filePath(*it), newDir.filePath(*it), &stuck);
        }
        for (auto it = journal.oldFiles.crbegin(); it != journal.oldFiles.crend(); ++it) {
            if (oldFileOut(*it))
                moveBack(asideDir.filePath(*it), rootDir.filePath(*it), &stuck);
            else if (!present(rootDir.filePath(*it)))
                stuck << u"%1 (missing)"_s.arg(shown(rootDir.filePath(*it)));
        }
        removeFolders(journal.newFolders, journal.oldFolders);
        return stuck;
    }

    // Once every move is done: the folders only the old program had. One that will not go (not
    // empty) is harmless.
    void removeOldFolders() { removeFolders(journal.oldFolders, journal.newFolders); }

private:
    bool makeFolder(const QDir &base, const QString &relative, QString *failure)
    {
        if (relative.isEmpty() || QFileInfo(base.filePath(relative)).isDir())
            return true;
        if (operations.makeFolder(base.filePath(relative)))
            return true;
        *failure = u"cannot create the folder %1"_s.arg(shown(base.filePath(relative)));
        return false;
    }
    bool move(const QString &from, const QString &to, QString *failure)
    {
        if (!present(from)) {
            *failure = u"%1 is missing"_s.arg(shown(from));
            return false;
        }
        QString reason;
        if (operations.rename(from, to, &reason))
            return true;
        *failure = u"cannot move %1 to %2: %3"_s.arg(shown(from), shown(to), reason);
        return false;
    }
    void moveBack(const QString &from, const QString &to, QStringList *stuck)
    {
        QString reason;
        if (!operations.rename(from, to, &reason))
            *stuck << u"%1 (%2)"_s.arg(shown(from), reason);
    }
    // In root, deepest first, the folders of one list that the other lacks.
    void removeFolders(const QStringList &folders, const QStringList &keep)
    {
        for (auto it = folders.crbegin(); it != folders.crend(); ++it) {
            const QString path = rootDir.filePath(*it);
            if (!keep.contains(*it) && QFileInfo(path).isDir())
                operations.removeFolder(path);
        }
    }

    const Journal &journal;
    const Operations &operations;
    QDir rootDir;
    QDir newDir;
    QDir asideDir;
};

// The folders whose entries the moves changed, for one sync before the end is marked.
QStringList changedFolders(const Journal &journal)
{
    QStringList folders{journal.root, journal.newRoot, journal.aside};
    for (const QString &file : journal.oldFiles) {
        folders << QDir(journal.root).filePath(parentOf(file))
                << QDir(journal.aside).filePath(parentOf(file));
    }
    for (const QString &file : journal.newFiles) {
        folders << QDir(journal.newRoot).filePath(parentOf(file))
                << QDir(journal.root).filePath(parentOf(file));
    }
    folders.removeDuplicates();
    return folders;
}

// After the last move: the end marked durably, then the old folders removed, then the journal.
// Nothing here can undo the swap: root already holds the new program whole.
void finish(Journal journal, const Operations &operations)
{
    QString failedPath;
    QString reason;
    FileSystem::syncDirectories(changedFolders(journal), &failedPath, &reason);
    const QString path = ProgramSwap::journalPath(journal.root);
    journal.movesDone = true;
    // Not written: a journal without the mark ends the same way, forward, as every old file is out.
    operations.writeFile(path, journal.toBytes());
    Mover(journal, operations).removeOldFolders();
    FileSystem::syncDirectory(journal.root);
    operations.removeFile(path);
}

std::optional<Journal> readJournal(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = u"cannot read %1: %2"_s.arg(shown(path), file.errorString());
        return std::nullopt;
    }
    if (file.size() > maxJournalSize) {
        *error = u"%1 is larger than %2 bytes"_s.arg(shown(path)).arg(maxJournalSize);
        return std::nullopt;
    }
    std::optional<Journal> journal = Journal::parse(file.readAll());
    if (!journal)
        *error = u"%1 is damaged"_s.arg(shown(path));
    return journal;
}

} // namespace

namespace ProgramSwap {

bool removeEmptyFolder(const QString &path)
{
    return QDir().rmdir(path);
}

QString writeFileDurably(const QString &path, const QByteArray &bytes)
{
    if (QString error = AtomicFile::write(path, bytes); !error.isEmpty())
        return error;
    // The rename that put it in place, before any step that it describes.
    QString reason;
    if (!FileSystem::syncDirectory(QFileInfo(path).absolutePath(), &reason))
        return u"cannot sync the folder of %1: %2"_s.arg(shown(path), reason);
    return {};
}

bool removeFileDurably(const QString &path)
{
    if (!QFile::remove(path))
        return false;
    FileSystem::syncDirectory(QFileInfo(path).absolutePath());
    return true;
}

bool removeFolderTree(const QString &path)
{
    return QDir(path).removeRecursively();
}

Operations systemOperations()
{
    return {exchangeFolders, renamePath, [](const QString &path) {
                return QDir().mkpath(path);
            }};
}

QString journalPath(const QString &root)
{
    return QDir::cleanPath(root) + u".corvane-swap"_s;
}

bool hasUnfinishedSwap(const QString &root)
{
    return present(journalPath(root));
}

Result swap(const QString &root, const QString &newRoot, const QString &aside, const Operations &operations,
            const QString &program)
{
    QString error;
    bool unsupported = false;
    if (operations.exchange(newRoot, root, &error, &unsupported)) {
        // Durable before the old program is let go of.
        FileSystem::syncDirectory(QFileInfo(root).absolutePath());
        FileSystem::syncDirectory(QFileInfo(newRoot).absolutePath());
        return {};
    }
    if (!unsupported)
        return {u"cannot put the new program in place of %1: %2"_s.arg(shown(root), error), {}};
    return swapFileByFile(root, newRoot, aside, operations, program);
}

Result swapFileByFile(const QString &root, const QString &newRoot, const QString &aside,
                      const Operations &operations, const QString &program)
{
    Journal journal{QDir::cleanPath(root), QDir::cleanPath(newRoot), QDir::cleanPath(aside)};
    listTree(journal.root, &journal.oldFiles, &journal.oldFolders);
    listTree(journal.newRoot, &journal.newFiles, &journal.newFolders);
    // The program leaves last and arrives first: missing for one rename, not for all of them.
    if (journal.oldFiles.removeOne(program))
        journal.oldFiles.append(program);
    if (journal.newFiles.removeOne(program))
        journal.newFiles.prepend(program);

    const QString path = journalPath(root);
    if (present(path))
        return {u"%1 is in the way: an earlier update is not finished"_s.arg(shown(path)), {}};
    if (const QString error = operations.writeFile(path, journal.toBytes()); !error.isEmpty())
        return {u"cannot write the swap's journal: %1"_s.arg(error), {}};

    Mover mover(journal, operations);
    const QString failure = mover.forward();
    if (failure.isEmpty()) {
        finish(journal, operations);
        return {};
    }
    const QStringList stuck = mover.back();
    if (!stuck.isEmpty())
        return {
            u"%1, and the old program could not be put back whole: %2"_s.arg(failure, stuck.join(u", "_s)),
            journal.aside};
    // A journal that stays says "not finished" while root is whole: recover() removes it.
    operations.removeFile(path);
    return {failure, {}};
}

Recovery recover(const QString &root, const Operations &operations)
{
    const QString path = journalPath(root);
    if (!present(path))
        return {};
    QString error;
    const std::optional<Journal> journal = readJournal(path, &error);
    if (!journal)
        return {Recovery::Outcome::Failed, error, false};
    // The same folder named in another letter case is the same folder where names ignore case.
    if (journal->root.compare(QDir::cleanPath(root), FileSystem::fileNameCaseSensitivity()) != 0)
        return {Recovery::Outcome::Failed,
                u"%1 belongs to another folder, %2"_s.arg(shown(path), shown(journal->root)), false};

    Mover mover(*journal, operations);
    // Every old file out means the new program was arriving: the package was checked before the
    // swap began, and the program that now starts from root is the new one.
    QString forwardFailure;
    if (journal->movesDone || mover.everyOldFileOut()) {
        forwardFailure = mover.forward();
        if (forwardFailure.isEmpty()) {
            finish(*journal, operations);
            if (present(path))
                return {Recovery::Outcome::Failed, u"cannot remove %1"_s.arg(shown(path)), true};
            return {Recovery::Outcome::Finished, {}, true};
        }
    }
    const QStringList stuck = mover.back();
    if (stuck.isEmpty()) {
        QString failedPath;
        FileSystem::syncDirectories(changedFolders(*journal), &failedPath, &error);
        if (!operations.removeFile(path))
            return {Recovery::Outcome::Failed, u"cannot remove %1"_s.arg(shown(path)), true};
        return {Recovery::Outcome::RolledBack, {}, true};
    }
    QString reason = u"cannot move back %1"_s.arg(stuck.join(u", "_s));
    if (!forwardFailure.isEmpty())
        reason = forwardFailure + u", and "_s + reason;
    return {Recovery::Outcome::Failed, reason, mover.holdsTheOldProgram() || mover.holdsTheNewProgram()};
}

bool validName(const QString &name)
{
    if (name.isEmpty() || name.size() > 100 || name == u"."_s || name.contains(u".."_s))
        return false;
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               c == u'.' || c == u'-' || c == u'_';
    });
}

std::optional<QString> currentFolder(const QString &bin, QString *error)
{
    const QString path = QDir(bin).filePath(QLatin1StringView(currentFileName));
    QString reason;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = u"cannot read %1: %2"_s.arg(shown(path), file.errorString());
    } else {
        QByteArray line = file.read(103);
        // One line; its break does not belong to the name.
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        const QString name = QString::fromLatin1(line);
        if (validName(name))
            return name;
        reason = u"%1 names no version folder"_s.arg(shown(path));
    }
    if (error)
        *error = reason;
    return std::nullopt;
}

Result switchVersion(const QString &bin, const QString &newFolder, const Operations &operations)
{
    const QString name = QFileInfo(newFolder).fileName();
    if (!validName(name) || !name.startsWith(u"app-"_s))
        return {u"%1 is no version folder"_s.arg(shown(newFolder)), {}};
    QString error;
    const std::optional<QString> current = currentFolder(bin, &error);
    if (!current)
        return {error, {}};
    if (current->compare(name, FileSystem::fileNameCaseSensitivity()) == 0)
        return {u"%1 is the version in use"_s.arg(shown(newFolder)), {}};

    const QString target = QDir(bin).filePath(name);
    // Never current, so no start runs from it: an earlier attempt's, or a folder from before a
    // switch back.
    if (FileSystem::entryKind(target) == FileSystem::EntryKind::Link)
        return {u"%1 is in the way"_s.arg(shown(target)), {}};
    if (present(target) && !operations.removeTree(target))
        return {u"cannot remove %1, left by an earlier update"_s.arg(shown(target)), {}};
    // One rename: nothing has the package's files open once its --version check ended.
    if (QString reason; !operations.rename(newFolder, target, &reason))
        return {u"cannot move %1 to %2: %3"_s.arg(shown(newFolder), shown(target), reason), {}};
    // Its files were synced as they were unpacked; the entries of its folders and of the move too,
    // before the pointer names it.
    QStringList folders{bin, QFileInfo(newFolder).absolutePath(), target};
    QDirIterator it(target, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        folders << it.next();
    QString failedPath;
    if (!FileSystem::syncDirectories(folders, &failedPath, &error))
        return {u"cannot sync %1: %2"_s.arg(shown(failedPath), error), {}};
    // The switch: QSaveFile's temporary file renamed over bin/current in one step (rename(2),
    // MoveFileEx with MOVEFILE_REPLACE_EXISTING), then the folder synced.
    const QString pointer = QDir(bin).filePath(QLatin1StringView(currentFileName));
    if (const QString written = operations.writeFile(pointer, name.toLatin1() + '\n'); !written.isEmpty())
        return {u"cannot switch to %1: %2"_s.arg(shown(target), written), {}};
    return {};
}

QStringList removeUnusedVersions(const QString &bin, const QString &running, const Operations &operations)
{
    const std::optional<QString> current = currentFolder(bin);
    if (!current)
        return {};
    const Qt::CaseSensitivity sensitivity = FileSystem::fileNameCaseSensitivity();
    QStringList removed;
    const QDir folder(bin);
    for (const QFileInfo &entry :
         folder.entryInfoList({u"app-*"_s}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString name = entry.fileName();
        // A link (a junction on Windows) is no folder of ours to empty.
        if (FileSystem::isLink(entry) || name.compare(*current, sensitivity) == 0 ||
            name.compare(running, sensitivity) == 0)
            continue;
        // One whose files another run still has loaded stays half removed, for a later start.
        if (operations.removeTree(entry.filePath()))
            removed << name;
    }
    // QSaveFile's temporary files: "current." and six characters.
    const QString pointerTemporary = QLatin1StringView(currentFileName) + u".??????"_s;
    for (const QFileInfo &entry : folder.entryInfoList({pointerTemporary}, QDir::Files | QDir::Hidden)) {
        if (operations.removeFile(entry.filePath()))
            removed << entry.fileName();
    }
    return removed;
}

} // namespace ProgramSwap
