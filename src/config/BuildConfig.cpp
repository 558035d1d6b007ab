#include "BuildConfig.h"

namespace BuildConfig {

const QUrl &syncBaseUrl()
{
    static const QUrl url(QStringLiteral(CORVANE_SYNC_URL), QUrl::StrictMode);
    return url;
}

const QString &signingPublicKey()
{
    static const QString key = QStringLiteral(CORVANE_SIGNING_KEY).trimmed();
    return key;
}

const QString &programVersion()
{
    static const QString version = QStringLiteral(CORVANE_VERSION);
    return version;
}

} // namespace BuildConfig
