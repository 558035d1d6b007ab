#include "ActionFactory.h"
#include "Capture.h"
#include "Constants.h"
#include "HttpFixture.h"
#include "Initialise.h"
#include "LoaderInstaller.h"
#include "MainWizard.h"
#include "ModChoices.h"
#include "ModalBoxCloser.h"
#include "OptionalModsPage.h"
#include "PrivateMounts.h"
#include "ProfileSyncAction.h"
#include "Reconcile.h"
#include "SyncAction.h"
#include "SyncPage.h"
#include "TestHome.h"
#include "TreeSnapshot.h"
#include "WidgetStyle.h"
#include "WineCheck.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QFile>
#include <QFutureWatcher>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString loaderId = u"test-loader-1.0"_s;

// The metadata document as the server owner writes it; the sample installer understands the
// command line and accepts more options after it.
QByteArray metadata(const QStringList &mods, const QString &extraArguments = {})
{
    QByteArray document = "LID" + loaderId.toUtf8() +
                          "\nCMD-jar %loader --install-dir %minecraft --version " + loaderId.toUtf8();
    if (!extraArguments.isEmpty())
        document += ' ' + extraArguments.toUtf8();
    document += '\n';
    for (const QString &mod : mods)
        document += mod.toUtf8() + '\n';
    return document;
}

QByteArray modContent(const QString &name)
{
    return "mod " + name.toUtf8() + '\n' + QByteArray(4096, '\x7f');
}

QString modPath(const QString &name)
{
    return MODSDIR.filePath(name);
}

QString profilesPath()
{
    return MINECRAFTDIR.filePath(u"launcher_profiles.json"_s);
}

QString loaderVersionFile()
{
    return MINECRAFTDIR.filePath(u"versions/%1/%1.json"_s.arg(loaderId));
}

// As the launcher writes it: " : " separators, a nested object, a data: icon, a non-ASCII name.
const QByteArray launcherProfiles = R"({
  "profiles" : {
    "0f3e6c2d9b8a4e7f9a1b2c3d4e5f6a7b" : {
      "created" : "2024-03-01T10:00:00.000Z",
      "icon" : "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk",
      "lastVersionId" : "1.20.4",
      "name" : "Überleben ⛏",
      "resolution" : {
        "height" : 720,
        "width" : 1280
      },
      "type" : "custom"
    }
  },
  "settings" : {
    "enableAdvanced" : false
  },
  "version" : 3
})";

QJsonObject profiles()
{
    return QJsonDocument::fromJson(TestHome::readFile(profilesPath()))
        .object()
        .value("profiles"_L1)
        .toObject();
}

bool playersOwnProfileIsIntact()
{
    const QJsonObject own = profiles().value("0f3e6c2d9b8a4e7f9a1b2c3d4e5f6a7b"_L1).toObject();
    return own.value("name"_L1).toString() == u"Überleben ⛏"_s &&
           own.value("resolution"_L1).toObject().value("width"_L1).toInt() == 1280;
}

// An installed profile as an earlier run leaves it: mods, the loader and the launcher entry.
void installProfile(const QStringList &mods)
{
    QVERIFY(QDir().mkpath(MODSDIR.path()));
    for (const QString &mod : mods)
        TestHome::writeFile(modPath(mod), "installed " + mod.toUtf8());
    TestHome::writeFile(PROFILEDIR.filePath(u"loader.jar"_s), "jar");
    TestHome::writeFile(loaderVersionFile(), "{}");
    TestHome::writeFile(profilesPath(), launcherProfiles);
    LoaderInstaller(loaderId, {}).addProfile();
    QVERIFY(profiles().contains("corvane"_L1));
}

// The pages a wizard went to, in order. Ending the program closes the wizard, which then forgets
// its page, so a test that ends the program records the pages while it runs.
QList<int> pagesShown(const QSignalSpy &currentIdChanged)
{
    QList<int> pages;
    for (const QList<QVariant> &arguments : currentIdChanged)
        if (const int id = arguments.constFirst().toInt(); id >= 0)
            pages << id;
    return pages;
}

QList<QMessageBox *> visibleBoxes()
{
    QList<QMessageBox *> boxes;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        if (auto *box = qobject_cast<QMessageBox *>(window); box && box->isVisible())
            boxes.append(box);
    return boxes;
}

// Runs `start` inside QCoreApplication::exec(), the loop the program runs in, and tells whether
// the code under test ended that loop with QCoreApplication::quit() within the time limit.
// (Without a running exec(), quit() does nothing at all, so only this shows that it was called.)
// True when what start() sets off ends the program with exitCode: 0 after the player is done, 1
// after an error box.
bool endsProgram(const std::function<void()> &start, int exitCode = 0, int timeoutMs = 15000)
{
    constexpr int timedOut = 99;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        QCoreApplication::exit(timedOut);
    });
    watchdog.start(timeoutMs);
    QTimer::singleShot(0, qApp, start);
    return QCoreApplication::exec() == exitCode;
}

QString homeTrash()
{
    return TestHome::path() + u"/.local/share/Trash"_s;
}

// Why a removal into the trash cannot be seen here, or nothing.
QString noTrashHere()
{
#if defined(Q_OS_WIN)
    if (runningUnderWine())
        return u"Wine 8's IFileOperation is a stub: no Recycle Bin, so the folder would be deleted"_s;
#endif
    return {};
}

// Leaves the profile folder without a trash, so that a removal deletes it; or tells why this system
// cannot. Linux: a file where the home trash goes.
QString takeTheTrashAway()
{
#if defined(Q_OS_WIN)
    // Wine's shell recycles nothing (IFileOperation is a stub), as Windows does where a drive has no
    // Recycle Bin.
    if (runningUnderWine())
        return {};
    return u"Windows gives the profile folder a Recycle Bin, and a test cannot take it away"_s;
#else
    TestHome::writeFile(homeTrash(), "not a folder");
    return {};
#endif
}

// Where a removal put the profile folder, as the log line it writes says. On Windows that is the
// Recycle Bin of the real drive, "<drive>\$Recycle.Bin\<account>\$R<random>" beside the
// "$I<random>" note that lets Explorer put it back: both go when this does, whatever check failed
// before, so that no test leaves anything there.
class TrashedProfile
{
public:
    explicit TrashedProfile(const InfoLog &log)
        : log(log)
    {
    }
    TrashedProfile(const TrashedProfile &) = delete;
    TrashedProfile &operator=(const TrashedProfile &) = delete;

    ~TrashedProfile()
    {
#if defined(Q_OS_WIN)
        if (inRecycleBin()) {
            QDir(path()).removeRecursively();
            QFile::remove(note());
        }
#endif
    }

    QString path() const
    {
        static const QRegularExpression moved(
            u"^Moved the profile folder (.+) to the trash \\((.+)\\)\\.$"_s);
        QString found;
        for (const QString &line : log.lines)
            if (const QRegularExpressionMatch match = moved.match(line);
                match.hasMatch() && match.captured(1) == QDir::toNativeSeparators(PROFILEDIR.path()))
                found = QDir::fromNativeSeparators(match.captured(2));
        return found;
    }
    bool inRecycleBin() const
    {
        const QString where = path();
        return where.contains(u"/$Recycle.Bin/"_s, Qt::CaseInsensitive) &&
               QFileInfo(where).fileName().startsWith(u"$R"_s);
    }
    QString note() const
    {
        const QFileInfo entry(path());
        return entry.path() + u"/$I"_s + entry.fileName().mid(2);
    }

private:
    const InfoLog &log;
};

