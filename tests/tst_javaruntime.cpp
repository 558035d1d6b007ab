#include "JavaRuntime.h"
#include "JavaStandIn.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Platform = LauncherPaths::Platform;

namespace {

// Lays out entries below root: "path=kind" is a stand-in java (JavaStandIn::write), "path=noexec"
// one without the permission to run it, "path/" a directory.
void layOut(const QDir &root, const QStringList &entries)
{
    for (const QString &entry : entries) {
        if (entry.endsWith(u'/')) {
            QVERIFY(root.mkpath(entry));
            continue;
        }
        const QString path = root.filePath(entry.section(u'=', 0, 0));
        const QString kind = entry.section(u'=', 1);
        JavaStandIn::write(path, kind == u"noexec"_s ? u"21.0.3"_s : kind);
        if (kind == u"noexec"_s)
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    }
}

} // namespace

class TestJavaRuntime : public QObject
{
    Q_OBJECT

private slots:
    void lookup_data();
    void lookup();
    void runtimeFolders_data();
    void runtimeFolders();
    void launcherRuntimes_data();
    void launcherRuntimes();
    void versions_data();
    void versions();
    void versionOrder_data();
    void versionOrder();
};

void TestJavaRuntime::lookup_data()
{
    // entries: what the PATH folders hold, by "folder/name": "name/" is a directory, "-name" a file
    // without the permission to run it, anything else a file that may be run. path: the PATH
    // entries, relative to the scratch folder unless marked "rel:". found: "folder/name" or empty.
    QTest::addColumn<Platform>("platform");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("found");

    const Platform windows = Platform::Windows;
    QTest::newRow("Windows: only scripts")
        << windows << QStringList{u"a/java.bat"_s, u"a/java.cmd"_s} << QStringList{u"a"_s} << QString();
    QTest::newRow("Windows: scripts before java.exe")
        << windows << QStringList{u"a/java.bat"_s, u"a/java.cmd"_s, u"b/java.exe"_s}
        << QStringList{u"a"_s, u"b"_s} << u"b/java.exe"_s;
    QTest::newRow("Windows: java.exe")
        << windows << QStringList{u"a/java.exe"_s} << QStringList{u"a"_s} << u"a/java.exe"_s;
    QTest::newRow("Windows: javaw.exe alone")
        << windows << QStringList{u"a/javaw.exe"_s} << QStringList{u"a"_s} << u"a/javaw.exe"_s;
    QTest::newRow("Windows: java.exe before javaw.exe in one folder")
        << windows << QStringList{u"a/javaw.exe"_s, u"a/java.exe"_s} << QStringList{u"a"_s}
        << u"a/java.exe"_s;
    QTest::newRow("Windows: a directory named java.exe")
        << windows << QStringList{u"a/java.exe/"_s, u"b/java.exe"_s} << QStringList{u"a"_s, u"b"_s}
        << u"b/java.exe"_s;
    QTest::newRow("Windows: no suffix is no java")
        << windows << QStringList{u"a/java"_s} << QStringList{u"a"_s} << QString();
    QTest::newRow("Windows: first PATH entry wins")
        << windows << QStringList{u"a/java.exe"_s, u"b/javaw.exe"_s} << QStringList{u"b"_s, u"a"_s}
        << u"b/javaw.exe"_s;
    QTest::newRow("Windows: backslashes and quotes")
        << windows << QStringList{u"my jdk/bin/java.exe"_s} << QStringList{u"quoted:my jdk\\bin"_s}
        << u"my jdk/bin/java.exe"_s;
    QTest::newRow("Windows: relative entry skipped")
        << windows << QStringList{u"a/java.exe"_s, u"b/java.exe"_s} << QStringList{u"rel:a"_s, u"b"_s}
        << u"b/java.exe"_s;

    for (const Platform platform : {Platform::OtherUnix, Platform::MacOS}) {
        const char *name = platform == Platform::MacOS ? "macOS" : "Linux";
        QTest::addRow("%s: java", name)
            << platform << QStringList{u"a/java"_s} << QStringList{u"a"_s} << u"a/java"_s;
        QTest::addRow("%s: java that may not be run", name)
            << platform << QStringList{u"a/-java"_s, u"b/java"_s} << QStringList{u"a"_s, u"b"_s}
            << u"b/java"_s;
        QTest::addRow("%s: a directory named java", name)
            << platform << QStringList{u"a/java/"_s, u"b/java"_s} << QStringList{u"a"_s, u"b"_s}
            << u"b/java"_s;
        QTest::addRow("%s: Windows names are no java", name)
            << platform << QStringList{u"a/java.exe"_s, u"a/javaw.exe"_s} << QStringList{u"a"_s} << QString();
        QTest::addRow("%s: first PATH entry wins", name) << platform << QStringList{u"a/java"_s, u"b/java"_s}
                                                         << QStringList{u"b"_s, u"a"_s} << u"b/java"_s;
        QTest::addRow("%s: relative entry skipped", name)
            << platform << QStringList{u"a/java"_s} << QStringList{u"rel:a"_s} << QString();
        QTest::addRow("%s: empty PATH", name)
            << platform << QStringList{u"a/java"_s} << QStringList{} << QString();
    }
}

