/*
 * Imports small modpacks built in temporary folders and compares the folders, counts, warnings and
 * errors that come back with what the pack should give. The builders at the top write a Modrinth
 * archive or a packwiz folder around hashes computed from the test's own bytes, and a local HTTP
 * server hands out those bytes for download. A test starts the server, registers the downloads,
 * writes the pack and then imports, because the pack's text holds the server's address and the
 * hashes. Two tests go further, one publishing the imported folders as a site and one running the
 * whole publisher command line. Servers and folders are local to a test function, so no state
 * passes from one row to the next.
 */
#include "HttpFixture.h"
#include "PackDocument.h"
#include "PackImport.h"
#include "Publisher.h"
#include "TestHome.h"
#include "Toml.h"
#include "ZipWriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// Lower-case hex digest, used both for the hashes written into packs and for the names of cache
// files, which are "sha512-" followed by this text.
QString hex(QCryptographicHash::Algorithm algorithm, const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, algorithm).toHex());
}

// Makes one text of a list of messages, so that a test can search all errors at once and print
// them whole when a check fails.
QString joined(const QStringList &lines)
{
    return lines.join(u'\n');
}

// Every file below folder, by relative path, with its bytes.
QMap<QString, QByteArray> tree(const QString &folder)
{
    // The map sorts by path, so two trees compare equal whatever order the iterator walks them in.
    // Hidden files are listed too and a stray one fails the comparison, but an empty folder leaves
    // no trace here.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Relative paths keep the random name of the temporary folder out of the expected values.
        files.insert(QDir(folder).relativeFilePath(path), TestHome::readFile(path));
    }
    return files;
}

// Entries of a real modrinth.index.json (FelixBand/QOLModpack): their paths and download addresses
// as published, with the jars replaced by a few bytes whose hashes the test computes, the host made
// the test server's (which speaks plain HTTP), and "env" added as the format gives it, one of them
// server-only, since that pack lists none.
struct ModrinthEntry
{
    QString path;
    QString urlPath; // on cdn.modrinth.com, percent-encoding as published
    // These bytes are what the index is hashed from. A test that wants a bad download serves other
    // bytes and leaves these alone.
    QByteArray bytes;
    // The defaults describe a mod needed on both sides. A client import drops "unsupported" here
    // and marks a mod with "optional" as one players may leave out.
    QString client = u"required"_s;
    QString server = u"required"_s;
};

// One entry for each case: needed on both sides, server-only, client-only, an optional mod and an
// optional file that is no mod. A client import therefore fetches four and leaves out lithium.
// Tests change the first entry and count the results, so adding or moving entries changes their
// numbers.
QList<ModrinthEntry> modrinthEntries()
{
    return {
        {u"mods/fabric-api-0.147.0+26.1.2.jar"_s,
         u"/data/P7dR8mSH/versions/dZsorAUN/fabric-api-0.147.0%2B26.1.2.jar"_s, "fabric api bytes"},
        {u"mods/lithium-fabric-0.24.2+mc26.1.2.jar"_s,
         u"/data/gvQqBUqZ/versions/R7MxYvuW/lithium-fabric-0.24.2%2Bmc26.1.2.jar"_s, "lithium bytes",
         u"unsupported"_s, u"required"_s},
        {u"mods/iris-fabric-1.10.9+mc26.1.1.jar"_s,
         u"/data/YL57xq9U/versions/MwcLS51S/iris-fabric-1.10.9%2Bmc26.1.1.jar"_s, "iris bytes", u"required"_s,
         u"unsupported"_s},
        {u"mods/modmenu-18.0.0-alpha.8.jar"_s,
         u"/data/mOgUt4GM/versions/jvjwXH6l/modmenu-18.0.0-alpha.8.jar"_s, "modmenu bytes", u"optional"_s,
         u"unsupported"_s},
        {u"shaderpacks/photon_v1.3.zip"_s, u"/data/lLqFfGNs/versions/VFSm0NBn/photon_v1.3.zip"_s,
         "photon bytes", u"optional"_s, u"unsupported"_s},
    };
}

// Writes the index as a Modrinth pack holds it. Hashes come from entry.bytes, not from what the
// server will send, which lets a test make the two disagree. firstSize goes to the first entry and
// the others give 0.
QByteArray modrinthIndex(const QList<ModrinthEntry> &entries, const QString &host, qint64 firstSize = 0)
{
    QJsonArray files;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const ModrinthEntry &entry = entries.at(i);
        files.append(QJsonObject{
            {u"path"_s, entry.path},
            {u"downloads"_s, QJsonArray{host + entry.urlPath}},
            // The real index gives 0 for every file; one row gives a size to check.
            {u"fileSize"_s, i == 0 ? firstSize : 0},
            {u"hashes"_s, QJsonObject{{u"sha1"_s, hex(QCryptographicHash::Sha1, entry.bytes)},
                                      {u"sha512"_s, hex(QCryptographicHash::Sha512, entry.bytes)}}},
            {u"env"_s, QJsonObject{{u"client"_s, entry.client}, {u"server"_s, entry.server}}},
        });
    }
    // The two dependencies agree with the loader id "fabric-loader-0.19.2-26.1.2" that the
    // Modrinth tests pass, so an import has no version to warn about.
    const QJsonObject index{
        {u"formatVersion"_s, 1},
        {u"game"_s, u"minecraft"_s},
        {u"versionId"_s, u"5.7.0"_s},
        {u"name"_s, u"Felix' QOL Modpack"_s},
        {u"files"_s, files},
        {u"dependencies"_s, QJsonObject{{u"fabric-loader"_s, u"0.19.2"_s}, {u"minecraft"_s, u"26.1.2"_s}}},
    };
    return QJsonDocument(index).toJson();
}