// Makes the files of a directory impossible to delete for this process. Permissions do not stop
// root, so as root the files get the immutable attribute instead; Windows refuses to delete a file
// while it is open without FILE_SHARE_DELETE, as Qt opens files (and as a game holds a mod). Undone
// on destruction.
class DeletionBlocker
{
public:
    bool block(const QString &directory)
    {
        dir = directory;
        files.clear();
        const QStringList names = TestHome::listDirectory(dir);
        for (const QString &name : names)
            files << dir + u'/' + name;
        const QString probe = dir + u"/probe"_s;
        TestHome::writeFile(probe, "probe");
        files << probe;

#if defined(Q_OS_WIN)
        for (const QString &file : std::as_const(files)) {
            auto handle = std::make_unique<QFile>(file);
            if (handle->open(QIODevice::ReadOnly))
                openFiles.push_back(std::move(handle));
        }
#else
        QProcess chattr;
        chattr.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        chattr.start(u"chattr"_s, QStringList{u"+i"_s} + files);
        immutable =
            chattr.waitForFinished() && chattr.exitStatus() == QProcess::NormalExit && chattr.exitCode() == 0;
        if (!immutable)
            readOnly = QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
#endif
        // Whatever was tried, only a probe that stays proves it.
        return !QFile::remove(probe);
    }

    ~DeletionBlocker()
    {
        if (immutable)
            QProcess::execute(u"chattr"_s, QStringList{u"-i"_s} + files);
        if (readOnly)
            QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

private:
    QString dir;
    QStringList files;
    bool immutable = false;
    bool readOnly = false;
    std::vector<std::unique_ptr<QFile>> openFiles;
};

} // namespace

// Takes the file browser's place: QDesktopServices hands it every file URL to open.
class UrlReceiver : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls.append(url); }
};

class TestWizard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void nativeStyleOnWindows();

    void firstPageFollowsTheProfileDirectory_data();
    void firstPageFollowsTheProfileDirectory();
    void keysOnAFocusedCancel_data();
    void keysOnAFocusedCancel();
    void syncPageCountsEveryStep_data();
    void syncPageCountsEveryStep();
    void nothingToWaitForSkipsTheSyncPage_data();
    void nothingToWaitForSkipsTheSyncPage();

    void browseOpensTheProfileDirectory();
    void eachRemovePressOpensABox();
    void dismissingTheRemovalKeepsEverything_data();
    void dismissingTheRemovalKeepsEverything();
    void confirmedRemoval_data();
    void confirmedRemoval();
    void incompleteRemovalIsReported_data();
    void incompleteRemovalIsReported();

    void syncErrorWhenTheStartFails_data();
    void syncErrorWhenTheStartFails();
    void syncErrorAfterTheStart_data();
    void syncErrorAfterTheStart();
    void serverWordsAreShownAsText_data();
    void serverWordsAreShownAsText();
    void progressLineIsPlainText();
    void progressIsReadAloud();

    void optionalModsPageOnlyWithOptionalMods_data();
    void optionalModsPageOnlyWithOptionalMods();
    void optionalModsChoiceOverRuns();

private:
    // The action as the program builds it once the site's pack document is accepted: the mods
    // served, their digests in a manifest, the given ones optional.
    SyncAction *actionWithPack(const QStringList &mods, const QList<SiteDocuments::OptionalMod> &optional);
    QList<QCheckBox *> modBoxes() const
    {
        return wizard->page(MainWizard::OptionalModsPageId)->findChildren<QCheckBox *>();
    }
    void serveMods(const QStringList &mods);
    SyncAction *fetchAction();
    bool openWizard(SyncAction *action);
    QAbstractButton *button(QWizard::WizardButton which) const { return wizard->button(which); }
    QPushButton *pageButton(const QString &text) const;
    QProgressBar *progressBar() const
    {
        return wizard->page(MainWizard::SyncPageId)->findChild<QProgressBar *>();
    }

    HttpFixture server;
    std::unique_ptr<MainWizard> wizard;
};

void TestWizard::initTestCase()
{
    QVERIFY2(server.listen(), "port 5000 is taken");
    // Only the code under test may end a loop run by endsProgram(), not a window being closed.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

void TestWizard::nativeStyleOnWindows()
{
    const QString name = WidgetStyle::apply();
    QCOMPARE(QApplication::style()->name(), name);
#if defined(Q_OS_WIN)
    // The plugin is found beside Qt, as in the players' package.
    QCOMPARE(name.toLower(), u"windowsvista"_s);
#else
    // Elsewhere there is no such style and Qt keeps its own.
    QVERIFY(!name.isEmpty());
    QVERIFY(name.toLower() != u"windowsvista"_s);
#endif
}

void TestWizard::init()
{
    TestHome::reset();
    server.clear();
    server.serve(u"/loader.jar"_s, TestHome::readFile(QStringLiteral(SAMPLE_LOADER_JAR)));
}

void TestWizard::cleanup()
{
    wizard.reset();
    // Removal boxes are windows of their own, and their handlers refer to the page.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        if (qobject_cast<QMessageBox *>(window))
            delete window;
}

void TestWizard::serveMods(const QStringList &mods)
{
    for (const QString &mod : mods)
        server.serve(u"/mods/"_s + QString::fromLatin1(QUrl::toPercentEncoding(mod)), modContent(mod));
}

// The action as the program builds it: from the server's metadata and the profile directory.
SyncAction *TestWizard::fetchAction()
{
    QFutureWatcher<SyncAction *> watcher;
    QSignalSpy finished(&watcher, &QFutureWatcherBase::finished);
    const QFuture<SyncAction *> future = Initialise::createSyncAction();
    watcher.setFuture(future);
    if (!future.isFinished() && !finished.wait(15000))
        return nullptr;
    return future.result();
}

bool TestWizard::openWizard(SyncAction *action)
{
    if (!action)
        return false;
    wizard = std::make_unique<MainWizard>(action);
    wizard->show();
    return QTest::qWaitForWindowExposed(wizard.get());
}

QPushButton *TestWizard::pageButton(const QString &text) const
{
    const QList<QPushButton *> buttons = wizard->page(wizard->startId())->findChildren<QPushButton *>();
    for (QPushButton *candidate : buttons)
        if (candidate->text() == text)
            return candidate;
    return nullptr;
}

void TestWizard::firstPageFollowsTheProfileDirectory_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("pageClass");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("commitText");
    QTest::addColumn<int>("steps");

    // Two mods to fetch; a first install adds the loader's download and the installer's run.
    QTest::newRow("no profile directory: first install")
        << false << u"WelcomePage"_s << u"Welcome to Corvane!"_s << u"Create >"_s << 4;
    QTest::newRow("profile directory: update")
        << true << u"ExistingInstancePage"_s << u"Existing Instance Found!"_s << u"Update >"_s << 2;
}

void TestWizard::firstPageFollowsTheProfileDirectory()
{
    QFETCH(bool, installed);
    QFETCH(QString, pageClass);
    QFETCH(QString, title);
    QFETCH(QString, commitText);
    QFETCH(int, steps);

    if (installed)
        installProfile({});
    else
        TestHome::writeFile(profilesPath(), launcherProfiles);
    const QStringList mods{u"a mod.jar"_s, u"b.jar"_s};
    server.serve(u"/meta"_s, metadata(mods));
    serveMods(mods);

    SyncAction *action = fetchAction();
    QVERIFY(openWizard(action));
    QCOMPARE(action->getStepNumber(), steps);

    QCOMPARE(wizard->windowTitle(), u"Corvane"_s);
    QCOMPARE(wizard->minimumHeight(), 400);
    wizard->resize(wizard->width(), 120);
    QCOMPARE(wizard->height(), 400);

    QCOMPARE(wizard->currentId(), wizard->startId());
    QCOMPARE(QString::fromLatin1(wizard->currentPage()->metaObject()->className()), pageClass);
    QCOMPARE(wizard->currentPage()->title(), title);
    QVERIFY(wizard->currentPage()->isCommitPage());
    QVERIFY(button(QWizard::CommitButton)->isVisible());
    QVERIFY(button(QWizard::CommitButton)->isEnabled());
    QCOMPARE(button(QWizard::CommitButton)->text(), commitText);
    QVERIFY(!button(QWizard::NextButton)->isVisible());
    QVERIFY(!button(QWizard::FinishButton)->isVisible());
    QVERIFY(button(QWizard::BackButton)->isVisible());
    QVERIFY(!button(QWizard::BackButton)->isEnabled());
    QVERIFY(button(QWizard::CancelButton)->isVisible());
    QVERIFY(button(QWizard::CancelButton)->isEnabled());

    // Return goes to the commit button, wherever the page put the keyboard focus: on the update
    // page the focus starts on "Remove", which must not take Return for itself.
    wizard->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(wizard.get()));
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, Qt::Key_Return);
    QVERIFY(visibleBoxes().isEmpty());
    QCOMPARE(wizard->currentId(), int(MainWizard::SyncPageId));
    QTRY_VERIFY_WITH_TIMEOUT(button(QWizard::NextButton)->isEnabled(), 20000);
}

