#pragma once

#include <QString>
#include <QUrl>

#include <optional>

class QDir;

// What this install remembers of the sync sites whose manifest it accepted: the file
// "site-sequence" in the profile folder, one line per signing key and site,
//
//     <key id> <sequence number> <base URL>
//
// the key id as the 16 hex digits that minisign shows, or "unsigned" for a program built without
// a key. Each program compares and writes only its own line: a number that another owner's program
// recorded in the same profile folder, or that an attacker made an unsigned build record, cannot
// block or roll back a site under another key or at another address. A line at all means the site
// served a manifest before.
namespace SiteRecord {

inline constexpr char fileName[] = "site-sequence";

// One accepted manifest: the public key line it was checked with (empty for none), where the site
// is, and the manifest's sequence number.
struct Accepted
{
    QString publicKey;
    QUrl baseUrl;
    quint64 sequence = 0;
};

// "unsigned" for an empty key, else the key id in 16 upper-case hex digits; empty for a key that is
// not a minisign public key.
QString keyIdOf(const QString &publicKey);

// What the record holds for one key and site.
struct Lookup
{
    // The largest sequence number accepted; nullopt when this key and site never served this
    // install a manifest.
    std::optional<quint64> sequence;
    // Not empty when the record is there but cannot be read: a message for the player.
    QString error;
};

// A profile folder without the file has no entry. Lines that are no entry (a bare number from an
// older version, a hand edit) are ignored and logged.
Lookup lookUp(const QDir &profileDir, const QString &publicKey, const QUrl &baseUrl);

// Records the sequence number for that key and site, replacing its earlier one and keeping every
// other key's and site's. Atomic. Empty on success, else a message for the player that names the
// file.
QString store(const QDir &profileDir, const Accepted &accepted);

} // namespace SiteRecord
