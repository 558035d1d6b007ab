#include "Sha256.h"

#include <QFile>
#include <QString>

#if defined(CORVANE_HAVE_OPENSSL)
#include <openssl/evp.h>
#else
#include <QCryptographicHash>
#endif

#if defined(CORVANE_HAVE_OPENSSL)

struct Sha256::State
{
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    ~State() { EVP_MD_CTX_free(context); }
};

Sha256::Sha256()
    : state(std::make_unique<State>())
{
    reset();
}

void Sha256::reset()
{
    EVP_DigestInit_ex(state->context, EVP_sha256(), nullptr);
}

void Sha256::addData(QByteArrayView data)
{
    EVP_DigestUpdate(state->context, data.data(), size_t(data.size()));
}

QByteArray Sha256::result()
{
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int length = 0;
    EVP_DigestFinal_ex(state->context, reinterpret_cast<unsigned char *>(digest.data()), &length);
    digest.truncate(int(length));
    reset();
    return digest;
}

#else

struct Sha256::State
{
    QCryptographicHash hash{QCryptographicHash::Sha256};
};

Sha256::Sha256()
    : state(std::make_unique<State>())
{
}

void Sha256::reset()
{
    state->hash.reset();
}

void Sha256::addData(QByteArrayView data)
{
    state->hash.addData(data);
}

QByteArray Sha256::result()
{
    const QByteArray digest = state->hash.result();
    state->hash.reset();
    return digest;
}

#endif

Sha256::~Sha256() = default;

QByteArray Sha256::hash(QByteArrayView data)
{
    Sha256 sha;
    sha.addData(data);
    return sha.result();
}

std::optional<QByteArray> Sha256::ofFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    Sha256 sha;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(256 * 1024);
        if (chunk.isEmpty())
            return std::nullopt;
        sha.addData(chunk);
    }
    return sha.result();
}