void TestWizard::keysOnAFocusedCancel_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("cancels");

    // Under the windowsvista style the first page opens with the focus on Cancel; the test puts it
    // there under every style.
    QTest::newRow("first install, Return") << false << int(Qt::Key_Return) << false;
    QTest::newRow("update, Return") << true << int(Qt::Key_Return) << false;
    QTest::newRow("first install, Enter on the keypad") << false << int(Qt::Key_Enter) << false;
    // Space presses the focused button itself: a keyboard player can still cancel.
    QTest::newRow("update, Space") << true << int(Qt::Key_Space) << true;
}

void TestWizard::keysOnAFocusedCancel()
{
    QFETCH(bool, installed);
    QFETCH(int, key);
    QFETCH(bool, cancels);

    if (installed)
        installProfile({});
    else
        TestHome::writeFile(profilesPath(), launcherProfiles);
    const QStringList mods{u"a.jar"_s};
    server.serve(u"/meta"_s, metadata(mods));
    serveMods(mods);
    QVERIFY(openWizard(fetchAction()));

    wizard->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(wizard.get()));
    button(QWizard::CancelButton)->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), button(QWizard::CancelButton));
    // Cancel ends the program: the wizard is its only window.
    QSignalSpy rejected(wizard.get(), &QDialog::rejected);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);

    QVERIFY(visibleBoxes().isEmpty());
    if (cancels) {
        QCOMPARE(rejected.size(), 1);
        QVERIFY(!wizard->isVisible());
        QVERIFY(server.requests().filter(u"/mods/"_s).isEmpty());
        return;
    }
    QCOMPARE(rejected.size(), 0);
    QVERIFY(wizard->isVisible());
    QCOMPARE(wizard->currentId(), int(MainWizard::SyncPageId));
    QTRY_VERIFY_WITH_TIMEOUT(button(QWizard::NextButton)->isEnabled(), 20000);
    QCOMPARE(TestHome::listDirectory(MODSDIR.path()), mods);
}

void TestWizard::syncPageCountsEveryStep_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QStringList>("installedMods");
    QTest::addColumn<QStringList>("serverMods");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QStringList>("finalMods");

    QTest::newRow("first install") << false << QStringList{}
                                   << QStringList{u"a mod.jar"_s, u"b.jar"_s, u"c.jar"_s} << 5
                                   << QStringList{u"a mod.jar"_s, u"b.jar"_s, u"c.jar"_s};
    QTest::newRow("update") << true << QStringList{u"!custom.jar"_s, u"kept.jar"_s, u"old.jar"_s}
                            << QStringList{u"a mod.jar"_s, u"b.jar"_s, u"kept.jar"_s} << 2
                            << QStringList{u"!custom.jar"_s, u"a mod.jar"_s, u"b.jar"_s, u"kept.jar"_s};
}

void TestWizard::syncPageCountsEveryStep()
{
    QFETCH(bool, installed);
    QFETCH(QStringList, installedMods);
    QFETCH(QStringList, serverMods);
    QFETCH(int, steps);
    QFETCH(QStringList, finalMods);

    if (installed)
        installProfile(installedMods);
    else
        TestHome::writeFile(profilesPath(), launcherProfiles);
    server.serve(u"/meta"_s, metadata(serverMods));
    serveMods(serverMods);

    SyncAction *action = fetchAction();
    QVERIFY(openWizard(action));
    QAbstractButton *next = button(QWizard::NextButton);
    QAbstractButton *back = button(QWizard::BackButton);

    button(QWizard::CommitButton)->click();
    QCOMPARE(wizard->currentId(), int(MainWizard::SyncPageId));
    QCOMPARE(wizard->currentPage()->title(), u"Syncing..."_s);
    QProgressBar *bar = progressBar();
    QVERIFY(bar);
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), steps);
    QCOMPARE(bar->value(), 0);
    QVERIFY(next->isVisible());
    QVERIFY(!next->isEnabled());
    QVERIFY(back->isVisible());
    QVERIFY(!back->isEnabled());
    QVERIFY(button(QWizard::CancelButton)->isVisible());

    // What the player sees after each step; the page's own handler has run before this one.
    struct Seen
    {
        int value;
        bool nextEnabled;
    };
    QList<Seen> seen;
    // The line under the bar as the player reads it, beside the bar's value at that moment.
    QList<std::pair<int, QString>> lines;
    QObject observer;
    connect(action, &SyncAction::finishStep, &observer, [&] {
        seen.append({bar->value(), next->isEnabled()});
    });
    connect(action, &SyncAction::progressText, &observer, [&](const QString &line) {
        lines.append({bar->value(), line});
    });
    QTRY_COMPARE_WITH_TIMEOUT(seen.size(), steps, 20000);
    // Next waits for the action's success, which comes after its last step: the extra mods and
    // the launcher entry are only dealt with then.
    for (int step = 0; step < steps; ++step) {
        QCOMPARE(seen.at(step).value, step + 1);
        QVERIFY(!seen.at(step).nextEnabled);
    }
    QTRY_VERIFY_WITH_TIMEOUT(next->isEnabled(), 20000);
    QVERIFY(visibleBoxes().isEmpty());

    // The line counts the files the bar counts. The loader's installation is the bar's one step
    // more; while it runs, every file can be in and the line says what the bar still waits for.
    const int loaderSteps = installed ? 0 : 2;
    const int files = steps - loaderSteps / 2;
    const QRegularExpression count(u"^(\\d+) of (\\d+) files - "_s);
    bool toldInstalling = false;
    for (const auto &[value, line] : std::as_const(lines)) {
        const QRegularExpressionMatch match = count.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line));
        QCOMPARE(match.captured(2).toInt(), files);
        const int done = match.captured(1).toInt();
        const bool installing = line.contains(u"\nInstalling the mod loader..."_s);
        toldInstalling = toldInstalling || installing;
        QVERIFY2(value == done || (value == done + 1 && loaderSteps && !installing),
                 qPrintable(u"%1 on the bar: %2"_s.arg(value).arg(line)));
        if (done == files && value < steps)
            QVERIFY2(installing, qPrintable(line));
    }
    QCOMPARE(toldInstalling, loaderSteps != 0);
    QVERIFY2(lines.constLast().second.startsWith(u"%1 of %1 files - "_s.arg(files)),
             qPrintable(lines.constLast().second));

    // Done, and the page says what comes next; the bar is full and the line keeps the last count.
    QCOMPARE(wizard->currentPage()->title(), u"Sync Finished"_s);
    const QList<QLabel *> labels = wizard->currentPage()->findChildren<QLabel *>();
    QCOMPARE(labels.first()->text(), u"All files are in place. Click Next to finish."_s);
    QCOMPARE(labels.last()->text(), lines.constLast().second);
    QCOMPARE(bar->value(), steps);

    QCOMPARE(TestHome::listDirectory(MODSDIR.path()), finalMods);
    for (const QString &mod : serverMods)
        if (!installedMods.contains(mod))
            QCOMPARE(TestHome::readFile(modPath(mod)), modContent(mod));
    if (installed) {
        QCOMPARE(TestHome::readFile(modPath(u"kept.jar"_s)), "installed kept.jar"_ba);
    } else {
        QVERIFY(QFile::exists(loaderVersionFile()));
        const QJsonObject entry = profiles().value("corvane"_L1).toObject();
        QCOMPARE(entry.value("lastVersionId"_L1).toString(), loaderId);
        QCOMPARE(entry.value("gameDir"_L1).toString(), QDir::toNativeSeparators(PROFILEDIR.path()));
        QVERIFY(playersOwnProfileIsIntact());
    }

    // The finishing page has Finish and no Cancel; Back shows the sync page again as it was,
    // without starting the sync a second time.
    const QList<QString> requests = server.requests();
    next->click();
    QCOMPARE(wizard->currentId(), int(MainWizard::FinishingPageId));
    QCOMPARE(wizard->currentPage()->title(), u"Done"_s);
    // It names the installation by the name the launcher shows for it.
    const QString name = profiles().value("corvane"_L1).toObject().value("name"_L1).toString();
    QCOMPARE(name, u"Corvane"_s);
    QCOMPARE(wizard->currentPage()->findChild<QLabel *>()->text(),
             u"Sync has finished! To play:\n\n"
             u"1. Open the Minecraft Launcher.\n"
             u"2. In the list of installations beside the Play button, choose \"%1\".\n"
             u"3. Press Play.\n\n"
             u"The Installations tab of the launcher lists \"%1\" too."_s.arg(name));
    QVERIFY(button(QWizard::FinishButton)->isVisible());
    QVERIFY(!button(QWizard::CancelButton)->isVisible());
    QVERIFY(back->isEnabled());
    back->click();
    QCOMPARE(wizard->currentId(), int(MainWizard::SyncPageId));
    QCOMPARE(wizard->currentPage()->title(), u"Sync Finished"_s);
    QCOMPARE(bar->value(), steps);
    QVERIFY(next->isEnabled());
    next->click();
    QCOMPARE(wizard->currentId(), int(MainWizard::FinishingPageId));
    QCOMPARE(server.requests(), requests);

    button(QWizard::FinishButton)->click();
    QVERIFY(!wizard->isVisible());
    QCOMPARE(wizard->result(), int(QDialog::Accepted));
}

