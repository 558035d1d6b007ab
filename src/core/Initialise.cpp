#include "Initialise.h"

#include "Constants.h"
#include "CreateInstanceAction.h"
#include "FileSyncer.h"
#include "LoaderInstaller.h"
#include "SiteDocuments.h"
#include "FileSystem.h"
#include "NetworkErrors.h"
#include "UpdateModsAction.h"

#include <QFile>
#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QSharedPointer>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace {

constexpr int metadataTransferTimeoutMs = 4000;
// However it trickles, the document must be there by then: no window shows until it is.
constexpr int metadataOverallLimitMs = 30000;

// One small document of the sync site, read whole into memory. The handler gets the bytes, or an
// empty optional and the reason in words a player can act on.
using DocumentHandler = std::function<void(std::optional<QByteArray> bytes, const QString &reason)>;

void fetchDocument(const QString &relativePath, DocumentHandler handler)
{
    auto *manager = new QNetworkAccessManager;
    manager->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkRequest request(syncUrl(relativePath));
    request.setTransferTimeout(metadataTransferTimeoutMs);
    QNetworkReply *reply = manager->get(request);

    struct State
    {
        QByteArray body;
        QString failure;
    };
    auto state = std::make_shared<State>();
    auto *overall = new QTimer(reply);
    overall->setSingleShot(true);
    QObject::connect(overall, &QTimer::timeout, reply, [reply, state] {
        state->failure = QStringLiteral("the sync server took longer than %1 seconds to send it")
                             .arg(metadataOverallLimitMs / 1000);
        reply->abort();
    });
    overall->start(metadataOverallLimitMs);

    // Compared with what was asked for: by now the reply's own url is the target already.
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, state, asked = request.url()](const QUrl &target) {
        if (NetworkErrors::isAllowedRedirect(asked, target)) {
            emit reply->redirectAllowed();
            return;
        }
        state->failure = QStringLiteral("the sync server redirected it to another server (%1)")
                             .arg(target.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
        reply->abort();
    });
    QObject::connect(reply, &QIODevice::readyRead, reply, [reply, state] {
        if (!state->failure.isEmpty())
            return;
        state->body += reply->readAll();
        // Refused while it arrives: an endless document must not fill the memory first.
        if (state->body.size() > SiteDocuments::maxMetaSize) {
            state->failure = QStringLiteral("it is larger than %1 MB").arg(SiteDocuments::maxMetaSize >> 20);
            state->body.clear();
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, manager, state, handler] {
        // The manager served this one request; it takes the reply with it.
        manager->deleteLater();
        if (state->failure.isEmpty())
            state->body += reply->readAll();
        QString reason = state->failure;
        if (reason.isEmpty() && reply->error() == QNetworkReply::OperationCanceledError)
            reason = QStringLiteral("no data arrived from the sync server for %1 seconds")
                         .arg(metadataTransferTimeoutMs / 1000);
        if (reason.isEmpty())
            reason = NetworkErrors::describe(reply);
        if (!reason.isEmpty()) {
            qInfo().noquote() << QStringLiteral("Could not fetch %1: %2.").arg(reply->url().toDisplayString(), reason);
            handler(std::nullopt, reason);
            return;
        }
        handler(std::move(state->body), QString());
    });
}

QString foldedName(const QString &name, Qt::CaseSensitivity sensitivity)
{
    return sensitivity == Qt::CaseSensitive ? name : name.toCaseFolded();
}

QString capitalised(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace

namespace Initialise {

bool isMinecraftDirExist()
{
    return MINECRAFTDIR.exists();
}

bool isInstallDirExist()
{
    return PROFILEDIR.exists();
}

bool isJavaInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("java")).isEmpty();
}

bool createProfileDir()
{
    return QDir().mkpath(MODSDIR.path());
}

bool removeInstallDir()
{
    return QDir(PROFILEDIR).removeRecursively();
}

