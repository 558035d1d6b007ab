#include "ProgramSwap.h"

#include "FileSystem.h"
#include "SiteDocuments.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cerrno>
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
    // can be copied but not deleted. Here it is one rename or nothing.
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

} // namespace

namespace ProgramSwap {

Operations systemOperations()
{
    return {exchangeFolders, renamePath, [](const QString &path) {
                return QDir().mkpath(path);
            }};
}

Result swap(const QString &root, const QString &newRoot, const QString &aside, const Operations &operations)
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
    return swapFileByFile(root, newRoot, aside, operations);
}

Result swapFileByFile(const QString &root, const QString &newRoot, const QString &aside,
                      const Operations &operations)
{
    QStringList oldFiles;
    QStringList oldFolders;
    QStringList newFiles;
    QStringList newFolders;
    listTree(root, &oldFiles, &oldFolders);
    listTree(newRoot, &newFiles, &newFolders);

    QList<std::pair<QString, QString>> done; // (from, to), in order
    QStringList madeFolders;                 // in root, for the new files
    const QDir rootDir(root);
    const QDir newDir(newRoot);
    const QDir asideDir(aside);

    auto makeFolder = [&](const QDir &base, const QString &relative, QString *failure) {
        if (relative.isEmpty() || QFileInfo(base.filePath(relative)).isDir())
            return true;
        if (operations.makeFolder(base.filePath(relative)))
            return true;
        *failure = u"cannot create the folder %1"_s.arg(shown(base.filePath(relative)));
        return false;
    };
    auto move = [&](const QString &from, const QString &to, QString *failure) {
        QString reason;
        if (operations.rename(from, to, &reason)) {
            done.append({from, to});
            return true;
        }
        *failure = u"cannot move %1 to %2: %3"_s.arg(shown(from), shown(to), reason);
        return false;
    };

    QString failure;
    bool ok = makeFolder(QDir(), aside, &failure);
    // The old files leave first: a running program's files can be renamed, never overwritten.
    for (qsizetype i = 0; ok && i < oldFiles.size(); ++i) {
        const QString &file = oldFiles.at(i);
        ok = makeFolder(asideDir, parentOf(file), &failure) &&
             move(rootDir.filePath(file), asideDir.filePath(file), &failure);
    }
    for (qsizetype i = 0; ok && i < newFiles.size(); ++i) {
        const QString &file = newFiles.at(i);
        const QString folder = parentOf(file);
        if (!folder.isEmpty() && !QFileInfo(rootDir.filePath(folder)).isDir())
            madeFolders.append(folder);
        ok = makeFolder(rootDir, folder, &failure) &&
             move(newDir.filePath(file), rootDir.filePath(file), &failure);
    }

    if (ok) {
        // Folders only the old program had, deepest first; a folder that will not go is empty and harmless.
        const QSet<QString> keep(newFolders.cbegin(), newFolders.cend());
        for (auto it = oldFolders.crbegin(); it != oldFolders.crend(); ++it) {
            if (!keep.contains(*it))
                rootDir.rmdir(*it);
        }
        FileSystem::syncDirectory(root);
        return {};
    }

    // Back the way it came, newest step first, so each file returns to a place that is free again.
    QStringList stuck;
    for (auto it = done.crbegin(); it != done.crend(); ++it) {
        QString reason;
        if (!operations.rename(it->second, it->first, &reason))
            stuck << u"%1 (%2)"_s.arg(shown(it->second), reason);
    }
    for (auto it = madeFolders.crbegin(); it != madeFolders.crend(); ++it) {
        for (QString folder = *it; !folder.isEmpty() && !oldFolders.contains(folder);
             folder = parentOf(folder))
            rootDir.rmdir(folder);
    }
    if (!stuck.isEmpty())
        return {
            u"%1, and the old program could not be put back whole: %2"_s.arg(failure, stuck.join(u", "_s)),
            aside};
    return {failure, {}};
}

} // namespace ProgramSwap
