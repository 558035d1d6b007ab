#include "HttpTransport.h"

#include <QCoreApplication>
#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>
#include <QRegularExpression>
#include <QSocketNotifier>

#include <curl/curl.h>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <mutex>

namespace {

// One read from a connection takes up to this much (libcurl's own limit); its default of 16 KB
// made a large file cost more than a quarter more CPU on a fast link.
constexpr long maxReceiveBufferSize = 512 * 1024;
constexpr long minReceiveBufferSize = 16 * 1024;
// Streams one HTTP/2 connection carries at once.
constexpr long maxStreamsPerConnection = 100;
// An error page's body is read only this far: the status says what went wrong, and a server that
// sends on and on must not keep the request alive.
constexpr qint64 maxErrorPageBytes = 64 * 1024;

// How often, on Windows, libcurl looks at a socket it waits to write to.
constexpr std::chrono::milliseconds writePollInterval{100};

std::once_flag curlInitialised;

// "30 seconds", "1 second", "0.5 seconds".
QString describeDuration(std::chrono::milliseconds duration)
{
    const double seconds = double(duration.count()) / 1000;
    return seconds == 1 ? QCoreApplication::translate("HttpTransport", "1 second")
                        : QCoreApplication::translate("HttpTransport", "%1 seconds").arg(seconds);
}

bool isTls(const QUrl &url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

QString unreadable()
{
    return QCoreApplication::translate("HttpTransport", "the server's answer could not be read as HTTP");
}

QString headersTooLong()
{
    return QCoreApplication::translate("HttpTransport",
                                       "the server's answer has headers too long to be read");
}

// A 407 can come as the answer to a forwarded request or to the request for a tunnel.
QString proxyWantsCredentials(const QString &proxy)
{
    return QCoreApplication::translate("HttpTransport",
                                       "the proxy %1 asks for a user name and password that this "
                                       "computer's proxy setting does not give (or gives wrongly)")
        .arg(proxy);
}

bool isDigits(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > 18)
        return false;
    for (const char character : text) {
        if (character < '0' || character > '9')
            return false;
    }
    return true;
}

} // namespace

// Kept while the socket is open, so that a kept connection's next request makes no notifiers.
struct HttpTransport::SocketWatch
{
    std::unique_ptr<QSocketNotifier> read;
    std::unique_ptr<QSocketNotifier> write;
    // Whether a transfer uses it now; an open socket that none uses is an idle connection.
    bool inUse = false;

    ~SocketWatch()
    {
        // Deleted later: the notifier may be the one whose signal is being handled right now.
        for (auto *notifier : {read.release(), write.release()}) {
            notifier->setEnabled(false);
            notifier->deleteLater();
        }
    }
};

// libcurl calls these with its own types; they hand over to the members.
struct CurlCallbacks
{
    static int beforeSending(void *request, char *, char *, int, int)
    {
        auto *self = static_cast<HttpRequest *>(request);
        self->sent = true;
        self->lastActivity.start();
        return CURL_PREREQFUNC_OK;
    }

    static size_t header(char *data, size_t size, size_t count, void *request)
    {
        const size_t length = size * count;
        return static_cast<HttpRequest *>(request)->takeHeaderLine(QByteArrayView(data, qsizetype(length)))
                   ? length
                   : 0;
    }

    static size_t body(char *data, size_t size, size_t count, void *request)
    {
        return static_cast<HttpRequest *>(request)->takeBody(data, size * count);
    }

    static curl_socket_t openSocket(void *transport, curlsocktype, curl_sockaddr *address)
    {
        const curl_socket_t socket = ::socket(address->family, address->socktype, address->protocol);
        if (socket != CURL_SOCKET_BAD)
            static_cast<HttpTransport *>(transport)->openSockets.append(qintptr(socket));
        return socket;
    }