void TestJavaRuntime::lookup()
{
    QFETCH(Platform, platform);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, path);
    QFETCH(QString, found);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QDir root(scratch.path());

    for (QString entry : entries) {
        if (entry.endsWith(u'/')) {
            QVERIFY(root.mkpath(entry));
            continue;
        }
        const bool runnable = !entry.contains(u"/-"_s);
        entry.replace(u"/-"_s, u"/"_s);
        TestHome::writeFile(root.filePath(entry), "MZ");
        const QFile::Permissions readable = QFile::ReadOwner | QFile::WriteOwner;
        QVERIFY(
            QFile::setPermissions(root.filePath(entry), runnable ? readable | QFile::ExeOwner : readable));
#if defined(Q_OS_WIN)
        if (platform != Platform::Windows && JavaRuntime::isExecutableFile(root.filePath(entry)) != runnable)
            QSKIP("Windows has no permission to run a file, only suffixes that may run: another platform's "
                  "java, named \"java\", cannot be laid out as runnable or not here");
#endif
    }
    QStringList searchPath;
    for (const QString &folder : path) {
        if (folder.startsWith(u"rel:"_s))
            searchPath << folder.mid(4);
        else if (folder.startsWith(u"quoted:"_s))
            searchPath << u'"' + QString(root.filePath(folder.mid(7))).replace(u'/', u'\\') + u'"';
        else
            searchPath << root.filePath(folder);
    }
    // A relative entry would find the files from here.
    const QString workingDirectory = QDir::currentPath();
    QVERIFY(QDir::setCurrent(root.path()));

    const QString result = JavaRuntime::find(platform, searchPath, JavaRuntime::isExecutableFile);
    QVERIFY(QDir::setCurrent(workingDirectory));
    QCOMPARE(result, found.isEmpty() ? QString() : root.filePath(found));
}

void TestJavaRuntime::runtimeFolders_data()
{
    // environment: "NAME=value"; home is "/home/p", the launcher's folder "/data/.minecraft".
    QTest::addColumn<Platform>("platform");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("folders");

    const QString store = u"/Packages/Microsoft.4297127D64EC6_8wekyb3d8bbwe/LocalCache/Local/runtime"_s;
    const QStringList windows{u"LOCALAPPDATA=C:\\Users\\p\\AppData\\Local"_s,
                              u"ProgramFiles(x86)=C:\\Program Files (x86)"_s,
                              u"ProgramFiles=C:\\Program Files"_s};
    QTest::newRow("Windows x64") << Platform::Windows << windows
                                 << QStringList{u"/data/.minecraft/runtime"_s,
                                                u"C:/Users/p/AppData/Local"_s + store,
                                                u"C:/Program Files (x86)/Minecraft Launcher/runtime"_s,
                                                u"C:/Program Files (x86)/Minecraft/runtime"_s,
                                                u"C:/Program Files/Minecraft Launcher/runtime"_s,
                                                u"C:/Program Files/Minecraft/runtime"_s};
    QTest::newRow("Windows 32-bit: no ProgramFiles(x86)")
        << Platform::Windows
        << QStringList{u"LOCALAPPDATA=D:\\Local\\"_s, u"ProgramFiles=C:\\Program Files"_s}
        << QStringList{u"/data/.minecraft/runtime"_s, u"D:/Local"_s + store,
                       u"C:/Program Files/Minecraft Launcher/runtime"_s,
                       u"C:/Program Files/Minecraft/runtime"_s};
    QTest::newRow("Windows: without LOCALAPPDATA the home's AppData")
        << Platform::Windows << QStringList{}
        << QStringList{u"/data/.minecraft/runtime"_s, u"/home/p/AppData/Local"_s + store};
    QTest::newRow("Windows: relative values are ignored")
        << Platform::Windows
        << QStringList{u"LOCALAPPDATA=Local"_s, u"ProgramFiles(x86)=C:Programs"_s,
                       u"ProgramFiles=..\\Programs"_s}
        << QStringList{u"/data/.minecraft/runtime"_s, u"/home/p/AppData/Local"_s + store};
    QTest::newRow("Windows: a network share")
        << Platform::Windows << QStringList{u"LOCALAPPDATA=\\\\server\\p\\Local"_s}
        << QStringList{u"/data/.minecraft/runtime"_s, u"//server/p/Local"_s + store};
    QTest::newRow("Windows: the same folder twice, in other letter case")
        << Platform::Windows
        << QStringList{u"ProgramFiles(x86)=C:\\Programs"_s, u"ProgramFiles=c:\\programs"_s}
        << QStringList{u"/data/.minecraft/runtime"_s, u"/home/p/AppData/Local"_s + store,
                       u"C:/Programs/Minecraft Launcher/runtime"_s, u"C:/Programs/Minecraft/runtime"_s};
    for (const Platform platform : {Platform::OtherUnix, Platform::MacOS}) {
        QTest::addRow("%s: the launcher's own folder only", platform == Platform::MacOS ? "macOS" : "Linux")
            << platform << windows << QStringList{u"/data/.minecraft/runtime"_s};
    }
}

