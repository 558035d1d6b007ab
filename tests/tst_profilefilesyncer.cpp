#include "Constants.h"
#include "PrivateMounts.h"
#include "ProfileFileSyncer.h"
#include "TestHome.h"
#include "TreeSnapshot.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

SiteDocuments::ListedFile listed(const QString &path)
{
    return {path, SiteDocuments::FileMode::Sync, 1, QByteArray(32, '\0')};
}

} // namespace

class TestProfileFileSyncer : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TestHome::reset();
        QVERIFY(QDir().mkpath(PROFILEDIR.path()));
    }

    void preparedFoldersOrWhyNot_data();
    void preparedFoldersOrWhyNot();
};

void TestProfileFileSyncer::preparedFoldersOrWhyNot_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QString>("blocker");  // what is in the way, set up below
    QTest::addColumn<QString>("message");  // empty: prepared; %1: the profile folder, native
    QTest::addColumn<QStringList>("made"); // folders there afterwards, besides what the blocker made

    QTest::newRow("nested folders are made once")
        << QStringList{u"config/sub/a.toml"_s, u"config/sub/b.toml"_s, u"config/c.toml"_s, u"options.txt"_s}
        << u""_s << u""_s << QStringList{u"config"_s, u"config/sub"_s};
    QTest::newRow("a file where a folder goes")
        << QStringList{u"config/a.toml"_s} << u"file config"_s
        << u"Cannot install \"config/a.toml\": \"config\" is a file, not a folder."_s << QStringList{};
    QTest::newRow("a file deeper on the way")
        << QStringList{u"config/sub/a.toml"_s} << u"file config/sub"_s
        << u"Cannot install \"config/sub/a.toml\": \"config/sub\" is a file, not a folder."_s
        << QStringList{};
    QTest::newRow("a link on the way")
        << QStringList{u"config/a.toml"_s} << u"link config"_s
        << u"Cannot install \"config/a.toml\": the folder \"config\" is a link, and nothing is written or "
           u"deleted through a link."_s
        << QStringList{};
    QTest::newRow("a folder in the file's place")
        << QStringList{u"config/a.toml"_s} << u"folder config/a.toml"_s
        << u"Cannot install \"config/a.toml\": a folder of that name is in its place."_s << QStringList{};
    QTest::newRow("a folder in a top-level file's place")
        << QStringList{u"options.txt"_s} << u"folder options.txt"_s
        << u"Cannot install \"options.txt\": a folder of that name is in its place."_s << QStringList{};
    QTest::newRow("a folder that cannot be made")
        << QStringList{u"config/a.toml"_s} << u"read-only"_s
        << u"Cannot install \"config/a.toml\": the folder \"%1/config\" could not be created."_s
        << QStringList{};
}

void TestProfileFileSyncer::preparedFoldersOrWhyNot()
{
    QFETCH(QStringList, paths);
    QFETCH(QString, blocker);
    QFETCH(QString, message);
    QFETCH(QStringList, made);

    const QString outside = QDir(TestHome::path()).filePath(u"outside"_s);
    QVERIFY(QDir().mkpath(outside));
    PrivateMounts mounts;
    const QString what = blocker.section(u' ', 0, 0);
    const QString where = PROFILEDIR.filePath(blocker.section(u' ', 1));
    if (what == u"file"_s)
        TestHome::writeFile(where, "in the way");
    if (what == u"folder"_s)
        QVERIFY(QDir().mkpath(where));
    if (what == u"link"_s)
        TESTHOME_LINK_OR_SKIP(outside, where);
    if (what == u"read-only"_s && (!PrivateMounts::available() || !mounts.readOnly(PROFILEDIR.path())))
        QSKIP(noReadOnlyMount("Needs root for a read-only mount in a private mount namespace"));
    auto before = snapshotTree(PROFILEDIR.path());

    QList<SiteDocuments::ListedFile> files;
    for (const QString &path : paths)
        files.append(listed(path));
    TransferQueue queue;
    ProfileFileSyncer syncer(PROFILEDIR, files, &queue);
    const Result<> prepared = syncer.prepareFolders();

    QCOMPARE(prepared.ok(), message.isEmpty());
    if (message.contains(u"%1"_s))
        message = message.arg(QDir::toNativeSeparators(PROFILEDIR.path()));
    QCOMPARE(prepared.message(), message);
    // Only folders are made, and only on the way to the files; nothing outside changes.
    for (const QString &folder : made)
        before.insert(folder, "<dir>");
    QCOMPARE(describeTree(snapshotTree(PROFILEDIR.path())), describeTree(before));
    QCOMPARE(TestHome::listDirectory(outside), QStringList());
}

QTEST_GUILESS_MAIN(TestProfileFileSyncer)
#include "tst_profilefilesyncer.moc"
