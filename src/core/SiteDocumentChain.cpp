#include "SiteDocumentChain.h"

#include "Constants.h"
#include "Minisign.h"
#include "PackDocument.h"
#include "TransferQueue.h"

#include <QCoreApplication>
#include <QCryptographicHash>

namespace {

QString capitalised(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

QString shownUrl(const QString &document)
{
    return syncUrl(document).toDisplayString(QUrl::RemoveUserInfo);
}

// The box's first sentence stays as players quote it; the detail names the server and the reason.
QString metaUnreachable(const QString &reason)
{
    return QCoreApplication::translate("Initialise",
                                       "Network error occurred and failed to fetch metadata\n\n%1."
                                       "\n\nCorvane asked the sync server for %2, its list of mods.")
        .arg(capitalised(reason), shownUrl(QStringLiteral("meta")));
}

QString metaMalformed(const SiteDocuments::ParseError &error)
{
    const QString detail =
        QCoreApplication::translate("Initialise", "The sync server's list of mods (%1) cannot be used: %2.")
            .arg(shownUrl(QStringLiteral("meta")), error.reason);
    if (error.line.isEmpty())
        return QCoreApplication::translate("Initialise", "Malformed metadata\n\n%1").arg(detail);
    return QCoreApplication::translate("Initialise", "Malformed metadata\n\n%1\n\nRefused line: %2")
        .arg(detail, error.line);
}

} // namespace

SiteDocumentChain::SiteDocumentChain(TransferQueue *queue, QString publicKey, QObject *parent)
    : QObject(parent)
    , queue(queue)
    , publicKey(std::move(publicKey))
{
    connect(queue, &TransferQueue::documentFinished, this, &SiteDocumentChain::onDocumentFinished);
}

void SiteDocumentChain::start()
{
    fetch(QStringLiteral("meta"), SiteDocuments::maxMetaSize,
          [this](const QByteArray *body, const QString &reason, int) {
              onMeta(body, reason);
          });
}

void SiteDocumentChain::fetch(const QString &document, qint64 maxSize, Handler handler)
{
    pending.insert(queue->enqueueDocument(syncUrl(document), maxSize, document), std::move(handler));
}

void SiteDocumentChain::onDocumentFinished(int id, const QByteArray &body, const QString &failure, int status)
{
    const Handler handler = pending.take(id);
    if (!handler || ended)
        return;
    handler(failure.isEmpty() ? &body : nullptr, failure, status);
}

void SiteDocumentChain::onMeta(const QByteArray *body, const QString &reason)
{
    if (!body)
        return refuse(metaUnreachable(reason));
    SiteDocuments::ParseError error;
    auto document = SiteDocuments::parseMeta(*body, &error);
    if (!document) {
        qInfo().noquote() << "The sync server's meta document was refused:" << error.reason << error.line;
        return refuse(metaMalformed(error));
    }
    meta = *body;
    site.meta = std::move(*document);
    // Nothing is downloaded or run before the manifest has been looked at.
    fetch(QStringLiteral("manifest"), SiteDocuments::maxManifestSize,
          [this](const QByteArray *body, const QString &reason, int status) {
              onManifest(body, reason, status);
          });
}

void SiteDocumentChain::onManifest(const QByteArray *body, const QString &reason, int status)
{
    if (!body) {
        if (status != 404)
            return refuseNetworkError(reason, QStringLiteral("manifest"));
        if (!publicKey.isEmpty())
            return refuseAndLog(QCoreApplication::translate(
                "SiteDocumentChain",
                "The sync site has no manifest, but this program only accepts a profile signed by "
                "the server owner. Ask the server owner to publish the site signed."));
        // Taking the manifest away would otherwise switch every check off.
        const SiteRecord::Lookup recorded = SiteRecord::lookUp(PROFILEDIR, QString(), ROOTURL);
        if (!recorded.error.isEmpty())
            return refuseAndLog(recorded.error);
        if (recorded.sequence)
            return refuseAndLog(
                QCoreApplication::translate(
                    "SiteDocumentChain",
                    "The sync site served this install a manifest before (number %1) but now has "
                    "none, so nothing it sends could be checked; this program refuses it. Someone "
                    "between you and the server may have removed the manifest. Ask the server owner.")
                    .arg(*recorded.sequence));
        return accept(std::nullopt);
    }
    manifest = *body;
    // Without a key there is nothing to check a signature against; sizes and hashes still count.
    if (publicKey.isEmpty())
        return checkManifest(nullptr);
    fetch(QStringLiteral("manifest.minisig"), maxSignatureSize,
          [this](const QByteArray *body, const QString &reason, int status) {
              onManifestSignature(body, reason, status);
          });
}

void SiteDocumentChain::onManifestSignature(const QByteArray *body, const QString &reason, int status)
{
    if (body)
        return checkManifest(body);
    if (status == 404)
        return checkManifest(nullptr); // checkManifest says why an unsigned manifest is refused
    refuseNetworkError(reason, QStringLiteral("manifest.minisig"));
}

void SiteDocumentChain::checkManifest(const QByteArray *signature)
{
    const SiteRecord::Lookup recorded = SiteRecord::lookUp(PROFILEDIR, publicKey, ROOTURL);
    if (!recorded.error.isEmpty())
        return refuseAndLog(recorded.error);
    const SiteDocuments::ManifestCheck result =
        SiteDocuments::checkManifest(meta, manifest, signature, publicKey, recorded.sequence.value_or(0));
    if (!result.manifest) {
        qInfo().noquote() << "The sync site's manifest was refused:" << result.error;
        return refuse(result.error);
    }
    if (publicKey.isEmpty())
        qInfo("The manifest's signature was not checked: this program has no key.");
    else if (signature)
        namedPack = SiteDocuments::packNamedBy(Minisign::trustedComment(*signature));
    qInfo().noquote()
        << QStringLiteral("Accepted the sync site's manifest number %1.").arg(result.manifest->sequence);
    const SiteRecord::Accepted accepted{publicKey, ROOTURL, result.manifest->sequence};
    site.manifest = result.manifest;
    // Recorded before any download: a newer publish that a failed transfer cuts short must not be
    // rolled back on the next run. Without the profile folder, which only the player's commit on the
    // first page creates, the action records it at its start.
    if (!PROFILEDIR.exists()) {
        site.unrecorded = accepted;
    } else if (const QString problem = SiteRecord::store(PROFILEDIR, accepted); !problem.isEmpty()) {
        return refuseAndLog(problem);
    }
    // "files" is asked for only once the manifest it must name was accepted.
    fetch(QString(SiteDocuments::fileListName), SiteDocuments::maxFileListSize,
          [this](const QByteArray *body, const QString &reason, int status) {
              onFileList(body, reason, status);
          });
}

void SiteDocumentChain::onFileList(const QByteArray *body, const QString &reason, int status)
{
    if (!body) {
        if (status != 404)
            return refuseNetworkError(reason, QStringLiteral("files"));
        // Whoever hides the list must not make the program delete the player's configs.
        qInfo("The sync site lists no files besides the mods; no file outside the mods folder is "
              "deleted.");
        return fetchPack(std::nullopt);
    }
    fileList = *body;
    if (publicKey.isEmpty())
        return checkFileList(nullptr);
    fetch(QString(SiteDocuments::fileListSignatureName), maxSignatureSize,
          [this](const QByteArray *body, const QString &reason, int status) {
              onFileListSignature(body, reason, status);
          });
}

void SiteDocumentChain::onFileListSignature(const QByteArray *body, const QString &reason, int status)
{
    if (body)
        return checkFileList(body);
    if (status == 404)
        return checkFileList(nullptr); // checkFileList says why an unsigned list is refused
    refuseNetworkError(reason, QStringLiteral("files.minisig"));
}

void SiteDocumentChain::checkFileList(const QByteArray *signature)
{
    SiteDocuments::FileListCheck result =
        SiteDocuments::checkFileList(fileList, signature, publicKey, manifest);
    if (!result.fileList) {
        qInfo().noquote() << "The sync site's file list was refused:" << result.error;
        return refuse(result.error);
    }
    qInfo().noquote() << QStringLiteral("Accepted the sync site's file list of %1 files.")
                             .arg(result.fileList->files.size());
    fetchPack(std::move(result.fileList));
}

void SiteDocumentChain::fetchPack(std::optional<SiteDocuments::FileList> files)
{
    site.fileList = std::move(files);
    // Asked for last: it names the mods of meta and the files of the list it came with.
    fetch(QString(SiteDocuments::packDocumentName), SiteDocuments::maxPackDocumentSize,
          [this](const QByteArray *body, const QString &reason, int status) {
              onPack(body, reason, status);
          });
}

void SiteDocumentChain::onPack(const QByteArray *body, const QString &reason, int status)
{
    if (!body) {
        // A site without one: every file comes from the owner's site, as before the document.
        if (status == 404 && !namedPack)
            return accept();
        if (status == 404) {
            qInfo("The sync site's pack document is missing, though the manifest's signature names one.");
            return refuse(QCoreApplication::translate(
                "SiteDocumentChain", "The sync site does not serve its pack document (\"pack\"), which its "
                                     "manifest names. Tell the server owner: the web server may not be "
                                     "set up to serve it."));
        }
        return refuseNetworkError(reason, QString(SiteDocuments::packDocumentName));
    }
    pack = *body;
    if (publicKey.isEmpty())
        return checkPack(nullptr);
    fetch(QString(SiteDocuments::packDocumentSignatureName), maxSignatureSize,
          [this](const QByteArray *body, const QString &reason, int status) {
              onPackSignature(body, reason, status);
          });
}

void SiteDocumentChain::onPackSignature(const QByteArray *body, const QString &reason, int status)
{
    if (body)
        return checkPack(body);
    if (status == 404)
        return checkPack(nullptr); // checkPackDocument says why an unsigned pack is refused
    refuseNetworkError(reason, QString(SiteDocuments::packDocumentSignatureName));
}

void SiteDocumentChain::checkPack(const QByteArray *signature)
{
    if (namedPack && QCryptographicHash::hash(pack, QCryptographicHash::Sha256) != *namedPack) {
        qInfo("The sync site's pack document is not the one its manifest's signature names.");
        return refuse(QCoreApplication::translate(
            "SiteDocumentChain", "The sync site's pack document belongs to another publish than its "
                                 "manifest. The server owner may be publishing right now; try again in a "
                                 "few minutes."));
    }
    SiteDocuments::PackDocumentCheck result =
        SiteDocuments::checkPackDocument(pack, signature, publicKey, manifest, site.meta.mods,
                                         site.fileList ? &*site.fileList : nullptr, ROOTURL);
    if (!result.pack) {
        qInfo().noquote() << "The sync site's pack document was refused:" << result.error;
        return refuse(result.error);
    }
    qInfo().noquote() << QStringLiteral(
                             "Accepted the sync site's pack document, with other sources for %1 files.")
                             .arg(result.pack->sources.size());
    site.pack = std::move(result.pack);
    accept();
}

void SiteDocumentChain::accept(std::optional<SiteDocuments::FileList> files)
{
    site.fileList = std::move(files);
    accept();
}

void SiteDocumentChain::accept()
{
    ended = true;
    emit accepted(site);
}

void SiteDocumentChain::refuse(const QString &message)
{
    ended = true;
    emit refused(message);
}

void SiteDocumentChain::refuseAndLog(const QString &message)
{
    qInfo().noquote() << "The sync site was refused:" << message;
    refuse(message);
}

void SiteDocumentChain::refuseNetworkError(const QString &reason, const QString &document)
{
    refuse(QCoreApplication::translate("Initialise",
                                       "Network error occurred and failed to fetch metadata\n\n%1 "
                                       "(the site's \"%2\").\n\nCorvane asked the sync server for %3.")
               .arg(capitalised(reason), document, shownUrl(document)));
}