void TestJavaRuntime::runtimeFolders()
{
    QFETCH(Platform, platform);
    QFETCH(QStringList, environment);
    QFETCH(QStringList, folders);
    QHash<QString, QString> variables;
    for (const QString &variable : environment)
        variables.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));

    const QStringList result = JavaRuntime::runtimeFolders(platform, u"/data/.minecraft"_s, u"/home/p"_s,
                                                           [&variables](const QString &name) {
                                                               return variables.value(name);
                                                           });
    QCOMPARE(result, folders);
}

void TestJavaRuntime::launcherRuntimes_data()
{
    // entries: laid out below the scratch folder as layOut() says. The launcher's data folder is
    // "mc"; on Windows the Store launcher's cache is below "local" (LOCALAPPDATA) and the installer's
    // folder below "x86" (ProgramFiles(x86)). onPath: a java in "path/", PATH's only folder.
    // chosen: the java used, relative; skipped: "path: reason" for each candidate that was run and
    // did not answer, in order.
    QTest::addColumn<Platform>("platform");
    QTest::addColumn<QString>("cpu");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QStringList>("skipped");

    const Platform onLinux = Platform::OtherUnix;
    const Platform onWindows = Platform::Windows;
    const Platform onMac = Platform::MacOS;
    const auto linuxJava = [](const QString &component, const QString &platformFolder = u"linux"_s) {
        return u"mc/runtime/%1/%2/%1/bin/java"_s.arg(component, platformFolder);
    };
    const QString delta = linuxJava(u"java-runtime-delta"_s);
    const QString gamma = linuxJava(u"java-runtime-gamma"_s);
    const QString legacy = linuxJava(u"jre-legacy"_s);

    // How candidates are run and compared holds on every platform: these rows lay out the runtimes
    // of the platform the test runs on, whose stand-ins can run here.
#if defined(Q_OS_WIN)
    const Platform here = Platform::Windows;
    const auto hereJava = [](const QString &component) {
        return u"mc/runtime/%1/windows-x64/%1/bin/java.exe"_s.arg(component);
    };
    const QString pathJava = u"path/java.exe"_s;
#else
    const Platform here = onLinux;
    const auto hereJava = linuxJava;
    const QString pathJava = u"path/java"_s;
#endif
    const QString hereDelta = hereJava(u"java-runtime-delta"_s);
    const QString hereGamma = hereJava(u"java-runtime-gamma"_s);
    const QString hereBeta = hereJava(u"java-runtime-beta"_s);
    const QString hereLegacy = hereJava(u"jre-legacy"_s);
    QTest::newRow("the newest of several")
        << here << u"x86_64"_s
        << QStringList{hereLegacy + u"=1.8.0_402"_s, hereJava(u"java-runtime-alpha"_s) + u"=16.0.1"_s,
                       hereBeta + u"=17.0.1"_s, hereDelta + u"=21.0.3"_s, hereGamma + u"=17.0.8"_s}
        << hereDelta << u"21.0.3"_s << QStringList{};
    QTest::newRow("versions compare as numbers")
        << here << u"x86_64"_s << QStringList{hereBeta + u"=17.0.9"_s, hereGamma + u"=17.0.10"_s} << hereGamma
        << u"17.0.10"_s << QStringList{};
    QTest::newRow("Java 8's version is 8, not 1")
        << here << u"x86_64"_s << QStringList{hereLegacy + u"=1.8.0_402"_s, hereBeta + u"=7.0.1"_s}
        << hereLegacy << u"1.8.0_402"_s << QStringList{};
    QTest::newRow("newer ones that do not run are skipped")
        << here << u"x86_64"_s
        << QStringList{hereDelta + u"=broken"_s, hereJava(u"java-runtime-epsilon"_s) + u"=crash"_s,
                       hereGamma + u"=17.0.8"_s, hereJava(u"java-runtime-zeta"_s) + u"=silent"_s,
                       hereJava(u"jre-spew"_s) + u"=spew"_s}
        << hereGamma << u"17.0.8"_s
        << QStringList{hereDelta + u": it exited with code 1"_s,
                       hereJava(u"java-runtime-epsilon"_s) + u": it crashed"_s,
                       hereJava(u"java-runtime-zeta"_s) + u": it printed no version"_s,
                       hereJava(u"jre-spew"_s) + u": it printed more than a version"_s};
    QTest::newRow("one that hangs does not hide those that answered")
        << here << u"x86_64"_s
        << QStringList{hereJava(u"java-runtime-alpha"_s) + u"=hang"_s, hereDelta + u"=21.0.3"_s} << hereDelta
        << u"21.0.3"_s
        << QStringList{hereJava(u"java-runtime-alpha"_s) + u": it did not answer within 3 seconds"_s};
    QTest::newRow("none runs") << here << u"x86_64"_s << QStringList{hereDelta + u"=broken"_s} << QString()
                               << QString() << QStringList{hereDelta + u": it exited with code 1"_s};

    QTest::newRow("PATH's java first when it runs, though older")
        << here << u"x86_64"_s << QStringList{pathJava + u"=11.0.2"_s, hereDelta + u"=21.0.3"_s} << pathJava
        << u"11.0.2"_s << QStringList{};
    QTest::newRow("PATH's java that does not run")
        << here << u"x86_64"_s << QStringList{pathJava + u"=broken"_s, hereDelta + u"=21.0.3"_s} << hereDelta
        << u"21.0.3"_s << QStringList{pathJava + u": it exited with code 1"_s};
    QTest::newRow("PATH's java that does not answer in time")
        << here << u"x86_64"_s << QStringList{pathJava + u"=hang"_s, hereDelta + u"=21.0.3"_s} << hereDelta
        << u"21.0.3"_s << QStringList{pathJava + u": it did not answer within 3 seconds"_s};

    QTest::newRow("Linux: one runtime") << onLinux << u"x86_64"_s << QStringList{delta + u"=21.0.3"_s}
                                        << delta << u"21.0.3"_s << QStringList{};
    QTest::newRow("Linux: a component of another name")
        << onLinux << u"x86_64"_s
        << QStringList{linuxJava(u"java-runtime-epsilon"_s) + u"=25.0.1"_s, delta + u"=21.0.3"_s}
        << linuxJava(u"java-runtime-epsilon"_s) << u"25.0.1"_s << QStringList{};
    QTest::newRow("Linux: not runnable, a directory, the wrong inner folder")
        << onLinux << u"x86_64"_s
        << QStringList{delta + u"=noexec"_s, gamma + u"/"_s,
                       u"mc/runtime/java-runtime-beta/onLinux/java-runtime-gamma/bin/java=17.0.8"_s,
                       u"mc/runtime/java-runtime-beta/onLinux/bin/java=17.0.8"_s,
                       u"mc/runtime/bin/java=17.0.8"_s}
        << QString() << QString() << QStringList{};
    QTest::newRow("Linux: other platforms' folders are never run")
        << onLinux << u"x86_64"_s
        << QStringList{linuxJava(u"java-runtime-delta"_s, u"windows-x64"_s) + u"=broken"_s,
                       linuxJava(u"java-runtime-delta"_s, u"mac-os"_s) + u"=broken"_s,
                       linuxJava(u"java-runtime-delta"_s, u"linux-arm64"_s) + u"=broken"_s,
                       gamma + u"=17.0.8"_s}
        << gamma << u"17.0.8"_s << QStringList{};
    QTest::newRow("Linux x64: the 32-bit folder too")
        << onLinux << u"x86_64"_s
        << QStringList{linuxJava(u"jre-legacy"_s, u"linux-i386"_s) + u"=1.8.0_402"_s}
        << linuxJava(u"jre-legacy"_s, u"linux-i386"_s) << u"1.8.0_402"_s << QStringList{};
    QTest::newRow("Linux x64: its own folder first among equals")
        << onLinux << u"x86_64"_s
        << QStringList{linuxJava(u"jre-legacy"_s, u"linux-i386"_s) + u"=1.8.0_402"_s,
                       legacy + u"=1.8.0_402"_s}
        << legacy << u"1.8.0_402"_s << QStringList{};
    QTest::newRow("Linux on ARM: the x64 folder is not for it")
        << onLinux << u"arm64"_s << QStringList{delta + u"=broken"_s} << QString() << QString()
        << QStringList{};

    const auto windowsJava = [](const QString &root, const QString &platformFolder, const QString &name) {
        return u"%1/java-runtime-delta/%2/java-runtime-delta/bin/%3"_s.arg(root, platformFolder, name);
    };
    const QString store = u"local/Packages/Microsoft.4297127D64EC6_8wekyb3d8bbwe/LocalCache/Local/runtime"_s;
    const QString installer = u"x86/Minecraft Launcher/runtime"_s;
    QTest::newRow("Windows: java.exe beside javaw.exe")
        << onWindows << u"x86_64"_s
        << QStringList{windowsJava(u"mc/runtime"_s, u"windows-x64"_s, u"javaw.exe"_s) + u"=21.0.3"_s,
                       windowsJava(u"mc/runtime"_s, u"windows-x64"_s, u"java.exe"_s) + u"=21.0.3"_s}
        << windowsJava(u"mc/runtime"_s, u"windows-x64"_s, u"java.exe"_s) << u"21.0.3"_s << QStringList{};
    QTest::newRow("Windows: javaw.exe alone")
        << onWindows << u"x86_64"_s
        << QStringList{windowsJava(u"mc/runtime"_s, u"windows-x64"_s, u"javaw.exe"_s) + u"=21.0.3"_s}
        << windowsJava(u"mc/runtime"_s, u"windows-x64"_s, u"javaw.exe"_s) << u"21.0.3"_s << QStringList{};
    QTest::newRow("Windows: a plain \"java\" is no java there")
        << onWindows << u"x86_64"_s
        << QStringList{windowsJava(u"mc/runtime"_s, u"windows-x64"_s, u"java"_s) + u"=21.0.3"_s} << QString()
        << QString() << QStringList{};
    QTest::newRow("Windows: the Store launcher's cache")
        << onWindows << u"x86_64"_s
        << QStringList{windowsJava(store, u"windows-x64"_s, u"javaw.exe"_s) + u"=21.0.3"_s}
        << windowsJava(store, u"windows-x64"_s, u"javaw.exe"_s) << u"21.0.3"_s << QStringList{};
    QTest::newRow("Windows: the newest across the launchers' folders")
        << onWindows << u"x86_64"_s
        << QStringList{windowsJava(u"mc/runtime"_s, u"windows-x64"_s, u"java.exe"_s) + u"=17.0.8"_s,
                       windowsJava(store, u"windows-x64"_s, u"java.exe"_s) + u"=broken"_s,
                       windowsJava(installer, u"windows-x64"_s, u"java.exe"_s) + u"=21.0.3"_s}
        << windowsJava(installer, u"windows-x64"_s, u"java.exe"_s) << u"21.0.3"_s
        << QStringList{windowsJava(store, u"windows-x64"_s, u"java.exe"_s) + u": it exited with code 1"_s};
    QTest::newRow("Windows x64: 32-bit runs, ARM and Linux do not")
        << onWindows << u"x86_64"_s
        << QStringList{windowsJava(u"mc/runtime"_s, u"windows-arm64"_s, u"java.exe"_s) + u"=broken"_s,
                       windowsJava(u"mc/runtime"_s, u"linux"_s, u"java.exe"_s) + u"=broken"_s,
                       windowsJava(u"mc/runtime"_s, u"windows-x86"_s, u"java.exe"_s) + u"=17.0.8"_s}
        << windowsJava(u"mc/runtime"_s, u"windows-x86"_s, u"java.exe"_s) << u"17.0.8"_s << QStringList{};
    QTest::newRow("Windows on ARM: its own folder first among equals")
        << onWindows << u"arm64"_s
        << QStringList{windowsJava(u"mc/runtime"_s, u"windows-x64"_s, u"java.exe"_s) + u"=21.0.3"_s,
                       windowsJava(u"mc/runtime"_s, u"windows-arm64"_s, u"java.exe"_s) + u"=21.0.3"_s}
        << windowsJava(u"mc/runtime"_s, u"windows-arm64"_s, u"java.exe"_s) << u"21.0.3"_s << QStringList{};
    QTest::newRow("Windows 32-bit: only the 32-bit folder")
        << onWindows << u"i386"_s
        << QStringList{windowsJava(u"mc/runtime"_s, u"windows-x64"_s, u"java.exe"_s) + u"=broken"_s,
                       windowsJava(u"mc/runtime"_s, u"windows-x86"_s, u"java.exe"_s) + u"=1.8.0_402"_s}
        << windowsJava(u"mc/runtime"_s, u"windows-x86"_s, u"java.exe"_s) << u"1.8.0_402"_s << QStringList{};

    const auto macJava = [](const QString &component, const QString &platformFolder) {
        return u"mc/runtime/%1/%2/%1/jre.bundle/Contents/Home/bin/java"_s.arg(component, platformFolder);
    };
    QTest::newRow("macOS: inside jre.bundle")
        << onMac << u"x86_64"_s << QStringList{macJava(u"java-runtime-delta"_s, u"mac-os"_s) + u"=21.0.3"_s}
        << macJava(u"java-runtime-delta"_s, u"mac-os"_s) << u"21.0.3"_s << QStringList{};
    QTest::newRow("macOS: bin/java beside the bundle is not the layout")
        << onMac << u"x86_64"_s
        << QStringList{u"mc/runtime/java-runtime-delta/mac-os/java-runtime-delta/bin/java=21.0.3"_s}
        << QString() << QString() << QStringList{};
    QTest::newRow("macOS on Apple silicon: an Intel runtime that is newer")
        << onMac << u"arm64"_s
        << QStringList{macJava(u"java-runtime-gamma"_s, u"mac-os-arm64"_s) + u"=17.0.8"_s,
                       macJava(u"java-runtime-delta"_s, u"mac-os"_s) + u"=21.0.3"_s}
        << macJava(u"java-runtime-delta"_s, u"mac-os"_s) << u"21.0.3"_s << QStringList{};
    QTest::newRow("macOS on Intel: no Apple silicon runtime")
        << onMac << u"x86_64"_s
        << QStringList{macJava(u"java-runtime-delta"_s, u"mac-os-arm64"_s) + u"=broken"_s,
                       macJava(u"java-runtime-gamma"_s, u"mac-os"_s) + u"=17.0.8"_s}
        << macJava(u"java-runtime-gamma"_s, u"mac-os"_s) << u"17.0.8"_s << QStringList{};
}

