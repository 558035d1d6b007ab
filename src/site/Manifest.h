#pragma once

#include "SiteDocuments.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The "manifest" beside "meta": a sequence number that only grows, the hash and size of "meta",
// and those of loader.jar and every mod. corvane-publish writes it and may sign it with minisign;
// the program checks it before it downloads or runs anything. Format: docs/site-format.md.
namespace SiteDocuments {

struct FileDigest
{
    QString name;
    qint64 size = 0;
    QByteArray sha256; // 32 raw bytes
};

struct Manifest
{
    quint64 sequence = 0;
    QByteArray metaSha256; // 32 raw bytes
    qint64 metaSize = 0;
    std::optional<FileDigest> loader;
    QList<FileDigest> mods;

    // Nullptr when the manifest does not list that mod.
    const FileDigest *mod(const QString &name) const;
};

inline constexpr qint64 maxManifestSize = 16 * 1024 * 1024;

std::optional<Manifest> parseManifest(const QByteArray &bytes, ParseError *error = nullptr);
QByteArray writeManifest(const Manifest &manifest);

// Empty string when the signature file is good for message and the key, else a short reason for a
// player. publicKey is the base64 key line of a minisign .pub file, or the whole file.
QString verifySignature(const QByteArray &message, const QByteArray &signatureFile, const QString &publicKey);

struct ManifestCheck
{
    std::optional<Manifest> manifest;
    QString error; // empty when accepted
};

// Everything the program checks after fetching meta, manifest and (when publicKey is not empty) its
// signature, before anything is downloaded or run. signature == nullptr means the site had no
// manifest.minisig. Without a key the signature is not looked at; meta's hash still is.
ManifestCheck checkManifest(const QByteArray &meta, const QByteArray &manifest, const QByteArray *signature,
                            const QString &publicKey, quint64 lastAcceptedSequence);

} // namespace SiteDocuments
