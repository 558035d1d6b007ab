#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QTextStream;

// Builds the directory that a sync server serves: "meta", "mods/", "loader.jar", "manifest" and,
// when signing, "manifest.minisig".
namespace Publisher {

struct Site
{
    QString modsDirectory;
    QString loaderJar;
    QString loaderId;
    QString installerArguments;
    QString outputDirectory;
    QString secretKeyFile;        // minisign secret key that signs the manifest; empty: no signature
    QByteArray secretKeyPassword; // for a password-protected secret key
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
};

// Warnings about the installer arguments that still give a valid document.
QStringList installerArgumentsWarnings(const QString &arguments);

// The name in double quotes, control and invisible characters shown as escapes, for messages.
QString quoted(const QString &name);

QByteArray metadataDocument(const QString &loaderId, const QString &installerArguments,
                            const QStringList &mods);

// Checks everything first and writes nothing when anything is refused. Mods and loader.jar are
// written before "meta", "manifest" and its signature, so a publish that fails half-way leaves the
// previous "meta" naming files that are all still there. Afterwards it removes the mods that the
// previous publish listed and this one does not, and nothing else.
Result publish(const Site &site);

// The program's command line; returns the exit code: 0 published, 1 refused or failed, 2 misuse.
int runCommandLine(const QStringList &arguments, QTextStream &out, QTextStream &err);

} // namespace Publisher