// Must name the port HttpFixture listens on, since the address is written into the packs before
// the import asks for it.
const QString fixtureHost = u"http://127.0.0.1:5000"_s;

// Packs the index with override folders that overlap on purpose. config/sodium-options.json is in
// both the shared and the client folder with different bytes, so the result shows which one won,
// and server.properties must not turn up in a client import.
QByteArray mrpack(const QByteArray &index)
{
    return ZipWriter::zip({
        {"modrinth.index.json", index},
        {"overrides/config/sodium-options.json", "shared"},
        {"overrides/options.txt", "options"},
        {"overrides/mods/local-mod.jar", "a mod of the pack itself"},
        {"client-overrides/config/sodium-options.json", "client"},
        {"server-overrides/server.properties", "server only"},
    });
}

// A packwiz folder: pack.toml and the real .pw.toml shapes (Aero48/packwiz-northhole), with hashes
// of the test's own bytes.
struct PackwizFolder
{
    // The folder is deleted with this object, so the object has to outlive the import that reads
    // from it.
    QTemporaryDir root;
    QString path() const { return root.path(); }
    void write(const QString &path, const QByteArray &bytes)
    {
        // Writing a path a second time replaces its bytes. Done after finish(), that leaves the
        // index with the hash of the old bytes, which is how a changed file is staged.
        TestHome::writeFile(root.filePath(path), bytes);
    }

    // files: path -> (bytes, extra index lines)
    void finish(const QList<std::pair<QString, QString>> &entries, const QString &versions)
    {
        // Call finish() after the listed files are written, because their bytes are read back here
        // to be hashed. With no entries the index is just this line, which still makes a pack that
        // imports.
        QString index = u"hash-format = \"sha256\"\n"_s;
        for (const auto &[file, extra] : entries) {
            // One arg() call with all three values fills the markers in a single pass, so a
            // percent sign inside a value is not taken for another marker.
            index += u"\n[[files]]\nfile = \"%1\"\nhash = \"%2\"\n%3"_s.arg(
                file, hex(QCryptographicHash::Sha256, TestHome::readFile(root.filePath(file))), extra);
        }
        // The hashes form a chain: pack.toml holds the hash of index.toml, which holds those of
        // the files. The index text must be complete before pack.toml is written, and both use the
        // same UTF-8 bytes.
        write(u"index.toml"_s, index.toUtf8());
        write(u"pack.toml"_s, u"name = \"North Hole V2\"\nauthor = \"Aero\"\nversion = \"0.1\"\n"
                              u"pack-format = \"packwiz:1.1.0\"\n\n[index]\nfile = \"index.toml\"\n"
                              u"hash-format = \"sha256\"\nhash = \"%1\"\n\n[versions]\n%2"_s
                                  .arg(hex(QCryptographicHash::Sha256, index.toUtf8()), versions)
                                  .toUtf8());
    }
};

// A metafile without a download address, as packwiz writes for CurseForge mods. The sha1 is what
// lets an import recognise the owner's own copy, and the two ids are what it can report when there
// is none.
QByteArray curseforgeMetafile(const QString &name, const QString &filename, const QByteArray &bytes,
                              int projectId, int fileId)
{
    // The first arg() fills %1 to %3, then each later call fills the lowest marker left, so fileId
    // goes to %4 and projectId to %5. That is the reverse of the parameter order, so swapping the
    // calls would swap the ids.
    return u"name = \"%1\"\nfilename = \"%2\"\nside = \"both\"\n\n[download]\nhash-format = \"sha1\"\n"
           u"hash = \"%3\"\nmode = \"metadata:curseforge\"\n\n[update]\n[update.curseforge]\nfile-id = %4\n"
           u"project-id = %5\n"_s.arg(name, filename, hex(QCryptographicHash::Sha1, bytes))
               .arg(fileId)
               .arg(projectId)
               .toUtf8();
}

