#include "HttpFixture.h"
#include "Initialise.h"
#include "Publisher.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// A scratch owner's machine: a mods folder, the loader installer and the site directory.
struct OwnerFolder
{
    OwnerFolder() { QDir(root.path()).mkdir(u"mods"_s); }

    QTemporaryDir root;
    QString mods() const { return root.filePath(u"mods"_s); }
    QString site() const { return root.filePath(u"site"_s); }
    QString loader() const { return QStringLiteral(SAMPLE_LOADER_JAR); }

    void addMod(const QString &name, const QByteArray &content = {})
    {
        TestHome::writeFile(QDir(mods()).filePath(name), content.isNull() ? name.toUtf8() : content);
    }
    Publisher::Site siteFor(const QString &loaderId = u"fabric-loader-0.16.9-1.21.1"_s,
                            const QString &arguments = u"-jar %loader client -dir %minecraft"_s) const
    {
        return {mods(), loader(), loaderId, arguments, site()};
    }
    QByteArray meta() const { return TestHome::readFile(QDir(site()).filePath(u"meta"_s)); }
};

bool waitFor(const QFuture<SyncMetadata> &future)
{
    QFutureWatcher<SyncMetadata> watcher;
    QSignalSpy finished(&watcher, &QFutureWatcherBase::finished);
    watcher.setFuture(future);
    return future.isFinished() || finished.wait(15000);
}

QString joined(const QStringList &messages)
{
    return messages.join(u'\n');
}

} // namespace

class TestPublish : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(server.listen(), "port 5000 is taken"); }
    void init()
    {
        TestHome::reset();
        server.clear();
    }

    void refusesModName_data();
    void refusesModName();
    void acceptsModName_data();
    void acceptsModName();
    void refusesLoaderId_data();
    void refusesLoaderId();
    void refusesInstallerArguments_data();
    void refusesInstallerArguments();
    void warnsAboutInstallerArguments_data();
    void warnsAboutInstallerArguments();

    void refusedFilesStopThePublish();
    void warnsAboutCaseOnlyDuplicates();
    void skipsFoldersAndHiddenFiles();
    void programReadsBackThePublishedSite_data();
    void programReadsBackThePublishedSite();
    void republishReplacesTheProfile();
    void failedPublishKeepsThePreviousMeta();
    void commandLine_data();
    void commandLine();

private:
    HttpFixture server;
};

void TestPublish::refusesModName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");

    QTest::newRow("empty") << u""_s << u"empty"_s;
    QTest::newRow("leading blank") << u" mod.jar"_s << u"begins with white space"_s;
    QTest::newRow("leading tab") << u"\tmod.jar"_s << u"begins with white space"_s;
    QTest::newRow("trailing blank") << u"mod.jar "_s << u"ends with white space"_s;
    QTest::newRow("trailing carriage return") << u"mod.jar\r"_s << u"ends with white space"_s;
    QTest::newRow("trailing form feed") << u"mod.jar\f"_s << u"ends with white space"_s;
    QTest::newRow("inner line feed") << u"mod\n.jar"_s << u"line break"_s;
    QTest::newRow("inner tab") << u"my\tmod.jar"_s << u"U+0009"_s;
    QTest::newRow("NUL character") << u"mod\0.jar"_s << u"U+0000"_s;
    QTest::newRow("DEL") << u"mod\x7f.jar"_s << u"U+007F"_s;
    QTest::newRow("C1 control") << u"mod\u0085.jar"_s << u"U+0085"_s;
    QTest::newRow("slash") << u"sub/mod.jar"_s << u"path separator"_s;
    QTest::newRow("backslash") << u"sub\\mod.jar"_s << u"path separator"_s;
    QTest::newRow("colon") << u"c:mod.jar"_s << u"\":\""_s;
    QTest::newRow("question mark") << u"mod?.jar"_s << u"\"?\""_s;
    QTest::newRow("asterisk") << u"mod*.jar"_s << u"\"*\""_s;
    QTest::newRow("angle bracket") << u"mod<1>.jar"_s << u"\"<\""_s;
    QTest::newRow("pipe") << u"a|b.jar"_s << u"\"|\""_s;
    QTest::newRow("double quote") << u"\"mod\".jar"_s << u"Windows does not allow"_s;
    QTest::newRow("player's mark") << u"!mine.jar"_s << u"\"!\""_s;
    QTest::newRow("trailing dot") << u"mod.jar."_s << u"ends with a dot"_s;
    QTest::newRow("dot") << u"."_s << u"folder itself"_s;
    QTest::newRow("dot dot") << u".."_s << u"parent"_s;
    QTest::newRow("256 bytes") << QString(128, QChar(0xe9)) << u"255 bytes"_s;
    QTest::newRow("CON") << u"CON"_s << u"\"CON\""_s;
    QTest::newRow("nul.jar") << u"nul.jar"_s << u"\"NUL\""_s;
    QTest::newRow("Aux with two extensions") << u"Aux.tar.gz"_s << u"\"AUX\""_s;
    QTest::newRow("prn with blank before the extension") << u"prn .jar"_s << u"\"PRN\""_s;
    QTest::newRow("com1") << u"com1.jar"_s << u"\"COM1\""_s;
    QTest::newRow("COM9") << u"COM9"_s << u"\"COM9\""_s;
    QTest::newRow("lpt5") << u"lpt5.zip"_s << u"\"LPT5\""_s;
    QTest::newRow("LPT superscript one") << u"LPT\u00b9.jar"_s << u"reserves"_s;
    QTest::newRow("conin$") << u"conin$.jar"_s << u"reserves"_s;
    QTest::newRow("undecodable bytes") << u"mod\ufffd.jar"_s << u"UTF-8"_s;
    QTest::newRow("lone surrogate") << QString(u"mod"_s + QChar(0xd800) + u".jar"_s) << u"UTF-8"_s;
}

