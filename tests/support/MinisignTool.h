#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// The real minisign in a scratch folder: makes key pairs without a password and signs with them,
// so that tests check Corvane against the tool that owners use.
class MinisignTool
{
public:
    static bool isInstalled();

    // Makes <name>.pub and <name>.key; false (with the tool's output in lastError) on failure.
    bool makeKey(const QString &name, const QByteArray &password = {});
    QString publicKeyPath(const QString &name) const;
    QString secretKeyPath(const QString &name) const;
    // The whole .pub file.
    QByteArray publicKeyFile(const QString &name) const;
    // The base64 key line alone, as a build embeds it.
    QString publicKeyLine(const QString &name) const;
    // The .minisig file that "minisign -S" (with -l: a legacy one; with -t: that trusted comment)
    // writes for message.
    QByteArray sign(const QString &name, const QByteArray &message, bool legacy = false,
                    const QByteArray &password = {}, const QString &trustedComment = {});
    // Whether "minisign -V" accepts signature for message with the key.
    bool verifies(const QString &name, const QByteArray &message, const QByteArray &signature);

    QString lastError;

private:
    bool run(const QStringList &arguments, const QByteArray &input = {});
    QString path(const QString &file) const { return directory.filePath(file); }

    QTemporaryDir directory;
    int files = 0;
};