// A metafile with an address and a sha512, so the bytes given here must be the ones served at url.
// The ids under [update.modrinth] are the same for every caller; what sets the mods apart is name,
// filename, url, hash and side.
QByteArray urlMetafile(const QString &name, const QString &filename, const QString &url,
                       const QByteArray &bytes, const QString &side = u"both"_s)
{
    return u"name = \"%1\"\nfilename = \"%2\"\nside = \"%3\"\n\n[download]\nurl = \"%4\"\nhash-format = "
           u"\"sha512\"\nhash = \"%5\"\n\n[update]\n[update.modrinth]\nmod-id = \"AANobbMI\"\nversion = "
           u"\"uGvVQBnw\"\n"_s.arg(name, filename, side, url, hex(QCryptographicHash::Sha512, bytes))
               .toUtf8();
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once for each row, so the two names must stay in step.
class TestPackImport : public QObject
{
    Q_OBJECT

private slots:
    void tomlShapes_data();
    void tomlShapes();
    void modrinthClientSide();
    void modrinthRefusals_data();
    void modrinthRefusals();
    void excludeLeavesPackPathsOut();
    void packwiz_data();
    void packwiz();
    void curseforgeCommandLine_data();
    void curseforgeCommandLine();
    void versionWarnings_data();
    void versionWarnings();
};

// Rows of TOML text and what the parser should make of it. Objects in the expected JSON have their
// keys in sorted order, whatever order the text gives them in, so "author" comes before "name".
// Errors are given as the start of the message, with the line number.
void TestPackImport::tomlShapes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected"); // compact JSON of the tables, or the error
    QTest::newRow("pack.toml")
        << QByteArray("name = \"North Hole V2\"\nauthor = \"Aero\"\nversion = \"0.1\"\npack-format = "
                      "\"packwiz:1.1.0\"\n\n"
                      "[index]\nfile = \"index.toml\"\nhash-format = \"sha256\"\nhash = "
                      "\"9969\"\n\n[versions]\nforge = "
                      "\"43.2.14\"\nminecraft = \"1.19.2\"\n")
        << uR"({"author":"Aero","index":{"file":"index.toml","hash":"9969","hash-format":"sha256"},"name":"North Hole V2","pack-format":"packwiz:1.1.0","version":"0.1","versions":{"forge":"43.2.14","minecraft":"1.19.2"}})"_s;
    // [update] opens a table and [update.curseforge] then adds to it, which must not count as
    // giving [update] twice. The ids have to stay numbers, without quotes in the JSON.
    QTest::newRow("pw.toml with nested tables and integers")
        << QByteArray(
               "name = \"Cobblemon\"\nside = \"both\"\n\n[download]\nmode = \"metadata:curseforge\"\n\n"
               "[update]\n[update.curseforge]\nfile-id = 4468321\nproject-id = 687131\n")
        << uR"({"download":{"mode":"metadata:curseforge"},"name":"Cobblemon","side":"both","update":{"curseforge":{"file-id":4468321,"project-id":687131}}})"_s;
    // [files.x] belongs to the latest [[files]] entry. It comes twice here without being a
    // duplicate, and v is 1 in the first entry and 2 in the second.
    QTest::newRow("array of tables with sub-tables")
        << QByteArray(
               "hash-format = \"sha256\"\n\n[[files]]\nfile = \"a\"\n[files.x]\nv = 1\n\n[[files]]\nfile = "
               "\"mods/b.pw.toml\"\nmetafile = true\n[files.x]\nv = 2\n")
        << uR"({"files":[{"file":"a","x":{"v":1}},{"file":"mods/b.pw.toml","metafile":true,"x":{"v":2}}],"hash-format":"sha256"})"_s;
    QTest::newRow("escapes and literal strings")
        << QByteArray("a = \"q\\\"b\\\\s\\t\\u00e9\\U0001F600\"\nb = 'C:\\path\\'\n")
        << u"{\"a\":\"q\\\"b\\\\s\\t\u00e9\U0001F600\",\"b\":\"C:\\\\path\\\\\"}"_s;
    // An array may run over lines, hold comments and end in a comma. The underscore in 1_000 is
    // dropped, giving 1000, and the carriage returns must not end up in a value.
    QTest::newRow("arrays over lines, comments, CRLF")
        << QByteArray("# head\r\nx-loaders = [ \"forge\", # one\r\n  \"neoforge\",\r\n]\r\nn = [1, -2, "
                      "1_000] # tail\r\n")
        << uR"({"n":[1,-2,1000],"x-loaders":["forge","neoforge"]})"_s;
    // A dot outside quotes makes a nested table and a dot inside them is part of the key, so d.e
    // gives two levels while ["t.u"] gives one.
    QTest::newRow("quoted and dotted keys, booleans")
        << QByteArray("\"a b\".c = true\nd.e = false\n[\"t.u\"]\nv = +3\n")
        << uR"({"a b":{"c":true},"d":{"e":false},"t.u":{"v":3}})"_s;
    // The fault is in the second line, so the number shows that lines are counted and not just
    // reported as 1. Valid TOML of a kind the parser does not take is refused, not passed over.
    QTest::newRow("float") << QByteArray("a = 1\nb = 1.5\n") << u"line 2: only strings"_s;
    QTest::newRow("date") << QByteArray("a = 1979-05-27\n") << u"line 1: only strings"_s;
    QTest::newRow("key twice") << QByteArray("a = 1\n\na = 2\n") << u"line 3: the key \"a\" is given twice"_s;
    // Another table stands between the two [a] headers, so the parser has to remember earlier
    // tables and not just the current one.
    QTest::newRow("table twice") << QByteArray("[a]\nx = 1\n[b]\n[a]\n")
                                 << u"line 4: the table [a] is given twice"_s;
    QTest::newRow("unknown escape") << QByteArray("a = \"\\q\"\n") << u"line 1: the escape \\q"_s;
    QTest::newRow("inline table") << QByteArray("a = 1\n\nb = { c = 1 }\n") << u"line 3: inline tables"_s;
    QTest::newRow("multi-line string")
        << QByteArray("a = \"\"\"x\"\"\"\n") << u"line 1: multi-line strings"_s;
    QTest::newRow("unclosed string") << QByteArray("a = \"x\nb = 1\n") << u"line 1: a string is not closed"_s;
    // x already holds an integer, so [[x]] cannot append to it.
    QTest::newRow("array of tables over a value")
        << QByteArray("x = 1\n[[x]]\n") << u"line 2: \"x\" is already something"_s;
    QTest::newRow("missing value") << QByteArray("a =\n") << u"line 1: a value is missing"_s;
    QTest::newRow("leading zero") << QByteArray("a = 007\n") << u"line 1: a malformed integer"_s;
    // Just the line is checked in this row, which leaves the wording of the message free.
    QTest::newRow("garbage after value") << QByteArray("a = 1 b\n") << u"line 1: "_s;
}

void TestPackImport::tomlShapes()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    QString error;
    const auto table = Toml::parse(text, &error);
    // A "line " at the start of the expected text marks a row that must fail, which works because
    // the JSON results start with a brace.
    if (expected.startsWith(u"line "_s)) {
        // If the text is accepted after all, the failure message prints the table that was parsed.
        QVERIFY2(!table, qPrintable(QString::fromUtf8(
                             QJsonDocument::fromVariant(table.value_or(QVariantMap())).toJson())));
        QVERIFY2(error.startsWith(expected), qPrintable(error));
        return;
    }
    QVERIFY2(table, qPrintable(error));
    // Comparing as compact JSON checks nesting, types and values in one step, and a failure prints
    // both sides readably.
    QCOMPARE(QString::fromUtf8(QJsonDocument::fromVariant(*table).toJson(QJsonDocument::Compact)), expected);
}