void TestPublish::refusesModName()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    const QString problem = Publisher::modNameProblem(name);
    QVERIFY2(problem.contains(reason), qPrintable(u"got: "_s + problem));
}

void TestPublish::acceptsModName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << u"sodium-fabric-0.6.0+mc1.21.1.jar"_s;
    QTest::newRow("inner blanks") << u"my  mod (1).jar"_s;
    QTest::newRow("percent sign") << u"100%.jar"_s;
    QTest::newRow("hash and brackets") << u"a#b[1]{2}.jar"_s;
    QTest::newRow("non-ASCII") << u"m\u00fcnchen-\u00df-\u65e5\u672c.jar"_s;
    QTest::newRow("astral character") << u"mod-\U0001F600.jar"_s;
    QTest::newRow("no-break space at the end survives the parser") << u"mod.jar\u00a0"_s;
    QTest::newRow("mark inside") << u"mod!.jar"_s;
    QTest::newRow("device name as a prefix") << u"console.jar"_s;
    QTest::newRow("device name with a suffix") << u"nul-mod.jar"_s;
    QTest::newRow("port number ten") << u"COM10.jar"_s;
    QTest::newRow("device name after the first dot") << u"mod.con.jar"_s;
    QTest::newRow("leading dot") << u".jar"_s;
    QTest::newRow("no extension") << u"mod"_s;
}

void TestPublish::acceptsModName()
{
    QFETCH(QString, name);
    QCOMPARE(Publisher::modNameProblem(name), QString());
}

void TestPublish::refusesLoaderId_data()
{
    QTest::addColumn<QString>("loaderId");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << u""_s << u"empty"_s;
    // A blank after "LID" survives the strip and would become part of the id.
    QTest::newRow("leading blank") << u" fabric"_s << u"white space"_s;
    QTest::newRow("trailing blank") << u"fabric "_s << u"white space"_s;
    QTest::newRow("trailing no-break space") << u"fabric\u00a0"_s << u"white space"_s;
    QTest::newRow("line feed") << u"fabric\nCMDevil"_s << u"line break"_s;
    QTest::newRow("carriage return") << u"fab\rric"_s << u"line break"_s;
    QTest::newRow("tab") << u"fab\tric"_s << u"U+0009"_s;
    QTest::newRow("slash") << u"fabric/1.21"_s << u"directory"_s;
    QTest::newRow("undecodable") << u"fabric\ufffd"_s << u"UTF-8"_s;
}

void TestPublish::refusesLoaderId()
{
    QFETCH(QString, loaderId);
    QFETCH(QString, reason);
    const QString problem = Publisher::loaderIdProblem(loaderId);
    QVERIFY2(problem.contains(reason), qPrintable(u"got: "_s + problem));
    QCOMPARE(Publisher::loaderIdProblem(u"fabric-loader-0.16.9-1.21.1"_s), QString());
}

void TestPublish::refusesInstallerArguments_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << u""_s << u"empty"_s;
    // The parser keeps the blank after "CMD", and java would get an empty first argument.
    QTest::newRow("leading blank") << u" -jar %loader"_s << u"white space"_s;
    QTest::newRow("trailing blank") << u"-jar %loader "_s << u"white space"_s;
    QTest::newRow("line feed") << u"-jar %loader\nmod.jar"_s << u"line break"_s;
    QTest::newRow("carriage return and line feed") << u"-jar\r\n%loader"_s << u"line break"_s;
    QTest::newRow("tab, which is no separator") << u"-jar\t%loader"_s << u"U+0009"_s;
    QTest::newRow("lone surrogate") << QString(u"-jar %loader "_s + QChar(0xdc00) + u"x"_s) << u"UTF-8"_s;
}

