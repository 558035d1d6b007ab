#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <memory>
#include <optional>

class QString;

// SHA-256 while a body streams in. Qt 6.4's QCryptographicHash uses the reference code, about
// 150 MB/s here, which made hashing the largest cost of a sync; OpenSSL's libcrypto (which Qt's TLS
// backend loads anyway) uses the processor's SHA instructions where it has them. Without OpenSSL
// at build time it falls back to Qt's.
class Sha256
{
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    void reset();
    void addData(QByteArrayView data);
    QByteArray result();

    static QByteArray hash(QByteArrayView data);
    // The hash of the file's bytes, read in large chunks; nullopt when it cannot be read whole.
    static std::optional<QByteArray> ofFile(const QString &path);

private:
    struct State;
    std::unique_ptr<State> state;
};