QFuture<SyncMetadata> fetchSyncMetadata()
{
    auto promise = QSharedPointer<QPromise<SyncMetadata>>::create();
    QFuture<SyncMetadata> future = promise->future();
    promise->start();

    fetchDocument(QStringLiteral("meta"), [promise](std::optional<QByteArray> bytes, const QString &reason) {
        auto refuse = [&promise](const QString &message) {
            promise->setException(std::make_exception_ptr(MetadataFetchError(message.toStdString())));
            promise->finish();
        };
        if (!bytes)
            return refuse(QStringLiteral("Network error occurred and failed to fetch metadata\n\n%1.")
                              .arg(capitalised(reason)));

        SiteDocuments::ParseError error;
        const auto document = SiteDocuments::parseMeta(*bytes, &error);
        if (!document) {
            qInfo().noquote() << "The sync server's meta document was refused:" << error.reason << error.line;
            return refuse(error.line.isEmpty()
                              ? QStringLiteral("Malformed metadata")
                              : QStringLiteral("Malformed metadata\n\nRefused line: %1").arg(error.line));
        }

        SyncMetadata metadata;
        metadata.loaderId = document->loaderId;
        metadata.loaderCommand = document->loaderCommand;
        const QList<QString> &serverMods = document->mods;
        qInfo().noquote() << QStringLiteral("The sync server lists loader %1 and %2 mods.")
                                 .arg(metadata.loaderId)
                                 .arg(serverMods.size());
        metadata.modsToDownload = getModsToDownload(serverMods);
        metadata.modsToRemove = getModsToRemove(serverMods);
        promise->addResult(std::move(metadata));
        promise->finish();
    });
    return future;
}

bool isValidMetadata(QString lidLine, QString cmdLine)
{
    // The document's own rules decide; these two lines are a document without mods.
    return SiteDocuments::parseMeta((lidLine + QLatin1Char('\n') + cmdLine + QLatin1Char('\n')).toUtf8()).has_value();
}

QList<QString> getModsToRemove(const QList<QString> &serverMods, Qt::CaseSensitivity sensitivity)
{
    QSet<QString> listed;
    listed.reserve(serverMods.size());
    for (const QString &mod : serverMods)
        listed.insert(foldedName(mod, sensitivity));

    QList<QString> result;
    const QStringList files = MODSDIR.entryList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QString &file : files) {
        if (file.startsWith(QLatin1Char('!'))) {
            qInfo() << "Mod omitted due to '!' tag: " << file;
            continue;
        }
        if (!listed.contains(foldedName(file, sensitivity)))
            result.append(file);
    }
    return result;
}

QList<QString> getModsToDownload(const QList<QString> &serverMods, Qt::CaseSensitivity sensitivity)
{
    // One listing instead of a question to the file system for every name.
    QSet<QString> present;
    // Anything of that name counts as there, a directory too: a transfer could not replace it.
    const QStringList entries = MODSDIR.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    present.reserve(entries.size());
    for (const QString &entry : entries)
        present.insert(foldedName(entry, sensitivity));

    QList<QString> result;
    for (const QString &mod : serverMods) {
        // A blank line in the document names no file; fetching it could only fail.
        if (!mod.isEmpty() && !present.contains(foldedName(mod, sensitivity)))
            result.append(mod);
    }
    return result;
}

QFuture<SyncAction *> createSyncAction()
{
    auto promise = QSharedPointer<QPromise<SyncAction *>>::create();
    QFuture<SyncAction *> future = promise->future();

    auto *watcher = new QFutureWatcher<SyncMetadata>;
    QObject::connect(
        watcher, &QFutureWatcherBase::finished, watcher,
        [watcher, promise] {
            // Tested before the metadata is looked at; the wizard repeats the same test.
            const bool profileExists = PROFILEDIR.exists();
            try {
                const SyncMetadata metadata = watcher->result();
                auto *installer = new LoaderInstaller(metadata.loaderId, metadata.loaderCommand);
                auto *syncer = new FileSyncer(metadata.modsToRemove, metadata.modsToDownload);
                SyncAction *action = nullptr;
                if (profileExists)
                    action = new UpdateModsAction(installer, syncer);
                else
                    action = new CreateInstanceAction(installer, syncer);
                promise->addResult(action);
            } catch (const MetadataFetchError &error) {
                promise->setException(std::make_exception_ptr(MetadataFetchError(error)));
            }
            promise->finish();
            watcher->deleteLater();
        },
        Qt::DirectConnection);
    watcher->setFuture(fetchSyncMetadata());

    return future;
}

} // namespace Initialise
