#pragma once

#include "Reconcile.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class TransferQueue;

// Fetches the sync site's documents through a transfer queue and checks them, one after another:
// meta, then the manifest and its signature, then the "files" list and its signature, then the
// "pack" document and its signature (a site may have none of the last two). An accepted
// manifest is recorded for the key and the site (SiteRecord) before anything is downloaded; a site
// that served one before and now has none is refused. It ends once, with accepted() or refused();
// aborting the queue stops it without either.
class SiteDocumentChain : public QObject
{
    Q_OBJECT

public:
    // A signature file is a few hundred bytes; anything near this is not one.
    static constexpr qint64 maxSignatureSize = 64 * 1024;

    // publicKey empty: a manifest is still checked when the site has one, its signature is not.
    SiteDocumentChain(TransferQueue *queue, QString publicKey, QObject *parent = nullptr);

    void start();

signals:
    // The one place where the site's documents are known to be accepted; nothing has been
    // downloaded or run before it.
    void accepted(const AcceptedSite &site);
    // The message for the player, naming the document and the address asked.
    void refused(const QString &message);

private:
    // The body, or the reason alone and the HTTP status (0 when no answer came).
    using Handler = std::function<void(const QByteArray *body, const QString &reason, int status)>;

    void fetch(const QString &document, qint64 maxSize, Handler handler);
    void onDocumentFinished(int id, const QByteArray &body, const QString &failure, int status);
    void onMeta(const QByteArray *body, const QString &reason);
    void onManifest(const QByteArray *body, const QString &reason, int status);
    void onManifestSignature(const QByteArray *body, const QString &reason, int status);
    void checkManifest(const QByteArray *signature);
    void onFileList(const QByteArray *body, const QString &reason, int status);
    void onFileListSignature(const QByteArray *body, const QString &reason, int status);
    void checkFileList(const QByteArray *signature);
    void fetchPack(std::optional<SiteDocuments::FileList> files);
    void onPack(const QByteArray *body, const QString &reason, int status);
    void onPackSignature(const QByteArray *body, const QString &reason, int status);
    void checkPack(const QByteArray *signature);
    void accept(std::optional<SiteDocuments::FileList> fileList);
    void accept();
    void refuse(const QString &message);
    void refuseAndLog(const QString &message);
    void refuseNetworkError(const QString &reason, const QString &document);

    TransferQueue *queue;
    const QString publicKey;
    QHash<int, Handler> pending;
    bool ended = false;
    QByteArray meta;
    QByteArray manifest;
    QByteArray fileList;
    QByteArray pack;
    // The pack document the accepted manifest's signature names (its SHA-256): then it must be there.
    std::optional<QByteArray> namedPack;
    AcceptedSite site;
};
