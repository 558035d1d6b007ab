#pragma once

#include <QString>
#include <QUrl>

// What a server owner fixes when building the program. The core only declares these: each program
// links one corvane_config_* library that defines them, so a test build can carry another server
// or key without compiling the core twice.
namespace BuildConfig {

// The sync site: scheme, host, port and path prefix; every request is made relative to it.
const QUrl &syncBaseUrl();
// The owner's minisign public key (the base64 line of the .pub file); empty for none.
const QString &signingPublicKey();
// This program's version, X.Y.Z, as the build set it (CORVANE_VERSION).
const QString &programVersion();

} // namespace BuildConfig