// Follows a Modrinth pack all the way: import for the client, publish the result, read the
// published pack document back, then import twice more to watch the cache.
void TestPackImport::modrinthClientSide()
{
    HttpFixture server;
    QVERIFY2(server.listen(), "port 5000 is taken");
    const QList<ModrinthEntry> entries = modrinthEntries();
    for (const ModrinthEntry &entry : entries)
        server.serve(entry.urlPath, entry.bytes);
    QTemporaryDir owner;
    const QString packFile = owner.filePath(u"qol.mrpack"_s);
    // The first entry gives its true size, 16 bytes for "fabric api bytes", so a size that matches
    // is tested here and one that does not among the refusals.
    TestHome::writeFile(packFile, mrpack(modrinthIndex(entries, fixtureHost, entries.first().bytes.size())));
    const QString cache = owner.filePath(u"cache"_s);
    // The empty second value is the folder of the owner's own mods, which this pack does without
    // because its index gives an address for each mod.
    PackImport::Options options{packFile, {}, u"fabric-loader-0.19.2-26.1.2"_s, cache, true};

    PackImport::Imported imported = PackImport::importPack(options);
    QVERIFY2(imported.ok, qPrintable(joined(imported.errors)));
    QVERIFY2(imported.warnings.isEmpty(), qPrintable(joined(imported.warnings)));
    QCOMPARE(imported.format, u"Modrinth"_s);
    // Of five entries, the server-only lithium is left out and four are fetched. local-mod.jar
    // comes out of the archive itself and counts as neither.
    QCOMPARE(imported.fetched, 4);
    QCOMPARE(imported.leftOut, 1);
    const QMap<QString, QByteArray> mods{{u"fabric-api-0.147.0+26.1.2.jar"_s, "fabric api bytes"},
                                         {u"iris-fabric-1.10.9+mc26.1.1.jar"_s, "iris bytes"},
                                         {u"local-mod.jar"_s, "a mod of the pack itself"},
                                         {u"modmenu-18.0.0-alpha.8.jar"_s, "modmenu bytes"}};
    // The whole folder is compared, so a mod too many fails as well as one missing. local-mod.jar
    // lies under overrides/mods in the archive and belongs with the downloaded mods.
    QCOMPARE(tree(imported.modsDirectory), mods);
    const QMap<QString, QByteArray> files{{u"config/sodium-options.json"_s, "client"},
                                          {u"options.txt"_s, "options"},
                                          {u"shaderpacks/photon_v1.3.zip"_s, "photon bytes"}};
    // The client override has replaced the shared file of the same path, giving "client" and not
    // "shared", and server.properties is absent. The shader pack lands here because it is not
    // under mods/.
    QCOMPARE(tree(imported.filesDirectory), files);
    // env.client "optional": the mod is one players may leave out; the shader pack is no mod.
    QCOMPARE(imported.optionalMods.size(), 1);
    QCOMPARE(imported.optionalMods.first().path, u"mods/modmenu-18.0.0-alpha.8.jar"_s);
    // The index has no text about an optional mod, so its description stays empty.
    QCOMPARE(imported.optionalMods.first().description, QString());

    // What was imported publishes as a site of its own.
    Publisher::Site site{imported.modsDirectory, QStringLiteral(SAMPLE_LOADER_JAR), options.loaderId,
                         u"-jar %loader client -dir %minecraft"_s, owner.filePath(u"site"_s)};
    // Files and optional mods are handed over separately from the mods folder. The optional paths
    // keep their "mods/" prefix, the form in which the pack document is asked for them below.
    site.filesDirectory = imported.filesDirectory;
    site.pack.optionalMods = imported.optionalMods;
    const Publisher::Result published = Publisher::publish(site);
    QVERIFY2(published.published, qPrintable(joined(published.errors)));
    // The keys of a QMap are sorted, so this also checks that the publisher lists mods by name.
    // The same goes for the files.
    QCOMPARE(QStringList(published.mods), QStringList(mods.keys()));
    QCOMPARE(published.files, QStringList(files.keys()));
    // Reads the written file back instead of trusting the publish result, so the optional mod is
    // seen to survive being written and parsed.
    const auto pack = SiteDocuments::parsePackDocument(TestHome::readFile(owner.filePath(u"site/pack"_s)));
    QVERIFY(pack);
    QVERIFY(pack->optionalMod(u"mods/modmenu-18.0.0-alpha.8.jar"_s));
    QCOMPARE(pack->optionalMods.size(), 1);

    // Again: from the cache, each copy checked again, one spoilt copy fetched anew.
    const qsizetype requests = server.requests().size();
    // The same options name the same cache folder, so the four downloads are found there. The
    // request count taken just before proves that the server was not asked again.
    imported = PackImport::importPack(options);
    QVERIFY2(imported.ok, qPrintable(joined(imported.errors)));
    QCOMPARE(imported.fetched, 0);
    QCOMPARE(imported.fromCache, 4);
    QCOMPARE(server.requests().size(), requests);
    // The file keeps the name made from the right hash while its bytes change, so the import can
    // notice just by hashing the content again.
    TestHome::writeFile(QDir(cache).filePath(u"sha512-"_s + hex(QCryptographicHash::Sha512, "iris bytes")),
                        "tampered");
    imported = PackImport::importPack(options);
    QVERIFY2(imported.ok, qPrintable(joined(imported.errors)));
    // One request replaces the spoilt copy, and the other three still come from the cache.
    QCOMPARE(imported.fetched, 1);
    QCOMPARE(tree(imported.modsDirectory).value(u"iris-fabric-1.10.9+mc26.1.1.jar"_s), "iris bytes");
}