    static int closeSocket(void *transport, curl_socket_t socket)
    {
        auto *self = static_cast<HttpTransport *>(transport);
        self->openSockets.removeOne(qintptr(socket));
        delete self->watches.take(qintptr(socket));
#ifdef Q_OS_WIN
        return closesocket(socket);
#else
        return ::close(socket);
#endif
    }

    static int socket(CURL *, curl_socket_t socket, int what, void *transport, void *)
    {
        static_cast<HttpTransport *>(transport)->watch(qintptr(socket), what);
        return 0;
    }

    static int timer(CURLM *, long timeoutMs, void *transport)
    {
        QTimer &timer = static_cast<HttpTransport *>(transport)->curlTimer;
        // Never a call back into libcurl from here: the timer fires from the event loop.
        if (timeoutMs < 0)
            timer.stop();
        else
            timer.start(int(qMin<long>(timeoutMs, 24L * 3600 * 1000)));
        return 0;
    }
};

HttpRequest::HttpRequest(HttpTransport *transport, QUrl url)
    : transport(transport)
    , requestUrl(std::move(url))
{
}

HttpRequest::~HttpRequest()
{
    detach();
    if (easy)
        curl_easy_cleanup(static_cast<CURL *>(easy));
    curl_slist_free_all(static_cast<curl_slist *>(headerList));
}

QByteArray HttpRequest::header(QByteArrayView name) const
{
    for (auto it = headers.crbegin(); it != headers.crend(); ++it) {
        if (it->first.compare(name, Qt::CaseInsensitive) == 0)
            return it->second;
    }
    return {};
}

void HttpRequest::abort()
{
    if (finishedState)
        return;
    detach();
    finishedState = true;
    errorCode = QNetworkReply::OperationCanceledError;
    errorText = QStringLiteral("Operation canceled");
    QMetaObject::invokeMethod(
        this,
        [this] {
            emit finished();
        },
        Qt::QueuedConnection);
}

void HttpRequest::note()
{
    if (progressPending || !transport)
        return;
    progressPending = true;
    transport->noted.emplace_back(this);
}

bool HttpRequest::refuse(QNetworkReply::NetworkError code, const QString &text)
{
    if (refusedCode == QNetworkReply::NoError) {
        refusedCode = code;
        refusedText = text;
    }
    return false;
}

