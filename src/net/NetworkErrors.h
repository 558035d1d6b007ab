#pragma once

#include <QNetworkReply>
#include <QString>

// What went wrong with a reply, in words a player can act on.
namespace NetworkErrors {

// "the sync server answered 404 Not Found", "the sync server refused the connection (is it
// running?)", a certificate that could not be verified, ... Empty when the reply has no error and a
// 2xx status. Timeouts are the caller's to describe: only it knows which limit ran out.
QString describe(const QNetworkReply *reply);
// The same from its parts: the HTTP status (0 when none arrived), Qt's error code and text, and the
// host asked.
QString describe(int status, QNetworkReply::NetworkError error, const QString &errorString,
                 const QString &host);

// Worth another try: the connection was refused, reset or closed early, or the server answered
// 408, 429 or 5xx.
bool isTransient(const QNetworkReply *reply);
bool isTransient(int status, QNetworkReply::NetworkError error);

bool isSuccessStatus(int status);

// The phrase that the HTTP standards give the status ("Not Found" for 404); empty for a status
// without one.
QString standardReasonPhrase(int status);

} // namespace NetworkErrors
