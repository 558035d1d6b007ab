#include "SiteCheck.h"

#include "FileList.h"

#include "HttpTransport.h"
#include "Manifest.h"
#include "Minisign.h"
#include "NetworkErrors.h"
#include "PackDocument.h"
#include "ProgramOffer.h"
#include "SiteDocuments.h"

#include <QCryptographicHash>
#include <QEventLoop>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A signature file is a few hundred bytes; anything near this is not one.
constexpr qint64 maxSignatureSize = 64 * 1024;

struct Fetched
{
    bool arrived = false; // a 2xx answer, whole
    bool missing = false; // the server answered 404 or 410
    QString failure;      // why it did not arrive
    QByteArray body;      // documents only
    qint64 size = 0;
    QByteArray sha256;
    std::optional<QByteArray> cacheControl;
};

enum class Keep { Body, HashOnly };

QString failureText(const Fetched &fetched)
{
    return (fetched.missing ? u"missing: %1."_s : u"cannot be fetched: %1."_s).arg(fetched.failure);
}

// "30 seconds", "0.3 seconds", as the transport words its own limit.
QString describeDuration(std::chrono::milliseconds duration)
{
    const double seconds = double(duration.count()) / 1000;
    return seconds == 1 ? u"1 second"_s : u"%1 seconds"_s.arg(seconds);
}

bool isRedirect(int status)
{
    return status >= 300 && status <= 399;
}

class Checker
{
public:
    Checker(const QUrl &baseUrl, const QString &publicKey, const SiteCheck::Limits &limits)
        : baseUrl(baseUrl)
        , publicKey(publicKey)
        , limits(limits)
    {
    }

    SiteCheck::Report run();

private:
    Fetched fetch(const QString &relativePath, Keep keep, qint64 limit, std::chrono::milliseconds overall);
    // The same for any address; a public source may redirect to https on any server, as players'
    // programs let it, since what arrives is checked against the signed hash.
    Fetched fetchUrl(const QUrl &asked, Keep keep, qint64 limit, std::chrono::milliseconds overall,
                     bool publicSource);
    std::optional<QByteArray> fetchDocument(const QString &relativePath, qint64 limit, bool optional = false);
    std::chrono::milliseconds fileLimit(const SiteDocuments::FileDigest *expected) const;
    void checkFile(const QString &relativePath, const SiteDocuments::FileDigest *expected,
                   const QString &lister = QStringLiteral("the manifest"));
    // A file the pack document names sources for: each source as players' programs fetch it, then
    // the owner's copy, which need not be there when a source is good.
    void checkFileWithSources(const QString &relativePath, const SiteDocuments::FileDigest *expected,
                              const QStringList &sources, const QString &lister);
    // The comparison of what arrived with what the documents list; empty when it matches.
    QString mismatch(const Fetched &fetched, const SiteDocuments::FileDigest *expected,
                     const QString &lister) const;
    std::optional<SiteDocuments::FileList> fetchFileList(const QByteArray &manifestBytes);
    void checkPackDocument(const QByteArray &manifestBytes, const QStringList &mods,
                           const std::optional<SiteDocuments::FileList> &fileList);
    void checkCacheControl(const QString &relativePath, const Fetched &fetched);
    void checkProgramOffer(const QByteArray &manifestBytes);
    void problem(const QString &relativePath, const QString &what);
    void warning(const QString &relativePath, const QString &what);

    // One for the whole check, so that its connections serve file after file.
    HttpTransport transport;
    const QUrl baseUrl;
    const QString publicKey;
    const SiteCheck::Limits limits;
    SiteCheck::Report report;
    SiteDocuments::PackDocument pack; // the site's "pack" document; empty without one
    bool packNamed = false;           // the manifest's signature names one: it must be there
};

void Checker::problem(const QString &relativePath, const QString &what)
{
    report.problems << SiteDocuments::quoted(relativePath, 300) + u": "_s + what;
}

void Checker::warning(const QString &relativePath, const QString &what)
{
    report.warnings << SiteDocuments::quoted(relativePath, 300) + u": "_s + what;
}

Fetched Checker::fetch(const QString &relativePath, Keep keep, qint64 limit,
                       std::chrono::milliseconds overall)
{
    return fetchUrl(SiteDocuments::siteFileUrl(baseUrl, relativePath), keep, limit, overall, false);
}