void TestWizard::nothingToWaitForSkipsTheSyncPage_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QStringList>("installedMods");
    QTest::addColumn<QStringList>("serverMods");
    QTest::addColumn<QStringList>("finalMods");

    QTest::newRow("update that only removes extra mods")
        << true << QStringList{u"!custom.jar"_s, u"extra one.jar"_s, u"keep.jar"_s, u"extra2.jar"_s}
        << QStringList{u"keep.jar"_s} << QStringList{u"!custom.jar"_s, u"keep.jar"_s};
    QTest::newRow("update with nothing at all to do")
        << true << QStringList{u"keep.jar"_s} << QStringList{u"keep.jar"_s} << QStringList{u"keep.jar"_s};
    // The loader is there already, and the server lists no mods.
    QTest::newRow("first install without steps") << false << QStringList{} << QStringList{} << QStringList{};
}

void TestWizard::nothingToWaitForSkipsTheSyncPage()
{
    QFETCH(bool, installed);
    QFETCH(QStringList, installedMods);
    QFETCH(QStringList, serverMods);
    QFETCH(QStringList, finalMods);

    if (installed) {
        installProfile(installedMods);
    } else {
        TestHome::writeFile(profilesPath(), launcherProfiles);
        TestHome::writeFile(loaderVersionFile(), "{}");
    }
    server.serve(u"/meta"_s, metadata(serverMods));
    serveMods(serverMods);

    SyncAction *action = fetchAction();
    QVERIFY(openWizard(action));
    QCOMPARE(action->getStepNumber(), 0);

    button(QWizard::CommitButton)->click();
    QCOMPARE(wizard->currentId(), int(MainWizard::FinishingPageId));
    QCOMPARE(wizard->visitedIds(), QList<int>({wizard->startId(), MainWizard::FinishingPageId}));
    QVERIFY(button(QWizard::FinishButton)->isVisible());
    QVERIFY(!button(QWizard::CancelButton)->isVisible());
    QVERIFY(!button(QWizard::BackButton)->isEnabled());
    QVERIFY(visibleBoxes().isEmpty());

    // The action ran from the first page, at once: extra mods gone, custom mods kept.
    QCOMPARE(TestHome::listDirectory(MODSDIR.path()), finalMods);
    QCOMPARE(server.requests(), (QList<QString>{u"/meta"_s, u"/manifest"_s}));
    // The profile directory tells the next run that there is a profile to update.
    QVERIFY(PROFILEDIR.exists());
    QVERIFY(profiles().contains("corvane"_L1));
    QVERIFY(playersOwnProfileIsIntact());
}

void TestWizard::browseOpensTheProfileDirectory()
{
    installProfile({u"a.jar"_s});
    server.serve(u"/meta"_s, metadata({u"a.jar"_s}));
    QVERIFY(openWizard(fetchAction()));

    UrlReceiver browser;
    QDesktopServices::setUrlHandler(u"file"_s, &browser, "open");
    const auto restore = qScopeGuard([] {
        QDesktopServices::unsetUrlHandler(u"file"_s);
    });

    QPushButton *browse = pageButton(u"Browse..."_s);
    QVERIFY(browse);
    // The button acts when the mouse button goes down.
    QTest::mousePress(browse, Qt::LeftButton);
    QCOMPARE(browser.urls, QList<QUrl>{QUrl::fromLocalFile(PROFILEDIR.path())});
    QTest::mouseRelease(browse, Qt::LeftButton);
    QCOMPARE(browser.urls.size(), 1);

    QCOMPARE(wizard->currentId(), wizard->startId());
    QVERIFY(QFile::exists(modPath(u"a.jar"_s)));
    QVERIFY(visibleBoxes().isEmpty());
}

void TestWizard::eachRemovePressOpensABox()
{
    installProfile({u"a.jar"_s, u"!mine.jar"_s});
    TestHome::writeFile(PROFILEDIR.filePath(u"config/!own/settings.toml"_s), "own");
    TestHome::writeFile(PROFILEDIR.filePath(u"options.txt"_s), "fov:70");
    server.serve(u"/meta"_s, metadata({u"a.jar"_s}));
    QVERIFY(openWizard(fetchAction()));
    QPushButton *remove = pageButton(u"Remove"_s);
    QVERIFY(remove);

    // Each press makes a box of its own. (A player cannot press again while one is open: the box
    // is application-modal and the wizard takes no input then.)
    QTest::mouseClick(remove, Qt::LeftButton);
    QTest::mouseClick(remove, Qt::LeftButton);

    const QList<QMessageBox *> boxes = visibleBoxes();
    QCOMPARE(boxes.size(), 2);
    QVERIFY(boxes.at(0) != boxes.at(1));
    for (QMessageBox *box : boxes) {
        QCOMPARE(box->windowTitle(), u"Remove Corvane Profile"_s);
        QCOMPARE(box->text(), u"Are you sure you want to remove the current profile?"_s);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        // What goes, counted: the mods, loader.jar, the config and options.txt; two are the player's.
        QCOMPARE(box->informativeText(),
                 u"This will remove all client data including binds, map data and video settings!\n\n"
                 u"What goes:\n"
                 u"- the profile folder \"%1\", files in it: 5, of them your own \"!\" files: 2\n"
                 u"- the \"Corvane\" installation in the Minecraft Launcher\n\n"
                 u"The folder is moved to the trash, from where you can restore it. Where the system has no "
                 u"trash for it, it is deleted."_s.arg(QDir::toNativeSeparators(PROFILEDIR.path())));
        for (const QLabel *label : box->findChildren<QLabel *>())
            QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(box->icon(), QMessageBox::Warning);
        QStringList shown;
        const QList<QAbstractButton *> buttons = box->buttons();
        for (QAbstractButton *candidate : buttons)
            if (candidate->isVisible())
                shown << candidate->text();
        shown.sort();
        QCOMPARE(shown, QStringList({u"Cancel"_s, u"Remove"_s}));
        // Return, Space and Escape all land on Cancel.
        QAbstractButton *cancel = box->button(QMessageBox::Cancel);
        QCOMPARE(box->defaultButton(), cancel);
        QCOMPARE(box->escapeButton(), cancel);
        QCOMPARE(box->focusWidget(), cancel);
    }
    // The boxes wait for an answer, and nothing has been removed meanwhile.
    QCOMPARE(wizard->currentId(), wizard->startId());
    QCOMPARE(TestHome::listDirectory(MODSDIR.path()), QStringList({u"!mine.jar"_s, u"a.jar"_s}));
    QVERIFY(profiles().contains("corvane"_L1));
}

