#include "Minisign.h"

#include <QList>

#include <sodium.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Minisign {

namespace {

constexpr qsizetype keyIdSize = 8;
constexpr qsizetype signatureSize = crypto_sign_BYTES;                 // 64
constexpr qsizetype signatureBlobSize = 2 + keyIdSize + signatureSize; // algorithm, key id, signature
constexpr qsizetype publicKeyBlobSize = 2 + keyIdSize + crypto_sign_PUBLICKEYBYTES;
constexpr qsizetype saltSize = 32;
constexpr qsizetype checksumSize = 32;
// Key id, secret key and checksum: the part of a secret key file that a password encrypts.
constexpr qsizetype keyMaterialSize = keyIdSize + crypto_sign_SECRETKEYBYTES + checksumSize;
constexpr qsizetype secretKeyBlobSize = 2 + 2 + 2 + saltSize + 8 + 8 + keyMaterialSize;

const QByteArray keyAlgorithm = "Ed"_ba;
const QByteArray passwordScheme = "Sc"_ba;
const QByteArray checksumScheme = "B2"_ba;
const QByteArray untrustedPrefix = "untrusted comment:"_ba;
const QByteArray trustedPrefix = "trusted comment: "_ba;

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0; // thread-safe static; the call is idempotent anyway
    return ready;
}

const unsigned char *bytes(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

unsigned char *bytes(QByteArray &data)
{
    return reinterpret_cast<unsigned char *>(data.data());
}

std::optional<QByteArray> fromBase64(const QByteArray &text)
{
    auto result = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return *result;
}

// Lines without their CR, the way minisign reads files written on Windows.
QList<QByteArray> linesOf(const QByteArray &text)
{
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

// The first line that is not a comment or blank: the base64 of a key file.
QByteArray keyLine(const QByteArray &text)
{
    for (const QByteArray &line : linesOf(text)) {
        const QByteArray trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith(untrustedPrefix))
            return trimmed;
    }
    return {};
}

QByteArray blake2b(const QByteArray &data, qsizetype size, const QByteArray &key = {})
{
    QByteArray hash(size, Qt::Uninitialized);
    crypto_generichash(bytes(hash), size_t(size), bytes(data), quint64(data.size()),
                       key.isEmpty() ? nullptr : bytes(key), size_t(key.size()));
    return hash;
}

bool verifyDetached(const QByteArray &signature, const QByteArray &message, const QByteArray &publicKey)
{
    return crypto_sign_verify_detached(bytes(signature), bytes(message), quint64(message.size()),
                                       bytes(publicKey)) == 0;
}

QByteArray signDetached(const QByteArray &message, const QByteArray &secretKey)
{
    QByteArray signature(signatureSize, Qt::Uninitialized);
    crypto_sign_detached(bytes(signature), nullptr, bytes(message), quint64(message.size()),
                         bytes(secretKey));
    return signature;
}

quint64 littleEndian64(const QByteArray &data, qsizetype offset)
{
    quint64 value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | quint8(data.at(offset + i));
    return value;
}

QByteArray toLittleEndian64(quint64 value)
{
    QByteArray data(8, Qt::Uninitialized);
    for (qsizetype i = 0; i < data.size(); ++i, value >>= 8)
        data[i] = char(value & 0xff);
    return data;
}

QByteArray randomBytes(qsizetype size)
{
    QByteArray data(size, Qt::Uninitialized);
    randombytes_buf(data.data(), size_t(size));
    return data;
}

// What a secret key file stores to tell a wrong password from the right one.
QByteArray keyChecksum(const QByteArray &keyId, const QByteArray &secretKey)
{
    return blake2b(keyAlgorithm + keyId + secretKey, checksumSize);
}

// XORs the key material with the stream that scrypt derives from the password: encrypts or decrypts.
bool applyPassword(QByteArray &material, const QByteArray &password, const QByteArray &salt, quint64 opsLimit,
                   quint64 memoryLimit)
{
    QByteArray stream(material.size(), Qt::Uninitialized);
    if (crypto_pwhash_scryptsalsa208sha256(bytes(stream), quint64(stream.size()), password.constData(),
                                           quint64(password.size()), bytes(salt), opsLimit,
                                           size_t(memoryLimit)) != 0)
        return false;
    for (qsizetype i = 0; i < material.size(); ++i)
        material[i] = char(material.at(i) ^ stream.at(i));
    sodium_memzero(stream.data(), size_t(stream.size()));
    return true;
}

std::optional<SecretKey> readKeyMaterial(const QByteArray &blob, QByteArray material, QString *reason,
                                         bool encrypted)
{
    auto fail = [reason](const QString &why) -> std::optional<SecretKey> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    SecretKey key{material.left(keyIdSize), material.mid(keyIdSize, crypto_sign_SECRETKEYBYTES)};
    const QByteArray checksum = material.right(checksumSize);
    // The secret key carries its public half; a wrong password garbles both, so they disagree.
    QByteArray publicKey(crypto_sign_PUBLICKEYBYTES, Qt::Uninitialized);
    QByteArray derivedSecret(crypto_sign_SECRETKEYBYTES, Qt::Uninitialized);
    crypto_sign_seed_keypair(bytes(publicKey), bytes(derivedSecret), bytes(key.secretKey));
    const bool checksumSet = checksum.count('\0') != checksumSize;
    const bool checksumGood = keyChecksum(key.keyId, key.secretKey) == checksum;
    sodium_memzero(derivedSecret.data(), size_t(derivedSecret.size()));
    if (publicKey != key.secretKey.right(crypto_sign_PUBLICKEYBYTES) || (checksumSet && !checksumGood))
        return fail(encrypted ? u"wrong password"_s : u"the secret key is damaged"_s);
    return key;
}

} // namespace

