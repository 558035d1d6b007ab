#include "OptionalModsPage.h"

#include "MainWizard.h"
#include "PageFlow.h"
#include "ProfileSyncAction.h"

#include <QCheckBox>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

OptionalModsPage::OptionalModsPage(QWidget *parent)
    : QWizardPage(parent)
    , scrollArea(new QScrollArea(this))
{
    setTitle(tr("Optional Mods"));
    setCommitPage(true);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("Your server owner lets you leave out these mods. Ticked mods are installed; "
                                "a mod you untick is not downloaded, and removed if it was installed. You "
                                "can change this on every later run."),
                             this);
    label->setWordWrap(true);
    layout->addWidget(label);
    // The boxes take the focus, not the area around them.
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setWidgetResizable(true);
    scrollArea->setFrameShape(QFrame::NoFrame);
    layout->addWidget(scrollArea, 1);
}

bool OptionalModsPage::offersChoice(const SyncAction *action)
{
    const auto *profileSync = qobject_cast<const ProfileSyncAction *>(action);
    return profileSync && !profileSync->optionalModsOffer().mods.isEmpty();
}

ProfileSyncAction *OptionalModsPage::syncAction() const
{
    return qobject_cast<ProfileSyncAction *>(action);
}

void OptionalModsPage::setAction(SyncAction *action)
{
    this->action = action;
    emit completeChanged();
}

void OptionalModsPage::initializePage()
{
    // The commit button says what the first page's would have said.
    const bool update = wizard() && wizard()->startId() == MainWizard::ExistingInstancePageId;
    setButtonText(QWizard::CommitButton, update ? tr("Update >") : tr("Create >"));
    boxes.clear();
    auto *list = new QWidget;
    auto *listLayout = new QVBoxLayout(list);
    const ProfileSyncAction *profileSync = syncAction();
    if (profileSync) {
        const QSet<QString> leftOut = profileSync->leftOutMods();
        const int indent = style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                           style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
        for (const SiteDocuments::OptionalMod &mod : profileSync->optionalModsOffer().mods) {
            // The names and descriptions are the site's: never markup, and "&" no shortcut.
            const QString name = mod.path.sliced(5);
            auto *box = new QCheckBox(QString(name).replace(QLatin1Char('&'), QLatin1String("&&")), list);
            box->setChecked(!leftOut.contains(mod.path));
            box->setProperty("modPath", mod.path);
            box->setAccessibleName(name);
            box->setAccessibleDescription(mod.description);
            listLayout->addWidget(box);
            boxes.append(box);
            if (!mod.description.isEmpty()) {
                auto *about = new QLabel(mod.description, list);
                about->setTextFormat(Qt::PlainText);
                about->setWordWrap(true);
                about->setContentsMargins(indent, 0, 0, 0);
                listLayout->addWidget(about);
            }
        }
    }
    listLayout->addStretch();
    scrollArea->setWidget(list); // deletes the previous list
    if (!boxes.isEmpty())
        boxes.first()->setFocus();
}

bool OptionalModsPage::isComplete() const
{
    return action != nullptr;
}

bool OptionalModsPage::validatePage()
{
    if (!action)
        return false;
    if (ProfileSyncAction *profileSync = syncAction()) {
        QSet<QString> leftOut;
        for (const QCheckBox *box : std::as_const(boxes)) {
            if (!box->isChecked())
                leftOut.insert(box->property("modPath").toString());
        }
        profileSync->chooseOptionalMods(leftOut);
    }
    return PageFlow::commitFirstPage(action, this);
}

int OptionalModsPage::nextId() const
{
    return action ? PageFlow::nextIdAfterFirstPage(action) : int(MainWizard::SyncPageId);
}
