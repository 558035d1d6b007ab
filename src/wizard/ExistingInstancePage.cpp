#include "ExistingInstancePage.h"

#include "Constants.h"
#include "Initialise.h"
#include "LoaderInstaller.h"
#include "MessageBoxes.h"
#include "PageFlow.h"
#include "RunLog.h"
#include "SyncAction.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

ExistingInstancePage::ExistingInstancePage(SyncAction *action, QWidget *parent)
    : QWizardPage(parent)
    , action(action)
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
    auto *browseButton = new QPushButton(tr("Browse..."), tools);
    connect(browseButton, &QPushButton::pressed, this, [] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(PROFILEDIR.path()));
    });
    // The page gives its first button the focus, and a focused push button in a dialog takes
    // Return for itself: Return would ask to remove the profile instead of pressing "Update >".
    removeButton->setAutoDefault(false);
    browseButton->setAutoDefault(false);
    toolsLayout->addWidget(removeButton);
    toolsLayout->addWidget(browseButton);

    layout->addWidget(label);
    layout->addWidget(tools);
}

bool ExistingInstancePage::validatePage()
{
    return PageFlow::commitFirstPage(action, this);
}

int ExistingInstancePage::nextId() const
{
    return PageFlow::nextIdAfterFirstPage(action);
}

void ExistingInstancePage::confirmRemoval()
{
    auto *box = new QMessageBox(this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    box->setText(tr("Are you sure you want to remove the current profile?"));
    box->setInformativeText(
        tr("This will remove all client data including binds, map data and video settings!"));
    box->setIcon(QMessageBox::Warning);
    box->setStandardButtons(QMessageBox::Apply);
    // A box with one button makes it the Escape button, so Escape would delete the profile.
    // A hidden Cancel takes that role: Escape and the close button dismiss the box instead.
    QAbstractButton *apply = box->button(QMessageBox::Apply);
    QAbstractButton *dismiss = box->addButton(QMessageBox::Cancel);
    dismiss->hide();
    box->setEscapeButton(dismiss);
    // Otherwise the dialog makes the hidden Cancel its default button, which leaves the box
    // without keyboard focus: Return, Space and Tab would all do nothing.
    box->setDefaultButton(qobject_cast<QPushButton *>(apply));
    box->show();
    connect(
        box, &QMessageBox::buttonClicked, box,
        [this, box, apply](QAbstractButton *clicked) {
            box->hide();
            if (clicked == apply)
                removeProfile();
        },
        Qt::DirectConnection);
}

void ExistingInstancePage::removeProfile()
{
    // The run log lives in the folder about to go; Windows cannot delete an open file.
    action->abort();
    RunLog::close();
    QStringList failures;
    if (!Initialise::removeInstallDir())
        failures
            << tr("Some files in %1 could not be deleted.").arg(QDir::toNativeSeparators(PROFILEDIR.path()));
    try {
        LoaderInstaller::removeProfile();
    } catch (const std::runtime_error &error) {
        failures
            << tr("The launcher profile entry could not be removed: %1").arg(QString::fromUtf8(error.what()));
    }

    if (failures.isEmpty()) {
        MessageBoxes::information(this, tr("Removed Profile"), tr("Finished removing profile."));
        QCoreApplication::exit(0);
    } else {
        MessageBoxes::critical(this, tr("Profile Not Fully Removed"), failures.join(QLatin1Char('\n')));
        QCoreApplication::exit(1);
    }
}