bool HttpRequest::takeHeaderLine(QByteArrayView line)
{
    lastActivity.start();
    headerBytes += line.size();
    if (headerBytes > HttpTransport::maxHeaderBytes)
        return refuse(QNetworkReply::ProtocolFailure, headersTooLong());
    if (headersComplete)
        return true; // a chunked body's trailers: counted, never used
    if (line.endsWith("\r\n"))
        line.chop(2);
    else if (line.endsWith('\n'))
        line.chop(1);
    if (line.isEmpty())
        return finishHeaders();
    if (line.startsWith("HTTP/")) {
        // libcurl writes HTTP/2's status as a line of this form too.
        static const QRegularExpression statusLine(
            QStringLiteral("^HTTP/([0-9])(\\.[0-9])? ([1-5][0-9][0-9])( .*)?$"),
            QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = statusLine.match(QString::fromLatin1(line));
        if (!match.hasMatch())
            return refuse(QNetworkReply::ProtocolFailure, unreadable());
        pendingStatus = match.captured(3).toInt();
        pendingMultiplexed = match.captured(1).toInt() >= 2;
        pendingHeaders.clear();
        return true;
    }
    // A folded line, or one without a name, is no header a web server sends today.
    const qsizetype colon = line.indexOf(':');
    if (pendingStatus == 0 || colon <= 0 || line.front() == ' ' || line.front() == '\t')
        return refuse(QNetworkReply::ProtocolFailure, unreadable());
    pendingHeaders.append({line.first(colon).trimmed().toByteArray().toLower(),
                           line.sliced(colon + 1).trimmed().toByteArray()});
    return true;
}

bool HttpRequest::finishHeaders()
{
    // An interim answer ("100 Continue") is followed by the real one.
    if (pendingStatus >= 100 && pendingStatus < 200 && pendingStatus != 101) {
        pendingStatus = 0;
        pendingHeaders.clear();
        return true;
    }
    if (pendingStatus < 200)
        return refuse(QNetworkReply::ProtocolFailure, unreadable());
    // libcurl takes the last of two lengths and reads "+5" or "0x10" as numbers: a body framed in
    // two ways can be read as two different files, so such an answer is refused whole.
    qint64 length = -1;
    bool chunked = false;
    for (const auto &[name, value] : std::as_const(pendingHeaders)) {
        if (name == "content-length") {
            if (!isDigits(value) || (length >= 0 && length != value.toLongLong()))
                return refuse(QNetworkReply::ProtocolFailure, unreadable());
            length = value.toLongLong();
        } else if (name == "transfer-encoding") {
            if (value.compare("chunked", Qt::CaseInsensitive) != 0 || chunked)
                return refuse(QNetworkReply::ProtocolFailure, unreadable());
            chunked = true;
        }
    }
    if (chunked && length >= 0)
        return refuse(QNetworkReply::ProtocolFailure, unreadable());
    if (pendingStatus == 407 && !proxyName.isEmpty())
        return refuse(QNetworkReply::ProxyAuthenticationRequiredError, proxyWantsCredentials(proxyName));
    statusCode = pendingStatus;
    headers = std::move(pendingHeaders);
    pendingHeaders.clear();
    announcedLength = length;
    multiplexed = pendingMultiplexed;
    headersComplete = true;
    note();
    return true;
}

size_t HttpRequest::takeBody(const char *data, size_t size)
{
    lastActivity.start();
    // libcurl reads on while the socket holds more, a hundred reads at a time; on a fast link
    // that would pile up megabytes for each transfer before the reader gets a turn. It keeps
    // what it could not hand over and hands it over again once resumed.
    if (body.size() >= maxUnread) {
        paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    if (statusCode < 200 || statusCode > 299) {
        errorPageBytes += qint64(size);
        if (errorPageBytes > maxErrorPageBytes) {
            endedEarly = true;
            return 0;
        }
    }
    body.append(data, qsizetype(size));
    note();
    return size;
}

QByteArray HttpRequest::readAll()
{
    QByteArray read = std::exchange(body, QByteArray());
    resume();
    return read;
}

void HttpRequest::readInto(const std::function<void(QByteArrayView)> &reader)
{
    if (!body.isEmpty())
        reader(body);
    // Qt 6 keeps the capacity.
    body.resize(0);
    resume();
}

void HttpRequest::resume()
{
    if (!paused || finishedState || !transport)
        return;
    paused = false;
    // Never from inside libcurl: the reader is called from the signals, after libcurl returned.
    curl_easy_pause(static_cast<CURL *>(easy), CURLPAUSE_CONT);
}

void HttpRequest::signalProgress()
{
    progressPending = false;
    if (finishedState)
        return;
    const QPointer<HttpRequest> self(this);
    if (headersComplete && !headersSignalled) {
        headersSignalled = true;
        emit headersReceived();
        if (!self || finishedState)
            return;
    }
    if (!body.isEmpty())
        emit readyRead();
}

void HttpRequest::complete(int result)
{
    if (finishedState)
        return;
    const auto code = CURLcode(result);
    long connectStatus = 0;
    curl_easy_getinfo(static_cast<CURL *>(easy), CURLINFO_HTTP_CONNECTCODE, &connectStatus);
    const QString curlText =
        errorBuffer[0] ? QString::fromLocal8Bit(errorBuffer) : QString::fromLatin1(curl_easy_strerror(code));
    detach();

    if (refusedCode != QNetworkReply::NoError)
        return failWith(refusedCode, refusedText);
    if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && endedEarly))
        return failWith(QNetworkReply::NoError, QString());
    // The proxy's own answer to the request for a tunnel.
    if (connectStatus == 407)
        return failWith(QNetworkReply::ProxyAuthenticationRequiredError, proxyWantsCredentials(proxyName));
    if (connectStatus >= 300)
        return failWith(QNetworkReply::ProxyConnectionRefusedError,
                        QCoreApplication::translate(
                            "HttpTransport", "the proxy %1 would not connect this computer to the sync "
                                             "server (it answered %2)")
                            .arg(proxyName)
                            .arg(connectStatus));
    const bool viaProxy = !proxyName.isEmpty();
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
        // Also how libcurl refuses a status line whose code is not three digits ("HTTP/1.1 2000").
        if (!isTls(requestUrl) || (curl_version_info(CURLVERSION_NOW)->features & CURL_VERSION_SSL))
            return failWith(QNetworkReply::ProtocolFailure, unreadable());
        return failWith(QNetworkReply::ProtocolUnknownError,
                        QCoreApplication::translate("HttpTransport",
                                                    "this build of the program cannot make secure (https) "
                                                    "connections"));
    case CURLE_COULDNT_RESOLVE_PROXY:
        return failWith(QNetworkReply::ProxyNotFoundError,
                        QCoreApplication::translate(
                            "HttpTransport", "the proxy %1 that this computer's settings name could not "
                                             "be found")
                            .arg(proxyName));
    case CURLE_COULDNT_RESOLVE_HOST:
        return failWith(QNetworkReply::HostNotFoundError, curlText);
    case CURLE_COULDNT_CONNECT:
        if (viaProxy)
            return failWith(QNetworkReply::ProxyConnectionRefusedError,
                            QCoreApplication::translate(
                                "HttpTransport", "the proxy %1 that this computer's settings name refused "
                                                 "the connection (is it running?)")
                                .arg(proxyName));
        return failWith(QNetworkReply::ConnectionRefusedError, QStringLiteral("Connection refused"));
    case CURLE_OPERATION_TIMEDOUT:
        if (viaProxy)
            return failWith(QNetworkReply::ProxyTimeoutError,
                            QCoreApplication::translate(
                                "HttpTransport", "no connection to the proxy %1 could be made within %2")
                                .arg(proxyName, describeDuration(connectLimit)));
        return failWith(QNetworkReply::TimeoutError,
                        QCoreApplication::translate(
                            "HttpTransport", "no connection to the sync server at %1 could be made within %2 "
                                             "(is the address right, and can this computer reach it?)")
                            .arg(requestUrl.host(), describeDuration(connectLimit)));
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return failWith(QNetworkReply::SslHandshakeFailedError, curlText);
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
        return failWith(QNetworkReply::ProtocolFailure, unreadable());
    case CURLE_OUT_OF_MEMORY:
        // How libcurl refuses a single header line beyond its own limit.
        return failWith(QNetworkReply::ProtocolFailure, headersTooLong());
    case CURLE_RECV_ERROR:
        // libcurl's only sign of a chunked body that breaks its framing.
        if (curlText.contains(QLatin1String("chunk"), Qt::CaseInsensitive))
            return failWith(QNetworkReply::ProtocolFailure, unreadable());
        [[fallthrough]];
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return failWith(QNetworkReply::RemoteHostClosedError, QStringLiteral("Connection closed"));
    default:
        return failWith(QNetworkReply::UnknownNetworkError, curlText);
    }
}