Fetched Checker::fetchUrl(const QUrl &asked, Keep keep, qint64 limit, std::chrono::milliseconds overall,
                          bool publicSource)
{
    // The bytes as stored: sizes and hashes are those of the files, never of a compressed form.
    const QList<std::pair<QByteArray, QByteArray>> headers{{"Accept-Encoding", "identity"}};
    QUrl url = asked;
    int redirects = 0;
    for (;;) {
        Fetched fetched;
        QCryptographicHash hash(QCryptographicHash::Sha256);
        const std::unique_ptr<HttpRequest> request(
            transport.get(url, headers, HttpTransport::Limits{limits.inactivity, overall}));
        QEventLoop loop;
        QObject::connect(request.get(), &HttpRequest::readyRead, &loop, [&] {
            const QByteArray chunk = request->readAll();
            if (!NetworkErrors::isSuccessStatus(request->status()) || !fetched.failure.isEmpty())
                return; // an error page or a redirect's body is not the file
            fetched.size += chunk.size();
            if (limit >= 0 && fetched.size > limit) {
                fetched.failure = u"it is larger than %1 bytes"_s.arg(limit);
                request->abort();
                return;
            }
            hash.addData(chunk);
            if (keep == Keep::Body)
                fetched.body += chunk;
        });
        QObject::connect(request.get(), &HttpRequest::finished, &loop, &QEventLoop::quit);
        loop.exec();

        const int status = request->status();
        const QNetworkReply::NetworkError error = request->error();
        const QByteArray location = request->header("Location");
        const QByteArray encoding = request->header("Content-Encoding").toLower();
        if (!fetched.failure.isEmpty()) {
            // Refused while it arrived: said above.
        } else if (request->ranOutOfTime()) {
            fetched.failure = request->errorString();
        } else if (error == QNetworkReply::OperationCanceledError) {
            fetched.failure =
                u"no data arrived from the server for %1"_s.arg(describeDuration(limits.inactivity));
        } else if (error == QNetworkReply::NoError && isRedirect(status) && !location.isEmpty()) {
            // Only the redirects a player's program follows, as many times.
            const QUrl target = url.resolved(QUrl::fromEncoded(location));
            const bool allowed = publicSource ? target.scheme() == u"https"_s && !target.host().isEmpty()
                                              : SiteDocuments::isAllowedRedirect(asked, target);
            if (!allowed) {
                fetched.failure =
                    u"the server redirects it to another server (%1), which players' programs refuse"_s.arg(
                        SiteDocuments::quoted(
                            target.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery), 200));
            } else if (++redirects > SiteCheck::maxRedirects) {
                fetched.failure =
                    NetworkErrors::describe(0, QNetworkReply::TooManyRedirectsError, QString(), url.host());
            } else {
                url = target;
                continue;
            }
        } else if (status != 0 && !NetworkErrors::isSuccessStatus(status)) {
            fetched.missing = status == 404 || status == 410;
            const QString phrase = NetworkErrors::standardReasonPhrase(status);
            fetched.failure = u"the server answered HTTP %1"_s.arg(status) +
                              (phrase.isEmpty() ? QString() : u" "_s + phrase);
        } else if (const QString why =
                       NetworkErrors::describe(status, error, request->errorString(), url.host());
                   !why.isEmpty()) {
            fetched.failure =
                status != 0 ? u"it broke off after %1 bytes: %2"_s.arg(fetched.size).arg(why) : why;
        } else if (!encoding.isEmpty() && encoding != "identity") {
            fetched.failure = u"the server sends it compressed (%1), which players' programs refuse"_s.arg(
                SiteDocuments::quoted(QString::fromLatin1(encoding), 60));
        } else {
            fetched.arrived = true;
            fetched.sha256 = hash.result();
            if (const QByteArray cacheControl = request->header("Cache-Control"); !cacheControl.isNull())
                fetched.cacheControl = cacheControl;
            ++report.filesChecked;
            report.bytes += fetched.size;
        }
        return fetched;
    }
}