void TestWizard::dismissingTheRemovalKeepsEverything_data()
{
    QTest::addColumn<QString>("answer");

    QTest::newRow("Escape") << u"Escape"_s;
    QTest::newRow("Return") << u"Return"_s;
    QTest::newRow("Space") << u"Space"_s;
    QTest::newRow("Cancel clicked") << u"Cancel"_s;
    QTest::newRow("the window's close button") << u"close"_s;
}

void TestWizard::dismissingTheRemovalKeepsEverything()
{
    QFETCH(QString, answer);

    installProfile({u"a.jar"_s, u"!mine.jar"_s});
    server.serve(u"/meta"_s, metadata({u"a.jar"_s}));
    QVERIFY(openWizard(fetchAction()));
    const auto before = snapshotTree(TestHome::path());
    QTest::mouseClick(pageButton(u"Remove"_s), Qt::LeftButton);
    QCOMPARE(visibleBoxes().size(), 1);
    const QPointer<QMessageBox> box = visibleBoxes().constFirst();

    // A removal would show its box from inside the key press; this one answers it.
    ModalBoxCloser closer;
    QWidget *focus = box->focusWidget() ? box->focusWidget() : box.get();
    if (answer == u"Escape"_s)
        QTest::keyClick(focus, Qt::Key_Escape);
    else if (answer == u"Return"_s)
        QTest::keyClick(focus, Qt::Key_Return);
    else if (answer == u"Space"_s)
        QTest::keyClick(focus, Qt::Key_Space);
    else if (answer == u"Cancel"_s)
        box->button(QMessageBox::Cancel)->click();
    else
        box->close();
    QTRY_VERIFY(!box || !box->isVisible());

    QVERIFY(closer.boxes().isEmpty());
    QCOMPARE(describeTree(snapshotTree(TestHome::path())), describeTree(before));
    QCOMPARE(wizard->currentId(), wizard->startId());
    QVERIFY(button(QWizard::CommitButton)->isEnabled());
}

void TestWizard::confirmedRemoval_data()
{
    QTest::addColumn<bool>("byKeyboard");
    QTest::addColumn<bool>("trashAvailable");

    QTest::newRow("Remove clicked") << false << true;
    QTest::newRow("Tab to Remove, then Space") << true << true;
    // Where the trash would go, a file: the system offers no trash, and the folder is deleted.
    QTest::newRow("no trash") << false << false;
}

