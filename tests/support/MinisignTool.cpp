#include "MinisignTool.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

bool MinisignTool::isInstalled()
{
    return !QStandardPaths::findExecutable(u"minisign"_s).isEmpty();
}

bool MinisignTool::run(const QStringList &arguments, const QByteArray &input)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(u"minisign"_s, arguments);
    if (!process.waitForStarted()) {
        lastError = process.errorString();
        return false;
    }
    // A password, when there is one, comes on stdin (twice for a new key).
    process.write(input);
    process.closeWriteChannel();
    // Deriving a key from a password takes a second or two and a gigabyte.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        lastError = u"minisign did not finish"_s;
        return false;
    }
    lastError = QString::fromLocal8Bit(process.readAll());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool MinisignTool::makeKey(const QString &name, const QByteArray &password)
{
    QStringList arguments{u"-G"_s, u"-p"_s, publicKeyPath(name), u"-s"_s, secretKeyPath(name)};
    if (password.isEmpty())
        return run(arguments << u"-W"_s);
    return run(arguments, password + '\n' + password + '\n');
}

QString MinisignTool::publicKeyPath(const QString &name) const
{
    return path(name + u".pub"_s);
}

QString MinisignTool::secretKeyPath(const QString &name) const
{
    return path(name + u".key"_s);
}

QByteArray MinisignTool::publicKeyFile(const QString &name) const
{
    return readAll(publicKeyPath(name));
}

QString MinisignTool::publicKeyLine(const QString &name) const
{
    return QString::fromLatin1(publicKeyFile(name).split('\n').value(1).trimmed());
}

QByteArray MinisignTool::sign(const QString &name, const QByteArray &message, bool legacy,
                              const QByteArray &password, const QString &trustedComment)
{
    const QString file = path(u"message-%1"_s.arg(++files));
    if (!writeAll(file, message))
        return {};
    QStringList arguments{u"-S"_s, u"-s"_s, secretKeyPath(name), u"-m"_s, file};
    if (legacy)
        arguments << u"-l"_s;
    if (!trustedComment.isEmpty())
        arguments << u"-t"_s << trustedComment;
    if (!run(arguments, password.isEmpty() ? QByteArray() : password + '\n'))
        return {};
    return readAll(file + u".minisig"_s);
}

bool MinisignTool::verifies(const QString &name, const QByteArray &message, const QByteArray &signature)
{
    const QString file = path(u"message-%1"_s.arg(++files));
    if (!writeAll(file, message) || !writeAll(file + u".minisig"_s, signature))
        return false;
    return run({u"-V"_s, u"-p"_s, publicKeyPath(name), u"-m"_s, file});
}
