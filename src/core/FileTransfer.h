#pragma once

#include <QString>

#include <chrono>
#include <functional>

class QDir;
class QNetworkAccessManager;
class QUrl;

// The one way this program fetches a file: the body is streamed into a temporary file beside the
// target, which replaces the target only once the transfer proved good. A failed transfer leaves
// the target exactly as it was and no temporary file behind.
namespace FileTransfer {

// A transfer that receives nothing for this long fails. It is not a limit on the whole transfer.
inline constexpr std::chrono::milliseconds defaultInactivityTimeout{30000};

// Called once, from the event loop, when the transfer has ended: with an empty text on success,
// otherwise with a message for the player that names the file and the reason.
using FinishedHandler = std::function<void(const QString &failure)>;

// Starts a GET of url into dir, under the last segment of the url's path, and returns at once.
// Throws std::runtime_error("Can't open file") when that name cannot be written directly inside
// dir (an empty name, a backslash or colon in it, a directory of that name, no permission); no
// request is sent then.
void start(QNetworkAccessManager &manager, const QUrl &url, const QDir &dir,
           std::chrono::milliseconds inactivityTimeout, FinishedHandler onFinished);

} // namespace FileTransfer
