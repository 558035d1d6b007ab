#pragma once

#include "PackDocument.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QTextStream;

// Builds the directory that a sync server serves: "meta", "mods/", "loader.jar", "manifest" and,
// when signing, "manifest.minisig"; with a files folder also "files/" and the "files" list (and
// "files.minisig"); when signing with packages of a new program, "programs/" and the "program"
// offer with "program.minisig".
namespace Publisher {

// A release package of Corvane for one platform: the Windows zip, the Linux tarball or the macOS
// disk image that the release build's CPack makes.
struct ProgramPackage
{
    QString platform; // one of SiteDocuments::programPlatforms()
    QString archive;  // the package file
};

struct Site
{
    QString modsDirectory;
    QString loaderJar;
    QString loaderId;
    QString installerArguments;
    QString outputDirectory;
    QString secretKeyFile;        // minisign secret key that signs the manifest; empty: no signature
    QByteArray secretKeyPassword; // for a password-protected secret key
    QString filesDirectory;       // the profile folder's other files; empty: no "files" list
    QStringList onceGlobs;        // paths in filesDirectory to install once (SiteDocuments::globMatches)
    QStringList updateGlobs;      // paths in filesDirectory replaced only by the owner's new versions
    QStringList excludeGlobs;     // paths in filesDirectory left out, before any name rule
    QStringList includeGlobs;     // hidden paths in filesDirectory published all the same
    QString programVersion;       // the packages' version, X.Y.Z; empty with no packages: no offer
    QList<ProgramPackage> programs;
    // What goes into the "pack" document beyond meta and files (its sequence and manifest lines are
    // the publish's): sources, optional mods, files that follow updates, memory. All empty: no pack.
    SiteDocuments::PackDocument pack;
    // False: a mod with a public source in the pack is not copied onto the site (meta and the
    // manifest still name it), as many mods' licences allow copies only from their own host.
    bool hostEveryMod = true;
    // Mod file names that players may leave out (SiteDocuments::globMatches), added to pack's
    // optional mods without a description.
    QStringList optionalGlobs;
};

struct Result
{
    bool published = false; // meta, manifest and (when signing) its signature are all in place
    QStringList errors;     // every refusal or failure, each naming the file or value it is about
    QStringList warnings;   // published all the same
    QStringList mods;       // the names the new "meta" lists, in its order
    int newMods = 0;
    int changedMods = 0;
    int unchangedMods = 0;
    QStringList removedMods; // copies of mods the new "meta" no longer lists
    quint64 sequence = 0;    // of the manifest written
    bool signedManifest = false;
    QStringList files; // the paths the new "files" lists, in its order; empty without a files folder
    int onceFiles = 0;
    int updateFiles = 0; // listed as "sync", named in the pack's "update" lines
    bool packDocument = false;
    int newFiles = 0;
    int changedFiles = 0;
    int unchangedFiles = 0;
    QStringList removedFiles;    // bodies the previous "files" listed and the new one does not
    QStringList programs;        // the package names the new "program" offer lists; empty: no offer
    QStringList removedPrograms; // packages the previous offer listed and the new one does not
};

struct KeyPair
{
    QString secretKeyFile;
    QString publicKeyFile;
    QString publicKeyLine; // what a build takes as CORVANE_SIGNING_KEY
};

// Where a new key pair's public key goes: beside the secret key, with a trailing ".key" replaced by
// ".pub", else with ".pub" appended.
QString publicKeyFileFor(const QString &secretKeyFile);
// Writes a new minisign key pair: the secret key at secretKeyFile, readable by its owner only and
// encrypted with the password unless that is empty, and the public key beside it. Refuses when
// either file exists, and leaves neither behind when it fails.
std::optional<KeyPair> makeKeyPair(const QString &secretKeyFile, const QByteArray &password, QString *error);

// Warnings about the installer arguments that still give a valid document.
QStringList installerArgumentsWarnings(const QString &arguments);

// The name in double quotes, control and invisible characters shown as escapes, for messages.
QString quoted(const QString &name);

QByteArray metadataDocument(const QString &loaderId, const QString &installerArguments,
                            const QStringList &mods);

// Checks everything first and writes nothing when anything is refused. Mods, loader.jar, the bodies
// of the files and the program's packages are written before "meta", "manifest" and its signature,
// then "files" and its signature, then "program" and its signature, so a publish that fails
// half-way leaves the previous documents naming files that are all still there. Afterwards it
// removes the mods, files and packages that the previous publish listed and this one does not, and
// nothing else. Packages are offered only on a signed site.
Result publish(const Site &site);

// The program's command line; returns the exit code: 0 published (or the key pair made, or the
// site checked and found good), 1 refused, failed or a problem found, 2 misuse.
int runCommandLine(const QStringList &arguments, QTextStream &out, QTextStream &err);

} // namespace Publisher
