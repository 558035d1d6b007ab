#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Signatures in minisign's file format, made and checked with libsodium, so that the owner may sign
// with corvane-publish or with minisign itself, and check either with "minisign -V".
namespace Minisign {

struct PublicKey
{
    QByteArray keyId; // 8 bytes, as stored (little-endian)
    QByteArray key;   // 32 bytes, Ed25519
};

struct SecretKey
{
    QByteArray keyId;     // 8 bytes
    QByteArray secretKey; // 64 bytes, libsodium's Ed25519 secret key (seed and public key)
};

// The base64 key line of a .pub file, or the whole file.
std::optional<PublicKey> parsePublicKey(const QString &text);
// Nullopt with reason filled when the key cannot be read.
std::optional<SecretKey> parseSecretKey(const QByteArray &fileContents, QString *reason);
// Whether the secret key file is protected by a password.
bool secretKeyNeedsPassword(const QByteArray &fileContents);
// For a password-protected key; reason says "wrong password" and the like.
std::optional<SecretKey> decryptSecretKey(const QByteArray &fileContents, const QByteArray &password,
                                          QString *reason);

// Empty when good, else a short reason.
QString verify(const QByteArray &message, const QByteArray &signatureFile, const PublicKey &key);
// The trusted comment of a signature file, as signed; empty when the file has none. Worth anything
// only once verify() accepted the file.
QByteArray trustedComment(const QByteArray &signatureFile);
// A new key pair with a random key id, as "minisign -G" makes one; nullopt when libsodium cannot start.
std::optional<SecretKey> generateKey();
// The base64 key line of the key's public half, as a build embeds it.
QString publicKeyLine(const SecretKey &key);
// The .pub file as minisign writes it.
QByteArray publicKeyFile(const SecretKey &key);
// The secret key file as minisign writes it: encrypted with the password by minisign's scrypt, or,
// when the password is empty, unprotected as "minisign -G -W" writes it.
std::optional<QByteArray> secretKeyFile(const SecretKey &key, const QByteArray &password, QString *reason);

// A signature file as "minisign -S" writes it: prehashed (BLAKE2b-512), with the trusted comment.
QByteArray sign(const QByteArray &message, const SecretKey &key, const QString &trustedComment);

} // namespace Minisign
