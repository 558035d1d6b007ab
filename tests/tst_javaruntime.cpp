#include "JavaRuntime.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using Platform = LauncherPaths::Platform;

class TestJavaRuntime : public QObject
{
    Q_OBJECT

private slots:
    void lookup_data();
    void lookup();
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

QTEST_GUILESS_MAIN(TestJavaRuntime)
#include "tst_javaruntime.moc"