void TestWizard::confirmedRemoval()
{
    QFETCH(bool, byKeyboard);
    QFETCH(bool, trashAvailable);

    installProfile({u"a.jar"_s, u"!mine.jar"_s});
    server.serve(u"/meta"_s, metadata({u"a.jar"_s, u"b.jar"_s}));
    if (const QString why = trashAvailable ? noTrashHere() : takeTheTrashAway(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QVERIFY(openWizard(fetchAction()));
    QPushButton *remove = pageButton(u"Remove"_s);
    const auto profile = snapshotTree(PROFILEDIR.path());

    InfoLog log;
    const TrashedProfile inTrash(log);
    ModalBoxCloser closer;
    if (!byKeyboard)
        closer.clickButtonNamed(u"Remove"_s);
    QVERIFY(endsProgram([&] {
        QTest::mouseClick(remove, Qt::LeftButton);
        if (!byKeyboard)
            return; // the closer clicks Remove
        QMessageBox *box = visibleBoxes().value(0);
        QVERIFY(box);
        box->activateWindow();
        QTest::keyClick(box->focusWidget(), Qt::Key_Tab);
        QCOMPARE(qobject_cast<QPushButton *>(box->focusWidget())->text(), u"Remove"_s);
        QTest::keyClick(box->focusWidget(), Qt::Key_Space);
    }));

    // The whole profile directory is gone from its place, and so is the launcher entry;
    // everything else of the launcher stays. Where there is a trash, the folder waits there whole,
    // the player's own "!" mods with it.
    QVERIFY(!PROFILEDIR.exists());
    QVERIFY(MINECRAFTDIR.exists());
    QVERIFY(QFile::exists(loaderVersionFile()));
    QVERIFY(!profiles().contains("corvane"_L1));
    QVERIFY(playersOwnProfileIsIntact());
    QVERIFY(server.requests().filter(u"/mods/"_s).isEmpty());
    if (trashAvailable) {
#if defined(Q_OS_WIN)
        QVERIFY2(inTrash.inRecycleBin(), qPrintable(log.lines.join(u'\n')));
        QVERIFY2(QFile::exists(inTrash.note()), qPrintable(inTrash.note()));
        const QString trashedFolder = inTrash.path();
#else
        const QString trashedFolder = homeTrash() + u"/files/corvaneprofile"_s;
#endif
        const auto trashed = snapshotTree(trashedFolder);
        QCOMPARE(describeTree(trashed), describeTree(profile));
        QVERIFY(trashed.contains(u"mods/!mine.jar"_s));
    } else {
        QVERIFY2(inTrash.path().isEmpty(), qPrintable(inTrash.path()));
#if !defined(Q_OS_WIN)
        QCOMPARE(TestHome::readFile(homeTrash()), "not a folder"_ba);
#endif
    }

    const QList<ModalBoxCloser::Box> boxes = closer.boxes();
    QVERIFY(!boxes.isEmpty());
    if (!byKeyboard) {
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes.first().title, u"Remove Corvane Profile"_s);
        QCOMPARE(boxes.first().text, u"Are you sure you want to remove the current profile?"_s);
        QStringList buttons = boxes.first().visibleButtonTexts;
        buttons.sort();
        QCOMPARE(buttons, QStringList({u"Cancel"_s, u"Remove"_s}));
        QCOMPARE(boxes.first().defaultButtonText, u"Cancel"_s);
        QCOMPARE(boxes.first().focusedButtonText, u"Cancel"_s);
    } else {
        QCOMPARE(boxes.size(), 1);
    }
    const QString folder = QDir::toNativeSeparators(PROFILEDIR.path());
    const ModalBoxCloser::Box done = boxes.last();
    QCOMPARE(done.title, u"Removed Profile"_s);
    QCOMPARE(done.text, u"Finished removing profile."_s);
    QCOMPARE(done.informativeText,
             (trashAvailable
                  ? u"The profile folder \"%1\" was moved to the trash; you can restore it from there.\n"_s
                  : u"The profile folder \"%1\" was deleted: the system has no trash for it.\n"_s)
                     .arg(folder) +
                 u"The \"Corvane\" installation was removed from the Minecraft Launcher."_s);
    QCOMPARE(done.textFormat, Qt::PlainText);
    QCOMPARE(done.informativeTextFormat, Qt::PlainText);
    QCOMPARE(done.icon, QMessageBox::Information);
    QCOMPARE(done.visibleButtons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
}

void TestWizard::incompleteRemovalIsReported_data()
{
    QTest::addColumn<bool>("stuckFile");
    QTest::addColumn<bool>("corruptProfiles");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("details");

    const QString folder = QDir::toNativeSeparators(PROFILEDIR.path());
    const QString profilesFile = QDir::toNativeSeparators(profilesPath());
    // Without a trash: with one, the folder would go there whole, the stuck file with it.
    QTest::newRow("a file that cannot be deleted, and no trash")
        << true << false << u"Some files in %1 could not be deleted."_s.arg(folder)
        << u"The folder could not be moved to the trash either. Close the game and every window that "
           u"shows the folder, then try again.\n"
           u"The \"Corvane\" installation was removed from the Minecraft Launcher."_s;
    QTest::newRow("a launcher profile file that cannot be read")
        << false << true
        << u"The launcher profile entry could not be removed: Corrupt launcher_profiles.json"_s
        << u"The profile folder \"%1\" was moved to the trash; you can restore it from there.\n"
           u"\"%2\" is not the launcher's list of installations as Corvane knows it (JSON text with a "
           u"\"profiles\" object), so Corvane changes nothing in it."_s.arg(folder, profilesFile);
}

void TestWizard::incompleteRemovalIsReported()
{
    QFETCH(bool, stuckFile);
    QFETCH(bool, corruptProfiles);
    QFETCH(QString, text);
    QFETCH(QString, details);

    installProfile({u"a.jar"_s});
    server.serve(u"/meta"_s, metadata({u"a.jar"_s}));
    QVERIFY(openWizard(fetchAction()));
    DeletionBlocker blocker;
    if (stuckFile) {
        if (const QString why = takeTheTrashAway(); !why.isEmpty())
            QSKIP(qPrintable(why));
        if (!blocker.block(MODSDIR.path()))
            QSKIP("This machine offers no way to make a file undeletable for this process");
    } else if (const QString why = noTrashHere(); !why.isEmpty()) {
        QSKIP(qPrintable(why));
    }
    if (corruptProfiles)
        TestHome::writeFile(profilesPath(), R"({"profiles" : {"corvane" : {"name" : "Corvane")");

    InfoLog log;
    const TrashedProfile inTrash(log);
    ModalBoxCloser closer;
    closer.clickButtonNamed(u"Remove"_s);
    QVERIFY(endsProgram(
        [&] {
            QTest::mouseClick(pageButton(u"Remove"_s), Qt::LeftButton);
        },
        1));

    const QList<ModalBoxCloser::Box> boxes = closer.boxes();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.last().title, u"Profile Not Fully Removed"_s);
    QCOMPARE(boxes.last().text, text);
    QCOMPARE(boxes.last().informativeText, details);
    QCOMPARE(boxes.last().textFormat, Qt::PlainText);
    QCOMPARE(boxes.last().informativeTextFormat, Qt::PlainText);
    QCOMPARE(boxes.last().icon, QMessageBox::Critical);
    QCOMPARE(boxes.last().visibleButtons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    // What could be removed is gone all the same.
    QCOMPARE(PROFILEDIR.exists(), stuckFile);
    if (stuckFile)
        QVERIFY(!profiles().contains("corvane"_L1));
#if defined(Q_OS_WIN)
    QCOMPARE(inTrash.inRecycleBin(), !stuckFile);
#endif
}

void TestWizard::syncErrorWhenTheStartFails_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("withProfilesFile");
    QTest::addColumn<QStringList>("serverMods");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("startsOn"); // the page that starts the action

    // "blocked.jar" cannot be written (set up below).
    // Names that no file system stores no longer get this far: the program refuses such a meta.
    const QStringList unstorable{u"blocked.jar"_s, u"good.jar"_s};
    QTest::newRow("first install, a file where the profile folder goes")
        << false << true << unstorable
        << u"Cannot create the profile folder %1\n\n\"%2\" is in the way: it is a file, not a folder."_s.arg(
               QDir::toNativeSeparators(MODSDIR.path()), QDir::toNativeSeparators(PROFILEDIR.path()))
        << 1;
    // Its temporary file is made only when the transfer is sent; the rest of the run stops there.
    // "%1": why the read-only mods folder refuses it.
    QTest::newRow("update, a mod file that cannot be written")
        << true << true << unstorable
        << uR"(Could not download "blocked.jar": the file could not be written (%1).)"_s << 1;
    // No mods and the loader in place: the first page runs the action itself.
    QTest::newRow("first install without steps, no launcher profile file")
        << false << false << QStringList{}
        << u"launcher_profiles.json does not exist\n\nCorvane looked for it in \"%1\". Start the Minecraft "
           u"Launcher once, so that it writes the file, then run Corvane again."_s.arg(
               QDir::toNativeSeparators(MINECRAFTDIR.path()))
        << 0;
}

void TestWizard::syncErrorWhenTheStartFails()
{
    QFETCH(bool, installed);
    QFETCH(bool, withProfilesFile);
    QFETCH(QStringList, serverMods);
    QFETCH(QString, text);
    QFETCH(int, startsOn);

    if (installed) {
        installProfile({u"extra.jar"_s});
    } else {
        if (serverMods.isEmpty())
            TestHome::writeFile(loaderVersionFile(), "{}");
        if (withProfilesFile)
            TestHome::writeFile(profilesPath(), launcherProfiles);
    }
    PrivateMounts mounts;
    const auto writable = QFile::permissions(MODSDIR.path());
    const auto restore = qScopeGuard([&] {
        QFile::setPermissions(MODSDIR.path(), writable);
    });
    if (serverMods.contains(u"blocked.jar"_s)) {
        if (installed) {
            // A mods folder that takes no new file. Root writes through permission bits, so there
            // it becomes a read-only mount.
            const bool mounted = PrivateMounts::available() && mounts.readOnly(MODSDIR.path());
            if (!mounted)
                QVERIFY(QFile::setPermissions(MODSDIR.path(), QFile::ReadOwner | QFile::ExeOwner));
            if (QFile probe(modPath(u"probe"_s)); probe.open(QIODevice::WriteOnly))
                QSKIP("Neither a read-only mount nor file permissions bind this user");
            text = text.arg(mounted ? u"Read-only file system"_s : u"Permission denied"_s);
        } else {
            // A file where the profile folder must go.
            TestHome::writeFile(PROFILEDIR.path(), "not a folder");
        }
    }
    server.serve(u"/meta"_s, metadata(serverMods));
    serveMods(serverMods);
    SyncAction *action = fetchAction();
    QVERIFY(openWizard(action));

    QSignalSpy pageChanges(wizard.get(), &QWizard::currentIdChanged);
    ModalBoxCloser closer;
    QVERIFY(endsProgram(
        [&] {
            button(QWizard::CommitButton)->click();
        },
        1));

    QCOMPARE(closer.boxes().size(), 1);
    const ModalBoxCloser::Box box = closer.boxes().constFirst();
    QCOMPARE(box.title, u"Sync Error"_s);
    QCOMPARE(box.text, text);
    QCOMPARE(box.textFormat, Qt::PlainText);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.visibleButtons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});

    if (startsOn == 0) {
        // The first page holds the wizard back: it neither goes on to the finishing page nor
        // sets up the sync page.
        QCOMPARE(pagesShown(pageChanges), QList<int>{});
    } else {
        // The program ends while the sync page is being entered, and that page stays incomplete.
        QVERIFY(!pagesShown(pageChanges).contains(MainWizard::FinishingPageId));
        QCOMPARE(progressBar()->maximum(), action->getStepNumber());
        QCOMPARE(progressBar()->value(), 0);
        QVERIFY(!wizard->page(MainWizard::SyncPageId)->isComplete());
    }
    // Nothing was fetched after a start that failed, and nothing removed in any case.
    if (!text.startsWith(u"Could not download"_s)) {
        QVERIFY(server.requests().filter(u"/mods/"_s).isEmpty());
        QVERIFY(!server.requests().contains(u"/loader.jar"_s));
    }
    if (installed)
        QVERIFY(QFile::exists(modPath(u"extra.jar"_s)));
}