// A cache in front of the site (a CDN, a proxy, the player's own) that may hand out an old "meta"
// or "manifest" after a publish gives players a mix of two publishes, which their program refuses.
// Only a warning: many servers (python3 -m http.server among them) send no Cache-Control, and with
// no cache between them and players, players' programs work.
void Checker::checkCacheControl(const QString &relativePath, const Fetched &fetched)
{
    const QString risk = u"caches may keep handing out an old copy after a publish, and players then get a "
                         u"mix of two publishes, which their program refuses; send it with "
                         u"\"Cache-Control: no-cache\"."_s;
    if (!fetched.cacheControl) {
        warning(relativePath, u"served without a Cache-Control header, so "_s + risk);
        return;
    }
    for (const QByteArray &part : fetched.cacheControl->split(',')) {
        const QByteArray directive = part.trimmed().toLower();
        if (directive == "no-cache" || directive == "no-store" || directive == "max-age=0")
            return;
    }
    const QString seen =
        SiteDocuments::quoted(u"Cache-Control: "_s + QString::fromLatin1(*fetched.cacheControl));
    warning(relativePath, u"served with %1, so "_s.arg(seen) + risk);
}

std::optional<QByteArray> Checker::fetchDocument(const QString &relativePath, qint64 limit, bool optional)
{
    Fetched fetched = fetch(relativePath, Keep::Body, limit, limits.document);
    if (!fetched.arrived) {
        if (!(optional && fetched.missing))
            problem(relativePath, failureText(fetched));
        return std::nullopt;
    }
    checkCacheControl(relativePath, fetched);
    return std::move(fetched.body);
}

std::chrono::milliseconds Checker::fileLimit(const SiteDocuments::FileDigest *expected) const
{
    // A file the manifest does not list has no size to scale by: it gets the limit alone.
    const qint64 size = expected ? expected->size : 0;
    const qint64 rate = qMax<qint64>(limits.slowBytesPerSecond, 1);
    return limits.file + std::chrono::seconds((size + rate - 1) / rate);
}

void Checker::checkFile(const QString &relativePath, const SiteDocuments::FileDigest *expected,
                        const QString &lister)
{
    // A byte beyond the listed size is enough to know it differs; the rest need not come.
    const Fetched fetched =
        fetch(relativePath, Keep::HashOnly, expected ? expected->size : -1, fileLimit(expected));
    if (!fetched.arrived) {
        if (expected && fetched.size > expected->size)
            problem(relativePath, u"larger than the %1 bytes %2 lists."_s.arg(expected->size).arg(lister));
        else
            problem(relativePath, failureText(fetched));
        return;
    }
    if (const QString why = mismatch(fetched, expected, lister); !why.isEmpty())
        problem(relativePath, why);
}

QString Checker::mismatch(const Fetched &fetched, const SiteDocuments::FileDigest *expected,
                          const QString &lister) const
{
    if (!expected)
        return {}; // the manifest's own problem says that it lacks this file
    if (fetched.size != expected->size)
        return u"%1 bytes, but %2 lists %3."_s.arg(fetched.size).arg(lister).arg(expected->size);
    if (fetched.sha256 != expected->sha256)
        return u"other bytes than %1 lists (its SHA-256 differs)."_s.arg(lister);
    return {};
}

void Checker::checkFileWithSources(const QString &relativePath, const SiteDocuments::FileDigest *expected,
                                   const QStringList &sources, const QString &lister)
{
    bool goodSource = false;
    for (const QString &source : sources) {
        const QUrl url = QUrl::fromEncoded(source.toLatin1());
        const Fetched fetched =
            fetchUrl(url, Keep::HashOnly, expected ? expected->size : -1, fileLimit(expected), true);
        QString why = fetched.arrived ? mismatch(fetched, expected, lister) : failureText(fetched);
        if (!fetched.arrived && expected && fetched.size > expected->size)
            why = u"larger than the %1 bytes %2 lists."_s.arg(expected->size).arg(lister);
        if (why.isEmpty()) {
            goodSource = true;
            continue;
        }
        // Players' programs go on to the next source and the owner's copy: a warning, unless none is good.
        warning(relativePath,
                u"its source %1 fails: %2"_s.arg(
                    SiteDocuments::quoted(url.toDisplayString(QUrl::RemoveUserInfo), 200), why));
    }
    const Fetched copy =
        fetch(relativePath, Keep::HashOnly, expected ? expected->size : -1, fileLimit(expected));
    if (copy.arrived) {
        if (const QString why = mismatch(copy, expected, lister); !why.isEmpty())
            problem(relativePath, why);
        return;
    }
    if (copy.missing && goodSource)
        return; // left off the site for its public sources
    problem(relativePath, goodSource
                              ? failureText(copy)
                              : u"no source serves it and the site has no copy: %1"_s.arg(failureText(copy)));
}

