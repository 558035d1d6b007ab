#include "Capture.h"

#include <QtGlobal>

#include <stdexcept>

namespace {

InfoLog *activeLog = nullptr;
QtMessageHandler previousHandler = nullptr;

void captureInfo(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (activeLog && type == QtInfoMsg)
        activeLog->lines.append(message);
    previousHandler(type, context, message);
}

} // namespace

QString thrownBy(const std::function<void()> &call)
{
    try {
        call();
    } catch (const std::runtime_error &error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

InfoLog::InfoLog()
{
    activeLog = this;
    previousHandler = qInstallMessageHandler(captureInfo);
}

InfoLog::~InfoLog()
{
    qInstallMessageHandler(previousHandler);
    activeLog = nullptr;
}

QByteArray bodyOf(const QString &name, qsizetype size)
{
    QByteArray body = name.toUtf8() + ':';
    while (body.size() < size)
        body += QByteArray::number(body.size()) + ' ';
    return body.left(size);
}
