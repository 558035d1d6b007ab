/*
 * Turns the outcome of a request into two answers: a clause for the player's error box and a
 * verdict on whether another attempt makes sense. Both questions come in two forms: the one taking
 * a reply only extracts its parts and forwards them to the one that decides. An HTTP status
 * outside 2xx outranks the error code in both, while a 2xx status or none leaves the decision to
 * the code. Describing a failure makes one exception, letting proxy errors through before the
 * status is looked at. Apart from a constant phrase table there is no state, so calls may come in
 * any order.
 */
#include "NetworkErrors.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <iterator>

namespace {

// One row of the table below. The text points to a string literal, so a row owns nothing and the
// table can be constexpr.
struct StandardPhrase
{
    int status;
    const char *text;
};

// The phrases of RFC 9110 and the few later codes a web server sends (429, 431, 451).
constexpr StandardPhrase standardPhrases[] = {
    {300, "Multiple Choices"},
    {301, "Moved Permanently"},
    {302, "Found"},
    {303, "See Other"},
    {304, "Not Modified"},
    {305, "Use Proxy"},
    {307, "Temporary Redirect"},
    {308, "Permanent Redirect"},
    {400, "Bad Request"},
    {401, "Unauthorized"},
    {402, "Payment Required"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {406, "Not Acceptable"},
    {407, "Proxy Authentication Required"},
    {408, "Request Timeout"},
    {409, "Conflict"},
    {410, "Gone"},
    {411, "Length Required"},
    {412, "Precondition Failed"},
    {413, "Content Too Large"},
    {414, "URI Too Long"},
    {415, "Unsupported Media Type"},
    {416, "Range Not Satisfiable"},
    {417, "Expectation Failed"},
    {421, "Misdirected Request"},
    {422, "Unprocessable Content"},
    {426, "Upgrade Required"},
    {429, "Too Many Requests"},
    {431, "Request Header Fields Too Large"},
    {451, "Unavailable For Legal Reasons"},
    {500, "Internal Server Error"},
    {501, "Not Implemented"},
    {502, "Bad Gateway"},
    {503, "Service Unavailable"},
    {504, "Gateway Timeout"},
    {505, "HTTP Version Not Supported"},
};

} // namespace

namespace NetworkErrors {

// 0, used here for no status at all, counts as no success either. Callers that must tell it from a
// bad answer therefore test for 0 first.
bool isSuccessStatus(int status)
{
    return status >= 200 && status <= 299;
}

QString standardReasonPhrase(int status)
{
    // A linear search, so the rows need no particular order. A status without a row, such as 599,
    // yields an empty string, which describe() takes as its cue to show the number alone.
    const auto found = std::find_if(std::begin(standardPhrases), std::end(standardPhrases),
                                    [status](const StandardPhrase &phrase) {
                                        return phrase.status == status;
                                    });
    return found == std::end(standardPhrases) ? QString() : QString::fromLatin1(found->text);
}

QString describe(const QNetworkReply *reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The attribute is invalid when no status line arrived; that becomes 0, the value the other
    // overload reads as "no answer".
    return describe(status.isValid() ? status.toInt() : 0, reply->error(), reply->errorString(),
                    reply->url().host());
}

// Decides in three steps: proxy errors, then a bad status, then the error code. A 404 reads "the
// sync server answered 404 Not Found" whatever the code is, while 200 with RemoteHostClosedError
// passes the status test and is described as a connection closed too early.
QString describe(int status, QNetworkReply::NetworkError error, const QString &errorString,
                 const QString &host)
{
    // The transport words what a proxy did, naming it; a proxy's status is not the sync server's.
    switch (error) {
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return errorString;
    default:
        break;
    }
    // A good status with an error means the body went wrong after the headers: the status says
    // nothing then.
    if (status != 0 && !isSuccessStatus(status)) {
        // Never the server's own phrase: the status line is not signed, and whatever it says would
        // reach the player's error box.
        const QString phrase = standardReasonPhrase(status);
        return phrase.isEmpty()
                   ? QCoreApplication::translate("NetworkErrors", "the sync server answered %1").arg(status)
                   : QCoreApplication::translate("NetworkErrors", "the sync server answered %1 %2")
                         .arg(status)
                         .arg(phrase);
    }
    switch (error) {
    case QNetworkReply::NoError:
        // Reached only with a 2xx status or none, so a 404 is described even if the error code
        // says NoError.
        return {};
    case QNetworkReply::ConnectionRefusedError:
        return QCoreApplication::translate("NetworkErrors",
                                           "the sync server refused the connection (is it running?)");
    case QNetworkReply::HostNotFoundError:
        return QCoreApplication::translate("NetworkErrors",
                                           "the sync server's host \"%1\" could not be found")
            .arg(host);
    case QNetworkReply::RemoteHostClosedError:
        return QCoreApplication::translate(
            "NetworkErrors", "the sync server closed the connection before the file was complete");
    case QNetworkReply::SslHandshakeFailedError:
        return QCoreApplication::translate(
                   "NetworkErrors",
                   "the sync server's certificate could not be verified, so the connection is not "
                   "safe (%1)")
            .arg(errorString);
    case QNetworkReply::TooManyRedirectsError:
        return QCoreApplication::translate("NetworkErrors", "the sync server redirected too many times");
    // Codes without wording of their own, timeouts among them, keep the text that the caller
    // passed in.
    default:
        return errorString;
    }
}

bool isTransient(const QNetworkReply *reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return isTransient(status.isValid() ? status.toInt() : 0, reply->error());
}

// A bad status settles the matter alone: 503 gives true and 404 false, whatever the error code.
// With 200 or 0 the code decides, so a body cut off after good headers (RemoteHostClosedError) is
// worth a retry.
bool isTransient(int status, QNetworkReply::NetworkError error)
{
    if (status != 0 && !isSuccessStatus(status))
        return status == 408 || status == 429 || (status >= 500 && status <= 599);
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyConnectionRefusedError:
        return true;
    // NoError and OperationCanceledError end here too, so neither a completed request nor an
    // aborted one counts as transient.
    default:
        return false;
    }
}

} // namespace NetworkErrors