void HttpRequest::failWith(QNetworkReply::NetworkError code, const QString &text)
{
    detach();
    finishedState = true;
    errorCode = code;
    errorText = text;
    emit finished();
}

void HttpRequest::detach()
{
    inactivityTimer.stop();
    overallTimer.stop();
    if (transport)
        transport->remove(this);
}

HttpTransport::HttpTransport(QObject *parent)
    : QObject(parent)
{
    std::call_once(curlInitialised, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
    });
    CURLM *handle = curl_multi_init();
    multi = handle;
    curl_multi_setopt(handle, CURLMOPT_SOCKETFUNCTION, &CurlCallbacks::socket);
    curl_multi_setopt(handle, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(handle, CURLMOPT_TIMERFUNCTION, &CurlCallbacks::timer);
    curl_multi_setopt(handle, CURLMOPT_TIMERDATA, this);
    curl_multi_setopt(handle, CURLMOPT_PIPELINING, long(CURLPIPE_MULTIPLEX));
    curl_multi_setopt(handle, CURLMOPT_MAX_HOST_CONNECTIONS, long(maxConnectionsPerServer));
    curl_multi_setopt(handle, CURLMOPT_MAXCONNECTS, long(2 * maxConnectionsPerServer));
    curl_multi_setopt(handle, CURLMOPT_MAX_CONCURRENT_STREAMS, maxStreamsPerConnection);
    curlTimer.setSingleShot(true);
    connect(&curlTimer, &QTimer::timeout, this, [this] {
        act(qintptr(CURL_SOCKET_TIMEOUT), 0);
    });
    writePoll.setInterval(writePollInterval);
    connect(&writePoll, &QTimer::timeout, this, [this] {
        const auto sockets = awaitingWrite;
        for (const qintptr socket : sockets) {
            // No events given: libcurl looks at the socket itself, as it does with select().
            if (awaitingWrite.contains(socket))
                act(socket, 0);
        }
    });
}