std::optional<PublicKey> parsePublicKey(const QString &text)
{
    const std::optional<QByteArray> blob = fromBase64(keyLine(text.toUtf8()));
    if (!blob || blob->size() != publicKeyBlobSize || !blob->startsWith(keyAlgorithm))
        return std::nullopt;
    return PublicKey{blob->mid(2, keyIdSize), blob->mid(2 + keyIdSize)};
}

bool secretKeyNeedsPassword(const QByteArray &fileContents)
{
    const std::optional<QByteArray> blob = fromBase64(keyLine(fileContents));
    return blob && blob->size() == secretKeyBlobSize && blob->mid(2, 2) == passwordScheme;
}

std::optional<SecretKey> decryptSecretKey(const QByteArray &fileContents, const QByteArray &password,
                                          QString *reason)
{
    auto fail = [reason](const QString &why) -> std::optional<SecretKey> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    if (!sodiumReady())
        return fail(u"libsodium cannot start"_s);
    const std::optional<QByteArray> blob = fromBase64(keyLine(fileContents));
    if (!blob || blob->size() != secretKeyBlobSize)
        return fail(u"it is not a minisign secret key file"_s);
    if (!blob->startsWith(keyAlgorithm) || blob->mid(4, 2) != checksumScheme)
        return fail(u"it uses an algorithm that is not supported"_s);
    const QByteArray kdf = blob->mid(2, 2);
    QByteArray material = blob->right(keyMaterialSize);
    if (kdf == passwordScheme) {
        if (!applyPassword(material, password, blob->mid(6, saltSize), littleEndian64(*blob, 6 + saltSize),
                           littleEndian64(*blob, 6 + saltSize + 8)))
            return fail(u"not enough memory to derive the key from the password"_s);
        return readKeyMaterial(*blob, material, reason, true);
    }
    if (kdf != QByteArray(2, '\0'))
        return fail(u"it uses a password scheme that is not supported"_s);
    return readKeyMaterial(*blob, material, reason, false);
}

std::optional<SecretKey> parseSecretKey(const QByteArray &fileContents, QString *reason)
{
    if (secretKeyNeedsPassword(fileContents)) {
        if (reason)
            *reason = u"the secret key is protected by a password"_s;
        return std::nullopt;
    }
    return decryptSecretKey(fileContents, {}, reason);
}

QByteArray trustedComment(const QByteArray &signatureFile)
{
    const QList<QByteArray> lines = linesOf(signatureFile);
    if (lines.size() < 3 || !lines.at(2).startsWith(trustedPrefix))
        return {};
    return lines.at(2).mid(trustedPrefix.size());
}

