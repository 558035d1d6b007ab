#include "TestHome.h"

#include "Constants.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace TestHome {

void reset()
{
    const QString home = QDir::homePath();
    // Never wipe a real home: CTest gives every test a directory named "scratch-home-...".
    if (!QFileInfo(home).fileName().startsWith(QLatin1String("scratch-home-")))
        qFatal("HOME is not a scratch home: %s", qPrintable(home));
    QDir(home).removeRecursively();
    if (!QDir().mkpath(MINECRAFTDIR.path()))
        qFatal("Cannot create %s", qPrintable(MINECRAFTDIR.path()));
}

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("Cannot write %s", qPrintable(path));
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QStringList listDirectory(const QString &path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                QDir::Name);
}

} // namespace TestHome