HttpTransport::~HttpTransport()
{
    const auto requests = active;
    for (HttpRequest *request : requests)
        remove(request);
    qDeleteAll(watches);
    watches.clear();
    curl_multi_cleanup(static_cast<CURLM *>(multi));
}

const HttpTransport::Proxy &HttpTransport::proxyOf(const QUrl &url)
{
    const QString key = url.scheme().toLower() + QLatin1String("://") + url.host().toLower() +
                        QLatin1Char(':') + QString::number(url.port(isTls(url) ? 443 : 80));
    if (const auto found = proxies.constFind(key); found != proxies.constEnd())
        return *found;
    Proxy chosen;
    // The system's settings: Windows' and macOS's own, on Linux http_proxy, https_proxy and no_proxy
    // (and the desktop's, where Qt reads them). libcurl never reads the environment itself here.
    const QList<QNetworkProxy> offered = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url));
    for (const QNetworkProxy &proxy : offered) {
        QByteArray scheme;
        if (proxy.type() == QNetworkProxy::HttpProxy || proxy.type() == QNetworkProxy::HttpCachingProxy)
            scheme = "http://";
        else if (proxy.type() == QNetworkProxy::Socks5Proxy)
            scheme = "socks5h://";
        else if (proxy.type() == QNetworkProxy::NoProxy)
            break;
        else
            continue;
        QString host = proxy.hostName();
        if (host.contains(QLatin1Char(':')))
            host = QLatin1Char('[') + host + QLatin1Char(']');
        chosen.shownName = host + QLatin1Char(':') + QString::number(proxy.port());
        chosen.url = scheme + chosen.shownName.toUtf8();
        chosen.user = proxy.user().toUtf8();
        chosen.password = proxy.password().toUtf8();
        break;
    }
    return *proxies.insert(key, chosen);
}

