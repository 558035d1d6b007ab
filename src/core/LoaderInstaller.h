#pragma once

#include <QObject>
#include <QString>

class LoaderInstaller : public QObject
{
    Q_OBJECT

public:
    LoaderInstaller(QString loaderId, QString loaderCommand);

    // Whether the launcher's "versions" directory already holds this loader version.
    bool loaderVersionExists() const;
    // Fetches "loader.jar" into the profile directory. Throws std::runtime_error("Can't open file").
    void downloadLoader() const;
    // Runs the downloaded installer with java. Throws std::runtime_error("Cannot find loader.jar").
    void installLoader() const;

    // Adds the "corvane" entry to the launcher's profile files, or brings its version up to date;
    // throws on failure (see LauncherProfiles::writeEntry).
    void addProfile() const;
    // Takes the "corvane" entry out of the launcher's profile files; false when there was none (the
    // files are then left untouched).
    static bool removeProfile();

signals:
    void loaderDownloadFinished() const;
    void loaderInstalled() const;
    // The download failed, java could not be started, or the installer did not exit with 0.
    // Comes just before the signal that ends that stage.
    void loaderFailed(const QString &message) const;

private:
    QStringList installerArguments() const;

    QString loaderId;
    QString loaderCommand;
};
