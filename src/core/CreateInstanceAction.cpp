#include "CreateInstanceAction.h"

#include "FileSyncer.h"
#include "LoaderInstaller.h"

#include <stdexcept>

namespace {
constexpr int loaderSteps = 2; // the loader's download and the installer's run
}

CreateInstanceAction::CreateInstanceAction(LoaderInstaller *installer, FileSyncer *syncer)
    : installer(installer)
    , syncer(syncer)
    , installsLoader(!installer->loaderVersionExists())
{
}

int CreateInstanceAction::getStepNumber() const
{
    return syncer->modsToDownloadCount() + (installsLoader ? loaderSteps : 0);
}

void CreateInstanceAction::startAction()
{
    syncer->downloadMods();
    connect(syncer, &FileSyncer::modDownloadFailed, this, &SyncAction::syncFailed);
    connect(syncer, &FileSyncer::modDownloaded, this, &SyncAction::finishStep);

    if (installsLoader) {
        installer->downloadLoader();
        connect(installer, &LoaderInstaller::loaderFailed, this, [this](const QString &message) {
            loaderStageFailed = true;
            emit syncFailed(message);
        });
        connect(installer, &LoaderInstaller::loaderDownloadFinished, this,
                &CreateInstanceAction::onLoaderDownloaded);
    }

    // Written before the loader is installed; the launcher only starts it once the version exists.
    installer->addProfile();
}

void CreateInstanceAction::onLoaderDownloaded()
{
    emit finishStep();
    // Running java on an error page or a half file would only fail in confusing ways.
    if (loaderStageFailed) {
        emit finishStep();
        return;
    }
    try {
        installer->installLoader();
    } catch (const std::runtime_error &error) {
        emit syncFailed(QString::fromUtf8(error.what()));
        emit finishStep();
        return;
    }
    connect(installer, &LoaderInstaller::loaderInstalled, this, &SyncAction::finishStep);
}