HttpRequest *HttpTransport::get(const QUrl &url, const QList<std::pair<QByteArray, QByteArray>> &extraHeaders,
                                Limits limits)
{
    auto *request = new HttpRequest(this, url);
    CURL *easy = curl_easy_init();
    request->easy = easy;
    const Proxy &proxy = proxyOf(url);
    request->proxyName = proxy.shownName;

    curl_slist *list = nullptr;
    for (const auto &[name, value] : extraHeaders)
        list = curl_slist_append(list, QByteArray(name + ": " + value).constData());
    request->headerList = list;

    curl_easy_setopt(easy, CURLOPT_URL, url.toEncoded().constData());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, request);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlCallbacks::header);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, request);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlCallbacks::body);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request);
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &CurlCallbacks::beforeSending);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, request);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &CurlCallbacks::openSocket);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &CurlCallbacks::closeSocket);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, this);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Corvane");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    long bufferSize = maxReceiveBufferSize;
    if (limits.expectedSize >= 0) {
        bufferSize = minReceiveBufferSize;
        while (bufferSize < limits.expectedSize && bufferSize < maxReceiveBufferSize)
            bufferSize *= 2;
    }
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, bufferSize);
    // What waits for the reader stays within two reads.
    request->maxUnread = 2 * bufferSize;
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(connectLimit.count()));
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_2TLS));
    // Until the first connection to a server tells whether it speaks HTTP/2, the others wait for
    // it rather than each open a connection of their own.
    if (isTls(url))
        curl_easy_setopt(easy, CURLOPT_PIPEWAIT, 1L);
#ifdef Q_OS_WIN
    // Schannel fails a certificate whose revocation list cannot be reached at all (a captive
    // network, a firewall); one that is known to be revoked still fails.
    curl_easy_setopt(easy, CURLOPT_SSL_OPTIONS, long(CURLSSLOPT_REVOKE_BEST_EFFORT));
#endif
    // An empty proxy turns off libcurl's own reading of the environment: the setting is Qt's.
    curl_easy_setopt(easy, CURLOPT_PROXY, proxy.url.constData());
    if (!proxy.url.isEmpty()) {
        curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        if (!proxy.user.isEmpty()) {
            curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, proxy.user.constData());
            curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, proxy.password.constData());
        }
    }
    request->connectLimit = connectLimit;

    request->inactivity = limits.inactivity;
    request->inactivityTimer.setSingleShot(true);
    // Each arrival only notes the time; the timer, started once, looks at it when it fires.
    // Restarting a timer for every piece of a body costs more than the rest of the reading.
    connect(&request->inactivityTimer, &QTimer::timeout, request, [request] {
        const auto idle = std::chrono::milliseconds(request->lastActivity.elapsed());
        // Waiting for a connection of its own to the server (all six busy, or an HTTP/2 server's
        // streams all taken) is no silence of the server's; connecting has a limit of its own.
        if (!request->sent || idle < request->inactivity) {
            request->inactivityTimer.start(request->sent ? request->inactivity - idle : request->inactivity);
            return;
        }
        request->failWith(QNetworkReply::OperationCanceledError, QStringLiteral("Operation canceled"));
    });
    request->lastActivity.start();
    request->inactivityTimer.start(limits.inactivity);
    if (limits.overall > std::chrono::milliseconds::zero()) {
        request->overallTimer.setSingleShot(true);
        connect(&request->overallTimer, &QTimer::timeout, request, [request, limits] {
            request->outOfTime = true;
            request->failWith(QNetworkReply::TimeoutError,
                              QCoreApplication::translate("HttpTransport", "it did not arrive within %1")
                                  .arg(describeDuration(limits.overall)));
        });
        request->overallTimer.start(limits.overall);
    }
    start(request);
    return request;
}

void HttpTransport::dropIdleWithInput()
{
    // libcurl 7.88 takes an idle HTTP/1.1 connection with unread input for alive, and reads that
    // input as the next request's answer: a server, or anyone on the way, could answer a request
    // before it was sent. Such a connection is shut down here; libcurl then sees it closed and
    // makes a new one.
    for (const qintptr socket : std::as_const(openSockets)) {
        if (const SocketWatch *watch = watches.value(socket); watch && watch->inUse)
            continue;
#ifdef Q_OS_WIN
        WSAPOLLFD poll{SOCKET(socket), POLLRDNORM, 0};
        if (WSAPoll(&poll, 1, 0) > 0)
            shutdown(SOCKET(socket), SD_BOTH);
#else
        pollfd poll{int(socket), POLLIN, 0};
        if (::poll(&poll, 1, 0) > 0)
            shutdown(int(socket), SHUT_RDWR);
#endif
    }
}