void TestPublish::refusesInstallerArguments()
{
    QFETCH(QString, arguments);
    QFETCH(QString, reason);
    const QString problem = Publisher::installerArgumentsProblem(arguments);
    QVERIFY2(problem.contains(reason), qPrintable(u"got: "_s + problem));
    QCOMPARE(Publisher::installerArgumentsProblem(u"-jar %loader --dir %minecraft"_s), QString());
}

void TestPublish::warnsAboutInstallerArguments_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QStringList>("warnings");
    QTest::newRow("fine") << u"-jar %loader client"_s << QStringList{};
    QTest::newRow("two blanks") << u"-jar  %loader"_s << QStringList{u"empty argument"_s};
    QTest::newRow("no loader placeholder") << u"-jar installer.jar"_s << QStringList{u"%loader"_s};
    QTest::newRow("quoted path") << u"-jar %loader -dir \"%minecraft\""_s << QStringList{u"quotes"_s};
    QTest::newRow("all three") << u"-jar  'installer.jar'"_s
                               << QStringList{u"empty argument"_s, u"quotes"_s, u"%loader"_s};
}

void TestPublish::warnsAboutInstallerArguments()
{
    QFETCH(QString, arguments);
    QFETCH(QStringList, warnings);
    const QStringList got = Publisher::installerArgumentsWarnings(arguments);
    QCOMPARE(got.size(), warnings.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        QVERIFY2(got.at(i).contains(warnings.at(i)), qPrintable(got.at(i)));
}

void TestPublish::refusedFilesStopThePublish()
{
    OwnerFolder owner;
    const QStringList bad{u"bad:name.jar"_s, u"nul.jar"_s, u" lead.jar"_s,
                          u"!mine.jar"_s,    u"trail."_s,  u"tab\t.jar"_s};
    owner.addMod(u"good.jar"_s);
    for (const QString &name : bad)
        owner.addMod(name);

    const Publisher::Result result = Publisher::publish(owner.siteFor());
    QVERIFY(!result.published);
    QCOMPARE(result.errors.size(), bad.size());
    for (const QString &name : bad)
        QVERIFY2(joined(result.errors).contains(Publisher::quoted(name)), qPrintable(name));
    QVERIFY(joined(result.errors).contains(u"\"tab\\u0009.jar\""_s)); // shown, not written raw
    QVERIFY(!QFileInfo::exists(owner.site()));
}

void TestPublish::warnsAboutCaseOnlyDuplicates()
{
    OwnerFolder owner;
    for (const QString &name :
         {u"Mod.jar"_s, u"mod.jar"_s, u"MOD.JAR"_s, u"other.jar"_s, u"\u00c4.jar"_s, u"\u00e4.jar"_s})
        owner.addMod(name);

    const Publisher::Result result = Publisher::publish(owner.siteFor());
    QVERIFY(result.published);
    QVERIFY(result.errors.isEmpty());
    const QStringList caseWarnings = result.warnings.filter(u"letter case"_s);
    QCOMPARE(caseWarnings.size(), 2);
    for (const QString &name : {u"Mod.jar"_s, u"mod.jar"_s, u"MOD.JAR"_s})
        QVERIFY(caseWarnings.at(0).contains(Publisher::quoted(name)));
    QVERIFY(!caseWarnings.at(0).contains(u"other.jar"_s));
    QVERIFY(caseWarnings.at(1).contains(u"\u00c4.jar"_s) && caseWarnings.at(1).contains(u"\u00e4.jar"_s));
    QCOMPARE(result.mods.size(), 6); // still published, all of them
}

void TestPublish::skipsFoldersAndHiddenFiles()
{
    OwnerFolder owner;
    owner.addMod(u"a.jar"_s);
    owner.addMod(u"config/inner.jar"_s);
    owner.addMod(u".DS_Store"_s);
    owner.addMod(u".hidden.jar"_s);

    const Publisher::Result result = Publisher::publish(owner.siteFor());
    QVERIFY(result.published);
    QCOMPARE(result.mods, QStringList{u"a.jar"_s});
    QCOMPARE(TestHome::listDirectory(QDir(owner.site()).filePath(u"mods"_s)), QStringList{u"a.jar"_s});
    QCOMPARE(result.warnings.filter(u"\"config\""_s).size(), 1);
    QCOMPARE(result.warnings.filter(u"\".DS_Store\""_s).size(), 1);
    QCOMPARE(result.warnings.filter(u"\".hidden.jar\""_s).size(), 1);
}

void TestPublish::programReadsBackThePublishedSite_data()
{
    QTest::addColumn<QStringList>("mods");
    QTest::addColumn<QString>("loaderId");
    QTest::addColumn<QString>("arguments");

    QTest::newRow("names that need care in a URL")
        << QStringList{u"my mod.jar"_s,         u"100%.jar"_s,   u"a#b.jar"_s, u"m\u00fcnchen-\u00df.jar"_s,
                       u"mod-\U0001F600.jar"_s, u"x.jar\u00a0"_s}
        << u"fabric-loader-0.16.9-1.21.1"_s << u"-jar %loader client -dir %minecraft -noprofile"_s;
    QTest::newRow("no mods") << QStringList{} << u"neoforge-21.1.77"_s << u"-jar %loader --install-client"_s;
    QTest::newRow("inner blanks kept")
        << QStringList{u"a.jar"_s} << u"loader 1.0 \u00e9"_s << u"-jar %loader  --dir \"%minecraft\""_s;
}

void TestPublish::programReadsBackThePublishedSite()
{
    QFETCH(QStringList, mods);
    QFETCH(QString, loaderId);
    QFETCH(QString, arguments);
    OwnerFolder owner;
    for (const QString &mod : mods)
        owner.addMod(mod, "content of " + mod.toUtf8());

    const Publisher::Result result = Publisher::publish(owner.siteFor(loaderId, arguments));
    QVERIFY2(result.published, qPrintable(joined(result.errors)));
    const QByteArray meta = owner.meta();
    QVERIFY(!meta.contains('\r'));
    QVERIFY(meta.endsWith('\n'));

    server.serve(u"/meta"_s, meta);
    const QFuture<SyncMetadata> future = Initialise::fetchSyncMetadata();
    QVERIFY(waitFor(future));
    SyncMetadata metadata;
    try {
        metadata = future.result();
    } catch (const MetadataFetchError &error) {
        QFAIL(error.what());
    }
    QCOMPARE(metadata.loaderId, loaderId);
    QCOMPARE(metadata.loaderCommand, arguments);
    // The player's mods directory is empty, so every published name is to be downloaded.
    QStringList sorted = mods;
    sorted.sort();
    QStringList downloaded = metadata.modsToDownload;
    downloaded.sort();
    QCOMPARE(downloaded, sorted);
    QCOMPARE(metadata.modsToDownload, result.mods);

    const QDir site(owner.site());
    for (const QString &mod : mods)
        QCOMPARE(TestHome::readFile(site.filePath(u"mods/"_s + mod)), "content of " + mod.toUtf8());
    QCOMPARE(TestHome::readFile(site.filePath(u"loader.jar"_s)), TestHome::readFile(owner.loader()));
    QCOMPARE(result.newMods, mods.size());
}

void TestPublish::republishReplacesTheProfile()
{
    OwnerFolder owner;
    owner.addMod(u"a.jar"_s, "a1");
    owner.addMod(u"b.jar"_s, "b1");
    owner.addMod(u"same.jar"_s, "s");
    QVERIFY(Publisher::publish(owner.siteFor()).published);
    const QDir siteMods(QDir(owner.site()).filePath(u"mods"_s));
    // Something that is not a mod copy, which a republish must leave alone.
    QVERIFY(siteMods.mkdir(u"keep-me"_s));

    QVERIFY(QFile::remove(QDir(owner.mods()).filePath(u"a.jar"_s)));
    owner.addMod(u"b.jar"_s, "b2 changed");
    owner.addMod(u"c.jar"_s, "c1");
    const Publisher::Result result = Publisher::publish(owner.siteFor(u"fabric-2"_s));
    QVERIFY2(result.published, qPrintable(joined(result.errors)));

    QCOMPARE(owner.meta(),
             "LIDfabric-2\nCMD-jar %loader client -dir %minecraft\nb.jar\nc.jar\nsame.jar\n"_ba);
    QCOMPARE(result.removedMods, QStringList{u"a.jar"_s});
    QCOMPARE(TestHome::listDirectory(siteMods.path()),
             (QStringList{u"b.jar"_s, u"c.jar"_s, u"keep-me"_s, u"same.jar"_s}));
    QCOMPARE(TestHome::readFile(siteMods.filePath(u"b.jar"_s)), "b2 changed"_ba);
    QCOMPARE(result.newMods, 1);
    QCOMPARE(result.changedMods, 1);
    QCOMPARE(result.unchangedMods, 1);
    // Players who have b.jar keep the old copy; the owner must hear about it.
    const QStringList changed = result.warnings.filter(u"new file name"_s);
    QCOMPARE(changed.size(), 1);
    QVERIFY(changed.first().contains(u"\"b.jar\""_s));
}

void TestPublish::failedPublishKeepsThePreviousMeta()
{
    OwnerFolder owner;
    owner.addMod(u"a.jar"_s, "a1");
    QVERIFY(Publisher::publish(owner.siteFor()).published);
    const QByteArray previousMeta = owner.meta();
    const QDir site(owner.site());

    owner.addMod(u"a.jar"_s, "a2");
    owner.addMod(u"z.jar"_s, "z");
    // A directory where the copy of z.jar must go makes that copy fail.
    QVERIFY(site.mkpath(u"mods/z.jar/blocker"_s));
    QVERIFY(QFile::remove(QDir(owner.mods()).filePath(u"a.jar"_s)));
    owner.addMod(u"b.jar"_s, "b");

    const Publisher::Result result = Publisher::publish(owner.siteFor(u"other"_s));
    QVERIFY(!result.published);
    QCOMPARE(result.errors.size(), 1);
    QVERIFY(result.errors.first().contains(u"\"z.jar\""_s));
    QCOMPARE(owner.meta(), previousMeta);
    // Every mod that the surviving "meta" names is still there, with the bytes it had.
    QCOMPARE(TestHome::readFile(site.filePath(u"mods/a.jar"_s)), "a1"_ba);
    QVERIFY(result.removedMods.isEmpty());
}

void TestPublish::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expectedOut");
    QTest::addColumn<QString>("expectedErr");

    const QStringList good{
        u"--mods"_s,   u"@mods"_s,    u"--loader"_s, u"@loader"_s,          u"--loader-id"_s,
        u"fabric-1"_s, u"--output"_s, u"@site"_s,    u"--installer-args"_s, u"-jar %loader client"_s};
    QTest::newRow("publishes") << good << 0 << u"Published 1 mod (1 new, 0 changed, 0 unchanged)"_s
                               << QString();
    QTest::newRow("help") << QStringList{u"--help"_s} << 0 << u"--installer-args <args>"_s << QString();
    QStringList missing = good.mid(0, 4);
    QTest::newRow("missing options") << missing << 2 << QString()
                                     << u"Missing --loader-id, --installer-args, --output"_s;
    QTest::newRow("unknown option") << (good + QStringList{u"--force"_s}) << 2 << QString() << u"force"_s;
    QTest::newRow("stray argument") << (good + QStringList{u"extra"_s}) << 2 << QString() << u"\"extra\""_s;
    QStringList leadingBlank = good.mid(0, 8) + QStringList{u"--installer-args= -jar %loader"_s};
    QTest::newRow("leading blank in the arguments")
        << leadingBlank << 1 << QString() << u"Refusing the installer arguments \" -jar %loader\""_s;
    QStringList emptyId = good;
    emptyId[5] = QString();
    QTest::newRow("empty loader id") << emptyId << 1 << QString() << u"Refusing the loader id \"\""_s;
    QStringList missingLoader = good;
    missingLoader[3] = u"@mods/none.jar"_s;
    QTest::newRow("missing loader jar") << missingLoader << 1 << QString() << u"none.jar\" does not exist"_s;
}

void TestPublish::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, expectedOut);
    QFETCH(QString, expectedErr);
    OwnerFolder owner;
    owner.addMod(u"a.jar"_s);
    for (QString &argument : arguments) {
        argument.replace(u"@mods"_s, owner.mods());
        argument.replace(u"@site"_s, owner.site());
        argument.replace(u"@loader"_s, owner.loader());
    }
    arguments.prepend(u"corvane-publish"_s);

    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);
    QCOMPARE(Publisher::runCommandLine(arguments, out, err), exitCode);
    out.flush();
    err.flush();
    QVERIFY2(outText.contains(expectedOut), qPrintable(outText));
    QVERIFY2(errText.contains(expectedErr), qPrintable(errText));
    if (exitCode == 0) {
        QVERIFY2(expectedErr.isEmpty() && !errText.contains(u"error"_s), qPrintable(errText));
        QCOMPARE(owner.meta().startsWith("LIDfabric-1\nCMD-jar %loader client\na.jar\n"),
                 outText.startsWith(u"Published"_s));
    } else {
        QVERIFY(outText.isEmpty());
        QVERIFY(!QFileInfo::exists(owner.site()));
    }
}

QTEST_MAIN(TestPublish)
#include "tst_publish.moc"
