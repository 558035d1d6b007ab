#include "LauncherPaths.h"
#include "TestHome.h"

#include <QDir>
#include <QScopeGuard>
#include <QTest>

using namespace Qt::StringLiterals;
using LauncherPaths::Platform;

class TestLauncherPaths : public QObject
{
    Q_OBJECT

private slots:
    void decision_data();
    void decision();
    void runningPlatformLooksAtTheDisk();
    void runningWindowsProgramFollowsItsVariables_data();
    void runningWindowsProgramFollowsItsVariables();
};

void TestLauncherPaths::decision_data()
{
    QTest::addColumn<Platform>("platform");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("appData");
    QTest::addColumn<QStringList>("folders"); // the folders that exist
    QTest::addColumn<QString>("expected");

    const QString linuxHome = u"/home/ana"_s;
    const QString linuxOld = linuxHome + u"/AppData/Roaming/.minecraft"_s;
    QTest::newRow("Linux") << Platform::OtherUnix << linuxHome << QString() << QStringList{}
                           << u"/home/ana/.minecraft"_s;
    QTest::newRow("Linux, launcher installed")
        << Platform::OtherUnix << linuxHome << QString() << QStringList{u"/home/ana/.minecraft"_s}
        << u"/home/ana/.minecraft"_s;
    QTest::newRow("Linux, AppData folder")
        << Platform::OtherUnix << linuxHome << QString() << QStringList{linuxOld} << linuxOld;
    QTest::newRow("Linux, both folders") << Platform::OtherUnix << linuxHome << QString()
                                         << QStringList{u"/home/ana/.minecraft"_s, linuxOld} << linuxOld;
    QTest::newRow("Linux ignores APPDATA")
        << Platform::OtherUnix << linuxHome << u"/srv/roaming"_s << QStringList{u"/srv/roaming/.minecraft"_s}
        << u"/home/ana/.minecraft"_s;
    const QString flatpak = linuxHome + u"/.var/app/com.mojang.Minecraft/.minecraft"_s;
    QTest::newRow("Linux, the launcher as a Flatpak")
        << Platform::OtherUnix << linuxHome << QString() << QStringList{flatpak} << flatpak;
    QTest::newRow("Linux, a launcher and a Flatpak one")
        << Platform::OtherUnix << linuxHome << QString() << QStringList{u"/home/ana/.minecraft"_s, flatpak}
        << u"/home/ana/.minecraft"_s;
    QTest::newRow("Linux, AppData folder and a Flatpak launcher")
        << Platform::OtherUnix << linuxHome << QString() << QStringList{linuxOld, flatpak} << linuxOld;
    QTest::newRow("macOS ignores the Flatpak folder")
        << Platform::MacOS << u"/Users/ana"_s << QString()
        << QStringList{u"/Users/ana/.var/app/com.mojang.Minecraft/.minecraft"_s}
        << u"/Users/ana/Library/Application Support/minecraft"_s;
    QTest::newRow("Linux, only a parent of the AppData folder")
        << Platform::OtherUnix << linuxHome << QString() << QStringList{linuxHome + u"/AppData/Roaming"_s}
        << u"/home/ana/.minecraft"_s;

    const QString macHome = u"/Users/ana"_s;
    QTest::newRow("macOS") << Platform::MacOS << macHome << QString() << QStringList{}
                           << u"/Users/ana/Library/Application Support/minecraft"_s;
    QTest::newRow("macOS, AppData folder")
        << Platform::MacOS << macHome << QString() << QStringList{macHome + u"/AppData/Roaming/.minecraft"_s}
        << u"/Users/ana/AppData/Roaming/.minecraft"_s;

    const QString windowsHome = u"C:/Users/Ana María"_s;
    const QString windowsOld = windowsHome + u"/AppData/Roaming/.minecraft"_s;
    QTest::newRow("Windows") << Platform::Windows << windowsHome
                             << u"C:\\Users\\Ana María\\AppData\\Roaming"_s << QStringList{} << windowsOld;
    QTest::newRow("Windows, installed")
        << Platform::Windows << windowsHome << u"C:\\Users\\Ana María\\AppData\\Roaming"_s
        << QStringList{windowsOld} << windowsOld;
    QTest::newRow("Windows, AppData redirected to another drive")
        << Platform::Windows << windowsHome << u"D:\\Profiles\\Ana\\Roaming"_s
        << QStringList{u"D:/Profiles/Ana/Roaming/.minecraft"_s} << u"D:/Profiles/Ana/Roaming/.minecraft"_s;
    QTest::newRow("Windows, AppData redirected, launcher not run yet")
        << Platform::Windows << windowsHome << u"D:\\Profiles\\Ana\\Roaming"_s << QStringList{}
        << u"D:/Profiles/Ana/Roaming/.minecraft"_s;
    QTest::newRow("Windows, AppData redirected to a network share")
        << Platform::Windows << windowsHome << u"\\\\fileserver\\profiles$\\ana\\AppData\\Roaming"_s
        << QStringList{} << u"//fileserver/profiles$/ana/AppData/Roaming/.minecraft"_s;
    QTest::newRow("Windows, trailing backslash") << Platform::Windows << windowsHome << u"D:\\Roaming\\"_s
                                                 << QStringList{} << u"D:/Roaming/.minecraft"_s;
    QTest::newRow("Windows, forward slashes")
        << Platform::Windows << windowsHome << u"D:/Roaming"_s << QStringList{} << u"D:/Roaming/.minecraft"_s;
    QTest::newRow("Windows, redirected, but the home-based folder exists")
        << Platform::Windows << windowsHome << u"D:\\Profiles\\Ana\\Roaming"_s
        << QStringList{windowsOld, u"D:/Profiles/Ana/Roaming/.minecraft"_s} << windowsOld;
    QTest::newRow("Windows, no APPDATA")
        << Platform::Windows << windowsHome << QString() << QStringList{} << windowsOld;
    QTest::newRow("Windows, relative APPDATA") << Platform::Windows << windowsHome << u"Roaming"_s
                                               << QStringList{u"Roaming/.minecraft"_s} << windowsOld;
    QTest::newRow("Windows, drive-relative APPDATA")
        << Platform::Windows << windowsHome << u"D:Roaming"_s << QStringList{} << windowsOld;
}