void HttpTransport::start(HttpRequest *request)
{
    // Looked at once before libcurl next picks connections, not once per request: a pack's
    // thousands of small files are queued a few dozen at a time.
    idleCheckDue = true;
    active.append(request);
    // libcurl starts it from its timer, from the event loop, after the caller has connected.
    curl_multi_add_handle(static_cast<CURLM *>(multi), static_cast<CURL *>(request->easy));
}

void HttpTransport::remove(HttpRequest *request)
{
    if (!active.removeOne(request))
        return;
    Q_ASSERT(depth == 0);
    curl_multi_remove_handle(static_cast<CURLM *>(multi), static_cast<CURL *>(request->easy));
    request->transport = nullptr;
}

void HttpTransport::watch(qintptr socket, int what)
{
#ifdef Q_OS_WIN
    // Wine posts no event for a connection to ::1 that was refused (Windows does), and libcurl,
    // which is told of nothing, would wait for its connect timeout. A look now and then while it
    // waits to write costs nothing on a real link: it waits so only while connecting.
    const bool wantsWrite = what == CURL_POLL_OUT || what == CURL_POLL_INOUT;
    if (wantsWrite && !awaitingWrite.contains(socket))
        awaitingWrite.append(socket);
    else if (!wantsWrite)
        awaitingWrite.removeOne(socket);
    if (awaitingWrite.isEmpty())
        writePoll.stop();
    else if (!writePoll.isActive())
        writePoll.start();
#endif
    if (what == CURL_POLL_REMOVE) {
        // Another kind of socket (a resolver's) is closed by libcurl without a word.
        if (!openSockets.contains(socket)) {
            delete watches.take(socket);
        } else if (SocketWatch *watch = watches.value(socket)) {
            watch->read->setEnabled(false);
            watch->write->setEnabled(false);
            watch->inUse = false;
        }
        return;
    }
    SocketWatch *&watch = watches[socket];
    if (!watch) {
        watch = new SocketWatch;
        watch->read = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
        watch->write = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Write);
        connect(watch->read.get(), &QSocketNotifier::activated, this, [this, socket] {
            act(socket, CURL_CSELECT_IN);
        });
        connect(watch->write.get(), &QSocketNotifier::activated, this, [this, socket] {
            act(socket, CURL_CSELECT_OUT);
        });
    }
    watch->inUse = true;
    watch->read->setEnabled(what == CURL_POLL_IN || what == CURL_POLL_INOUT);
    watch->write->setEnabled(what == CURL_POLL_OUT || what == CURL_POLL_INOUT);
}

void HttpTransport::act(qintptr socket, int events)
{
    if (idleCheckDue) {
        idleCheckDue = false;
        dropIdleWithInput();
    }
    int running = 0;
    ++depth;
    curl_multi_socket_action(static_cast<CURLM *>(multi), curl_socket_t(socket), events, &running);
    --depth;
    dispatch();
}

void HttpTransport::dispatch()
{
    const QPointer<HttpTransport> self(this);
    const auto notes = std::exchange(noted, {});
    for (const QPointer<HttpRequest> &request : notes) {
        if (request)
            request->signalProgress();
        if (!self)
            return;
    }
    int left = 0;
    while (CURLMsg *message = curl_multi_info_read(static_cast<CURLM *>(multi), &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        HttpRequest *found = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &found);
        const CURLcode result = message->data.result;
        const QPointer<HttpRequest> request(found);
        // What arrived last is read before the end is told.
        request->signalProgress();
        if (request)
            request->complete(result);
        if (!self)
            return;
    }
}