void TestJavaRuntime::launcherRuntimes()
{
    QFETCH(Platform, platform);
    QFETCH(QString, cpu);
    QFETCH(QStringList, entries);
    QFETCH(QString, chosen);
    QFETCH(QString, version);
    QFETCH(QStringList, skipped);
#if defined(Q_OS_WIN)
    if (platform != Platform::Windows)
        QSKIP("Windows runs a program by its suffix: a stand-in for another platform's java, named "
              "\"java\", cannot run here");
#endif
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QDir root(scratch.path());
    QVERIFY(root.mkpath(u"path"_s));
    layOut(root, entries);
    if (QTest::currentTestFailed())
        return;

    const QHash<QString, QString> environment{{u"LOCALAPPDATA"_s, root.filePath(u"local"_s)},
                                              {u"ProgramFiles(x86)"_s, root.filePath(u"x86"_s)}};
    const QStringList folders = JavaRuntime::runtimeFolders(
        platform, root.filePath(u"mc"_s), root.filePath(u"home"_s), [&environment](const QString &name) {
            return environment.value(name);
        });
    // The deadline only where a row is about it: starting several programs at once takes seconds
    // under Wine, and a java that printed too much must not pass for one that did not answer.
    const bool aboutTheDeadline = entries.join(u'\n').contains(u"=hang"_s);
    const JavaRuntime::Search search = JavaRuntime::choose(platform, {root.filePath(u"path"_s)}, folders,
                                                           JavaRuntime::runtimePlatforms(platform, cpu),
                                                           aboutTheDeadline ? 3s : 30s);

    QCOMPARE(search.java.has_value(), !chosen.isEmpty());
    if (search.java) {
        QCOMPARE(search.java->path, root.filePath(chosen));
        QCOMPARE(search.java->version, version);
    }
    QStringList skippedRelative;
    for (const JavaRuntime::Skipped &candidate : search.skipped)
        skippedRelative << root.relativeFilePath(candidate.path) + u": "_s + candidate.reason;
    QCOMPARE(skippedRelative, skipped);
    // Every candidate that ran has ended: one that did not answer in time was stopped.
    for (const QString &entry : entries)
        QVERIFY2(!JavaStandIn::isRunning(root.filePath(entry.section(u'=', 0, 0))), qPrintable(entry));
}

