#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>

// Reads a published site over the network as a player's program does, and compares what the server
// sends with the site's manifest: for an owner after uploading, and for a web server's settings.
namespace SiteCheck {

struct Report
{
    QStringList problems; // one line each, starting with the quoted site path it is about
    // Alike, for what players' programs cope with today but that a cache may break after a publish.
    QStringList warnings;
    int filesChecked = 0; // files the server sent whole, documents included
    qint64 bytes = 0;     // their bytes
};

// Redirects followed for one file. Must match TransferQueue::maxRedirects (a test compares them).
inline constexpr int maxRedirects = 10;

// How long a fetch may take. inactivity and document must match the players' program's
// TransferQueue::Settings (a test compares them); a test of the check gives shorter ones.
struct Limits
{
    // A fetch that receives nothing for this long fails.
    std::chrono::milliseconds inactivity{30000};
    // A document must arrive whole within this long, however it trickles.
    std::chrono::milliseconds document{120000};
    // A file must arrive within file plus the time its listed size takes at slowBytesPerSecond
    // (rounded up to whole seconds). Files run from bytes to hundreds of megabytes: one fixed limit
    // would fail a large mod on a slow but sound link, or let a small one trickle on for longer than
    // a player's program waits.
    std::chrono::milliseconds file{120000};
    qint64 slowBytesPerSecond = 256 * 1024;
};

// Empty when url can be a site's base URL (http or https, a host, no query or fragment), else why.
QString baseUrlProblem(const QUrl &url);

// Fetches "meta", "manifest", with publicKey (a minisign public key line or .pub file) its
// signature, then "loader.jar" and every mod, then where the site has them "files" and the files it
// lists, and "program", "program.minisig" and the packages the offer lists, one at a time, with the
// players' program's transport, request headers and redirect rule; bodies are hashed as they arrive.
// A fetch past one of its limits is a problem naming the file. Waits in a local event loop until done.
Report check(const QUrl &baseUrl, const QString &publicKey, const Limits &limits = {});

} // namespace SiteCheck