// The profile's other files, when the site has them: the list as a player's program checks it
// against the manifest just fetched, then every file it names.
std::optional<SiteDocuments::FileList> Checker::fetchFileList(const QByteArray &manifestBytes)
{
    const QString listName = SiteDocuments::fileListName;
    const std::optional<QByteArray> list = fetchDocument(listName, SiteDocuments::maxFileListSize, true);
    if (!list)
        return std::nullopt;
    std::optional<QByteArray> signature;
    if (!publicKey.isEmpty()) {
        signature = fetchDocument(SiteDocuments::fileListSignatureName, maxSignatureSize);
        if (!signature)
            return std::nullopt; // named above; without it nothing in the list can be trusted
    }
    SiteDocuments::FileListCheck checked =
        SiteDocuments::checkFileList(*list, signature ? &*signature : nullptr, publicKey, manifestBytes);
    if (!checked.fileList)
        problem(listName, checked.error);
    return std::move(checked.fileList);
}

// The pack document, when the site has one, as a player's program checks it. Without a key its
// sources are all taken, to be checked like the rest: the check does what a signed build does.
void Checker::checkPackDocument(const QByteArray &manifestBytes, const QStringList &mods,
                                const std::optional<SiteDocuments::FileList> &fileList)
{
    const QString packName = SiteDocuments::packDocumentName;
    const qsizetype problemsBefore = report.problems.size();
    const std::optional<QByteArray> bytes = fetchDocument(packName, SiteDocuments::maxPackDocumentSize, true);
    if (!bytes) {
        if (packNamed && report.problems.size() == problemsBefore)
            problem(packName, u"missing, though the manifest's signature names it: players' programs refuse "
                              u"the site until the server serves it."_s);
        return;
    }
    std::optional<QByteArray> signature;
    if (!publicKey.isEmpty()) {
        signature = fetchDocument(SiteDocuments::packDocumentSignatureName, maxSignatureSize);
        if (!signature)
            return;
    }
    SiteDocuments::PackDocumentCheck checked =
        SiteDocuments::checkPackDocument(*bytes, signature ? &*signature : nullptr, publicKey, manifestBytes,
                                         mods, fileList ? &*fileList : nullptr, baseUrl);
    if (!checked.pack) {
        problem(packName, checked.error);
        return;
    }
    pack = std::move(*checked.pack);
    if (publicKey.isEmpty()) {
        if (const std::optional<SiteDocuments::PackDocument> parsed =
                SiteDocuments::parsePackDocument(*bytes))
            pack.sources = parsed->sources;
    }
}

// The newer program the site offers, when it has one: the offer as a player's program checks it,
// then every package it names. The signature is fetched even without a key, since no player's
// program takes an offer without one.
void Checker::checkProgramOffer(const QByteArray &manifestBytes)
{
    const QString offerName = SiteDocuments::programOfferName;
    const QString signatureName = SiteDocuments::programOfferSignatureName;
    const std::optional<QByteArray> offer =
        fetchDocument(offerName, SiteDocuments::maxProgramOfferSize, true);
    if (!offer)
        return;
    const std::optional<QByteArray> signature = fetchDocument(signatureName, maxSignatureSize);
    SiteDocuments::ParseError error;
    const std::optional<SiteDocuments::ProgramOffer> parsed =
        SiteDocuments::parseProgramOffer(*offer, &error);
    if (!publicKey.isEmpty() && signature) {
        // Each finding on its own line, as for the manifest; the rest as a player's program checks it.
        if (const QString why = SiteDocuments::verifySignature(*offer, *signature, publicKey); !why.isEmpty())
            problem(signatureName, u"does not sign this program offer with the given key: %1."_s.arg(why));
        else if (const SiteDocuments::ProgramOfferCheck checked =
                     SiteDocuments::checkProgramOffer(*offer, &*signature, publicKey, manifestBytes);
                 !checked.offer)
            problem(offerName, checked.error);
    } else if (!parsed) {
        problem(offerName, u"malformed: %1 (line %2)."_s.arg(error.reason, error.line));
    }
    if (!parsed)
        return;
    // Whatever is wrong with the offer above, its packages can still be compared with what it lists.
    for (const SiteDocuments::ProgramArchive &archive : parsed->archives) {
        const SiteDocuments::FileDigest digest{archive.name, archive.size, archive.sha256};
        checkFile(QString(SiteDocuments::programArchivesFolder) + u'/' + archive.name, &digest,
                  u"the program offer"_s);
    }
}

