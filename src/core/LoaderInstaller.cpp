#include "LoaderInstaller.h"

#include "Constants.h"
#include "Downloader.h"
#include "LauncherProfiles.h"

#include <QFile>
#include <QProcess>

#include <iostream>
#include <stdexcept>

namespace {

const QString loaderFileName = QStringLiteral("loader.jar");

QString loaderPath()
{
    return PROFILEDIR.filePath(loaderFileName);
}

} // namespace

LoaderInstaller::LoaderInstaller(QString loaderId, QString loaderCommand)
    : loaderId(std::move(loaderId))
    , loaderCommand(std::move(loaderCommand))
{
}

bool LoaderInstaller::loaderVersionExists() const
{
    QDir versions = MINECRAFTDIR;
    // Without a "versions" directory there is nothing to find; the listing must not fall back
    // to the launcher directory itself.
    const bool found =
        versions.cd(QStringLiteral("versions")) &&
        versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted).contains(loaderId);
    qInfo(found ? "Loader found." : "No loader found.");
    return found;
}

void LoaderInstaller::downloadLoader() const
{
    auto *downloader = new Downloader;
    const QUrl url = syncUrl(loaderFileName);
    try {
        downloader->download(url, PROFILEDIR);
    } catch (...) {
        delete downloader;
        throw;
    }
    connect(downloader, &Downloader::downloadFailed, this, &LoaderInstaller::loaderFailed);
    connect(downloader, &Downloader::downloadFinished, this, [this, downloader] {
        downloader->deleteLater();
        emit loaderDownloadFinished();
    });
}

QStringList LoaderInstaller::installerArguments() const
{
    const QString minecraftPath = MINECRAFTDIR.absolutePath();
    const QString loaderNativePath = QDir::toNativeSeparators(loaderPath());
    QStringList arguments = loaderCommand.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    for (QString &argument : arguments)
        argument.replace(QLatin1String("%minecraft"), minecraftPath)
            .replace(QLatin1String("%loader"), loaderNativePath);
    return arguments;
}

void LoaderInstaller::installLoader() const
{
    if (!QFile::exists(loaderPath()))
        throw std::runtime_error("Cannot find loader.jar");

    const QStringList arguments = installerArguments();
    qInfo() << arguments.join(QLatin1Char(' '));

    auto *process = new QProcess;
    connect(process, &QProcess::readyReadStandardOutput, this, [process] {
        const QByteArray output = process->readAllStandardOutput();
        std::cout.write(output.constData(), output.size());
    });
    connect(process, &QProcess::readyReadStandardError, this, [process] {
        const QByteArray output = process->readAllStandardError();
        std::cerr.write(output.constData(), output.size());
    });
    connect(process, &QProcess::finished, this, [this, process](int exitCode, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status == QProcess::CrashExit)
            emit loaderFailed(QStringLiteral("The loader installer crashed."));
        else if (exitCode != 0)
            emit loaderFailed(QStringLiteral("The loader installer failed with exit code %1.").arg(exitCode));
        emit loaderInstalled();
    });
    // A process that never starts never finishes; end the stage here instead.
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        emit loaderFailed(QStringLiteral("Java could not be started to install the loader: %1")
                              .arg(process->errorString()));
        emit loaderInstalled();
    });
    process->start(QStringLiteral("java"), arguments, QIODevice::ReadWrite);
}

void LoaderInstaller::addProfile() const
{
    LauncherProfiles::writeEntry(MINECRAFTDIR, loaderId, QDir::toNativeSeparators(PROFILEDIR.path()));
}

bool LoaderInstaller::removeProfile()
{
    return LauncherProfiles::removeEntry(MINECRAFTDIR);
}
