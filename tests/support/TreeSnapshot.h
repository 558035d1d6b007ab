#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QStringList>

// Every entry below a directory, hidden ones included, by path relative to it: a file maps to its
// content, a directory to "<dir>". Two equal snapshots mean nothing was written, renamed or left.
inline QMap<QString, QByteArray> snapshotTree(const QString &root)
{
    QMap<QString, QByteArray> tree;
    const QDir base(root);
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isDir()) {
            tree.insert(base.relativeFilePath(path), "<dir>");
            continue;
        }
        QFile file(path);
        tree.insert(base.relativeFilePath(path),
                    file.open(QIODevice::ReadOnly) ? file.readAll() : "<unreadable>");
    }
    return tree;
}

// One line per entry, so that QCOMPARE shows the first entry that differs.
inline QStringList describeTree(const QMap<QString, QByteArray> &tree)
{
    QStringList lines;
    for (auto it = tree.cbegin(); it != tree.cend(); ++it) {
        if (it.value() == "<dir>") {
            lines.append(it.key() + QLatin1String("/"));
            continue;
        }
        const QByteArray digest =
            QCryptographicHash::hash(it.value(), QCryptographicHash::Sha1).toHex().left(12);
        lines.append(QStringLiteral("%1 (%2 bytes, %3)")
                         .arg(it.key())
                         .arg(it.value().size())
                         .arg(QLatin1String(digest)));
    }
    return lines;
}
