#pragma once

#include "SiteDocuments.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Field rules shared by the documents that corvane-publish writes by program ("manifest", "files"):
// one spelling for every value, so that a document has one reading.
namespace SiteDocuments::Fields {

inline constexpr qsizetype sha256Size = 32;

// Digits only: no sign, no blanks, no leading zeros that a second writer might add.
std::optional<quint64> parseNumber(const QByteArray &text);
std::optional<qint64> parseSize(const QByteArray &text);
// Lower-case hex only; the 32 raw bytes.
std::optional<QByteArray> parseSha256(const QByteArray &text);
// Strict UTF-8; a byte order mark in front stays part of the text, to be refused.
std::optional<QString> decodeText(const QByteArray &bytes);
// The refused line, quoted and cut short, and the reason.
ParseError lineError(const QByteArray &line, const QString &reason);

// What binds a document to the manifest it was published with: that manifest's sequence number,
// and its SHA-256 (32 raw bytes) and size.
struct ManifestBinding
{
    quint64 sequence = 0;
    QByteArray manifestSha256;
    qint64 manifestSize = 0;
};
// Lines 2 and 3 of such a document, "sequence N" and "manifest <sha256> <size>"; nullopt with the
// error otherwise.
std::optional<ManifestBinding> parseManifestBinding(const QByteArray &sequenceLine,
                                                    const QByteArray &manifestLine, ParseError *error);
// Whether the binding names the very manifest (bytes) a program accepted, and its sequence number.
bool bindsTo(const ManifestBinding &binding, const QByteArray &manifest);

} // namespace SiteDocuments::Fields
