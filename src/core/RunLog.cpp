#include "RunLog.h"

#include "AtomicFile.h"
#include "Constants.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>

namespace {

const QString logFileName = QStringLiteral("corvane.log");
const QByteArray runHeader = "==== Corvane run ";

QMutex mutex;
QtMessageHandler previousHandler = nullptr;
QByteArray pending;
QFile *file = nullptr;
bool closed = false;
qint64 writtenThisRun = 0;
bool overflowNoted = false;

// The local time of day changes once a second, but turning the clock into it costs a time-zone
// lookup, which showed in the profile of a large pack with its line per file.
QByteArray timeOfDay()
{
    static qint64 second = -1;
    static QByteArray text;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (now != second) {
        second = now;
        text = QDateTime::fromSecsSinceEpoch(now).toString(QStringLiteral("HH:mm:ss")).toUtf8();
    }
    return text;
}

} // namespace

// The older runs, cut to the last few and to the size limit, so the log never grows without end.
QByteArray RunLog::keptHistory(const QByteArray &old)
{
    QList<qsizetype> starts;
    for (qsizetype at = old.indexOf(runHeader); at >= 0; at = old.indexOf(runHeader, at + 1)) {
        if (at == 0 || old.at(at - 1) == '\n')
            starts.append(at);
    }
    QByteArray kept = old;
    if (starts.size() >= RunLog::keptRuns)
        kept = old.mid(starts.at(starts.size() - RunLog::keptRuns + 1));
    const qint64 room = RunLog::maxSize / 2;
    if (kept.size() > room) {
        kept = kept.right(room);
        const qsizetype lineEnd = kept.indexOf('\n');
        kept = lineEnd >= 0 ? kept.mid(lineEnd + 1) : QByteArray();
    }
    return kept;
}

namespace {

bool openLog()
{
    if (file)
        return true;
    if (closed || !PROFILEDIR.exists())
        return false;
    const QString path = PROFILEDIR.filePath(logFileName);
    QFile old(path);
    if (old.exists() && old.open(QIODevice::ReadOnly)) {
        const QByteArray history = old.readAll();
        old.close();
        const QByteArray kept = RunLog::keptHistory(history);
        // A failed rewrite keeps the whole old log, which the appends below still extend.
        if (kept.size() != history.size())
            AtomicFile::write(path, kept);
    }
    auto *log = new QFile(path);
    if (!log->open(QIODevice::WriteOnly | QIODevice::Append)) {
        delete log;
        return false;
    }
    file = log;
    return true;
}

void append(const QByteArray &line)
{
    if (writtenThisRun + pending.size() >= RunLog::maxSize / 2) {
        if (!overflowNoted)
            pending += "(the rest of this run is not logged: the log is full)\n";
        overflowNoted = true;
    } else {
        pending += line;
    }
    if (!openLog())
        return;
    writtenThisRun += file->write(pending);
    file->flush();
    pending.clear();
}

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        QMutexLocker lock(&mutex);
        const QByteArray time = timeOfDay();
        const char *level = type == QtInfoMsg || type == QtDebugMsg ? "" : "warning: ";
        append(time + ' ' + level + message.toUtf8() + '\n');
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

namespace RunLog {

void start()
{
    QMutexLocker lock(&mutex);
    pending = runHeader + QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + " ====\n";
    previousHandler = qInstallMessageHandler(handler);
}

QString path()
{
    QMutexLocker lock(&mutex);
    return file ? file->fileName() : QString();
}

void flush()
{
    QMutexLocker lock(&mutex);
    if (!pending.isEmpty())
        append(QByteArray());
}

} // namespace RunLog

void RunLog::close()
{
    QMutexLocker lock(&mutex);
    closed = true;
    pending.clear();
    delete file;
    file = nullptr;
}
