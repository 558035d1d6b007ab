#pragma once

#include "FileSystem.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class QDir;

// What the program installed in the profile folder and verified: the file "installed-files" at the
// folder's top level, one line per file with its SHA-256, size, stamp and path relative to the
// folder ("mods/sodium.jar"). A file whose stamp is still the recorded one is taken to hold the
// recorded bytes without being read, so that an update does not hash every mod again; and only a
// file recorded here is ever the program's to replace or delete outside the mods folder.
//
// Trusting a stamp has a limit: bytes rewritten in place, at the same size, with the modification
// time set back to the very nanosecond (or within the file system's coarser tick), are not noticed.
class InstallRecord
{
public:
    static constexpr char fileName[] = "installed-files";

    struct Entry
    {
        QString path;                // relative to the profile folder, "/" between segments
        QByteArray sha256;           // 32 raw bytes
        FileSystem::FileStamp stamp; // its size is the file's

        // Whether this entry alone shows that a file with that stamp holds the bytes sha256 and
        // size describe: it was recorded with that very stamp and digest.
        bool vouchesFor(const FileSystem::FileStamp &now, const QByteArray &expectedSha256,
                        qint64 expectedSize) const
        {
            return stamp == now && sha256 == expectedSha256 && now.size == expectedSize;
        }

        // Names the owner's version of a file without vouching for any bytes on disk: a stamp
        // without a file id, which every present file's stamp has, so no file is ever taken from
        // this entry as unchanged, neither to be kept as listed nor to be deleted as untouched.
        static Entry versionOnly(const QString &path, const QByteArray &sha256, qint64 size)
        {
            return {path, sha256, {size, 0, false, 0, 0}};
        }
    };

    // Paths are compared as the platform's file systems compare names: in NFC, and without regard
    // to letter case where the platform ignores it.
    explicit InstallRecord(Qt::CaseSensitivity sensitivity = FileSystem::fileNameCaseSensitivity());

    // The record in profileDir. A missing, unreadable or damaged one gives an empty record, and the
    // reason is logged: every file is then read, as if nothing had been recorded.
    static InstallRecord load(const QDir &profileDir,
                              Qt::CaseSensitivity sensitivity = FileSystem::fileNameCaseSensitivity());

    // Nullptr when the path is not recorded.
    const Entry *find(const QString &path) const;
    // Replaces the entry of the same path, if any.
    void insert(const Entry &entry);
    void remove(const QString &path);
    // Drops every entry below the folder ("mods").
    void removeUnder(const QString &folder);
    // Sorted by path.
    QList<Entry> entries() const;
    qsizetype size() const { return byPath.size(); }
    Qt::CaseSensitivity caseSensitivity() const { return sensitivity; }

    // Whether the file at absolutePath is still the one recorded for path, its stamp compared and
    // nothing read: false when the path is not recorded, or absolutePath is a link or no file.
    bool isUnchanged(const QString &path, const QString &absolutePath) const;

    QByteArray serialized() const;
    // Nullopt with the reason in error when the text is not a record.
    static std::optional<InstallRecord> parse(const QByteArray &bytes, Qt::CaseSensitivity sensitivity,
                                              QString *error);

    // Written atomically (a reader finds the old record or the new one, never a part) and the folder
    // synced. Empty on success, else why not, naming the file.
    QString save(const QDir &profileDir) const;

private:
    QString keyOf(const QString &path) const;

    Qt::CaseSensitivity sensitivity;
    QHash<QString, Entry> byPath;
};
