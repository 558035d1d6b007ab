#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// Reads a published site over the network as a player's program does, and compares what the server
// sends with the site's manifest: for an owner after uploading, and for a web server's settings.
namespace SiteCheck {

struct Report
{
    QStringList problems; // one line each, starting with the quoted site path it is about
    int filesChecked = 0; // files the server sent whole, documents included
    qint64 bytes = 0;     // their bytes
};

// Empty when url can be a site's base URL (http or https, a host, no query or fragment), else why.
QString baseUrlProblem(const QUrl &url);

// Fetches "meta", "manifest", with publicKey (a minisign public key line or .pub file) its
// signature, then "loader.jar" and every mod, one at a time; bodies are hashed as they arrive.
// Waits in a local event loop until done.
Report check(const QUrl &baseUrl, const QString &publicKey);

} // namespace SiteCheck