void TestWizard::syncErrorAfterTheStart_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QStringList>("serverMods");
    QTest::addColumn<QStringList>("servedMods");
    QTest::addColumn<bool>("loaderServed");
    QTest::addColumn<QString>("installerOptions");
    QTest::addColumn<QStringList>("textContains");

    const QStringList oneMissing{u"a.jar"_s, u"missing mod.jar"_s};
    QTest::newRow("first install, a mod the server does not have")
        << false << oneMissing << QStringList{u"a.jar"_s} << true << QString()
        << QStringList{u"missing mod.jar"_s, u"404"_s};
    QTest::newRow("first install, two mods missing: one box")
        << false << QStringList{u"x.jar"_s, u"y.jar"_s} << QStringList{} << true << QString()
        << QStringList{u"404"_s};
    QTest::newRow("first install, no loader installer on the server")
        << false << QStringList{u"a.jar"_s} << QStringList{u"a.jar"_s} << false << QString()
        << QStringList{u"loader.jar"_s, u"404"_s};
    QTest::newRow("first install, the loader installer fails")
        << false << QStringList{u"a.jar"_s} << QStringList{u"a.jar"_s} << true << u"--exit 3"_s
        << QStringList{u"exit code 3"_s};
    QTest::newRow("update, a mod the server does not have")
        << true << oneMissing << QStringList{u"a.jar"_s} << true << QString()
        << QStringList{u"missing mod.jar"_s, u"404"_s};
}

void TestWizard::syncErrorAfterTheStart()
{
    QFETCH(bool, installed);
    QFETCH(QStringList, serverMods);
    QFETCH(QStringList, servedMods);
    QFETCH(bool, loaderServed);
    QFETCH(QString, installerOptions);
    QFETCH(QStringList, textContains);

    if (installed)
        installProfile({});
    else
        TestHome::writeFile(profilesPath(), launcherProfiles);
    server.serve(u"/meta"_s, metadata(serverMods, installerOptions));
    serveMods(servedMods);
    if (!loaderServed)
        server.serve(u"/loader.jar"_s, HttpFixture::Response{404, "Not Found"});
    SyncAction *action = fetchAction();
    QVERIFY(openWizard(action));

    QSignalSpy pageChanges(wizard.get(), &QWizard::currentIdChanged);
    ModalBoxCloser closer;
    QVERIFY(endsProgram(
        [&] {
            button(QWizard::CommitButton)->click();
        },
        1));

    // The first failure stops the rest of the run: the bar never fills, and the finishing page
    // would tell the player that all went well.
    QProgressBar *bar = progressBar();
    QCOMPARE(bar->maximum(), action->getStepNumber());
    QVERIFY(bar->value() < bar->maximum());
    QVERIFY(!wizard->page(MainWizard::SyncPageId)->isComplete());
    QCOMPARE(pagesShown(pageChanges), QList<int>{MainWizard::SyncPageId});

    QCOMPARE(closer.boxes().size(), 1);
    const ModalBoxCloser::Box box = closer.boxes().constFirst();
    QCOMPARE(box.title, u"Sync Error"_s);
    QCOMPARE(box.textFormat, Qt::PlainText);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.visibleButtons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    for (const QString &part : textContains)
        QVERIFY2(box.text.contains(part), qPrintable(box.text));
}

void TestWizard::serverWordsAreShownAsText_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("serversPhrase");
    QTest::addColumn<QString>("answer"); // as the box says it

    const QByteArray link =
        R"(<a href="https://example.invalid/fix.exe">Your install is damaged: click here</a>)";
    QTest::newRow("first install, a link as the 404's phrase")
        << false << 404 << link << u"the sync server answered 404 Not Found."_s;
    QTest::newRow("update, a link as the 404's phrase")
        << true << 404 << link << u"the sync server answered 404 Not Found."_s;
    QTest::newRow("update, markup as the 410's phrase")
        << true << 410 << "<b>Gone</b> <img src=\"https://example.invalid/x.png\">"_ba
        << u"the sync server answered 410 Gone."_s;
    QTest::newRow("first install, a status without a standard phrase")
        << false << 499 << link << u"the sync server answered 499."_s;
}

void TestWizard::serverWordsAreShownAsText()
{
    QFETCH(bool, installed);
    QFETCH(int, status);
    QFETCH(QByteArray, serversPhrase);
    QFETCH(QString, answer);

    if (installed)
        installProfile({});
    else
        TestHome::writeFile(profilesPath(), launcherProfiles);
    server.serve(u"/meta"_s, metadata({u"a.jar"_s}));
    HttpFixture::Response refusal{status, "<html><a href=\"https://example.invalid/\">here</a></html>"};
    refusal.reasonPhrase = serversPhrase;
    server.serve(u"/mods/a.jar"_s, refusal);
    QVERIFY(openWizard(fetchAction()));

    ModalBoxCloser closer;
    QVERIFY(endsProgram(
        [&] {
            button(QWizard::CommitButton)->click();
        },
        1));

    QCOMPARE(closer.boxes().size(), 1);
    const ModalBoxCloser::Box box = closer.boxes().constFirst();
    QCOMPARE(box.title, u"Sync Error"_s);
    QVERIFY2(box.text.startsWith(uR"(Could not download "a.jar": )"_s + answer), qPrintable(box.text));
    QVERIFY2(!box.text.contains(u"click here"_s) && !box.text.contains(u'<'), qPrintable(box.text));
    // Whatever else the text holds is shown as it is, never as a link or a picture.
    QCOMPARE(box.textFormat, Qt::PlainText);
}

// Stands in for the sync: it only reports a progress line.
class ProgressOnlyAction : public SyncAction
{
public:
    explicit ProgressOnlyAction(const QString &line)
        : line(line)
    {
    }
    int getStepNumber() const override { return 1; }
    void startAction() override { emit progressText(line); }
    void abort() override { markAborted(); }

private:
    QString line;
};

void TestWizard::progressLineIsPlainText()
{
    // The line names the mods in flight, which are the server's names.
    const QString line =
        u"0 of 1 mods - 0.0 MB\nDownloading <a href=\"https://example.invalid/\">x</a>.jar"_s;
    ProgressOnlyAction action(line);
    SyncPage page(&action);
    page.sync();
    const QList<QLabel *> labels = page.findChildren<QLabel *>();
    const auto shown = std::find_if(labels.cbegin(), labels.cend(), [&line](const QLabel *label) {
        return label->text() == line;
    });
    QVERIFY(shown != labels.cend());
    QCOMPARE((*shown)->textFormat(), Qt::PlainText);
}

void TestWizard::progressIsReadAloud()
{
    const QString line = u"3 of 12 files - 96 MB of 192 MB\nDownloading \"fabric-api.jar\""_s;
    ProgressOnlyAction action(line);
    SyncPage page(&action);
    page.sync();
    // A screen reader reads a label's accessible name: it must be the line, not a fixed name.
    const QList<QLabel *> labels = page.findChildren<QLabel *>();
    const auto shown = std::find_if(labels.cbegin(), labels.cend(), [&line](const QLabel *label) {
        return label->text() == line;
    });
    QVERIFY(shown != labels.cend());
    QCOMPARE(QAccessible::queryAccessibleInterface(*shown)->text(QAccessible::Name), line);
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(page.findChild<QProgressBar *>());
    QVERIFY(!bar->text(QAccessible::Name).isEmpty());
    QCOMPARE(bar->text(QAccessible::Description), line);
}