void TestJavaRuntime::versions_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("version");

    QTest::newRow("OpenJDK 21")
        << QByteArray("openjdk version \"21.0.3\" 2024-04-16 LTS\n"
                      "OpenJDK Runtime Environment Microsoft-9388422 (build 21.0.3+9-LTS)\n"
                      "OpenJDK 64-Bit Server VM Microsoft-9388422 (build 21.0.3+9-LTS, mixed "
                      "mode, sharing)\n")
        << u"21.0.3"_s;
    QTest::newRow("Java 8") << QByteArray(
                                   "java version \"1.8.0_402\"\r\n"
                                   "Java(TM) SE Runtime Environment (build 1.8.0_402-b08)\r\n"
                                   "Java HotSpot(TM) 64-Bit Server VM (build 25.402-b08, mixed mode)\r\n")
                            << u"1.8.0_402"_s;
    QTest::newRow("early access") << QByteArray("openjdk version \"24-ea\" 2025-03-18\n") << u"24-ea"_s;
    QTest::newRow("after JAVA_TOOL_OPTIONS")
        << QByteArray("Picked up JAVA_TOOL_OPTIONS: -Dx=\"version \\\"9\\\"\"\n"
                      "openjdk version \"17.0.15\" 2025-04-15\n")
        << u"17.0.15"_s;
    QTest::newRow("no version") << QByteArray("Error: could not open `lib/jvm.cfg'\n") << QString();
    QTest::newRow("a version that is no number") << QByteArray("openjdk version \"x\"\n") << QString();
    QTest::newRow("a version past its bound")
        << QByteArray("openjdk version \"" + QByteArray(60, '1') + "\"\n") << QString();
    QTest::newRow("nothing") << QByteArray() << QString();
}