// Each row spoils one thing about the first entry: its path, its host, the bytes served or the
// size given. The other entries stay good, so the refusal must come from that one.
void TestPackImport::modrinthRefusals_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QByteArray>("served");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("fetches"); // whether the first entry's address is asked
    // arg() replaces the lowest marker, here %1 with the host. The %2 in "%2B" looks like a marker
    // too, so a second arg() on the result would damage the address.
    const QString url = u"%1/data/P7dR8mSH/versions/dZsorAUN/fabric-api-0.147.0%2B26.1.2.jar"_s;
    // The served bytes are as long as the right ones, 16, and the index gives size 0, so the hash
    // alone tells them apart.
    QTest::newRow("hash mismatch") << u"mods/fabric-api-0.147.0+26.1.2.jar"_s << fixtureHost
                                   << QByteArray("other bytes!!!!!") << qint64(0)
                                   << QStringList{u"fabric-api-0.147.0+26.1.2.jar"_s, url.arg(fixtureHost),
                                                  u"sha512 hash differs"_s}
                                   << true;
    // The right bytes with a size one too large, 17 instead of 16. The hash matches, so the size
    // has to be checked on its own.
    QTest::newRow("size mismatch") << u"mods/fabric-api-0.147.0+26.1.2.jar"_s << fixtureHost
                                   << QByteArray("fabric api bytes") << qint64(17)
                                   << QStringList{u"fabric-api-0.147.0+26.1.2.jar"_s,
                                                  u"not the 17 the pack gives"_s}
                                   << true;
    // Plain http to another host is refused although the test server's own http address is
    // accepted.
    QTest::newRow("not https") << u"mods/fabric-api-0.147.0+26.1.2.jar"_s << u"http://cdn.modrinth.com"_s
                               << QByteArray("fabric api bytes") << qint64(0)
                               << QStringList{url.arg(u"http://cdn.modrinth.com"_s),
                                              u"only https addresses"_s}
                               << false;
    // The path begins with "mods/" but climbs two levels, out of the folder the import writes to.
    // Looking at the start of a path is not enough.
    QTest::newRow("leaves the folder")
        << u"mods/../../fabric-api.jar"_s << fixtureHost << QByteArray("fabric api bytes") << qint64(0)
        << QStringList{u"Refusing \"mods/../../fabric-api.jar\""_s, u"\"..\""_s} << false;
    QTest::newRow("absolute") << u"/home/owner/fabric-api.jar"_s << fixtureHost
                              << QByteArray("fabric api bytes") << qint64(0)
                              << QStringList{u"Refusing \"/home/owner/fabric-api.jar\""_s, u"absolute path"_s}
                              << false;
    // One backslash in the path. Windows reads it as a separator and other systems as part of the
    // name, so the path would mean different things on different machines.
    QTest::newRow("backslash") << u"mods\\fabric-api.jar"_s << fixtureHost << QByteArray("fabric api bytes")
                               << qint64(0) << QStringList{u"backslash"_s} << false;
    QTest::newRow("mod in a subfolder")
        << u"mods/extra/fabric-api.jar"_s << fixtureHost << QByteArray("fabric api bytes") << qint64(0)
        << QStringList{u"only files directly in \"mods/\""_s} << false;
}

// Runs one refusal from pack to error, then checks what was requested and what was kept in the
// cache.
void TestPackImport::modrinthRefusals()
{
    QFETCH(QString, path);
    QFETCH(QString, host);
    QFETCH(QByteArray, served);
    QFETCH(qint64, size);
    QFETCH(QStringList, expected);
    QFETCH(bool, fetches);
    HttpFixture server;
    QVERIFY2(server.listen(), "port 5000 is taken");
    QList<ModrinthEntry> entries = modrinthEntries();
    // Just the path in the pack changes. The download address stays the published one, so the last
    // checks can look for it among the requests.
    entries.first().path = path;
    for (qsizetype i = 0; i < entries.size(); ++i)
        server.serve(entries.at(i).urlPath, i == 0 ? served : entries.at(i).bytes);
    QTemporaryDir owner;
    const QString packFile = owner.filePath(u"qol.mrpack"_s);
    // The host is swapped in the finished JSON text. That works because Qt writes slashes in JSON
    // unescaped, so the address stands there exactly as it was put in. When the row's host is the
    // test server, the replacement changes nothing.
    QByteArray index = modrinthIndex(entries, fixtureHost, size);
    // Only the first entry's host is changed.
    index.replace((fixtureHost + entries.first().urlPath).toUtf8(),
                  (host + entries.first().urlPath).toUtf8());
    TestHome::writeFile(packFile, mrpack(index));
    const QString cache = owner.filePath(u"cache"_s);
    const PackImport::Imported imported =
        PackImport::importPack({packFile, {}, u"fabric-loader-0.19.2-26.1.2"_s, cache, true});
    QVERIFY(!imported.ok);
    const QString errors = joined(imported.errors);
    // Each part has to occur somewhere in the errors, in no set order and with any text around it.
    for (const QString &part : expected)
        QVERIFY2(errors.contains(part), qPrintable(errors));
    // A path refused is refused before anything is fetched; a bad download never enters the cache.
    QCOMPARE(server.requests().contains(entries.first().urlPath), fetches);
    // A refused path stops the import before even the good entries are fetched, so the request
    // list must be empty. The row with another host is left out of this check, since it concerns
    // an address and not a path.
    if (!fetches && host == fixtureHost)
        QCOMPARE(server.requests(), QList<QString>());
    // Looks for a cache file under the hash the pack promised. This bites in the hash mismatch
    // row, because all other rows serve the right bytes and pass through the second half of the
    // condition.
    QVERIFY(!QFileInfo::exists(
                QDir(cache).filePath(u"sha512-"_s + hex(QCryptographicHash::Sha512, "fabric api bytes"))) ||
            served == "fabric api bytes");
}