void TestLauncherPaths::decision()
{
    QFETCH(Platform, platform);
    QFETCH(QString, home);
    QFETCH(QString, appData);
    QFETCH(QStringList, folders);
    QFETCH(QString, expected);

    const QString decided = LauncherPaths::launcherDir(platform, home, appData, [&](const QString &path) {
        return folders.contains(path);
    });
    QCOMPARE(decided, expected);
}

// The running program's folder on this (Unix) machine follows what is on the disk right now.
void TestLauncherPaths::runningPlatformLooksAtTheDisk()
{
    TestHome::reset(); // creates the home-based AppData folder
    const QString home = TestHome::path();
    if (LauncherPaths::currentPlatform() == Platform::Windows)
        QSKIP("The Unix folders are checked on Unix");
    const QString unixDefault = LauncherPaths::currentPlatform() == Platform::MacOS
                                    ? home + u"/Library/Application Support/minecraft"_s
                                    : home + u"/.minecraft"_s;
    QCOMPARE(LauncherPaths::launcherDir(), home + u"/AppData/Roaming/.minecraft"_s);

    QVERIFY(QDir(home + u"/AppData"_s).removeRecursively());
    QCOMPARE(LauncherPaths::launcherDir(), unixDefault);

    // A plain file of that name is no launcher folder.
    TestHome::writeFile(home + u"/AppData/Roaming/.minecraft"_s, "not a folder");
    QCOMPARE(LauncherPaths::launcherDir(), unixDefault);

    QVERIFY(QFile::remove(home + u"/AppData/Roaming/.minecraft"_s));
    TestHome::reset();
}