SiteCheck::Report Checker::run()
{
    const std::optional<QByteArray> meta = fetchDocument(u"meta"_s, SiteDocuments::maxMetaSize);
    std::optional<SiteDocuments::MetaDocument> document;
    if (meta) {
        SiteDocuments::ParseError error;
        document = SiteDocuments::parseMeta(*meta, &error);
        if (!document)
            problem(u"meta"_s, u"malformed: %1 (line %2)."_s.arg(error.reason, error.line));
    }

    const std::optional<QByteArray> manifestBytes =
        fetchDocument(u"manifest"_s, SiteDocuments::maxManifestSize);
    std::optional<SiteDocuments::Manifest> manifest;
    if (manifestBytes) {
        if (!publicKey.isEmpty()) {
            const QString signatureName = u"manifest.minisig"_s;
            if (const auto signature = fetchDocument(signatureName, maxSignatureSize)) {
                if (const QString why = SiteDocuments::verifySignature(*manifestBytes, *signature, publicKey);
                    !why.isEmpty())
                    problem(signatureName, u"does not sign this manifest with the given key: %1."_s.arg(why));
                else
                    packNamed = SiteDocuments::packNamedBy(Minisign::trustedComment(*signature)).has_value();
            }
        }
        // The signature is looked at above, each finding on its own line; the rest is as a player's
        // program checks it.
        if (meta && document) {
            const SiteDocuments::ManifestCheck checked =
                SiteDocuments::checkManifest(*meta, *manifestBytes, nullptr, QString(), 0);
            if (!checked.error.isEmpty())
                problem(u"manifest"_s, checked.error);
        }
        SiteDocuments::ParseError error;
        manifest = SiteDocuments::parseManifest(*manifestBytes, &error);
        if (!manifest && !(meta && document))
            problem(u"manifest"_s, u"malformed: %1 (line %2)."_s.arg(error.reason, error.line));
    }

    checkFile(u"loader.jar"_s, manifest && manifest->loader ? &*manifest->loader : nullptr);
    // What the manifest lists is what was published; a meta that disagrees is reported above.
    QStringList mods;
    if (manifest) {
        for (const SiteDocuments::FileDigest &mod : std::as_const(manifest->mods))
            mods << mod.name;
    } else if (document) {
        mods = document->mods;
    }
    // The documents that say where else files come from, before the files.
    std::optional<SiteDocuments::FileList> fileList;
    if (manifestBytes) {
        fileList = fetchFileList(*manifestBytes);
        checkPackDocument(*manifestBytes, mods, fileList);
    }
    for (const QString &mod : std::as_const(mods)) {
        const QString path = u"mods/"_s + mod;
        if (const QStringList sources = pack.sourcesOf(path); !sources.isEmpty())
            checkFileWithSources(path, manifest ? manifest->mod(mod) : nullptr, sources, u"the manifest"_s);
        else
            checkFile(path, manifest ? manifest->mod(mod) : nullptr);
    }
    if (fileList) {
        for (const SiteDocuments::ListedFile &file : std::as_const(fileList->files)) {
            const SiteDocuments::FileDigest digest{file.path, file.size, file.sha256};
            const QString body = QString(SiteDocuments::fileBodiesFolder) + u'/' + file.path;
            if (const QStringList sources = pack.sourcesOf(file.path); !sources.isEmpty())
                checkFileWithSources(body, &digest, sources, u"the file list"_s);
            else
                checkFile(body, &digest, u"the file list"_s);
        }
    }
    if (manifestBytes)
        checkProgramOffer(*manifestBytes);
    return report;
}

} // namespace

namespace SiteCheck {

QString baseUrlProblem(const QUrl &url)
{
    if (!url.isValid())
        return u"it is not a valid URL (%1)"_s.arg(url.errorString());
    if (url.scheme() != u"http"_s && url.scheme() != u"https"_s)
        return u"it is not an http or https URL"_s;
    if (url.host().isEmpty())
        return u"it names no host"_s;
    if (url.hasQuery() || url.hasFragment())
        return u"a site's base URL has no query (?) or fragment (#)"_s;
    return {};
}

Report check(const QUrl &baseUrl, const QString &publicKey, const Limits &limits)
{
    Checker checker(baseUrl, publicKey, limits);
    return checker.run();
}

} // namespace SiteCheck