// A path the name rules refuse stops the import, unless the owner leaves it out.
void TestPackImport::excludeLeavesPackPathsOut()
{
    HttpFixture server;
    QVERIFY2(server.listen(), "port 5000 is taken");
    QList<ModrinthEntry> entries = modrinthEntries();
    // The same path that the "mod in a subfolder" row sees refused, so success here is owed to the
    // exclusion.
    entries.first().path = u"mods/extra/fabric-api.jar"_s;
    for (const ModrinthEntry &entry : std::as_const(entries))
        server.serve(entry.urlPath, entry.bytes);
    QTemporaryDir owner;
    const QString packFile = owner.filePath(u"qol.mrpack"_s);
    TestHome::writeFile(packFile, mrpack(modrinthIndex(entries, fixtureHost, 0)));
    PackImport::Options options{
        packFile, {}, u"fabric-loader-0.19.2-26.1.2"_s, owner.filePath(u"cache"_s), true};
    // One pattern with a wildcard for a download, one exact path for an override and one that
    // matches nothing in this pack.
    options.excludeGlobs = {u"mods/extra/**"_s, u"config/sodium-options.json"_s, u"kubejs/**"_s};

    const PackImport::Imported imported = PackImport::importPack(options);
    QVERIFY2(imported.ok, qPrintable(joined(imported.errors)));
    // The config file lies in two override folders of the archive but is reported once. The
    // download comes before the override in the list.
    QCOMPARE(imported.excludedPaths,
             (QStringList{u"mods/extra/fabric-api.jar"_s, u"config/sodium-options.json"_s}));
    // The pattern that matched nothing of the pack is left for the publish to warn about.
    QCOMPARE(imported.excludeGlobsUsed, (QStringList{u"mods/extra/**"_s, u"config/sodium-options.json"_s}));
    // An excluded mod is not downloaded and then dropped; its address is never asked for.
    QVERIFY(!server.requests().contains(entries.first().urlPath));
    QVERIFY(!tree(imported.modsDirectory).contains(u"fabric-api.jar"_s));
    QVERIFY(!tree(imported.filesDirectory).contains(u"config/sodium-options.json"_s));
    // A neighbour among the overrides is still imported, so the patterns take out no more than
    // they name.
    QVERIFY(tree(imported.filesDirectory).contains(u"options.txt"_s));
}

// The rows differ in whether the owner's mods folder is given and whether a file is changed after
// the index was made. An empty error list means that the import must succeed.
void TestPackImport::packwiz_data()
{
    QTest::addColumn<bool>("withMods");
    QTest::addColumn<bool>("changeConfig");
    QTest::addColumn<QStringList>("expectedErrors");
    QTest::newRow("with --mods") << true << false << QStringList();
    // Two of the four mods have no address. The error has to list both, with file name, project
    // and file, so that the owner can fetch them by hand.
    QTest::newRow("without --mods")
        << false << false
        << QStringList{
               u"no download address for 2 mods"_s,
               u"\"Cobblemon\" (\"mods/Cobblemon-forge-1.3.2+1.19.2.jar\"): CurseForge project 687131, file 4468321"_s,
               u"\"EMI\" (\"mods/emi-1.0.5+1.19.2+forge.jar\"): CurseForge project 580555, file 4599904"_s};
    QTest::newRow("a file changed after the index")
        << true << true
        << QStringList{u"Refusing \"config/emi.css\" in the pack's index: its sha256 hash differs"_s};
}