void TestLauncherPaths::runningWindowsProgramFollowsItsVariables_data()
{
    // Values of %USERPROFILE% and %APPDATA% as the system may hold them, with {home} for the
    // scratch home in native form; expected home and launcher folder, "/" separated.
    QTest::addColumn<QString>("userProfile");
    QTest::addColumn<QString>("appData");
    QTest::addColumn<bool>("homeBasedExists");
    QTest::addColumn<QString>("expectedHome");
    QTest::addColumn<QString>("expectedLauncher");

    QTest::newRow("installed below the profile") << u"{home}"_s << u"{home}\\AppData\\Roaming"_s << true
                                                 << u"{home}"_s << u"{home}/AppData/Roaming/.minecraft"_s;
    QTest::newRow("a trailing backslash") << u"{home}\\"_s << u"{home}\\AppData\\Roaming\\"_s << true
                                          << u"{home}"_s << u"{home}/AppData/Roaming/.minecraft"_s;
    QTest::newRow("AppData redirected, launcher not run yet")
        << u"{home}"_s << u"{home}\\Redirected"_s << false << u"{home}"_s << u"{home}/Redirected/.minecraft"_s;
    // The home-based folder is where every earlier version looked.
    QTest::newRow("AppData redirected, the home-based folder exists")
        << u"{home}"_s << u"{home}\\Redirected"_s << true << u"{home}"_s << u"{home}/AppData/Roaming/.minecraft"_s;
    QTest::newRow("relative AppData") << u"{home}"_s << u"Roaming"_s << false << u"{home}"_s
                                      << u"{home}/AppData/Roaming/.minecraft"_s;
    // {account}: the account's profile folder, which Qt reports.
    QTest::newRow("no USERPROFILE") << QString() << u"{home}\\AppData\\Roaming"_s << true << u"{account}"_s
                                    << u"{home}/AppData/Roaming/.minecraft"_s;
    QTest::newRow("relative USERPROFILE") << u"users\\ana"_s << u"{home}\\AppData\\Roaming"_s << true
                                          << u"{account}"_s << u"{home}/AppData/Roaming/.minecraft"_s;
}

// The running Windows program takes its home from %USERPROFILE% and the launcher's folder from
// %APPDATA%, as the launcher does; neither is what Qt's own folders report.
void TestLauncherPaths::runningWindowsProgramFollowsItsVariables()
{
    QFETCH(QString, userProfile);
    QFETCH(QString, appData);
    QFETCH(bool, homeBasedExists);
    QFETCH(QString, expectedHome);
    QFETCH(QString, expectedLauncher);
    if (LauncherPaths::currentPlatform() != Platform::Windows)
        QSKIP("The variables of a Windows program are checked on Windows");

    TestHome::reset();
    const QString home = TestHome::path();
    const QString nativeHome = QDir::toNativeSeparators(home);
    const QByteArray userProfileBefore = qgetenv("USERPROFILE");
    const QByteArray appDataBefore = qgetenv("APPDATA");
    const auto restore = qScopeGuard([&] {
        qputenv("USERPROFILE", userProfileBefore);
        qputenv("APPDATA", appDataBefore);
        TestHome::reset();
    });
    if (!homeBasedExists)
        QVERIFY(QDir(home + u"/AppData"_s).removeRecursively());
    qputenv("USERPROFILE", QString(userProfile).replace(u"{home}"_s, nativeHome).toLocal8Bit());
    qputenv("APPDATA", QString(appData).replace(u"{home}"_s, nativeHome).toLocal8Bit());

    QCOMPARE(LauncherPaths::homeDir(),
             expectedHome.replace(u"{home}"_s, home).replace(u"{account}"_s, QDir::homePath()));
    QCOMPARE(LauncherPaths::launcherDir(), expectedLauncher.replace(u"{home}"_s, home));
}

QTEST_GUILESS_MAIN(TestLauncherPaths)

#include "tst_launcherpaths.moc"