QString verify(const QByteArray &message, const QByteArray &signatureFile, const PublicKey &key)
{
    if (!sodiumReady())
        return u"libsodium cannot start"_s;
    const QList<QByteArray> lines = linesOf(signatureFile);
    if (lines.size() < 4 || !lines.at(0).startsWith(untrustedPrefix) ||
        !lines.at(2).startsWith(trustedPrefix))
        return u"the signature file is malformed"_s;
    const std::optional<QByteArray> blob = fromBase64(lines.at(1).trimmed());
    const std::optional<QByteArray> globalSignature = fromBase64(lines.at(3).trimmed());
    if (!blob || blob->size() != signatureBlobSize || !globalSignature ||
        globalSignature->size() != signatureSize)
        return u"the signature file is malformed"_s;

    const QByteArray algorithm = blob->left(2);
    if (algorithm != "Ed" && algorithm != "ED")
        return u"the signature uses an algorithm that is not supported"_s;
    if (blob->mid(2, keyIdSize) != key.keyId)
        return u"it was made with another key"_s;
    const QByteArray signature = blob->right(signatureSize);
    // "ED" signs the BLAKE2b-512 hash of the file (minisign's default), "Ed" the file itself.
    const QByteArray signedBytes =
        algorithm == "ED" ? blake2b(message, crypto_generichash_BYTES_MAX) : message;
    if (!verifyDetached(signature, signedBytes, key.key))
        return u"it does not match the file"_s;
    // minisign signs the trusted comment together with the signature; a changed comment is forged.
    const QByteArray trustedComment = lines.at(2).mid(trustedPrefix.size());
    if (!verifyDetached(*globalSignature, signature + trustedComment, key.key))
        return u"its trusted comment is not signed"_s;
    return {};
}

QByteArray sign(const QByteArray &message, const SecretKey &key, const QString &trustedComment)
{
    if (!sodiumReady())
        return {};
    const QByteArray signature = signDetached(blake2b(message, crypto_generichash_BYTES_MAX), key.secretKey);
    const QByteArray comment = trustedComment.toUtf8();
    const QByteArray globalSignature = signDetached(signature + comment, key.secretKey);
    return "untrusted comment: signature from corvane-publish secret key\n" +
           ("ED" + key.keyId + signature).toBase64() + '\n' + trustedPrefix + comment + '\n' +
           globalSignature.toBase64() + '\n';
}

std::optional<SecretKey> generateKey()
{
    if (!sodiumReady())
        return std::nullopt;
    QByteArray publicKey(crypto_sign_PUBLICKEYBYTES, Qt::Uninitialized);
    QByteArray secretKey(crypto_sign_SECRETKEYBYTES, Qt::Uninitialized);
    crypto_sign_keypair(bytes(publicKey), bytes(secretKey));
    return SecretKey{randomBytes(keyIdSize), secretKey};
}

QString publicKeyLine(const SecretKey &key)
{
    return QString::fromLatin1(
        (keyAlgorithm + key.keyId + key.secretKey.right(crypto_sign_PUBLICKEYBYTES)).toBase64());
}

QByteArray publicKeyFile(const SecretKey &key)
{
    // minisign names the key id as a little-endian number in hex, without leading zeros.
    const QByteArray id = QByteArray::number(littleEndian64(key.keyId, 0), 16).toUpper();
    return untrustedPrefix + " minisign public key " + id + '\n' + publicKeyLine(key).toLatin1() + '\n';
}

std::optional<QByteArray> secretKeyFile(const SecretKey &key, const QByteArray &password, QString *reason)
{
    if (!sodiumReady()) {
        if (reason)
            *reason = u"libsodium cannot start"_s;
        return std::nullopt;
    }
    QByteArray material = key.keyId + key.secretKey + keyChecksum(key.keyId, key.secretKey);
    QByteArray blob = keyAlgorithm;
    if (password.isEmpty()) {
        // As "minisign -G -W" writes it: no scheme, salt or limits.
        blob += QByteArray(2, '\0') + checksumScheme + QByteArray(saltSize + 8 + 8, '\0');
    } else {
        const QByteArray salt = randomBytes(saltSize);
        // minisign's limits: a gigabyte of memory and seconds of work per guess.
        const quint64 opsLimit = crypto_pwhash_scryptsalsa208sha256_OPSLIMIT_SENSITIVE;
        const quint64 memoryLimit = crypto_pwhash_scryptsalsa208sha256_MEMLIMIT_SENSITIVE;
        if (!applyPassword(material, password, salt, opsLimit, memoryLimit)) {
            sodium_memzero(material.data(), size_t(material.size()));
            if (reason)
                *reason = u"not enough memory to derive a key from the password"_s;
            return std::nullopt;
        }
        blob += passwordScheme + checksumScheme + salt + toLittleEndian64(opsLimit) +
                toLittleEndian64(memoryLimit);
    }
    blob += material;
    sodium_memzero(material.data(), size_t(material.size()));
    QByteArray file = untrustedPrefix + " minisign encrypted secret key\n" + blob.toBase64() + '\n';
    sodium_memzero(blob.data(), size_t(blob.size()));
    return file;
}

} // namespace Minisign