void TestPackImport::packwiz()
{
    QFETCH(bool, withMods);
    QFETCH(bool, changeConfig);
    QFETCH(QStringList, expectedErrors);
    HttpFixture server;
    QVERIFY2(server.listen(), "port 5000 is taken");
    // One download is registered, since Sodium is the single client mod here that comes with an
    // address.
    server.serve(u"/data/AANobbMI/versions/uGvVQBnw/sodium.jar"_s, "sodium bytes");
    PackwizFolder pack;
    pack.write(u"config/emi.css"_s, "css");
    pack.write(u"options.txt"_s, "options");
    pack.write(u"mods/cobblemon.pw.toml"_s,
               curseforgeMetafile(u"Cobblemon"_s, u"Cobblemon-forge-1.3.2+1.19.2.jar"_s, "cobblemon bytes",
                                  687131, 4468321));
    pack.write(u"mods/emi.pw.toml"_s,
               curseforgeMetafile(u"EMI"_s, u"emi-1.0.5+1.19.2+forge.jar"_s, "emi bytes", 580555, 4599904));
    // packwiz's optional mod, its description with a line break that the pack document cannot hold.
    pack.write(
        u"mods/sodium.pw.toml"_s,
        urlMetafile(u"Sodium"_s, u"sodium.jar"_s,
                    fixtureHost + u"/data/AANobbMI/versions/uGvVQBnw/sodium.jar"_s, "sodium bytes") +
            "\n[option]\noptional = true\ndescription = \"Renders faster.\\nNeeds OpenGL 4.5 & more\"\n");
    // The .invalid ending is reserved and never resolves, so trying to fetch this server-side mod
    // would fail. The import has to leave it out before downloading.
    pack.write(u"mods/server-only.pw.toml"_s,
               urlMetafile(u"Server Only"_s, u"server-only.jar"_s,
                           u"https://example.invalid/server-only.jar"_s, "server bytes", u"server"_s));
    // Comes after all the writes, as finish() hashes the files from disk. "metafile" marks an
    // entry that describes a mod instead of being a file to copy, and "preserve" makes options.txt
    // a file that is placed once.
    pack.finish({{u"config/emi.css"_s, {}},
                 {u"options.txt"_s, u"preserve = true\n"_s},
                 {u"mods/cobblemon.pw.toml"_s, u"metafile = true\n"_s},
                 {u"mods/emi.pw.toml"_s, u"metafile = true\n"_s},
                 {u"mods/server-only.pw.toml"_s, u"metafile = true\n"_s},
                 {u"mods/sodium.pw.toml"_s, u"metafile = true\n"_s}},
                u"forge = \"43.2.14\"\nminecraft = \"1.19.2\"\n"_s);
    // Replaces the file after its hash went into the index, so the two no longer agree.
    if (changeConfig)
        pack.write(u"config/emi.css"_s, "changed css");
    QTemporaryDir owner;
    const QString mods = owner.filePath(u"mods"_s);
    QDir().mkpath(mods);
    // The names of these copies differ from those in the pack, so they can be matched by their
    // sha1 and not by name.
    TestHome::writeFile(QDir(mods).filePath(u"cobblemon-download.jar"_s), "cobblemon bytes");
    TestHome::writeFile(QDir(mods).filePath(u"emi.jar"_s), "emi bytes");
    const PackImport::Imported imported =
        PackImport::importPack({pack.root.filePath(u"pack.toml"_s), withMods ? mods : QString(),
                                u"1.19.2-forge-43.2.14"_s, owner.filePath(u"cache"_s), true});
    const QString errors = joined(imported.errors);
    // Rows that expect errors end here, because the checks below describe a successful import.
    if (!expectedErrors.isEmpty()) {
        QVERIFY(!imported.ok);
        for (const QString &part : expectedErrors)
            QVERIFY2(errors.contains(part), qPrintable(errors));
        return;
    }
    QVERIFY2(imported.ok, qPrintable(errors));
    QVERIFY2(imported.warnings.isEmpty(), qPrintable(joined(imported.warnings)));
    QCOMPARE(imported.format, u"packwiz"_s);
    // Sodium is downloaded, Cobblemon and EMI come from the owner's folder and the server-only mod
    // is left out: four metafiles in all.
    QCOMPARE(imported.fetched, 1);
    QCOMPARE(imported.fromModsFolder, 2);
    QCOMPARE(imported.leftOut, 1);
    // Named as the pack names them, not as the owner's copies are called.
    const QMap<QString, QByteArray> expectedMods{{u"Cobblemon-forge-1.3.2+1.19.2.jar"_s, "cobblemon bytes"},
                                                 {u"emi-1.0.5+1.19.2+forge.jar"_s, "emi bytes"},
                                                 {u"sodium.jar"_s, "sodium bytes"}};
    QCOMPARE(tree(imported.modsDirectory), expectedMods);
    const QMap<QString, QByteArray> expectedFiles{{u"config/emi.css"_s, "css"},
                                                  {u"options.txt"_s, "options"}};
    QCOMPARE(tree(imported.filesDirectory), expectedFiles);
    // The preserved file is an ordinary file of the pack as well, so it appears both in the folder
    // above and in this list.
    QCOMPARE(imported.onceFiles, QStringList{u"options.txt"_s});
    QCOMPARE(imported.optionalMods.size(), 1);
    QCOMPARE(imported.optionalMods.first().path, u"mods/sodium.jar"_s);
    // The description was written with a TOML \n escape, which the parser turns into a real line
    // break. The import then makes it a space, while the ampersand stays as it is.
    QCOMPARE(imported.optionalMods.first().description, u"Renders faster. Needs OpenGL 4.5 & more"_s);
}

// The exit codes tell three outcomes apart: 0 for a site published, 1 for an import that failed
// and 2 for options that do not go together. MODS in the arguments stands for a path not known
// yet.
void TestPackImport::curseforgeCommandLine_data()
{
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("expectedOut");
    QTest::addColumn<QStringList>("expectedErr");
    // A pack of 3 + 1 = 4 mods meets a folder of 2 files. That is worth a message on the error
    // stream but does not stop the publish. The 2 published files are the two overrides.
    QTest::newRow("with --mods") << QStringList{u"--mods"_s, u"MODS"_s} << 0
                                 << QStringList{u"Imported the CurseForge pack \"Curse Pack\": 2 mods"_s,
                                                u"Published 2 mods"_s, u"Published 2 files"_s}
                                 << QStringList{u"3 required and 1 optional mods, but the mods folder"_s,
                                                u"holds 2 files"_s};
    // Without a mods folder the three required mods are listed in manifest order, and nothing is
    // published.
    QTest::newRow("without --mods")
        << QStringList() << 1 << QStringList()
        << QStringList{
               u"project 306612, file 4012345; project 238222, file 4712345; project 419699, file 4439705"_s,
               u"Nothing was published."_s};
    QTest::newRow("with --files") << QStringList{u"--files"_s, u"MODS"_s} << 2 << QStringList()
                                  << QStringList{u"give it without --files"_s};
}