void TestJavaRuntime::versions()
{
    QFETCH(QByteArray, output);
    QFETCH(QString, version);
    QCOMPARE(JavaRuntime::versionFromOutput(output), version);
}

void TestJavaRuntime::versionOrder_data()
{
    QTest::addColumn<QString>("older");
    QTest::addColumn<QString>("newer");

    QTest::newRow("feature releases") << u"17.0.8"_s << u"21.0.3"_s;
    QTest::newRow("updates as numbers") << u"17.0.9"_s << u"17.0.10"_s;
    QTest::newRow("Java 8 before 9") << u"1.8.0_402"_s << u"9.0.4"_s;
    QTest::newRow("Java 8 updates") << u"1.8.0_51"_s << u"1.8.0_402"_s;
    QTest::newRow("Java 8 after 7") << u"7.0.1"_s << u"1.8.0_51"_s;
    QTest::newRow("a bare feature number") << u"17"_s << u"17.0.1"_s;
    QTest::newRow("early access") << u"21.0.3"_s << u"24-ea"_s;
}

void TestJavaRuntime::versionOrder()
{
    QFETCH(QString, older);
    QFETCH(QString, newer);
    QVERIFY(JavaRuntime::versionNumber(older) < JavaRuntime::versionNumber(newer));
    QVERIFY(!(JavaRuntime::versionNumber(newer) < JavaRuntime::versionNumber(older)));
}

QTEST_GUILESS_MAIN(TestJavaRuntime)
#include "tst_javaruntime.moc"
