#include "ExistingInstancePage.h"

#include "Constants.h"
#include "LauncherProfiles.h"
#include "LoaderInstaller.h"
#include "MainWizard.h"
#include "MessageBoxes.h"
#include "OptionalModsPage.h"
#include "PageFlow.h"
#include "ProfileRemoval.h"
#include "RunLog.h"
#include "SiteDocuments.h"
#include "SyncAction.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

QString shownPath(const QString &path)
{
    return SiteDocuments::quoted(QDir::toNativeSeparators(path), 300);
}

} // namespace

ExistingInstancePage::ExistingInstancePage(SyncAction *action, QWidget *parent)
    : FirstPage(action, parent)
{
    setTitle(tr("Existing Instance Found!"));
    auto *layout = new QVBoxLayout(this);
    setCommitPage(true);
    setButtonText(QWizard::CommitButton, tr("Update >"));

    auto *label =
        new QLabel(tr("It seems you already have an instance of Corvane installed! If you wish to update, "
                      "continue to the next page.<br><br>If you want to <b>add custom mods</b> that are "
                      "excluded from syncing, browse the profile using the button below and add a '!' to "
                      "the start of the file names of custom mods (e.g. !test.jar)."),
                   this);
    label->setWordWrap(true);

    auto *tools = new QGroupBox(tr("Instance Tools"), this);
    auto *toolsLayout = new QGridLayout(tools);

    // Both react when the mouse button goes down, not on release.
    removeButton = new QPushButton(tr("Remove"), tools);
    connect(removeButton, &QPushButton::pressed, this, &ExistingInstancePage::confirmRemoval);
    removeButton->setAccessibleDescription(
        tr("Asks first, then moves the profile folder to the trash and removes the installation from the "
           "Minecraft Launcher."));
    auto *browseButton = new QPushButton(tr("Browse..."), tools);
    browseButton->setAccessibleDescription(tr("Opens the profile folder, where your own mods go."));
    connect(browseButton, &QPushButton::pressed, this, [] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(PROFILEDIR.path()));
    });
    // The page gives its first button the focus, and a focused push button in a dialog takes
    // Return for itself: Return would ask to remove the profile instead of pressing "Update >".
    // Shown once the action tells that the site has optional mods.
    chooseModsButton = new QPushButton(tr("Choose optional mods..."), tools);
    chooseModsButton->setAccessibleDescription(
        tr("Shows the mods your server owner lets you leave out, to choose which are installed."));
    chooseModsButton->setVisible(false);
    connect(chooseModsButton, &QPushButton::clicked, this, [this] {
        choosingMods = true;
        if (wizard())
            wizard()->next();
        // Refused (no action yet): the commit button goes on as before.
        if (wizard() && wizard()->currentPage() == this)
            choosingMods = false;
    });
    removeButton->setAutoDefault(false);
    browseButton->setAutoDefault(false);
    chooseModsButton->setAutoDefault(false);
    toolsLayout->addWidget(removeButton);
    toolsLayout->addWidget(browseButton);
    toolsLayout->addWidget(chooseModsButton);

    layout->addWidget(label);
    layout->addWidget(tools);
    addWaitingLine(layout);
}

void ExistingInstancePage::actionArrived()
{
    chooseModsButton->setVisible(OptionalModsPage::offersChoice(action));
}

void ExistingInstancePage::confirmRemoval()
{
    const ProfileRemoval::Contents contents = ProfileRemoval::contents(PROFILEDIR.path());
    auto *box = new QMessageBox(this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(tr("Remove Corvane Profile"));
    box->setIcon(QMessageBox::Warning);
    box->setText(tr("Are you sure you want to remove the current profile?"));
    box->setInformativeText(
        tr("This will remove all client data including binds, map data and video settings!\n\n"
           "What goes:\n"
           "- the profile folder %1, files in it: %2, of them your own \"!\" files: %3\n"
           "- the \"%4\" installation in the Minecraft Launcher\n\n"
           "The folder is moved to the trash, from where you can restore it. Where the system has no "
           "trash for it, it is deleted.")
            .arg(shownPath(PROFILEDIR.path()), QLocale().toString(contents.files),
                 QLocale().toString(contents.playersOwn), LauncherProfiles::entryName));
    MessageBoxes::makePlainText(*box);
    QPushButton *remove = box->addButton(tr("Remove"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box->addButton(QMessageBox::Cancel);
    // Return, Space and Escape all keep the profile: only a deliberate choice of Remove removes it.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    box->show();
    connect(
        box, &QMessageBox::buttonClicked, box,
        [this, box, remove](QAbstractButton *clicked) {
            box->hide();
            if (clicked == remove)
                removeProfile();
        },
        Qt::DirectConnection);
}

void ExistingInstancePage::removeProfile()
{
    // The run log lives in the folder about to go; Windows cannot delete an open file. Whatever is
    // still being fetched or checked for the folder stops first.
    if (auto *mainWizard = qobject_cast<MainWizard *>(wizard()))
        mainWizard->stopWork();
    else if (action)
        action->abort();
    RunLog::close();
    const QString folder = PROFILEDIR.path();
    QStringList failures;
    QStringList details;
    switch (ProfileRemoval::remove(folder)) {
    case ProfileRemoval::Outcome::Trashed:
        details << tr("The profile folder %1 was moved to the trash; you can restore it from there.")
                       .arg(shownPath(folder));
        break;
    case ProfileRemoval::Outcome::Deleted:
        details << tr("The profile folder %1 was deleted: the system has no trash for it.")
                       .arg(shownPath(folder));
        break;
    case ProfileRemoval::Outcome::NotRemoved:
        failures << tr("Some files in %1 could not be deleted.").arg(QDir::toNativeSeparators(folder));
        details << tr(
            "The folder could not be moved to the trash either. Close the game and every window that "
            "shows the folder, then try again.");
        break;
    }
    try {
        if (LoaderInstaller::removeProfile())
            details << tr("The \"%1\" installation was removed from the Minecraft Launcher.")
                           .arg(LauncherProfiles::entryName);
        else
            details << tr("The Minecraft Launcher had no \"%1\" installation to remove.")
                           .arg(LauncherProfiles::entryName);
    } catch (const std::runtime_error &error) {
        // The message's first paragraph names the file; what follows it is detail.
        const QString message = QString::fromUtf8(error.what());
        const qsizetype detailStart = message.indexOf(QLatin1String("\n\n"));
        failures << tr("The launcher profile entry could not be removed: %1").arg(message.left(detailStart));
        if (detailStart >= 0)
            details << message.sliced(detailStart + 2);
    }

    if (failures.isEmpty()) {
        MessageBoxes::information(this, tr("Removed Profile"), tr("Finished removing profile."),
                                  details.join(QLatin1Char('\n')));
        QCoreApplication::exit(0);
    } else {
        MessageBoxes::critical(this, tr("Profile Not Fully Removed"), failures.join(QLatin1Char('\n')),
                               details.join(QLatin1Char('\n')));
        QCoreApplication::exit(1);
    }
}