void TestPackImport::curseforgeCommandLine()
{
    QFETCH(QStringList, extra);
    QFETCH(int, exitCode);
    QFETCH(QStringList, expectedOut);
    QFETCH(QStringList, expectedErr);
    QTemporaryDir owner;
    const QDir root(owner.path());
    // The shape CurseForge's export writes; the project ids are real mods' (JEI among them).
    TestHome::writeFile(root.filePath(u"pack/manifest.json"_s), R"({
  "minecraft": {"version": "1.20.1", "modLoaders": [{"id": "forge-47.2.0", "primary": true}]},
  "manifestType": "minecraftModpack",
  "manifestVersion": 1,
  "name": "Curse Pack",
  "version": "1.0.0",
  "author": "Owner",
  "files": [
    {"projectID": 306612, "fileID": 4012345, "required": true},
    {"projectID": 238222, "fileID": 4712345, "required": true},
    {"projectID": 419699, "fileID": 4439705, "required": true},
    {"projectID": 999999, "fileID": 4012999, "required": false}
  ],
  "overrides": "overrides"
})");
    // A nested path, so that the published site is seen to keep the folders below overrides.
    TestHome::writeFile(root.filePath(u"pack/overrides/config/jei/jei-client.ini"_s), "ini");
    TestHome::writeFile(root.filePath(u"pack/overrides/options.txt"_s), "options");
    TestHome::writeFile(root.filePath(u"mods/jei-1.20.1-forge.jar"_s), "jei");
    TestHome::writeFile(root.filePath(u"mods/other.jar"_s), "other");
    // The first argument is the program's name, as in a real command line, so the options start at
    // the second.
    QStringList arguments{u"corvane-publish"_s,
                          u"--import"_s,
                          root.filePath(u"pack/manifest.json"_s),
                          u"--loader"_s,
                          QStringLiteral(SAMPLE_LOADER_JAR),
                          u"--loader-id"_s,
                          u"1.20.1-forge-47.2.0"_s,
                          u"--installer-args"_s,
                          u"-jar %loader --installClient %minecraft"_s,
                          u"--output"_s,
                          root.filePath(u"site"_s)};
    // Puts the real mods folder in place of MODS. The table cannot hold that path, as the
    // temporary folder is made in this function.
    for (const QString &argument : extra)
        arguments << (argument == u"MODS"_s ? root.filePath(u"mods"_s) : argument);
    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);
    QCOMPARE(Publisher::runCommandLine(arguments, out, err), exitCode);
    out.flush();
    err.flush();
    // The error text is printed along with the output, since it usually explains why an expected
    // line is missing.
    for (const QString &part : expectedOut)
        QVERIFY2(outText.contains(part), qPrintable(outText + errText));
    for (const QString &part : expectedErr)
        QVERIFY2(errText.contains(part), qPrintable(errText));
    // Ties the site to the exit code in both directions: success must leave site/meta, and a
    // failed run must not.
    QCOMPARE(QFileInfo::exists(root.filePath(u"site/meta"_s)), exitCode == 0);
    if (exitCode == 0)
        QCOMPARE(TestHome::readFile(root.filePath(u"site/profile-files/config/jei/jei-client.ini"_s)), "ini");
}

// The versions text is placed as it stands under [versions] in pack.toml. The expected list holds
// a part of each warning in order, and an empty list means that no warning may be given.
void TestPackImport::versionWarnings_data()
{
    QTest::addColumn<QString>("versions");
    QTest::addColumn<QString>("loaderId");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("fabric, both named") << u"fabric = \"0.16.9\"\nminecraft = \"1.21.1\"\n"_s
                                        << u"fabric-loader-0.16.9-1.21.1"_s << QStringList();
    QTest::newRow("fabric, another loader version")
        << u"fabric = \"0.16.9\"\nminecraft = \"1.21.1\"\n"_s << u"fabric-loader-0.16.10-1.21.1"_s
        << QStringList{
               u"The pack wants fabric \"0.16.9\", but --loader-id \"fabric-loader-0.16.10-1.21.1\""_s};
    // "1.20.1" is the beginning of "1.20.10", so comparing by prefix or by contained text would
    // miss the difference. The versions have to be compared whole.
    QTest::newRow("forge, another game version")
        << u"forge = \"47.2.0\"\nminecraft = \"1.20.1\"\n"_s << u"1.20.10-forge-47.2.0"_s
        << QStringList{u"The pack is for Minecraft \"1.20.1\", but --loader-id \"1.20.10-forge-47.2.0\""_s};
    // This loader id has no game version in it, so there is nothing to hold against the pack's
    // 1.21.1 and no warning is due.
    QTest::newRow("neoforge names no game version")
        << u"neoforge = \"21.1.65\"\nminecraft = \"1.21.1\"\n"_s << u"neoforge-21.1.65"_s << QStringList();
    // Two warnings, the loader first and the game second. Here too "1.21" is a prefix of "1.21.1"
    // and still counts as different.
    QTest::newRow("both differ") << u"quilt = \"0.26.0\"\nminecraft = \"1.21\"\n"_s
                                 << u"fabric-loader-0.16.9-1.21.1"_s
                                 << QStringList{u"quilt \"0.26.0\""_s, u"Minecraft \"1.21\""_s};
}

void TestPackImport::versionWarnings()
{
    QFETCH(QString, versions);
    QFETCH(QString, loaderId);
    QFETCH(QStringList, expected);
    PackwizFolder pack;
    // A pack without files is enough, since the versions are all this test looks at. It imports
    // successfully and needs no server.
    pack.finish({}, versions);
    QTemporaryDir cache;
    // Gives the folder instead of its pack.toml, so this also covers finding pack.toml in a
    // folder. A version that differs is a warning and leaves ok true.
    const PackImport::Imported imported = PackImport::importPack({pack.path(), {}, loaderId, cache.path()});
    QVERIFY2(imported.ok, qPrintable(joined(imported.errors)));
    // The sizes are compared first because the loop uses the same index in both lists; a mismatch
    // ends the test before at() could run past the end.
    QCOMPARE(imported.warnings.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY2(imported.warnings.at(i).contains(expected.at(i)), qPrintable(imported.warnings.at(i)));
}

// Supplies main() with an application object and runs the slots. The moc include after it is
// needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestPackImport)
#include "tst_packimport.moc"
