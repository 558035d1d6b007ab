#include "NetworkErrors.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace NetworkErrors {

bool isSuccessStatus(int status)
{
    return status >= 200 && status <= 299;
}

QString describe(const QNetworkReply *reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A good status with an error means the body went wrong after the headers: the status says
    // nothing then.
    if (status.isValid() && !isSuccessStatus(status.toInt())) {
        const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        return QStringLiteral("the sync server answered %1 %2").arg(status.toInt()).arg(reason).trimmed();
    }
    switch (reply->error()) {
    case QNetworkReply::NoError:
        return {};
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("the sync server refused the connection (is it running?)");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("the sync server's host \"%1\" could not be found").arg(reply->url().host());
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("the sync server closed the connection before the file was complete");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("the sync server's certificate could not be verified, so the connection is not "
                              "safe (%1)")
            .arg(reply->errorString());
    case QNetworkReply::TooManyRedirectsError:
        return QStringLiteral("the sync server redirected too many times");
    default:
        return reply->errorString();
    }
}

bool isTransient(const QNetworkReply *reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && !isSuccessStatus(status.toInt())) {
        const int code = status.toInt();
        return code == 408 || code == 429 || (code >= 500 && code <= 599);
    }
    switch (reply->error()) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionClosedError:
        return true;
    default:
        return false;
    }
}

bool isAllowedRedirect(const QUrl &from, const QUrl &to)
{
    if (from.host().compare(to.host(), Qt::CaseInsensitive) != 0)
        return false;
    if (from.scheme() == to.scheme())
        return from.port(from.scheme() == QLatin1String("https") ? 443 : 80) ==
               to.port(to.scheme() == QLatin1String("https") ? 443 : 80);
    return from.scheme() == QLatin1String("http") && to.scheme() == QLatin1String("https");
}

} // namespace NetworkErrors