QTEST_MAIN(TestWizard)
#include "tst_wizard.moc"

SyncAction *TestWizard::actionWithPack(const QStringList &mods,
                                       const QList<SiteDocuments::OptionalMod> &optional)
{
    const auto sha256 = [](const QByteArray &bytes) {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    };
    serveMods(mods);
    AcceptedSite site;
    site.meta.loaderId = loaderId;
    site.meta.loaderCommand = u"-jar %loader --install-dir %minecraft --version "_s + loaderId;
    site.meta.mods = mods;
    SiteDocuments::Manifest manifest;
    manifest.sequence = 1;
    const QByteArray loader = TestHome::readFile(QStringLiteral(SAMPLE_LOADER_JAR));
    manifest.loader = SiteDocuments::FileDigest{u"loader.jar"_s, loader.size(), sha256(loader)};
    for (const QString &mod : mods)
        manifest.mods.append({mod, modContent(mod).size(), sha256(modContent(mod))});
    site.manifest = manifest;
    SiteDocuments::PackDocument pack;
    pack.optionalMods = optional;
    site.pack = pack;
    const SyncMetadata metadata = Reconcile::plan(site);
    return ActionFactory::build(metadata, Initialise::isInstallDirExist(), nullptr);
}

void TestWizard::optionalModsPageOnlyWithOptionalMods_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("withOptional");
    for (const bool installed : {false, true}) {
        for (const bool withOptional : {false, true})
            QTest::addRow("%s, %s", installed ? "update" : "first install",
                          withOptional ? "optional mods" : "none optional")
                << installed << withOptional;
    }
}

void TestWizard::optionalModsPageOnlyWithOptionalMods()
{
    QFETCH(bool, installed);
    QFETCH(bool, withOptional);
    if (installed)
        installProfile({});
    else
        TestHome::writeFile(profilesPath(), launcherProfiles);
    QList<SiteDocuments::OptionalMod> optional;
    if (withOptional)
        optional.append({u"mods/map.jar"_s, u"A map"_s});
    QVERIFY(openWizard(actionWithPack({u"a.jar"_s, u"map.jar"_s}, optional)));
    QSignalSpy pages(wizard.get(), &QWizard::currentIdChanged);
    // A first install asks before its commit; an update offers the page through a button.
    QPushButton *choose = pageButton(u"Choose optional mods..."_s);
    QCOMPARE(choose && choose->isVisible(), installed && withOptional);
    QCOMPARE(wizard->currentPage()->isCommitPage(), installed || !withOptional);
    button(wizard->currentPage()->isCommitPage() ? QWizard::CommitButton : QWizard::NextButton)->click();
    QCOMPARE(wizard->currentId(),
             int(!installed && withOptional ? MainWizard::OptionalModsPageId : MainWizard::SyncPageId));
    if (wizard->currentId() == MainWizard::OptionalModsPageId)
        button(QWizard::CommitButton)->click();
    QTRY_VERIFY_WITH_TIMEOUT(button(QWizard::NextButton)->isEnabled(), 20000);
    QCOMPARE(QFile::exists(modPath(u"map.jar"_s)), true);
    QCOMPARE(pagesShown(pages).contains(MainWizard::OptionalModsPageId), !installed && withOptional);
}

void TestWizard::optionalModsChoiceOverRuns()
{
    TestHome::writeFile(profilesPath(), launcherProfiles);
    const QStringList mods{u"a.jar"_s, u"map & more.jar"_s, u"shade.jar"_s};
    // The site's words, markup and all, are shown as they are.
    const QList<SiteDocuments::OptionalMod> optional{
        {u"mods/map & more.jar"_s, u"A <b>map</b> & a compass"_s}, {u"mods/shade.jar"_s, {}}};

    // QUrl leaves "&" as it is in a path.
    const QString mapPath = u"/mods/map%20&%20more.jar"_s;
    const auto serveMap = [&] {
        server.serve(mapPath, modContent(u"map & more.jar"_s));
    };

    // First install: the page comes before the sync, the list has the focus, Space and Tab work.
    serveMap();
    QVERIFY(openWizard(actionWithPack(mods, optional)));
    wizard->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(wizard.get()));
    QCOMPARE(button(QWizard::NextButton)->isVisible(), true);
    button(QWizard::NextButton)->click();
    QCOMPARE(wizard->currentId(), int(MainWizard::OptionalModsPageId));
    QCOMPARE(button(QWizard::CommitButton)->text(), u"Create >"_s);
    QList<QCheckBox *> boxes = modBoxes();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.at(0)->text(), u"map && more.jar"_s); // "&" no shortcut
    QCOMPARE(boxes.at(0)->accessibleName(), u"map & more.jar"_s);
    QVERIFY(boxes.at(0)->isChecked() && boxes.at(1)->isChecked());
    bool descriptionShown = false;
    for (const QLabel *label : wizard->page(MainWizard::OptionalModsPageId)->findChildren<QLabel *>()) {
        if (label->text() == optional.first().description) {
            descriptionShown = true;
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }
    }
    QVERIFY(descriptionShown);
    QCOMPARE(QApplication::focusWidget(), boxes.at(0));
    QTest::keyClick(boxes.at(0), Qt::Key_Space);
    QVERIFY(!boxes.at(0)->isChecked());
    QTest::keyClick(boxes.at(0), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), boxes.at(1));
    button(QWizard::CommitButton)->click();
    QCOMPARE(wizard->currentId(), int(MainWizard::SyncPageId));
    QTRY_VERIFY_WITH_TIMEOUT(button(QWizard::NextButton)->isEnabled(), 20000);
    QVERIFY(!QFile::exists(modPath(u"map & more.jar"_s)));
    QVERIFY(QFile::exists(modPath(u"shade.jar"_s)));
    QCOMPARE(ModChoices::load(PROFILEDIR), QStringList{u"mods/map & more.jar"_s});
    wizard.reset();

    // A second run updates as chosen without asking.
    server.clear();
    server.serve(u"/loader.jar"_s, TestHome::readFile(QStringLiteral(SAMPLE_LOADER_JAR)));
    serveMap();
    QVERIFY(openWizard(actionWithPack(mods, optional)));
    QCOMPARE(wizard->currentId(), int(MainWizard::ExistingInstancePageId));
    QCOMPARE(wizard->syncAction()->getStepNumber(), 0);

    // Chosen again from the existing-instance page: the box shows the kept choice, and the update
    // then fetches the mod.
    QPushButton *choose = pageButton(u"Choose optional mods..."_s);
    QVERIFY(choose && choose->isVisible());
    choose->setFocus();
    QTest::keyClick(choose, Qt::Key_Space);
    QCOMPARE(wizard->currentId(), int(MainWizard::OptionalModsPageId));
    QCOMPARE(button(QWizard::CommitButton)->text(), u"Update >"_s);
    boxes = modBoxes();
    QCOMPARE(boxes.size(), 2);
    QVERIFY(!boxes.at(0)->isChecked());
    QVERIFY(boxes.at(1)->isChecked());
    boxes.at(0)->setChecked(true);
    button(QWizard::CommitButton)->click();
    QCOMPARE(wizard->currentId(), int(MainWizard::SyncPageId));
    QTRY_VERIFY_WITH_TIMEOUT(button(QWizard::NextButton)->isEnabled(), 20000);
    QCOMPARE(TestHome::readFile(modPath(u"map & more.jar"_s)), modContent(u"map & more.jar"_s));
    QCOMPARE(ModChoices::load(PROFILEDIR), QStringList());
    QCOMPARE(server.requests().count(mapPath), 1);
}
