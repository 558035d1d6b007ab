#pragma once

#include "SiteDocuments.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <compare>
#include <optional>

// The "program" document beside "manifest": a newer Corvane that the owner offers the players, one
// package per platform with its hash and size. It names the manifest it belongs to, like "files",
// so an older offer cannot be replayed beside a newer publish. Only a signed site offers a program.
// Older programs never read it. Format: docs/site-format.md.
namespace SiteDocuments {

// X.Y.Z, compared part by part as numbers: 1.10.0 is newer than 1.9.0.
struct ProgramVersion
{
    quint32 major = 0;
    quint32 minor = 0;
    quint32 patch = 0;

    auto operator<=>(const ProgramVersion &) const = default;
    QString toString() const;
};

// Digits only in each part, no sign, no leading zeros, at most nine digits: one spelling per version.
std::optional<ProgramVersion> parseProgramVersion(const QString &text);

struct ProgramArchive
{
    QString platform; // one of programPlatforms()
    QString name;     // the file under programArchivesFolder
    qint64 size = 0;
    QByteArray sha256; // 32 raw bytes
};

struct ProgramOffer
{
    quint64 sequence = 0;
    QByteArray manifestSha256; // 32 raw bytes
    qint64 manifestSize = 0;
    ProgramVersion version;
    QList<ProgramArchive> archives; // only platforms this program knows

    // Nullptr when the offer has no package for that platform.
    const ProgramArchive *archive(const QString &platform) const;
};

inline constexpr qint64 maxProgramOfferSize = 64 * 1024;
// A package is the program and its Qt libraries: tens of megabytes. Far beyond that is no package.
inline constexpr qint64 maxProgramArchiveSize = qint64(1) << 30;

inline constexpr QLatin1StringView programOfferName{"program"};
inline constexpr QLatin1StringView programOfferSignatureName{"program.minisig"};
inline constexpr QLatin1StringView programArchivesFolder{"programs"};

// "windows-x86_64", "linux-x86_64", "macos": the packages a release build makes.
const QStringList &programPlatforms();
// The package's file type: ".zip", ".tar.gz" or ".dmg"; empty for an unknown platform.
QString programArchiveSuffix(const QString &platform);
// The platform this program was built for; empty where no package exists.
QString currentPlatform();

std::optional<ProgramOffer> parseProgramOffer(const QByteArray &bytes, ParseError *error = nullptr);
QByteArray writeProgramOffer(const ProgramOffer &offer);

struct ProgramOfferCheck
{
    std::optional<ProgramOffer> offer;
    QString error; // empty when accepted
};

// What the program checks after fetching "program" and "program.minisig", given the manifest it
// accepted: a key (a build without one takes no program from anyone), the signature, the format,
// and that the offer names that very manifest. signature == nullptr means the site had none.
ProgramOfferCheck checkProgramOffer(const QByteArray &offer, const QByteArray *signature,
                                    const QString &publicKey, const QByteArray &manifest);

} // namespace SiteDocuments
