#include "FileList.h"
#include "Manifest.h"
#include "Minisign.h"
#include "MinisignTool.h"
#include "PackDocument.h"
#include "PathGlob.h"
#include "SiteDocuments.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace SiteDocuments;

// Test rows travel as QVariant, and metaRoundTrip has a column of this type. The macro specialises
// a template in Qt's global scope, so it has to stand outside the namespaces and before the first
// use.
Q_DECLARE_METATYPE(SiteDocuments::MetaDocument)

namespace {

// Gives the raw 32-byte digest, which is the form the digest fields hold. Places that build or
// compare document text add toHex() themselves; mixing the two forms makes a comparison fail.
QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// The rows of checksManifest_data depend on this text: one flips a byte in "sodium", one replaces
// "sodium-0.6.0", and one removes the last mod and expects "my mod (1).jar" in the error. Change
// the names here and those rows must follow.
const QByteArray sampleMeta = "LIDfabric-loader-0.16.9-1.21.1\nCMD-jar %loader client -dir %minecraft\n"
                              "sodium-0.6.0.jar\nmy mod (1).jar\n"_ba;

// A manifest that fits sampleMeta: every mod and the loader, with made-up contents.
Manifest manifestFor(const QByteArray &meta, quint64 sequence)
{
    // The manifest is tied to the exact bytes of meta by hash and size, not to its parsed content,
    // so even a dropped final line feed makes it a manifest for another meta.
    Manifest manifest;
    manifest.sequence = sequence;
    manifest.metaSha256 = sha256(meta);
    manifest.metaSize = meta.size();
    // The made-up content of the loader is the text "loader", hence the size 6. manifestRoundTrip
    // spells out the same hash, size and name when it checks the written line.
    manifest.loader = FileDigest{u"loader.jar"_s, 6, sha256("loader")};
    // The result is dereferenced without a check, so meta must be a document that parseMeta
    // accepts. That is why the "malformed meta" row of checksManifest_data does not call this with
    // its bad text but patches hash and size into a finished manifest.
    const QStringList mods = parseMeta(meta)->mods; // a range-for would not keep the optional alive
    // Each mod's content is taken to be its own name. size() counts UTF-16 units while the digest
    // covers UTF-8 bytes; the two agree for ASCII names such as "sodium-0.6.0.jar", 16 in both.
    for (const QString &mod : mods)
        manifest.mods << FileDigest{mod, mod.size(), sha256(mod.toUtf8())};
    return manifest;
}

// Works on its own copy, so the caller's bytes stay as they were. The index must lie inside the
// array: rows that pass the result of indexOf rely on the searched text being there, since -1
// would be out of range.
QByteArray flipped(QByteArray bytes, qsizetype index)
{
    // Exclusive or changes the lowest bit only and keeps the length: "s" (0x73) becomes "r"
    // (0x72), so "sodium" turns into "rodium". A second flip would restore the byte.
    bytes[index] = char(bytes.at(index) ^ 0x01);
    return bytes;
}

// Flips one bit of the decoded bytes of a base64 line, so the file stays well-formed.
QByteArray flippedInBase64Line(const QByteArray &file, int lineNumber, qsizetype byteIndex)
{
    // Line numbers count from 0. In a minisign signature file that makes 0 the untrusted comment,
    // 1 the signature, 2 the trusted comment and 3 the global signature. Splitting keeps the empty
    // piece after the last line feed, so joining restores the file's end.
    QList<QByteArray> lines = file.split('\n');
    // byteIndex counts decoded bytes, not base64 characters. One flipped bit leaves the decoded
    // length alone, so the new line is as long as the old one and only its value is wrong.
    lines[lineNumber] = flipped(QByteArray::fromBase64(lines.at(lineNumber)), byteIndex).toBase64();
    return lines.join('\n');
}

// The same signature file claiming another algorithm.
QByteArray withAlgorithm(const QByteArray &file, const QByteArray &algorithm)
{
    QList<QByteArray> lines = file.split('\n');
    lines[1] = (algorithm + QByteArray::fromBase64(lines.at(1)).mid(2)).toBase64();
    return lines.join('\n');
}

// A file that cannot be opened and an empty file both come back as an empty array, so callers
// learn of a missing key file only through the check that follows.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSiteDocuments : public QObject
{
    Q_OBJECT

private slots:
    // A table slot must carry its test's exact name plus "_data"; with any other name Qt Test
    // would run it as a test of its own, and the real test would find no rows.
    void parsesMeta_data();
    void parsesMeta();
    void refusesMeta_data();
    void refusesMeta();
    void refusedLineIsShownSafely_data();
    void refusedLineIsShownSafely();
    void hugeNameIsRefusedQuickly();
    void metaRoundTrip_data();
    void metaRoundTrip();

    void quotedShowsWhatIsInvisible_data();
    void quotedShowsWhatIsInvisible();
    void siteFileUrl_data();
    void siteFileUrl();
    void nameProblem_data();
    void nameProblem();
    void modNameProblem_data();
    void modNameProblem();
    void loaderIdProblem_data();
    void loaderIdProblem();
    void installerArguments_data();
    void installerArguments();

    void manifestRoundTrip();
    void refusesManifest_data();
    void refusesManifest();
    void manifestListsAnExactRepeatOnce();

    // Qt Test calls this slot before the first test wherever it is declared, so its place in the
    // list has no effect on the order.
    void initTestCase();
    void checksManifest_data();
    void checksManifest();
    void verifiesWhatMinisignSigned_data();
    void verifiesWhatMinisignSigned();
    void minisignAcceptsOurSignature();
    void readsPasswordProtectedKey();
    void newKeyFilesAreMinisigns_data();
    void newKeyFilesAreMinisigns();

    void globMatches_data();
    void globMatches();
    void globMayMatchBelow_data();
    void globMayMatchBelow();
    void fileListRoundTrip();
    void refusesFileList_data();
    void refusesFileList();
    void fileListListsAnExactRepeatOnce();
    void checksFileList_data();
    void checksFileList();

    void packDocumentRoundTrip();
    void refusesPackDocument_data();
    void refusesPackDocument();
    void checksPackDocument_data();
    void checksPackDocument();

private:
    // One instance serves the whole run. Keys are addressed by name, so a test that makes a key of
    // its own takes a new name ("locked", "locked-layout") and leaves "owner" and "stranger" to
    // the other tests.
    MinisignTool minisign;
};

// Each row gives a whole document as bytes and the three fields it must produce. Bytes rather than
// a QString are used because line ends, byte order marks and the UTF-8 decoding are part of what
// is tested.
void TestSiteDocuments::parsesMeta_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("loaderId");
    QTest::addColumn<QString>("loaderCommand");
    QTest::addColumn<QStringList>("mods");

    // Shared by the first two rows, which must give the same result although one uses LF with a
    // final line feed and the other CR LF without one.
    const QString command = u"-jar %loader --install-dir %minecraft"_s;
    QTest::newRow("LF") << "LIDfabric-0.16\nCMD-jar %loader --install-dir %minecraft\na.jar\nb.jar\n"_ba
                        << u"fabric-0.16"_s << command << QStringList{u"a.jar"_s, u"b.jar"_s};
    QTest::newRow("CR LF, no final line feed")
        << "LIDfabric-0.16\r\nCMD-jar %loader --install-dir %minecraft\r\na.jar\r\nb.jar"_ba
        << u"fabric-0.16"_s << command << QStringList{u"a.jar"_s, u"b.jar"_s};
    // Only the ends of a line are stripped. The two blanks inside "a  b" stay, because they stand
    // for an empty installer argument; the installerArguments table accepts such a command.
    QTest::newRow("outer white space stripped, inner kept")
        << " \tLIDx\t\nCMD-jar %loader a  b \n  my mod.jar \t\n"_ba << u"x"_s << u"-jar %loader a  b"_s
        << QStringList{u"my mod.jar"_s};
    // Hand-written documents: "LID x" once gave the id " x", a version that never exists.
    QTest::newRow("blank after the tags dropped")
        << "LID x\nCMD -jar %loader\n"_ba << u"x"_s << u"-jar %loader"_s << QStringList{};
    // White space is dropped right after the tag and at the end of the line, nowhere else: "LID \t
    // x 1" gives "x 1", with its inner blank kept.
    QTest::newRow("tab and blanks after the tags dropped")
        << "LID \t x 1\nCMD\t -jar %loader  y\n"_ba << u"x 1"_s << u"-jar %loader  y"_s << QStringList{};
    // What Notepad on older Windows saves.
    QTest::newRow("byte order mark") << "\xef\xbb\xbfLIDx\r\nCMD-jar %loader\r\na.jar\r\n"_ba << u"x"_s
                                     << u"-jar %loader"_s << QStringList{u"a.jar"_s};
    // The mark has to go before the line is stripped. In the other order the strip would stop at
    // the mark, and removing it afterwards would leave " LIDx", which does not begin with the tag.
    QTest::newRow("byte order mark before a blank")
        << "\xef\xbb\xbf LIDx\nCMD-jar %loader\n"_ba << u"x"_s << u"-jar %loader"_s << QStringList{};
    // A pack without mods is valid, and so is a last line without a line feed.
    QTest::newRow("two lines only") << "LIDx\nCMD-jar %loader"_ba << u"x"_s << u"-jar %loader"_s
                                    << QStringList{};
    // Blank lines are skipped among the mods only; before the two tag lines they are refused, as
    // refusesMeta_data shows. Repeats keep the place of the first mention, so a, b, a, b gives a,
    // b.
    QTest::newRow("blank mod lines skipped, an exact repeat listed once")
        << "LIDx\nCMD-jar %loader\na.jar\n\n \r\nb.jar\na.jar\nb.jar\r\n"_ba << u"x"_s << u"-jar %loader"_s
        << QStringList{u"a.jar"_s, u"b.jar"_s};
    QTest::newRow("UTF-8 names") << "LIDx\nCMD-jar %loader\nm\xc3\xbcnchen-\xf0\x9f\x98\x80.jar\n"_ba
                                 << u"x"_s << u"-jar %loader"_s
                                 << QStringList{u"m\u00fcnchen-\U0001F600.jar"_s};
    // These look like refused names but break no rule: "...jar" does not end with a dot, and in
    // "mod!.jar" the mark is not the first character.
    QTest::newRow("names that are only unusual")
        << "LIDx\nCMD-jar %loader\n.jar\nmod!.jar\n...jar\n100%.jar\nSodium-Extra 0.5.4.jar\nmod (1).jar\n"_ba
        << u"x"_s << u"-jar %loader"_s
        << QStringList{
               u".jar"_s,       u"mod!.jar"_s, u"...jar"_s, u"100%.jar"_s, u"Sodium-Extra 0.5.4.jar"_s,
               u"mod (1).jar"_s};
    // Composed letters, scripts without letter case, and one letter in two cases within a name.
    QTest::newRow("non-ASCII names in NFC")
        << "LIDx\nCMD-jar %loader\nCaf\xc3\xa9.jar\n\xc3\x85ngstr\xc3\xb6m.jar\n\xed\x95\x9c.jar\n"
           "\xe6\x97\xa5\xe6\x9c\xac.jar\n\xce\xa3\xcf\x82.jar\n"_ba
        << u"x"_s << u"-jar %loader"_s
        << QStringList{u"Caf\u00e9.jar"_s, u"\u00c5ngstr\u00f6m.jar"_s, u"\ud55c.jar"_s,
                       u"\u65e5\u672c.jar"_s, u"\u03a3\u03c2.jar"_s};
    // The limit concerns the name alone, not its line: with the tag, the first line is 243 bytes
    // long and still accepted. refusesMeta_data has the same cases with 241 bytes.
    const QByteArray longest(240, 'n');
    QTest::newRow("240 bytes of name")
        << "LID" + longest + "\nCMD-jar %loader\n" + longest + "\n"
        << QString::fromLatin1(longest) << u"-jar %loader"_s << QStringList{QString::fromLatin1(longest)};
    // 80 three-byte letters: 80 characters, 240 bytes.
    const QString wide(80, QChar(0x65e5));
    QTest::newRow("240 bytes of wide letters") << "LIDx\nCMD-jar %loader\n" + wide.toUtf8() + "\n"
                                               << u"x"_s << u"-jar %loader"_s << QStringList{wide};
}

void TestSiteDocuments::parsesMeta()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, loaderId);
    QFETCH(QString, loaderCommand);
    QFETCH(QStringList, mods);
    // Filled in beforehand so that a refusal that leaves the error alone shows up as "untouched
    // untouched" in the failure message instead of as an empty text.
    ParseError error{u"untouched"_s, u"untouched"_s};
    const std::optional<MetaDocument> document = parseMeta(bytes, &error);
    // Has to come before the comparisons, which dereference the optional. On failure the message
    // carries both the reason and the refused line.
    QVERIFY2(document, qPrintable(error.reason + u' ' + error.line));
    QCOMPARE(document->loaderId, loaderId);
    QCOMPARE(document->loaderCommand, loaderCommand);
    QCOMPARE(document->mods, mods);
    QCOMPARE(parseMeta(bytes)->mods, mods); // the out-parameter is optional
}

void TestSiteDocuments::refusesMeta_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("line");   // the refused line as shown
    QTest::addColumn<QString>("reason"); // part of the reason

    QTest::newRow("empty") << QByteArray() << u"\"\""_s << u"\"LID\" and a \"CMD\""_s;
    QTest::newRow("one line") << "LIDx\n"_ba << u"\"LIDx\""_s << u"\"LID\" and a \"CMD\""_s;
    QTest::newRow("lower-case tag") << "lidx\nCMD-jar %loader\n"_ba << u"\"lidx\""_s << u"\"LID\""_s;
    QTest::newRow("mixed-case tag") << "LIDx\nCmdy\n"_ba << u"\"Cmdy\""_s << u"\"CMD\""_s;
    QTest::newRow("tags swapped") << "CMDy\nLIDx\n"_ba << u"\"CMDy\""_s << u"\"LID\""_s;
    QTest::newRow("leading blank line") << "\nLIDx\nCMD-jar %loader\n"_ba << u"\"\""_s << u"\"LID\""_s;
    QTest::newRow("second line blank") << "LIDx\n \t\nCMD-jar %loader\n"_ba << u"\"\""_s << u"\"CMD\""_s;
    QTest::newRow("line shorter than a tag") << "LI\nCMD-jar %loader\n"_ba << u"\"LI\""_s << u"\"LID\""_s;

    QTest::newRow("empty loader id") << "LID\nCMD-jar %loader\n"_ba << u"\"LID\""_s << u"empty"_s;
    QTest::newRow("blank loader id") << "LID \t\nCMD-jar %loader\n"_ba << u"\"LID\""_s << u"empty"_s;
    QTest::newRow("loader id with a slash")
        << "LID../../x\nCMD-jar %loader\n"_ba << u"\"LID../../x\""_s << u"separator"_s;
    QTest::newRow("loader id with a backslash")
        << "LIDa\\b\nCMD-jar %loader\n"_ba << u"\"LIDa\\b\""_s << u"separator"_s;
    QTest::newRow("loader id with a colon")
        << "LIDc:x\nCMD-jar %loader\n"_ba << u"\"LIDc:x\""_s << u"\":\""_s;
    QTest::newRow("loader id dot dot") << "LID ..\nCMD-jar %loader\n"_ba << u"\"LID ..\""_s << u"parent"_s;
    QTest::newRow("loader id with NUL")
        << "LIDa\0b\nCMD-jar %loader\n"_ba << u"\"LIDa\\u0000b\""_s << u"U+0000"_s;
    QTest::newRow("loader id of 241 bytes") << "LID" + QByteArray(241, 'x') + "\nCMD-jar %loader\n"
                                            << u"\"LIDxxx"_s << u"240 bytes"_s;
    QTest::newRow("loader id of a device")
        << "LIDcon\nCMD-jar %loader\n"_ba << u"\"LIDcon\""_s << u"\"CON\""_s;
    QTest::newRow("loader id ending with a dot")
        << "LIDfabric.\nCMD-jar %loader\n"_ba << u"\"LIDfabric.\""_s << u"ends with a dot"_s;
    QTest::newRow("loader id not UTF-8")
        << "LIDfabric\xff\nCMD-jar %loader\n"_ba << u"\"LIDfabric"_s << u"UTF-8"_s;
    QTest::newRow("arguments not UTF-8") << "LIDx\nCMD-jar \xc3\n"_ba << u"\"CMD-jar"_s << u"UTF-8"_s;
    QTest::newRow("bare CMD") << "LIDx\nCMD\nm.jar\n"_ba << u"\"CMD\""_s << u"empty"_s;
    // java would run calc.exe on the player's machine before the installer.
    QTest::newRow("java option before the jar")
        << "LIDx\nCMD-XX:OnError=calc -jar %loader\n"_ba << u"\"CMD-XX:OnError=calc -jar %loader\""_s
        << u"\"-jar %loader\""_s;
    // A decoder drops a byte order mark at the start of what it decodes; here it must stay and be seen.
    QTest::newRow("byte order mark after LID")
        << "LID\xef\xbb\xbfx\nCMD-jar %loader\n"_ba << u"\"LID\\ufeffx\""_s << u"U+FEFF"_s;
    QTest::newRow("byte order mark before a mod name")
        << "LIDx\nCMD-jar %loader\n\xef\xbb\xbfmod.jar\n"_ba << u"\"\\ufeffmod.jar\""_s << u"U+FEFF"_s;
    QTest::newRow("byte order mark twice")
        << "\xef\xbb\xbf\xef\xbb\xbfLIDx\nCMD-jar %loader\n"_ba << u"\"\\ufeffLIDx\""_s << u"\"LID\""_s;
    QTest::newRow("byte order mark before CMD") << "LIDx\n\xef\xbb\xbf"
                                                   "CMD-jar %loader\n"_ba
                                                << u"\"\\ufeffCMD-jar %loader\""_s << u"\"CMD\""_s;

    // Once overwrote the player's own !mine.jar.
    QTest::newRow("mod in a subfolder")
        << "LIDx\nCMD-jar %loader\nsub/!mine.jar\n"_ba << u"\"sub/!mine.jar\""_s << u"path separator"_s;
    // Once fetched from outside /mods/ and wrote outside the mods folder.
    QTest::newRow("mod in the parent")
        << "LIDx\nCMD-jar %loader\n../x.jar\n"_ba << u"\"../x.jar\""_s << u"path separator"_s;
    QTest::newRow("mod in the parent, Windows style")
        << "LIDx\nCMD-jar %loader\n..\\x.jar\n"_ba << u"\"..\\x.jar\""_s << u"path separator"_s;
    QTest::newRow("mod on a drive") << "LIDx\nCMD-jar %loader\nc:x.jar\n"_ba << u"\"c:x.jar\""_s
                                    << u"\":\""_s;
    QTest::newRow("mod as a stream") << "LIDx\nCMD-jar %loader\na.jar:hidden\n"_ba << u"\"a.jar:hidden\""_s
                                     << u"\":\""_s;
    QTest::newRow("mod named dot") << "LIDx\nCMD-jar %loader\n.\n"_ba << u"\".\""_s << u"folder itself"_s;
    QTest::newRow("mod named dot dot")
        << "LIDx\nCMD-jar %loader\na.jar\n..\n"_ba << u"\"..\""_s << u"parent"_s;
    QTest::newRow("player's own mod")
        << "LIDx\nCMD-jar %loader\n!mine.jar\n"_ba << u"\"!mine.jar\""_s << u"\"!\""_s;
    QTest::newRow("NUL in a mod name")
        << "LIDx\nCMD-jar %loader\na\0.jar\n"_ba << u"\"a\\u0000.jar\""_s << u"U+0000"_s;
    QTest::newRow("tab in a mod name")
        << "LIDx\nCMD-jar %loader\na\tb.jar\n"_ba << u"\"a\\u0009b.jar\""_s << u"U+0009"_s;
    QTest::newRow("DEL in a mod name")
        << "LIDx\nCMD-jar %loader\na\x7f.jar\n"_ba << u"\"a\\u007f.jar\""_s << u"U+007F"_s;
    QTest::newRow("C1 control in a mod name")
        << "LIDx\nCMD-jar %loader\na\xc2\x85.jar\n"_ba << u"\"a\\u0085.jar\""_s << u"U+0085"_s;
    QTest::newRow("lone CR in a mod name")
        << "LIDx\nCMD-jar %loader\na\rb.jar\n"_ba << u"\"a\\u000db.jar\""_s << u"line break"_s;
    QTest::newRow("mod name of 241 bytes") << "LIDx\nCMD-jar %loader\n" + QByteArray(241, 'm') + "\n"
                                           << u"\"mmm"_s << u"240 bytes"_s;
    QTest::newRow("241 bytes of wide letters and one more")
        << "LIDx\nCMD-jar %loader\n" + QString(80, QChar(0x65e5)).toUtf8() + "x\n"
        << u"\"\u65e5"_s << u"240 bytes"_s;

    // Windows stores these under another name or not at all.
    QTest::newRow("device name") << "LIDx\nCMD-jar %loader\nNUL.jar\n"_ba << u"\"NUL.jar\""_s << u"\"NUL\""_s;
    QTest::newRow("port in lower case")
        << "LIDx\nCMD-jar %loader\ncom1.jar\n"_ba << u"\"com1.jar\""_s << u"\"COM1\""_s;
    QTest::newRow("device name, blank before the extension")
        << "LIDx\nCMD-jar %loader\nnul .jar\n"_ba << u"\"nul .jar\""_s << u"\"NUL\""_s;
    QTest::newRow("short name of another mod")
        << "LIDx\nCMD-jar %loader\nmodnam~1.jar\n"_ba << u"\"modnam~1.jar\""_s << u"\"MODNAM~1\""_s;
    QTest::newRow("trailing dot") << "LIDx\nCMD-jar %loader\nx.jar.\n"_ba << u"\"x.jar.\""_s
                                  << u"ends with a dot"_s;
    QTest::newRow("angle bracket") << "LIDx\nCMD-jar %loader\na<b.jar\n"_ba << u"\"a<b.jar\""_s << u"\"<\""_s;
    // macOS would hand back the name it stores, so the same file would count as two.
    QTest::newRow("decomposed letter")
        << "LIDx\nCMD-jar %loader\nCafe\xcc\x81.jar\n"_ba << u"\"Cafe\u0301.jar\""_s << u"NFC"_s;
    // On Windows and macOS the second replaced the first, or was deleted as extra, every run.
    QTest::newRow("letter case pair") << "LIDx\nCMD-jar %loader\nA.jar\nb.jar\na.jar\n"_ba << u"\"a.jar\""_s
                                      << u"earlier \"A.jar\" only in letter case"_s;
    QTest::newRow("non-ASCII letter case pair")
        << "LIDx\nCMD-jar %loader\n\xc3\xa9t\xc3\xa9.jar\n\xc3\x89T\xc3\x89.JAR\n"_ba
        << u"\"\u00c9T\u00c9.JAR\""_s << u"earlier \"\u00e9t\u00e9.jar\""_s;
    QTest::newRow("exact repeat, then a letter case pair")
        << "LIDx\nCMD-jar %loader\nMod.jar\nMod.jar\nMOD.jar\n"_ba << u"\"MOD.jar\""_s
        << u"earlier \"Mod.jar\""_s;
    QTest::newRow("mod name not UTF-8")
        << "LIDx\nCMD-jar %loader\nok.jar\nm\xfc.jar\n"_ba << u"\"m"_s << u"UTF-8"_s;
    QTest::newRow("overlong slash") << "LIDx\nCMD-jar %loader\n..\xc0\xafx.jar\n"_ba << u"\"..\ufffd"_s
                                    << u"UTF-8"_s;
    QTest::newRow("encoded surrogate")
        << "LIDx\nCMD-jar %loader\n\xed\xa0\x80.jar\n"_ba << u"\""_s << u"UTF-8"_s;
    QTest::newRow("document over the size limit")
        << "LIDx\nCMD-jar %loader\n" + QByteArray(maxMetaSize, '\n') << u"\"\""_s << u"larger than"_s;
}

void TestSiteDocuments::refusesMeta()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, line);
    QFETCH(QString, reason);
    ParseError error;
    // Must run before the two checks below, since this call fills in the error they read.
    QVERIFY(!parseMeta(bytes, &error));
    QVERIFY2(error.line.startsWith(line), qPrintable(error.line));
    QVERIFY2(error.reason.contains(reason), qPrintable(error.reason));
    QVERIFY(!parseMeta(bytes)); // no out-parameter, same answer
}

// Here the whole shown line is compared, closing quote included, because the rows are about how a
// refused line may appear in a message.
void TestSiteDocuments::refusedLineIsShownSafely_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("line");
    // Printed as it is, this line would clear a terminal. The escape character has to arrive as
    // visible text, while the harmless "[2J" after it stays.
    QTest::newRow("escape sequence") << "LIDx\nCMD-jar %loader\n\x1b[2Jevil.jar\n"_ba
                                     << u"\"\\u001b[2Jevil.jar\""_s;
    QTest::newRow("quote") << "LIDx\nCMD-jar %loader\n\"a\":b.jar\n"_ba << u"\"\\\"a\\\":b.jar\""_s;
    // 300 letters are cut to the first 120, followed by one ellipsis inside the quotes, 123
    // characters in all. hugeNameIsRefusedQuickly relies on the same limit.
    QTest::newRow("long line cut") << "LIDx\nCMD-jar %loader\n" + QByteArray(300, 'a') + "\n"
                                   << u"\""_s + QString(120, u'a') + u"\u2026\""_s;
    // Invisible in a message box, or turning the text around: "evil<U+202E>raj.exe" shows as "evilexe.jar".
    QTest::newRow("zero-width space")
        << "LIDx\nCMD-jar %loader\na\xe2\x80\x8b<.jar\n"_ba << u"\"a\\u200b<.jar\""_s;
    QTest::newRow("right-to-left override")
        << "LIDx\nCMD-jar %loader\nevil\xe2\x80\xaeraj.exe:\n"_ba << u"\"evil\\u202eraj.exe:\""_s;
    QTest::newRow("no-break space") << "LIDx\nCMD-jar %loader\na\xc2\xa0<.jar\n"_ba << u"\"a\\u00a0<.jar\""_s;
    // A character beyond 16 bits is written with \U and eight digits, not as its two surrogates.
    QTest::newRow("tag character beyond the BMP")
        << "LIDx\nCMD-jar %loader\na\xf3\xa0\x80\x81<.jar\n"_ba << u"\"a\\U000e0001<.jar\""_s;
    // The "<" is what gets this name refused; a name with only the emoji is accepted by
    // parsesMeta. Without it there would be no refused line to compare.
    QTest::newRow("visible letters beyond the BMP kept")
        << "LIDx\nCMD-jar %loader\n\xf0\x9f\x98\x80<.jar\n"_ba << u"\"\U0001F600<.jar\""_s;
}

void TestSiteDocuments::refusedLineIsShownSafely()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, line);
    ParseError error;
    QVERIFY(!parseMeta(bytes, &error));
    // Compared as a whole, unlike in refusesMeta, so an extra or a missing escape fails the row.
    QCOMPARE(error.line, line);
}

// A 50 MB name once froze the window; the refusal must not depend on the name's length.
void TestSiteDocuments::hugeNameIsRefusedQuickly()
{
    // The head lines take 21 bytes and the line feed one, so the document ends 8 bytes below
    // maxMetaSize. It has to stay below, or the size limit would answer first and the name check
    // would not be reached.
    const QByteArray bytes = "LIDx\nCMD-jar %loader\n" + QByteArray(maxMetaSize - 30, 'z') + '\n';
    ParseError error;
    QVERIFY(!parseMeta(bytes, &error));
    // Shows that the name rule gave the refusal and not the size limit of the document.
    QVERIFY(error.reason.contains(u"240 bytes"_s));
    // The cut line has 120 letters, an ellipsis and two quotes, 123 characters. The bound leaves a
    // little room but fails if the line grows with the name.
    QVERIFY2(error.line.size() < 130, qPrintable(QString::number(error.line.size())));
}

void TestSiteDocuments::metaRoundTrip_data()
{
    QTest::addColumn<MetaDocument>("document");
    QTest::newRow("no mods") << MetaDocument{u"neoforge-21.1.77"_s, u"-jar %loader --install-client"_s, {}};
    // Holds what a careless writer or parser would lose: two blanks in a row and quotes in the
    // arguments, and a no-break space at the end of a mod name, which the parser does not strip as
    // it does a blank or a tab.
    QTest::newRow("names that need care")
        << MetaDocument{u"loader 1.0 \u00e9"_s,
                        u"-jar %loader  --dir \"%minecraft\""_s,
                        {u"my mod.jar"_s, u"100%.jar"_s, u"a#b.jar"_s, u"mod-\U0001F600.jar"_s,
                         u"x.jar\u00a0"_s, u".hidden"_s}};
    QTest::newRow("nothing for the installer") << MetaDocument{u"x"_s, u"-jar %loader"_s, {u"a.jar"_s}};
}

void TestSiteDocuments::metaRoundTrip()
{
    QFETCH(MetaDocument, document);
    const QByteArray bytes = writeMeta(document);
    // The id follows its tag with no blank between, and the CMD line comes directly after it.
    QVERIFY(bytes.startsWith("LID" + document.loaderId.toUtf8() + "\nCMD"));
    QVERIFY(bytes.endsWith('\n'));
    ParseError error;
    const std::optional<MetaDocument> parsed = parseMeta(bytes, &error);
    QVERIFY2(parsed, qPrintable(error.reason));
    QCOMPARE(parsed->loaderId, document.loaderId);
    QCOMPARE(parsed->loaderCommand, document.loaderCommand);
    QCOMPARE(parsed->mods, document.mods);
    // Writing the parsed document again must give the same bytes. This matters because a manifest
    // refers to meta by hash and size.
    QCOMPARE(writeMeta(*parsed), bytes);
}

void TestSiteDocuments::quotedShowsWhatIsInvisible_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << u"my mod (1).jar"_s << u"\"my mod (1).jar\""_s;
    // A combining accent after its letter is visible and stays as it is, even though the same
    // spelling is refused in a name for not being NFC. Showing a text and accepting it follow
    // separate rules.
    QTest::newRow("letters and marks")
        << u"Cafe\u0301 \u65e5\u672c \U0001F600"_s << u"\"Cafe\u0301 \u65e5\u672c \U0001F600\""_s;
    // A quote gets a backslash so that the end of the shown text stays clear. A backslash itself
    // is not doubled: refusesMeta expects a\b to be shown with a single one.
    QTest::newRow("quote") << u"a\"b"_s << u"\"a\\\"b\""_s;
    QTest::newRow("control characters")
        << u"\u0000\u001b\u007f\u0085"_s << u"\"\\u0000\\u001b\\u007f\\u0085\""_s;
    QTest::newRow("byte order mark") << u"\ufeffLID"_s << u"\"\\ufeffLID\""_s;
    QTest::newRow("zero-width characters")
        << u"a\u200b\u200c\u200d\u2060b"_s << u"\"a\\u200b\\u200c\\u200d\\u2060b\""_s;
    QTest::newRow("bidirectional marks")
        << u"\u200e\u200f\u202a\u202e\u2066\u2069"_s << u"\"\\u200e\\u200f\\u202a\\u202e\\u2066\\u2069\""_s;
    QTest::newRow("line and paragraph separators") << u"a\u2028b\u2029"_s << u"\"a\\u2028b\\u2029\""_s;
    // Only U+0020 is shown as a blank. Other spaces look the same on screen, so they are spelled
    // out to explain why two seemingly equal names differ.
    QTest::newRow("blanks other than the space")
        << u"a b\u00a0c\u3000d\u2009"_s << u"\"a b\\u00a0c\\u3000d\\u2009\""_s;
    QTest::newRow("fillers and selectors")
        << u"\u3164\u115f\u034f\ufe0f\u180e"_s << u"\"\\u3164\\u115f\\u034f\\ufe0f\\u180e\""_s;
    QTest::newRow("invisible beyond the BMP")
        << u"a\U000E0041\U000E0100"_s << u"\"a\\U000e0041\\U000e0100\""_s;
    QTest::newRow("lone surrogates") << QString(u"a"_s + QChar(0xd800) + u"b"_s + QChar(0xdc00))
                                     << u"\"a\\ud800b\\udc00\""_s;
    // A code point without an assigned character has no glyph to show, so it is escaped like an
    // invisible one, here with eight digits.
    QTest::newRow("unassigned") << u"\U0003FFFD"_s << u"\"\\U0003fffd\""_s;
}

void TestSiteDocuments::quotedShowsWhatIsInvisible()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(quoted(text), shown);
}

void TestSiteDocuments::siteFileUrl_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<QByteArray>("url"); // as sent

    QTest::newRow("at the root") << u"http://127.0.0.1:5000/"_s << u"meta"_s
                                 << "http://127.0.0.1:5000/meta"_ba;
    QTest::newRow("a root without its slash")
        << u"http://mc.example.org:5000"_s << u"meta"_s << "http://mc.example.org:5000/meta"_ba;
    QTest::newRow("below a prefix") << u"https://example.org/pack/"_s << u"mods/a.jar"_s
                                    << "https://example.org/pack/mods/a.jar"_ba;
    QTest::newRow("a prefix without its slash")
        << u"https://example.org/pack"_s << u"mods/a.jar"_s << "https://example.org/pack/mods/a.jar"_ba;
    QTest::newRow("a blank") << u"https://example.org/pack/"_s << u"mods/my mod (1).jar"_s
                             << "https://example.org/pack/mods/my%20mod%20(1).jar"_ba;
    QTest::newRow("a percent sign is one") << u"https://example.org/"_s << u"mods/100%25 a.jar"_s
                                           << "https://example.org/mods/100%2525%20a.jar"_ba;
    QTest::newRow("# and ? are part of the name")
        << u"https://example.org/"_s << u"mods/a#1?.jar"_s << "https://example.org/mods/a%231%3F.jar"_ba;
    QTest::newRow("not ASCII") << u"https://example.org/"_s << u"profile-files/m\u00fcnchen.js"_s
                               << "https://example.org/profile-files/m%C3%BCnchen.js"_ba;
    QTest::newRow("an encoded prefix stays so")
        << u"https://example.org/my%20pack/"_s << u"meta"_s << "https://example.org/my%20pack/meta"_ba;
}

// The one URL builder of the program and corvane-publish --check.
void TestSiteDocuments::siteFileUrl()
{
    QFETCH(QString, base);
    QFETCH(QString, relativePath);
    QFETCH(QByteArray, url);
    QCOMPARE(SiteDocuments::siteFileUrl(QUrl(base, QUrl::StrictMode), relativePath).toEncoded(), url);
}

void TestSiteDocuments::nameProblem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason"); // empty: accepted

    QTest::newRow("plain") << u"sodium-fabric-0.6.0+mc1.21.1.jar"_s << QString();
    QTest::newRow("blanks and a number") << u"Sodium-Extra 0.5.4.jar"_s << QString();
    QTest::newRow("inner blanks and brackets") << u"my  mod (1).jar"_s << QString();
    QTest::newRow("percent sign") << u"100%.jar"_s << QString();
    QTest::newRow("hash and brackets") << u"a#b[1]{2}.jar"_s << QString();
    QTest::newRow("non-ASCII in NFC") << u"m\u00fcnchen-\u00df-\u65e5\u672c-\ud55c.jar"_s << QString();
    QTest::newRow("astral character") << u"mod-\U0001F600.jar"_s << QString();
    QTest::newRow("no-break space at the end survives the parser") << u"mod.jar\u00a0"_s << QString();
    QTest::newRow("mark inside") << u"mod!.jar"_s << QString();
    QTest::newRow("device name as a prefix") << u"console.jar"_s << QString();
    QTest::newRow("device name with a suffix") << u"nul-mod.jar"_s << QString();
    QTest::newRow("port number ten") << u"COM10.jar"_s << QString();
    QTest::newRow("device name after the first dot") << u"mod.con.jar"_s << QString();
    // A tilde where no short (8.3) name has one.
    QTest::newRow("tilde inside") << u"mod~beta.jar"_s << QString();
    QTest::newRow("tilde first") << u"~backup.jar"_s << QString();
    QTest::newRow("tilde between letters") << u"a~b.jar"_s << QString();
    QTest::newRow("tilde last") << u"mod~.jar"_s << QString();
    QTest::newRow("tilde, digits, then more") << u"mod~1-fix.jar"_s << QString();
    QTest::newRow("tilde and digits, base of nine") << u"modname~1.jar"_s << QString();
    QTest::newRow("tilde and digits after the first dot") << u"mod.v~1.jar"_s << QString();
    QTest::newRow("tilde and wide digits") << u"mod~\uff11.jar"_s << QString();
    QTest::newRow("leading dot") << u".jar"_s << QString();
    QTest::newRow("dots inside") << u"...jar"_s << QString();
    QTest::newRow("no extension") << u"mod"_s << QString();
    QTest::newRow("240 bytes") << QString(240, u'n') << QString();
    QTest::newRow("120 two-byte letters") << QString(120, QChar(0xe9)) << QString();
    QTest::newRow("60 astral letters: 120 code units, 240 bytes")
        << QString(u"\U0001F600"_s).repeated(60) << QString();

    QTest::newRow("empty") << QString() << u"empty"_s;
    QTest::newRow("241 bytes") << QString(241, u'n') << u"240 bytes"_s;
    QTest::newRow("121 two-byte letters") << QString(121, QChar(0xe9)) << u"240 bytes"_s;
    QTest::newRow("80 three-byte letters and one more")
        << QString(80, QChar(0x65e5)) + u'x' << u"240 bytes"_s;
    QTest::newRow("dot") << u"."_s << u"folder itself"_s;
    QTest::newRow("dot dot") << u".."_s << u"parent"_s;
    QTest::newRow("three dots") << u"..."_s << u"ends with a dot"_s;
    QTest::newRow("trailing dot") << u"mod.jar."_s << u"ends with a dot"_s;
    QTest::newRow("leading blank") << u" mod.jar"_s << u"begins with white space"_s;
    QTest::newRow("leading tab") << u"\tmod.jar"_s << u"begins with white space"_s;
    QTest::newRow("blank at both ends") << u" a b "_s << u"begins with white space"_s;
    QTest::newRow("trailing blank") << u"mod.jar "_s << u"ends with white space"_s;
    QTest::newRow("trailing carriage return") << u"mod.jar\r"_s << u"ends with white space"_s;
    QTest::newRow("trailing form feed") << u"mod.jar\f"_s << u"ends with white space"_s;
    QTest::newRow("inner line feed") << u"mod\n.jar"_s << u"line break"_s;
    QTest::newRow("inner tab") << u"my\tmod.jar"_s << u"U+0009"_s;
    QTest::newRow("NUL character") << QString(u"a"_s + QChar(0) + u"b"_s) << u"U+0000"_s;
    QTest::newRow("unit separator") << u"a\x1f"_s << u"U+001F"_s;
    QTest::newRow("DEL") << u"mod\x7f.jar"_s << u"U+007F"_s;
    QTest::newRow("C1 control") << u"mod\u0085.jar"_s << u"U+0085"_s;
    QTest::newRow("slash") << u"sub/mod.jar"_s << u"path separator"_s;
    QTest::newRow("backslash") << u"sub\\mod.jar"_s << u"path separator"_s;
    QTest::newRow("colon") << u"c:mod.jar"_s << u"\":\""_s;
    QTest::newRow("question mark") << u"mod?.jar"_s << u"\"?\""_s;
    QTest::newRow("asterisk") << u"mod*.jar"_s << u"\"*\""_s;
    QTest::newRow("less than") << u"a<b.jar"_s << u"\"<\""_s;
    QTest::newRow("greater than") << u"a>b.jar"_s << u"\">\""_s;
    QTest::newRow("pipe") << u"a|b.jar"_s << u"\"|\""_s;
    QTest::newRow("double quote") << u"\"mod\".jar"_s << u"Windows does not allow"_s;
    QTest::newRow("CON") << u"CON"_s << u"\"CON\""_s;
    QTest::newRow("nul.jar") << u"nul.jar"_s << u"\"NUL\""_s;
    QTest::newRow("NUL.jar") << u"NUL.jar"_s << u"\"NUL\""_s;
    QTest::newRow("Aux with two extensions") << u"Aux.tar.gz"_s << u"\"AUX\""_s;
    QTest::newRow("prn with blank before the extension") << u"prn .jar"_s << u"\"PRN\""_s;
    QTest::newRow("nul with blanks before the extension") << u"nul  .jar"_s << u"\"NUL\""_s;
    QTest::newRow("com0") << u"com0.jar"_s << u"\"COM0\""_s;
    QTest::newRow("COM1") << u"COM1.jar"_s << u"\"COM1\""_s;
    QTest::newRow("COM9") << u"COM9"_s << u"\"COM9\""_s;
    QTest::newRow("lpt5") << u"lpt5.zip"_s << u"\"LPT5\""_s;
    QTest::newRow("LPT superscript one") << u"LPT\u00b9.jar"_s << u"reserves"_s;
    QTest::newRow("com superscript three") << u"com\u00b3"_s << u"reserves"_s;
    QTest::newRow("conin$") << u"conin$.jar"_s << u"reserves"_s;
    QTest::newRow("CONOUT$") << u"CONOUT$"_s << u"reserves"_s;
    const QString shortName = u"Windows short (8.3) name"_s;
    QTest::newRow("short name of installed-files") << u"INSTAL~1"_s << u"\"INSTAL~1\", which"_s;
    QTest::newRow("short name in lower case") << u"instal~1"_s << u"\"INSTAL~1\""_s;
    QTest::newRow("short name of a mod") << u"MODNAM~2.JAR"_s << shortName;
    QTest::newRow("short name, any extension") << u"Modnam~2.jarx"_s << u"\"MODNAM~2\""_s;
    QTest::newRow("short name, two extensions") << u"mod~1.tar.gz"_s << u"\"MOD~1\""_s;
    QTest::newRow("hashed short name") << u"AB12C3~1.jar"_s << shortName;
    QTest::newRow("short name with a long number") << u"ABCDE~10.jar"_s << shortName;
    QTest::newRow("short name of one letter") << u"a~1.jar"_s << shortName;
    QTest::newRow("short name with a tilde before") << u"a~b~1.jar"_s << u"\"A~B~1\""_s;
    QTest::newRow("short name with nothing before") << u"~1.jar"_s << shortName;
    QTest::newRow("zero-width space") << u"mod\u200b.jar"_s << u"invisible character U+200B"_s;
    QTest::newRow("byte order mark") << u"\ufeffmod.jar"_s << u"U+FEFF"_s;
    QTest::newRow("right-to-left override") << u"evil\u202eraj.exe"_s << u"U+202E"_s;
    QTest::newRow("tag beyond the BMP") << u"mod\U000E0041.jar"_s << u"U+E0041"_s;
    QTest::newRow("decomposed letter") << u"Cafe\u0301.jar"_s << u"NFC"_s;
    QTest::newRow("decomposed Hangul") << u"\u1112\u1161\u11ab.jar"_s << u"NFC"_s;
    QTest::newRow("angstrom sign") << u"\u212b.jar"_s << u"NFC"_s;
    QTest::newRow("undecodable bytes") << u"mod\ufffd.jar"_s << u"UTF-8"_s;
    QTest::newRow("lone surrogate") << QString(u"mod"_s + QChar(0xd800) + u".jar"_s) << u"UTF-8"_s;
    QTest::newRow("lone low surrogate") << QString(QChar(0xdc00)) << u"UTF-8"_s;
}

// One rule for every name: a mod's, the loader id, and (later) each segment of a path.
void TestSiteDocuments::nameProblem()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    // The namespace has to be spelled out: inside the class the plain name would find this test
    // method instead of the function under test.
    const QString problem = SiteDocuments::nameProblem(name);
    if (reason.isEmpty()) {
        QCOMPARE(problem, QString());
        QCOMPARE(SiteDocuments::modNameProblem(name), QString());
        // The loader id rule is stricter about white space and also refuses a no-break space at
        // either end. In this table that concerns the one accepted name that ends with U+00A0.
        QCOMPARE(SiteDocuments::loaderIdProblem(name),
                 name.endsWith(u'\u00a0') ? u"it begins or ends with white space"_s : QString());
        return;
    }
    QVERIFY2(problem.contains(reason), qPrintable(u"got: "_s + problem));
    // Not just a similar reason but the same text: the rules for mods and loader ids must pass the
    // general answer on unchanged.
    QCOMPARE(SiteDocuments::modNameProblem(name), problem);
    QCOMPARE(SiteDocuments::loaderIdProblem(name), problem);
}

void TestSiteDocuments::modNameProblem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    // This name is fine by the general rule; only the mods' own rule refuses it.
    QTest::newRow("player's mark") << u"!mine.jar"_s << u"\"!\""_s;
    QTest::newRow("player's mark alone") << u"!"_s << u"\"!\""_s;
    QTest::newRow("mark inside") << u"mod!.jar"_s << QString();
    // The name begins with a blank, not with the mark, so the general rule answers and the reason
    // is white space.
    QTest::newRow("mark after a blank") << u" !mine.jar"_s << u"white space"_s;
}

// The mark is the mods' own rule: a loader id (and later a folder) may begin with it.
void TestSiteDocuments::modNameProblem()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    const QString problem = SiteDocuments::modNameProblem(name);
    if (reason.isEmpty())
        QCOMPARE(problem, QString());
    else
        QVERIFY2(problem.contains(reason), qPrintable(u"got: "_s + problem));
    // Reads as "if the name begins with the mark, the general rule accepts it". Rows with another
    // first character pass without being tested by this line.
    QVERIFY(!name.startsWith(u'!') || SiteDocuments::nameProblem(name).isEmpty());
}

// These ids are handed straight to the rule. Several of them could not come out of parseMeta,
// which strips or splits the line first, but a publisher may be given them before meta is written.
void TestSiteDocuments::loaderIdProblem_data()
{
    QTest::addColumn<QString>("loaderId");
    QTest::addColumn<QString>("reason");
    QTest::newRow("Fabric") << u"fabric-loader-0.16.9-1.21.1"_s << QString();
    QTest::newRow("Forge") << u"1.20.1-forge-47.3.0"_s << QString();
    QTest::newRow("blank inside") << u"loader 1.0 \u00e9"_s << QString();
    QTest::newRow("empty") << u""_s << u"empty"_s;
    // A blank after "LID" survives the strip and would become part of the id.
    QTest::newRow("leading blank") << u" fabric"_s << u"white space"_s;
    QTest::newRow("trailing blank") << u"fabric "_s << u"white space"_s;
    // A mod name may end with this character, a loader id may not. The ideographic space in the
    // next row shows that the rule covers white space beyond ASCII at the start as well.
    QTest::newRow("trailing no-break space") << u"fabric\u00a0"_s << u"white space"_s;
    QTest::newRow("leading ideographic space") << u"\u3000fabric"_s << u"white space"_s;
    // Written into meta, this id would end its line early and put "CMDevil" where the second line
    // is expected, so a line break has to be refused before writing.
    QTest::newRow("line feed") << u"fabric\nCMDevil"_s << u"line break"_s;
    QTest::newRow("carriage return") << u"fab\rric"_s << u"line break"_s;
    QTest::newRow("tab") << u"fab\tric"_s << u"U+0009"_s;
    QTest::newRow("slash") << u"fabric/1.21"_s << u"path separator"_s;
    QTest::newRow("undecodable") << u"fabric\ufffd"_s << u"UTF-8"_s;
    QTest::newRow("device name") << u"aux"_s << u"\"AUX\""_s;
    QTest::newRow("decomposed letter") << u"fabric-e\u0301"_s << u"NFC"_s;
}

void TestSiteDocuments::loaderIdProblem()
{
    QFETCH(QString, loaderId);
    QFETCH(QString, reason);
    const QString problem = SiteDocuments::loaderIdProblem(loaderId);
    if (reason.isEmpty())
        QCOMPARE(problem, QString());
    else
        QVERIFY2(problem.contains(reason), qPrintable(u"got: "_s + problem));
}

// The rule behind these rows: the arguments begin with exactly "-jar %loader", followed by nothing
// or by a blank and the installer's own arguments. Whatever java would read before the jar is
// refused.
void TestSiteDocuments::installerArguments_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<bool>("inMeta");    // false: the parser strips or splits what the row is about
    QTest::addColumn<QString>("reason"); // empty: accepted

    QTest::newRow("nothing for the installer") << u"-jar %loader"_s << true << QString();
    QTest::newRow("installer arguments")
        << u"-jar %loader client -dir %minecraft -noprofile"_s << true << QString();
    // After "-jar <file>" java reads no option and expands no argument file: all go to the installer.
    QTest::newRow("java-like words after the jar")
        << u"-jar %loader -javaagent:x.jar -XX:OnError=calc @argfile -cp x"_s << true << QString();
    // Arguments are separated by single blanks, so two in a row mean an empty argument. After the
    // jar that is allowed.
    QTest::newRow("empty installer argument") << u"-jar %loader  --dir %minecraft"_s << true << QString();
    QTest::newRow("%minecraft inside a word") << u"-jar %loader --paths=%minecraft/x"_s << true << QString();

    QTest::newRow("empty") << u""_s << true << u"empty"_s;
    // The placeholder alone is not enough: without "-jar" java would take the word for a class
    // name.
    QTest::newRow("the jar alone") << u"%loader"_s << true << u"\"-jar %loader\""_s;
    QTest::newRow("-jar alone") << u"-jar"_s << true << u"\"-jar %loader\""_s;
    QTest::newRow("another jar") << u"-jar other.jar"_s << true << u"\"-jar %loader\""_s;
    QTest::newRow("java option before the jar")
        << u"-XX:OnError=calc -jar %loader"_s << true << u"\"-jar %loader\""_s;
    QTest::newRow("agent") << u"-javaagent:x.jar -jar %loader"_s << true << u"\"-jar %loader\""_s;
    QTest::newRow("argument file") << u"@argfile"_s << true << u"\"-jar %loader\""_s;
    QTest::newRow("argument file before the jar")
        << u"@argfile -jar %loader"_s << true << u"\"-jar %loader\""_s;
    QTest::newRow("class path") << u"-cp x -jar %loader"_s << true << u"\"-jar %loader\""_s;
    // By the same splitting, the second blank would put an empty argument between "-jar" and the
    // file, and java would take that empty word as the jar.
    QTest::newRow("two blanks after -jar") << u"-jar  %loader"_s << true << u"\"-jar %loader\""_s;
    QTest::newRow("upper case") << u"-JAR %loader"_s << true << u"\"-jar %loader\""_s;
    // "%loader" must be a whole word here. With a suffix it would name another file once the
    // placeholder is filled in.
    QTest::newRow("placeholder with a suffix") << u"-jar %loader.jar"_s << true << u"\"-jar %loader\""_s;
    QTest::newRow("%loader again") << u"-jar %loader --x %loader"_s << true << u"again"_s;
    // A repeat is found anywhere in the later text, even inside "--x=%loaderx", not just as a word
    // of its own.
    QTest::newRow("%loader inside a later word") << u"-jar %loader --x=%loaderx"_s << true << u"again"_s;
    // Reported as a forbidden character and not as a missing "-jar %loader", so the message points
    // at the tab, which looks like a blank on screen.
    QTest::newRow("tab, which is no separator") << u"-jar\t%loader"_s << true << u"U+0009"_s;
    QTest::newRow("tab among the installer's arguments") << u"-jar %loader a\tb"_s << true << u"U+0009"_s;
    // The parser keeps the blank after "CMD", and java would get an empty first argument.
    QTest::newRow("leading blank") << u" -jar %loader"_s << false << u"white space"_s;
    QTest::newRow("trailing blank") << u"-jar %loader "_s << false << u"white space"_s;
    QTest::newRow("line feed") << u"-jar %loader\nmod.jar"_s << false << u"line break"_s;
    QTest::newRow("carriage return and line feed") << u"-jar\r\n%loader"_s << false << u"line break"_s;
    // Toggled off for the parser because toUtf8() cannot carry half a surrogate pair: the bytes in
    // meta would no longer hold what this row is about.
    QTest::newRow("lone surrogate") << QString(u"-jar %loader "_s + QChar(0xdc00) + u"x"_s) << false
                                    << u"UTF-8"_s;
}

// corvane-publish writes only what the program reads, and the program refuses the same lines.
void TestSiteDocuments::installerArguments()
{
    QFETCH(QString, arguments);
    QFETCH(bool, inMeta);
    QFETCH(QString, reason);
    const QString problem = installerArgumentsProblem(arguments);
    if (reason.isEmpty())
        QCOMPARE(problem, QString());
    else
        QVERIFY2(problem.contains(reason), qPrintable(u"got: "_s + problem));
    // For the remaining rows the document would hold something other than these arguments, for
    // instance two lines instead of one, so the parser's answer would say nothing about the rule.
    if (!inMeta)
        return;

    // The id and the mod are plain valid names, so the CMD line is the only part that can be
    // refused.
    const QByteArray meta = "LIDx\nCMD" + arguments.toUtf8() + "\na.jar\n";
    ParseError error;
    const std::optional<MetaDocument> document = parseMeta(meta, &error);
    if (reason.isEmpty()) {
        QVERIFY2(document, qPrintable(error.reason));
        QCOMPARE(document->loaderCommand, arguments);
    } else {
        QVERIFY(!document);
        // The whole line including its tag is blamed. This exact comparison works for rows shorter
        // than the 120 characters at which a shown line is cut.
        QCOMPARE(error.line, quoted(u"CMD"_s + arguments));
        // The parser's reason must contain the rule's full text, which ties both sides to the same
        // rule instead of two that merely agree on these rows.
        QVERIFY2(error.reason.contains(problem), qPrintable(error.reason));
    }
}

void TestSiteDocuments::manifestRoundTrip()
{
    Manifest manifest = manifestFor(sampleMeta, 1797393517);
    // A file of 0 bytes is valid. The two blanks in the name show that a name is everything after
    // the size up to the line feed and is not split any further.
    manifest.mods << FileDigest{u"m\u00fcnchen  two blanks.jar"_s, 0, sha256({})};
    const QByteArray bytes = writeManifest(manifest);
    // Fixes the format byte for byte up to the first mod: version, sequence, the hash and size of
    // meta, then the loader. Hashes are written in lower-case hex, and the size stands before the
    // name.
    QVERIFY(bytes.startsWith("corvane-manifest 1\nsequence 1797393517\nmeta " + sha256(sampleMeta).toHex() +
                             ' ' + QByteArray::number(sampleMeta.size()) + "\nloader " +
                             sha256("loader").toHex() + " 6 loader.jar\nmod "));

    ParseError error;
    const std::optional<Manifest> parsed = parseManifest(bytes, &error);
    QVERIFY2(parsed, qPrintable(error.reason + u' ' + error.line));
    QCOMPARE(parsed->sequence, manifest.sequence);
    QCOMPARE(parsed->metaSha256, manifest.metaSha256);
    QCOMPARE(parsed->metaSize, manifest.metaSize);
    QVERIFY(parsed->loader);
    QCOMPARE(parsed->loader->name, u"loader.jar"_s);
    QCOMPARE(parsed->loader->sha256, sha256("loader"));
    // Two mods from sampleMeta and the one added above.
    QCOMPARE(parsed->mods.size(), 3);
    for (const FileDigest &mod : manifest.mods) {
        // Looked up by name, so this loop does not depend on the order in which the mods were
        // written. The result is a null pointer for an unknown name, as the check after the loop
        // expects.
        const FileDigest *found = parsed->mod(mod.name);
        QVERIFY2(found, qPrintable(mod.name));
        QCOMPARE(found->size, mod.size);
        QCOMPARE(found->sha256, mod.sha256);
    }
    QVERIFY(!parsed->mod(u"other.jar"_s));
    // Equal bytes show that parsing lost nothing and that writing puts the entries in a stable
    // order. A signature covers these bytes.
    QCOMPARE(writeManifest(*parsed), bytes);
}

void TestSiteDocuments::refusesManifest_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    const QByteArray hash = sha256("x").toHex();
    // The three lines that open a manifest. Most rows either spoil one of them with replace() or
    // append one more line, so that a single rule is at stake.
    const QByteArray head = "corvane-manifest 1\nsequence 5\nmeta " + hash + " 10\n";
    QTest::newRow("empty") << QByteArray() << u"line break"_s;
    // Without its last line feed the document counts as cut off. A transfer that stops in the
    // middle of a line is thereby noticed even when no signature is checked.
    QTest::newRow("cut short") << head.chopped(1) << u"line break"_s;
    // The first line "corvane-manifest 1" with its line feed is 19 bytes long, so mid(19) keeps
    // everything from "sequence" on.
    QTest::newRow("another format version") << "corvane-manifest 2\n" + head.mid(19) << u"first line"_s;
    // Unlike meta, which people may write by hand, a manifest has just one form of line end. The
    // CR becomes part of the first line, which then does not match.
    QTest::newRow("CR LF") << QByteArray(head).replace("\n", "\r\n") << u"first line"_s;
    QTest::newRow("no sequence") << "corvane-manifest 1\nmeta " + hash + " 10\nmod " + hash + " 1 a.jar\n"
                                 << u"sequence"_s;
    QTest::newRow("negative sequence")
        << QByteArray(head).replace("sequence 5", "sequence -5") << u"sequence"_s;
    // A number has only one accepted spelling, which keeps one content from having several valid
    // texts.
    QTest::newRow("sequence with leading zero")
        << QByteArray(head).replace("sequence 5", "sequence 05") << u"sequence"_s;
    // This is 2 to the power of 64, one more than a quint64 can hold. It must be refused and not
    // wrap around to 0, which would count as older than any other sequence.
    QTest::newRow("sequence too large")
        << QByteArray(head).replace("sequence 5", "sequence 18446744073709551616") << u"sequence"_s;
    QTest::newRow("no meta line") << "corvane-manifest 1\nsequence 5\nloader " + hash + " 1 loader.jar\n"
                                  << u"\"meta\""_s;
    QTest::newRow("meta with a name")
        << QByteArray(head).replace(" 10\n", " 10 meta\n") << u"SHA-256 and a size"_s;
    QTest::newRow("upper-case hex") << QByteArray(head).replace(hash, hash.toUpper()) << u"lower-case hex"_s;
    // Two digits fewer leave 62, and the reason names the 64 that a SHA-256 needs in hex.
    QTest::newRow("short hash") << QByteArray(head).replace(hash, hash.chopped(2)) << u"64"_s;
    QTest::newRow("size not a number") << QByteArray(head).replace(" 10\n", " 1e3\n") << u"size"_s;
    // This is 2 to the power of 63, one above the largest qint64. The size is held as a signed
    // number, so its limit is lower than that of the sequence.
    QTest::newRow("size too large") << QByteArray(head).replace(" 10\n", " 9223372036854775808\n")
                                    << u"size"_s;
    QTest::newRow("unknown line") << head + "note hello\n" << u"neither"_s;
    QTest::newRow("mod without a name") << head + "mod " + hash + " 1\n" << u"name"_s;
    QTest::newRow("mod in the parent") << head + "mod " + hash + " 1 ../x.jar\n" << u"path separator"_s;
    // Only the line feed ends a line, so the CR belongs to the name and is refused as white space
    // at its end.
    QTest::newRow("mod with a CR") << head + "mod " + hash + " 1 a.jar\r\n" << u"ends with white space"_s;
    QTest::newRow("player's own mod") << head + "mod " + hash + " 1 !mine.jar\n" << u"\"!\""_s;
    QTest::newRow("mod twice, other contents")
        << head + "mod " + hash + " 1 a.jar\nmod " + hash + " 2 a.jar\n"
        << u"twice, with different"_s;
    // The size is equal here and only the hash differs; the row before has it the other way round.
    // Either difference makes the repeat a contradiction.
    QTest::newRow("mod twice, other hash")
        << head + "mod " + hash + " 1 a.jar\nmod " + sha256("y").toHex() + " 1 a.jar\n"
        << u"twice, with different"_s;
    // The name runs to the end of the line: nothing strips it.
    QTest::newRow("mod with a trailing blank") << head + "mod " + hash + " 1 x.jar \n"
                                               << u"ends with white space"_s;
    QTest::newRow("mod named by a device") << head + "mod " + hash + " 1 Com1.jar\n" << u"\"COM1\""_s;
    QTest::newRow("mod with a trailing dot") << head + "mod " + hash + " 1 x.jar.\n" << u"ends with a dot"_s;
    QTest::newRow("mod with a pipe") << head + "mod " + hash + " 1 a|b.jar\n" << u"\"|\""_s;
    QTest::newRow("mod name after a byte order mark") << head + "mod " + hash + " 1 \xef\xbb\xbfmod.jar\n"
                                                      << u"U+FEFF"_s;
    QTest::newRow("mod name decomposed") << head + "mod " + hash + " 1 Cafe\xcc\x81.jar\n" << u"NFC"_s;
    QTest::newRow("mod name of 241 bytes") << head + "mod " + hash + " 1 " + QByteArray(241, 'm') + '\n'
                                           << u"240 bytes"_s;
    QTest::newRow("letter case pair") << head + "mod " + hash + " 1 A.jar\nmod " + hash + " 1 a.jar\n"
                                      << u"earlier \"A.jar\" only in letter case"_s;
    QTest::newRow("loader named by a device") << head + "loader " + hash + " 1 con\n" << u"\"CON\""_s;
    // Even an exact repeat of the loader line is refused, while a repeated mod line is merely
    // dropped. There is one loader or none.
    QTest::newRow("loader twice") << head + "loader " + hash + " 1 loader.jar\nloader " + hash +
                                         " 1 loader.jar\n"
                                  << u"twice"_s;
    QTest::newRow("name not UTF-8") << head + "mod " + hash + " 1 a\xff.jar\n" << u"UTF-8"_s;
}

// The same line twice names the same file with the same contents: it is fetched once.
void TestSiteDocuments::manifestListsAnExactRepeatOnce()
{
    // The line appears first and last with another mod between, so a repeat must be found among
    // all earlier entries and not just next to its twin. The first mention keeps its place: a, b.
    const QByteArray line = "mod " + sha256("a").toHex() + " 1 a.jar\n";
    const QByteArray bytes = "corvane-manifest 1\nsequence 5\nmeta " + sha256("x").toHex() + " 10\n" + line +
                             "mod " + sha256("b").toHex() + " 1 b.jar\n" + line;
    ParseError error;
    const std::optional<Manifest> manifest = parseManifest(bytes, &error);
    QVERIFY2(manifest, qPrintable(error.reason + u' ' + error.line));
    QCOMPARE(manifest->mods.size(), 2);
    QCOMPARE(manifest->mods.at(0).name, u"a.jar"_s);
    QCOMPARE(manifest->mods.at(1).name, u"b.jar"_s);
}

void TestSiteDocuments::refusesManifest()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    ParseError error;
    // The same error object is read on the next line, so the parser has to fill it on every
    // refusal in the table.
    QVERIFY(!parseManifest(bytes, &error));
    QVERIFY2(error.reason.contains(reason), qPrintable(error.reason));
}

// Makes the keys that later slots refer to by name. If one of them cannot be made, the failure
// here keeps Qt Test from running the other slots at all.
void TestSiteDocuments::initTestCase()
{
    // Returns instead of calling QSKIP, because a skip in this slot would skip the whole class,
    // including the parser tests that do not need minisign.
    if (!MinisignTool::isInstalled())
        return; // the signature cases skip themselves
    QVERIFY2(minisign.makeKey(u"owner"_s), qPrintable(minisign.lastError));
    QVERIFY2(minisign.makeKey(u"stranger"_s), qPrintable(minisign.lastError));
}

void TestSiteDocuments::checksManifest_data()
{
    QTest::addColumn<QByteArray>("meta");
    QTest::addColumn<QByteArray>("manifest");
    QTest::addColumn<QByteArray>("signature"); // null: the site has no manifest.minisig
    QTest::addColumn<QString>("publicKey");
    QTest::addColumn<quint64>("lastAccepted");
    QTest::addColumn<QString>("error"); // part of the error; empty: accepted

    // A skip in the table slot skips the test too, so checksManifest does not ask again. The rows
    // without a key are skipped along with the others.
    if (!MinisignTool::isInstalled())
        QSKIP("minisign is not installed; scripts/install-deps installs it");

    // Sequence 1000 is what the lastAccepted column is set against: 999 and 1000 let the manifest
    // pass, 1001 and 5000 do not.
    const QByteArray manifest = writeManifest(manifestFor(sampleMeta, 1000));
    const QByteArray signature = minisign.sign(u"owner"_s, manifest);
    QVERIFY2(!signature.isEmpty(), qPrintable(minisign.lastError));
    const QString key = minisign.publicKeyLine(u"owner"_s);
    // The program may be given either the bare base64 line or the complete file with its comment
    // line, so both forms get a row.
    const QString wholeKeyFile = QString::fromLatin1(minisign.publicKeyFile(u"owner"_s));

    QTest::newRow("good") << sampleMeta << manifest << signature << key << quint64(999) << QString();
    QTest::newRow("good, key given as the whole .pub file")
        << sampleMeta << manifest << signature << wholeKeyFile << quint64(0) << QString();
    // Only a smaller sequence counts as older. The same manifest is met again on each start until
    // the site publishes, so an equal number must pass.
    QTest::newRow("same sequence again")
        << sampleMeta << manifest << signature << key << quint64(1000) << QString();
    QTest::newRow("legacy signature") << sampleMeta << manifest << minisign.sign(u"owner"_s, manifest, true)
                                      << key << quint64(0) << QString();
    // A default QByteArray is null, which the test turns into a missing signature file. An empty
    // but non-null array would mean a file that exists and holds nothing.
    QTest::newRow("missing signature")
        << sampleMeta << manifest << QByteArray() << key << quint64(0) << u"not signed"_s;
    // The flipped name "rodium" still makes a well-formed manifest, so nothing but the signature
    // can notice the change.
    QTest::newRow("byte flipped in the manifest")
        << sampleMeta << flipped(manifest, manifest.indexOf("sodium")) << signature << key << quint64(0)
        << u"does not match"_s;
    QTest::newRow("manifest cut short")
        << sampleMeta << manifest.chopped(1) << signature << key << quint64(0) << u"does not match"_s;
    // Signature line: algorithm (2 bytes), key id (8), signature (64); then the global signature.
    QTest::newRow("byte flipped in the signature")
        << sampleMeta << manifest << flippedInBase64Line(signature, 1, 30) << key << quint64(0)
        << u"does not match"_s;
    // The signature was made over a hash of the manifest, while "Ed" claims it covers the manifest
    // directly. The claim is followed and the check fails.
    QTest::newRow("algorithm changed to legacy") << sampleMeta << manifest << withAlgorithm(signature, "Ed")
                                                 << key << quint64(0) << u"does not match"_s;
    QTest::newRow("unknown algorithm")
        << sampleMeta << manifest << withAlgorithm(signature, "Xx") << key << quint64(0) << u"algorithm"_s;
    // Decoded byte 4 lies in the key id, bytes 2 to 9. The id is compared before the signature, so
    // the error names another key.
    QTest::newRow("key id changed") << sampleMeta << manifest << flippedInBase64Line(signature, 1, 4) << key
                                    << quint64(0) << u"another key"_s;
    // The trusted comment begins with "timestamp:", 10 characters, so offset 11 hits the second
    // digit. Flipping its lowest bit gives another digit, such as 7 to 6. The manifest's own
    // signature still holds; only the global signature covers the comment.
    const qsizetype comment = signature.indexOf("timestamp:");
    QTest::newRow("trusted comment changed") << sampleMeta << manifest << flipped(signature, comment + 11)
                                             << key << quint64(0) << u"trusted comment"_s;
    QTest::newRow("global signature flipped")
        << sampleMeta << manifest << flippedInBase64Line(signature, 3, 9) << key << quint64(0)
        << u"trusted comment"_s;
    // Both algorithm names begin with "E", whose upper six bits are 17, the letter R in base64.
    // The signature line therefore starts with R, and the asterisk put there is outside the base64
    // alphabet.
    QTest::newRow("base64 garbled") << sampleMeta << manifest << QByteArray(signature).replace("\nR", "\n*")
                                    << key << quint64(0) << u"malformed"_s;
    QTest::newRow("wrong key") << sampleMeta << manifest << signature << minisign.publicKeyLine(u"stranger"_s)
                               << quint64(0) << u"another key"_s;
    // The owner's key id in front of another public key: only the signature check itself can tell.
    const QByteArray ownerBlob = QByteArray::fromBase64(key.toLatin1());
    const QByteArray strangerBlob = QByteArray::fromBase64(minisign.publicKeyLine(u"stranger"_s).toLatin1());
    // The first 10 bytes come from the owner and the rest from the stranger, so the id matches the
    // signature and the comparison of ids cannot catch it.
    const QString impostorKey = QString::fromLatin1((ownerBlob.left(10) + strangerBlob.mid(10)).toBase64());
    QTest::newRow("another key with the same id")
        << sampleMeta << manifest << signature << impostorKey << quint64(0) << u"does not match"_s;
    // The sequence 2000 is higher than the owner's 1000: a newer manifest gains nothing without
    // the right key.
    const QByteArray strangerManifest = writeManifest(manifestFor(sampleMeta, 2000));
    QTest::newRow("signed by a stranger")
        << sampleMeta << strangerManifest << minisign.sign(u"stranger"_s, strangerManifest) << key
        << quint64(0) << u"another key"_s;
    QTest::newRow("signature file garbled")
        << sampleMeta << manifest << "not a signature\n"_ba << key << quint64(0) << u"malformed"_s;
    QTest::newRow("built-in key garbled")
        << sampleMeta << manifest << signature << u"RWQ-not-base64"_s << quint64(0) << u"public key"_s;

    // A replay: an old, validly signed manifest (with its own old meta) served again.
    QTest::newRow("older manifest") << sampleMeta << manifest << signature << key << quint64(1001)
                                    << u"older"_s;
    // The replacement has the same length, so the size in the manifest still fits and only the
    // hash gives the other meta away.
    const QByteArray otherMeta = QByteArray(sampleMeta).replace("sodium-0.6.0", "sodium-0.5.0");
    QTest::newRow("manifest for another meta")
        << otherMeta << manifest << signature << key << quint64(0) << u"for another meta"_s;
    // Meta without its final line feed would parse to the same content. The check compares bytes
    // and refuses it all the same.
    QTest::newRow("meta cut short") << sampleMeta.chopped(1) << manifest << signature << key << quint64(0)
                                    << u"for another meta"_s;

    // Removing the last entry takes out "my mod (1).jar", the name the error must quote. The
    // manifest is signed afterwards, so the signature is valid and the gap itself is what is
    // refused.
    Manifest missingMod = manifestFor(sampleMeta, 1000);
    missingMod.mods.removeLast();
    const QByteArray missingModBytes = writeManifest(missingMod);
    QTest::newRow("mod of meta not listed")
        << sampleMeta << missingModBytes << minisign.sign(u"owner"_s, missingModBytes) << key << quint64(0)
        << u"\"my mod (1).jar\""_s;
    Manifest missingLoader = manifestFor(sampleMeta, 1000);
    missingLoader.loader.reset();
    const QByteArray missingLoaderBytes = writeManifest(missingLoader);
    QTest::newRow("loader not listed")
        << sampleMeta << missingLoaderBytes << minisign.sign(u"owner"_s, missingLoaderBytes) << key
        << quint64(0) << u"loader"_s;
    // The signature is made over the text with the extra line and holds. A valid signature does
    // not replace parsing.
    const QByteArray malformed = manifest + "junk\n";
    QTest::newRow("malformed but signed") << sampleMeta << malformed << minisign.sign(u"owner"_s, malformed)
                                          << key << quint64(0) << u"malformed"_s;
    const QByteArray badMeta = "LIDx\nCMD-jar %loader\n../up.jar\n"_ba;
    // Starts from a manifest for sampleMeta and swaps hash and size in its text for those of the
    // bad meta, so signature and meta hash both fit and only parsing meta is left to fail.
    const QByteArray badMetaManifest =
        writeManifest(manifestFor(sampleMeta, 1000))
            .replace(sha256(sampleMeta).toHex() + ' ' + QByteArray::number(sampleMeta.size()),
                     sha256(badMeta).toHex() + ' ' + QByteArray::number(badMeta.size()));
    QTest::newRow("malformed meta") << badMeta << badMetaManifest
                                    << minisign.sign(u"owner"_s, badMetaManifest) << key << quint64(0)
                                    << u"\"../up.jar\""_s;

    // Without a key the signature is not looked at, but meta must still be the one listed.
    QTest::newRow("no key, no signature")
        << sampleMeta << manifest << QByteArray() << QString() << quint64(0) << QString();
    QTest::newRow("no key, bad signature ignored")
        << sampleMeta << manifest << "garbage"_ba << QString() << quint64(0) << QString();
    // Leaving out the key switches off the signature check alone; the comparison with meta, and in
    // the next row the sequence, still apply.
    QTest::newRow("no key, another meta")
        << otherMeta << manifest << QByteArray() << QString() << quint64(0) << u"for another meta"_s;
    QTest::newRow("no key, rollback")
        << sampleMeta << manifest << QByteArray() << QString() << quint64(5000) << u"older"_s;
}

void TestSiteDocuments::checksManifest()
{
    QFETCH(QByteArray, meta);
    QFETCH(QByteArray, manifest);
    QFETCH(QByteArray, signature);
    QFETCH(QString, publicKey);
    QFETCH(quint64, lastAccepted);
    QFETCH(QString, error);

    // A null array stands for a file the site does not have and is passed as a null pointer. The
    // "garbled" rows pass a real file with bad contents, which is a different error.
    const ManifestCheck check =
        checkManifest(meta, manifest, signature.isNull() ? nullptr : &signature, publicKey, lastAccepted);
    if (error.isEmpty()) {
        QVERIFY2(check.error.isEmpty(), qPrintable(check.error));
        QVERIFY(check.manifest);
        // Holds because each accepted row uses the manifest with sequence 1000. A new accepted row
        // with another number needs a column for it.
        QCOMPARE(check.manifest->sequence, quint64(1000));
        QCOMPARE(check.manifest->metaSha256, sha256(meta));
        QVERIFY(check.manifest->mod(u"my mod (1).jar"_s));
    } else {
        QVERIFY2(check.error.contains(error), qPrintable(check.error));
        // A refusal must leave no manifest behind, so a caller that forgets to read the error has
        // nothing to work with.
        QVERIFY(!check.manifest);
    }
}

void TestSiteDocuments::verifiesWhatMinisignSigned_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("legacy");
    QTest::newRow("prehashed") << "some bytes\n"_ba << false;
    QTest::newRow("legacy") << "some bytes\n"_ba << true;
    // With no bytes at all the signature still covers a definite message, so an empty file can be
    // signed and checked like any other.
    QTest::newRow("empty file") << ""_ba << false;
    QTest::newRow("binary, 1 MiB") << QByteArray(1 << 20, '\xa5') << false;
}

// Against minisign's own signatures with the library call the program uses, and its refusals.
void TestSiteDocuments::verifiesWhatMinisignSigned()
{
    if (!MinisignTool::isInstalled())
        QSKIP("minisign is not installed; scripts/install-deps installs it");
    QFETCH(QByteArray, message);
    QFETCH(bool, legacy);
    const QByteArray signature = minisign.sign(u"owner"_s, message, legacy);
    QVERIFY2(!signature.isEmpty(), qPrintable(minisign.lastError));
    QVERIFY(signature.contains(legacy ? "\nRW" : "\nRU")); // "Ed" or "ED" in base64
    QCOMPARE(verifySignature(message, signature, minisign.publicKeyLine(u"owner"_s)), QString());
    QVERIFY(!verifySignature(message + 'x', signature, minisign.publicKeyLine(u"owner"_s)).isEmpty());
    // minisign writes its lines with the platform's line ends (CR LF on Windows): either kind is
    // the same signature.
    const QByteArray unixLines = QByteArray(signature).replace("\r\n", "\n");
    QCOMPARE(verifySignature(message, unixLines, minisign.publicKeyLine(u"owner"_s)), QString());
    QCOMPARE(verifySignature(message, QByteArray(unixLines).replace('\n', "\r\n"),
                             minisign.publicKeyLine(u"owner"_s)),
             QString());
}

void TestSiteDocuments::minisignAcceptsOurSignature()
{
    if (!MinisignTool::isInstalled())
        QSKIP("minisign is not installed; scripts/install-deps installs it");
    QString reason;
    // Reads the unprotected file that minisign wrote in initTestCase, so key file and signature
    // are checked against the tool in both directions.
    const auto key = Minisign::parseSecretKey(readFile(minisign.secretKeyPath(u"owner"_s)), &reason);
    QVERIFY2(key, qPrintable(reason));
    const QByteArray message = writeManifest(manifestFor(sampleMeta, 77));
    const QByteArray signature = Minisign::sign(message, *key, u"timestamp:77\tfile:manifest\tprehashed"_s);
    QVERIFY2(minisign.verifies(u"owner"_s, message, signature), qPrintable(minisign.lastError));
    // After a successful check lastError holds the tool's output, in which minisign prints the
    // trusted comment. The tab has to survive, as it separates the fields.
    QVERIFY(minisign.lastError.contains(u"timestamp:77\tfile:manifest"_s));
    QVERIFY(!minisign.verifies(u"stranger"_s, message, signature));
    QVERIFY(!minisign.verifies(u"owner"_s, flipped(message, 3), signature));

    // A damaged key is refused rather than used to make signatures nobody can check.
    QByteArray damaged = readFile(minisign.secretKeyPath(u"owner"_s));
    // The offset of the second line, where the base64 text begins; the comment line before it is
    // kept unchanged.
    const qsizetype line = damaged.indexOf('\n') + 1;
    QByteArray blob = QByteArray::fromBase64(damaged.mid(line).trimmed());
    // The fields before the seed take 2 + 2 + 2 bytes, 32 of salt, 16 of limits and 8 of key id,
    // 62 in all. The seed is bytes 62 to 93, so 70 is inside it. The stored checksum is left as it
    // was and no longer fits.
    blob[70] = char(blob.at(70) ^ 1); // inside the secret key's seed
    damaged = damaged.left(line) + blob.toBase64() + '\n';
    QVERIFY(!Minisign::parseSecretKey(damaged, &reason));
    QVERIFY2(reason.contains(u"damaged"_s), qPrintable(reason));
}

void TestSiteDocuments::readsPasswordProtectedKey()
{
    if (!MinisignTool::isInstalled())
        QSKIP("minisign is not installed; scripts/install-deps installs it");
    // Made here and not in initTestCase, since only this test needs it.
    QVERIFY2(minisign.makeKey(u"locked"_s, "correct horse"), qPrintable(minisign.lastError));
    const QByteArray file = readFile(minisign.secretKeyPath(u"locked"_s));
    QVERIFY(Minisign::secretKeyNeedsPassword(file));
    QVERIFY(!Minisign::secretKeyNeedsPassword(readFile(minisign.secretKeyPath(u"owner"_s))));

    QString reason;
    // The parser without a password must say that one is needed, which differs from the "damaged"
    // it reports for a broken file.
    QVERIFY(!Minisign::parseSecretKey(file, &reason));
    QVERIFY2(reason.contains(u"password"_s), qPrintable(reason));
    // A wrong password decrypts to a key whose checksum does not fit. The caller needs the exact
    // text "wrong password", so it is compared as a whole.
    QVERIFY(!Minisign::decryptSecretKey(file, "wrong horse", &reason));
    QCOMPARE(reason, u"wrong password"_s);
    const auto key = Minisign::decryptSecretKey(file, "correct horse", &reason);
    QVERIFY2(key, qPrintable(reason));
    const QByteArray message = "signed with a locked key\n"_ba;
    // Signing with the decrypted key and letting minisign check the result proves that the right
    // key came out, not just one with a fitting checksum.
    QVERIFY2(minisign.verifies(u"locked"_s, message, Minisign::sign(message, *key, u"t"_s)),
             qPrintable(minisign.lastError));
}

void TestSiteDocuments::newKeyFilesAreMinisigns_data()
{
    QTest::addColumn<QByteArray>("password"); // empty: unprotected, as "minisign -G -W"
    QTest::newRow("protected by a password") << "correct horse"_ba;
    QTest::newRow("without a password") << QByteArray();
}

// Laid out byte for byte as minisign's own files of the same kind, and read back as the same key.
void TestSiteDocuments::newKeyFilesAreMinisigns()
{
    if (!MinisignTool::isInstalled())
        QSKIP("minisign is not installed; scripts/install-deps installs it");
    QFETCH(QByteArray, password);
    const QString theirs = password.isEmpty() ? u"owner"_s : u"locked-layout"_s;
    if (!password.isEmpty())
        QVERIFY2(minisign.makeKey(theirs, password), qPrintable(minisign.lastError));
    const auto key = Minisign::generateKey();
    QVERIFY(key);
    QString reason;
    const std::optional<QByteArray> secretFile = Minisign::secretKeyFile(*key, password, &reason);
    QVERIFY2(secretFile, qPrintable(reason));
    const QByteArray publicFile = Minisign::publicKeyFile(*key);

    // minisign names the key id in the comment: the id as a little-endian number, in hex.
    auto commentFits = [](const QByteArray &file) {
        // minisign ends its lines as the platform does: CR LF on Windows.
        const QByteArrayList lines = QByteArray(file).replace("\r\n", "\n").split('\n');
        const QByteArray id = QByteArray::fromBase64(lines.value(1)).mid(2, 8);
        QByteArray bigEndian;
        for (qsizetype i = id.size() - 1; i >= 0; --i)
            bigEndian += id.at(i);
        return lines.value(0) ==
               "untrusted comment: minisign public key " +
                   QByteArray::number(bigEndian.toHex().toULongLong(nullptr, 16), 16).toUpper();
    };
    QVERIFY(commentFits(minisign.publicKeyFile(theirs)));
    QVERIFY2(commentFits(publicFile), publicFile.constData());

    const QByteArrayList ourLines = secretFile->split('\n');
    const QByteArrayList theirLines =
        readFile(minisign.secretKeyPath(theirs)).replace("\r\n", "\n").split('\n');
    QCOMPARE(ourLines.size(), theirLines.size());
    QCOMPARE(ourLines.at(0), theirLines.at(0));
    const QByteArray ours = QByteArray::fromBase64(ourLines.at(1));
    const QByteArray their = QByteArray::fromBase64(theirLines.at(1));
    QCOMPARE(ours.size(), their.size());
    QCOMPARE(ours.left(6).toHex(), their.left(6).toHex());         // algorithm, password scheme, checksum
    QCOMPARE(ours.mid(38, 16).toHex(), their.mid(38, 16).toHex()); // scrypt's limits
    if (password.isEmpty())
        QCOMPARE(ours.mid(6, 32), QByteArray(32, '\0')); // no salt
    else
        QVERIFY(ours.mid(6, 32) != their.mid(6, 32));

    const auto publicKey = Minisign::parsePublicKey(QString::fromLatin1(publicFile));
    QVERIFY(publicKey);
    QCOMPARE(publicKey->keyId, key->keyId);
    QCOMPARE(publicKey->key, key->secretKey.right(32));
    const auto readBack = Minisign::decryptSecretKey(*secretFile, password, &reason);
    QVERIFY2(readBack, qPrintable(reason));
    QCOMPARE(readBack->keyId, key->keyId);
    QCOMPARE(readBack->secretKey, key->secretKey);
    if (!password.isEmpty()) {
        QVERIFY(!Minisign::decryptSecretKey(*secretFile, password + '!', &reason));
        QCOMPARE(reason, u"wrong password"_s);
    }
    const auto another = Minisign::generateKey();
    QVERIFY(another->keyId != key->keyId && another->secretKey != key->secretKey);
}

// The glob must cover the whole path. "*" and "?" stay inside one segment, and only "**" standing
// alone as a segment spans folders.
void TestSiteDocuments::globMatches_data()
{
    QTest::addColumn<QString>("glob");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("matches");

    QTest::newRow("exact") << u"options.txt"_s << u"options.txt"_s << true;
    QTest::newRow("exact, deeper path") << u"options.txt"_s << u"config/options.txt"_s << false;
    QTest::newRow("letter case counts") << u"Options.txt"_s << u"options.txt"_s << false;
    QTest::newRow("extension star") << u"options.*"_s << u"options.txt"_s << true;
    QTest::newRow("star takes dots") << u"options.*"_s << u"options.txt.bak"_s << true;
    QTest::newRow("star needs the dot") << u"options.*"_s << u"optionsof.txt"_s << false;
    QTest::newRow("star may be empty") << u"options.txt*"_s << u"options.txt"_s << true;
    QTest::newRow("folder and star") << u"config/*.toml"_s << u"config/a.toml"_s << true;
    QTest::newRow("star stays in its segment") << u"config/*.toml"_s << u"config/sub/a.toml"_s << false;
    QTest::newRow("lone star, two segments") << u"*"_s << u"a/b"_s << false;
    // Inside a segment two stars mean the same as one, so "con**.toml" finds config.toml, while
    // the next row shows that they still do not cross a slash.
    QTest::newRow("two stars in a row are one star") << u"con**.toml"_s << u"config.toml"_s << true;
    QTest::newRow("two stars in a row stay in the segment") << u"c**.toml"_s << u"c/x.toml"_s << false;
    QTest::newRow("star star, anything") << u"**"_s << u"a/b/c"_s << true;
    QTest::newRow("leading star star, no folder") << u"**/x"_s << u"x"_s << true;
    QTest::newRow("leading star star, folders") << u"**/x"_s << u"a/b/x"_s << true;
    QTest::newRow("leading star star, whole segment only") << u"**/x"_s << u"a/bx"_s << false;
    QTest::newRow("inner star star, none") << u"a/**/b"_s << u"a/b"_s << true;
    QTest::newRow("inner star star, several") << u"a/**/b"_s << u"a/x/y/b"_s << true;
    QTest::newRow("inner star star, wrong end") << u"a/**/b"_s << u"a/x/y/c"_s << false;
    QTest::newRow("star star then star") << u"config/**/*.json5"_s << u"config/x/y/z.json5"_s << true;
    QTest::newRow("star star twice") << u"**/**"_s << u"a"_s << true;
    QTest::newRow("star backs off") << u"a*b*c"_s << u"aXbYbZc"_s << true;
    QTest::newRow("star backs off, no end") << u"a*b*c"_s << u"aXbYcZ"_s << false;
    // The star has to give way step by step. Taken as empty, "ab" meets "aa" and fails; after one
    // letter it fails again; after two, the rest is "ab" and fits.
    QTest::newRow("star then same letters") << u"*ab"_s << u"aaab"_s << true;
    QTest::newRow("question mark") << u"?.txt"_s << u"a.txt"_s << true;
    QTest::newRow("question mark is one character") << u"?.txt"_s << u"ab.txt"_s << false;
    QTest::newRow("question mark needs a character") << u"a?"_s << u"a"_s << false;
    QTest::newRow("question mark, not a slash") << u"a?b"_s << u"a/b"_s << false;
    // The emoji takes two 16-bit units in a QString but counts as one character for the question
    // mark.
    QTest::newRow("question mark, beyond 16 bits") << u"?.txt"_s << u"\U0001F600.txt"_s << true;
    QTest::newRow("star per segment") << u"*/*"_s << u"a/b"_s << true;
    QTest::newRow("star per segment, one segment") << u"*/*"_s << u"a"_s << false;
    // The slash leaves an empty last segment in the glob, which no file name can fill. To take in
    // a folder's files the glob needs a star after it.
    QTest::newRow("trailing slash names no file") << u"config/"_s << u"config/a"_s << false;
    QTest::newRow("empty glob") << QString() << u"a"_s << false;
    QTest::newRow("blanks and non-ASCII")
        << u"resourcepacks/Faithful *.zip"_s << u"resourcepacks/Faithful 32x.zip"_s << true;
}

void TestSiteDocuments::globMatches()
{
    QFETCH(QString, glob);
    QFETCH(QString, path);
    QFETCH(bool, matches);
    // The function is called with its namespace because the test method of the same name would
    // hide it.
    QCOMPARE(SiteDocuments::globMatches(glob, path), matches);
}

void TestSiteDocuments::globMayMatchBelow_data()
{
    QTest::addColumn<QString>("glob");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("mayMatch");

    QTest::newRow("a file in it") << u"config/.x/a.json"_s << u"config/.x"_s << true;
    QTest::newRow("deeper") << u"config/.x/a.json"_s << u"config"_s << true;
    QTest::newRow("another folder") << u"config/.x/a.json"_s << u"config/.y"_s << false;
    QTest::newRow("the folder itself, nothing below") << u"config/.x"_s << u"config/.x"_s << false;
    QTest::newRow("star in the folder's name") << u".mine*/*.json"_s << u".minecraft"_s << true;
    QTest::newRow("any folders") << u"**/.data.json"_s << u".a/b/c"_s << true;
    QTest::newRow("trailing any folders") << u".a/**"_s << u".a/b"_s << true;
    QTest::newRow("any folders, then a mismatch") << u"**/x/y"_s << u"a/b"_s << true;
    QTest::newRow("too deep for the pattern") << u"*/*.json"_s << u"a/b"_s << false;
}

void TestSiteDocuments::globMayMatchBelow()
{
    QFETCH(QString, glob);
    QFETCH(QString, folder);
    QFETCH(bool, mayMatch);
    QCOMPARE(SiteDocuments::globMayMatchBelow(glob, folder), mayMatch);
}

void TestSiteDocuments::fileListRoundTrip()
{
    FileList list;
    // The list repeats sequence, hash and size of the manifest it belongs to. Here they are made
    // up, since parsing alone does not compare them; checkFileList does.
    list.sequence = 1797393517;
    list.manifestSha256 = sha256("manifest");
    list.manifestSize = 8;
    // The entries cover both modes, an empty file, blanks and non-ASCII letters. The sizes fit the
    // made-up contents: "{ }" is 3 bytes and "packs" 5.
    list.files << ListedFile{u"config/sodium-options.json"_s, FileMode::Sync, 3, sha256("{ }")}
               << ListedFile{u"options.txt"_s, FileMode::Once, 0, sha256({})}
               << ListedFile{u"resourcepacks/Faithful 32x.zip"_s, FileMode::Sync, 5, sha256("packs")}
               // The program's own names count at the top of the profile only.
               << ListedFile{u"config/loader.jar"_s, FileMode::Sync, 1, sha256("l")}
               << ListedFile{u"kubejs/m\u00fcnchen  two blanks.js"_s, FileMode::Once, 2, sha256("js")};
    const QByteArray bytes = writeFileList(list);
    // Fixes the format: the same layout as in a manifest, but each entry begins with its mode,
    // "sync" or "once", in lower case.
    QVERIFY(bytes.startsWith("corvane-files 1\nsequence 1797393517\nmanifest " + sha256("manifest").toHex() +
                             " 8\nsync " + sha256("{ }").toHex() + " 3 config/sodium-options.json\nonce " +
                             sha256({}).toHex() + " 0 options.txt\n"));
    QVERIFY(bytes.endsWith(" kubejs/m\xc3\xbc"
                           "nchen  two blanks.js\n"));

    ParseError error;
    const std::optional<FileList> parsed = parseFileList(bytes, &error);
    QVERIFY2(parsed, qPrintable(error.reason + u' ' + error.line));
    QCOMPARE(parsed->sequence, list.sequence);
    QCOMPARE(parsed->manifestSha256, list.manifestSha256);
    QCOMPARE(parsed->manifestSize, list.manifestSize);
    QCOMPARE(parsed->files.size(), list.files.size());
    for (const ListedFile &file : list.files) {
        // Looked up by the full path with slashes, so the order of the entries plays no part here.
        const ListedFile *found = parsed->file(file.path);
        QVERIFY2(found, qPrintable(file.path));
        QCOMPARE(found->mode, file.mode);
        QCOMPARE(found->size, file.size);
        QCOMPARE(found->sha256, file.sha256);
    }
    // The lookup is exact in letter case, although the parser refuses two paths that differ only
    // in that.
    QVERIFY(!parsed->file(u"Options.txt"_s));
    QCOMPARE(writeFileList(*parsed), bytes);
}

void TestSiteDocuments::refusesFileList_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    const QByteArray hash = sha256("x").toHex();
    // The lines every valid list opens with. A row adds an entry to them or spoils one, so that
    // the wanted rule is the one that answers.
    const QByteArray head = "corvane-files 1\nsequence 5\nmanifest " + hash + " 10\n";
    const QByteArray sync = "sync " + hash + " 1 ";
    QTest::newRow("empty") << QByteArray() << u"line break"_s;
    QTest::newRow("cut short") << (head + sync + "a.txt").chopped(1) << u"line break"_s;
    // The one long entry brings the document over the limit. The reason shows that the size is
    // checked before the lines are, since the path alone would break the 240-byte rule.
    QTest::newRow("larger than 16 MiB") << head + sync + QByteArray(maxFileListSize, 'a') + '\n'
                                        << u"larger than"_s;
    // "corvane-files 1" and its line feed are 16 bytes, so mid(16) keeps the text from "sequence"
    // on. The next row puts a manifest's first line there, so one document cannot pass for the
    // other.
    QTest::newRow("another format version") << "corvane-files 2\n" + head.mid(16) << u"first line"_s;
    QTest::newRow("a manifest") << "corvane-manifest 1\n" + head.mid(16) << u"first line"_s;
    QTest::newRow("CR LF") << QByteArray(head).replace("\n", "\r\n") << u"first line"_s;
    // Two good lines without the third are reported as a problem of the opening lines as a whole,
    // not as a missing "manifest".
    QTest::newRow("only two lines") << "corvane-files 1\nsequence 5\n"_ba << u"first line"_s;
    QTest::newRow("no sequence") << "corvane-files 1\nmanifest " + hash + " 10\n" + sync + "a\n"
                                 << u"sequence"_s;
    QTest::newRow("sequence with leading zero")
        << QByteArray(head).replace("sequence 5", "sequence 05") << u"sequence"_s;
    QTest::newRow("no manifest line") << "corvane-files 1\nsequence 5\n" + sync + "a\n" << u"\"manifest\""_s;
    QTest::newRow("manifest line with a name")
        << QByteArray(head).replace(" 10\n", " 10 manifest\n") << u"\"manifest\""_s;
    QTest::newRow("manifest line for meta")
        << QByteArray(head).replace("manifest ", "meta ") << u"\"manifest\""_s;
    QTest::newRow("manifest hash in upper case")
        << QByteArray(head).replace(hash, hash.toUpper()) << u"lower-case hex"_s;
    QTest::newRow("manifest size not a number") << QByteArray(head).replace(" 10\n", " ten\n") << u"size"_s;
    QTest::newRow("a mod line") << head + "mod " + hash + " 1 a.jar\n" << u"neither"_s;
    QTest::newRow("keyword in upper case") << head + "SYNC " + hash + " 1 a.txt\n" << u"neither"_s;
    QTest::newRow("blank line") << head + "\n" << u"neither"_s;
    QTest::newRow("no path") << head + "sync " + hash + " 1\n" << u"a size and a path"_s;
    QTest::newRow("empty path") << head + sync + "\n" << u"the path is empty"_s;
    QTest::newRow("short hash") << head + "sync " + hash.chopped(2) + " 1 a.txt\n" << u"64"_s;
    // Fields are separated by exactly one blank. The second one makes the size field empty, and
    // the message speaks of the size.
    QTest::newRow("two blanks before the size") << head + "sync " + hash + "  1 a.txt\n" << u"size"_s;
    QTest::newRow("size with a sign") << head + "once " + hash + " +1 a.txt\n" << u"size"_s;
    // The path is split at slashes and each part must be a valid name. A leading slash makes the
    // first part empty, so absolute paths need no rule of their own.
    QTest::newRow("absolute path") << head + sync + "/etc/passwd\n" << u"the name is empty"_s;
    QTest::newRow("path into the parent") << head + sync + "config/../../x\n" << u"its parent"_s;
    QTest::newRow("backslash") << head + sync + "config\\a.toml\n" << u"path separator"_s;
    QTest::newRow("drive") << head + sync + "C:/x\n" << u"\":\""_s;
    QTest::newRow("empty segment") << head + sync + "config//a.toml\n" << u"the name is empty"_s;
    QTest::newRow("trailing slash") << head + sync + "config/\n" << u"the name is empty"_s;
    // The mark protects a folder as well as a file, so it is refused at the start of each segment
    // and not only in the last.
    QTest::newRow("player's own folder") << head + sync + "!mine/a.txt\n" << u"\"!\""_s;
    QTest::newRow("player's own file in a folder") << head + sync + "config/!x.toml\n" << u"\"!\""_s;
    // Mods come from meta and the manifest. The comparison ignores letter case because Windows and
    // macOS usually treat "Mods" and "mods" as one folder; the bare name is refused as well, since
    // a file there would block the folder.
    QTest::newRow("in mods") << head + sync + "mods/x.jar\n" << u"\"mods\" folder"_s;
    QTest::newRow("in Mods") << head + sync + "Mods/x.jar\n" << u"\"mods\" folder"_s;
    QTest::newRow("mods itself") << head + sync + "MODS\n" << u"\"mods\" folder"_s;
    // These names are taken at the top of the profile, in any letter case, as "Loader.jar" shows.
    // fileListRoundTrip has "config/loader.jar" as the accepted counterpart.
    for (const char *own : {"corvane.log", "Loader.jar", "site-sequence", "installed-files"})
        QTest::addRow("program's own %s", own) << head + sync + own + '\n' << u"the program itself"_s;
    QTest::newRow("device name in a folder") << head + sync + "config/nul.txt\n" << u"\"NUL\""_s;
    QTest::newRow("folder named by a device") << head + sync + "aux/a.txt\n" << u"\"AUX\""_s;
    QTest::newRow("trailing dot") << head + sync + "config/a.toml.\n" << u"ends with a dot"_s;
    QTest::newRow("folder with a trailing blank") << head + sync + "config /a.toml\n"
                                                  << u"ends with white space"_s;
    QTest::newRow("CR before the line break") << head + sync + "a.txt\r\n" << u"ends with white space"_s;
    QTest::newRow("invisible character") << head + sync + "a\xe2\x80\x8b.txt\n" << u"U+200B"_s;
    // The literal is split because the "a" of the path is a hex digit and would otherwise be read
    // as part of the escape \xbf.
    QTest::newRow("byte order mark before the path") << head + sync +
                                                            "\xef\xbb\xbf"
                                                            "a.txt\n"
                                                     << u"U+FEFF"_s;
    QTest::newRow("decomposed folder") << head + sync + "Cafe\xcc\x81/a.txt\n" << u"NFC"_s;
    // The limit holds for each segment, not for the path: the folder "config" is fine and the file
    // name is one byte too long.
    QTest::newRow("segment of 241 bytes") << head + sync + "config/" + QByteArray(241, 'c') + '\n'
                                          << u"240 bytes"_s;
    QTest::newRow("not UTF-8") << head + sync + "a\xff.txt\n" << u"UTF-8"_s;
    QTest::newRow("twice, other contents")
        << head + sync + "a.txt\nsync " + sha256("y").toHex() + " 1 a.txt\n"
        << u"twice, differently"_s;
    // Hash and size are the same, but one line wants the file kept in step and the other wants it
    // written once. The parser does not choose between them.
    QTest::newRow("twice, other mode") << head + sync + "a.txt\nonce " + hash + " 1 a.txt\n"
                                       << u"twice, differently"_s;
    // The reason names the two clashing segments and then the earlier path. For a file at the top
    // they are the same text, so "A.txt" appears twice.
    QTest::newRow("letter case pair") << head + sync + "A.txt\n" + sync + "a.txt\n"
                                      << u"\"a.txt\" differs from \"A.txt\" in the earlier \"A.txt\""_s;
    QTest::newRow("non-ASCII letter case pair")
        << head + sync + "\xc3\x89t\xc3\xa9/a\n" + sync + "\xc3\xa9t\xc3\xa9/b\n"
        << u"only in letter case"_s;
    // The full paths differ in more than letter case, so comparing them whole would miss this.
    // Each folder along the way is compared: "Config" and "config" would be one folder on some
    // systems and two on others.
    QTest::newRow("folders differ in letter case")
        << head + sync + "Config/a.toml\n" + sync + "config/b.toml\n"
        << u"\"config\" differs from \"Config\" in the earlier \"Config/a.toml\""_s;
    QTest::newRow("deeper folders differ in letter case")
        << head + sync + "config/Sub/a\n" + sync + "config/sub/b\n"
        << u"\"sub\" differs from \"Sub\""_s;
    // A name cannot be a file and a folder at once. Both orders are tested because the clash shows
    // either when a folder is needed or when a file is added, and the two reasons differ.
    QTest::newRow("a file, then a folder of that name") << head + sync + "config\n" + sync + "config/a.toml\n"
                                                        << u"the earlier \"config\" is a file"_s;
    QTest::newRow("a folder, then a file of that name") << head + sync + "config/a.toml\n" + sync + "config\n"
                                                        << u"the earlier \"config/a.toml\" needs a folder"_s;
    // Two rules meet here, since "Config" is a file and "config" a folder. The difference in
    // letter case is the reason given.
    QTest::newRow("a file, then a folder differing in letter case")
        << head + sync + "Config\n" + sync + "config/a.toml\n"
        << u"only in letter case"_s;
}

void TestSiteDocuments::refusesFileList()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    ParseError error;
    QVERIFY(!parseFileList(bytes, &error));
    // Only a fragment of the reason is compared, so its wording can change around the fixed words
    // of the table.
    QVERIFY2(error.reason.contains(reason), qPrintable(error.reason));
}

void TestSiteDocuments::fileListListsAnExactRepeatOnce()
{
    // As with the manifest, the repeat is separated from its twin by another entry. The first
    // mention keeps its place and mode.
    const QByteArray line = "once " + sha256("a").toHex() + " 1 options.txt\n";
    const QByteArray bytes = "corvane-files 1\nsequence 5\nmanifest " + sha256("x").toHex() + " 10\n" + line +
                             "sync " + sha256("b").toHex() + " 1 config/b.toml\n" + line;
    ParseError error;
    const std::optional<FileList> list = parseFileList(bytes, &error);
    QVERIFY2(list, qPrintable(error.reason + u' ' + error.line));
    QCOMPARE(list->files.size(), 2);
    QCOMPARE(list->files.at(0).path, u"options.txt"_s);
    QCOMPARE(list->files.at(0).mode, FileMode::Once);
    QCOMPARE(list->files.at(1).path, u"config/b.toml"_s);
}

void TestSiteDocuments::checksFileList_data()
{
    QTest::addColumn<QByteArray>("fileList");
    QTest::addColumn<QByteArray>("signature"); // null: the site has no files.minisig
    QTest::addColumn<QString>("publicKey");
    QTest::addColumn<QByteArray>("manifest");
    QTest::addColumn<QString>("error"); // part of the error; empty: accepted

    if (!MinisignTool::isInstalled())
        QSKIP("minisign is not installed; scripts/install-deps installs it");

    const QByteArray manifest = writeManifest(manifestFor(sampleMeta, 1000));
    // Builds a list that fits the given manifest bytes by hash and size. The sequence is passed
    // separately so that a row can make it disagree with the manifest.
    auto listFor = [](const QByteArray &manifestBytes, quint64 sequence) {
        FileList list;
        list.sequence = sequence;
        list.manifestSha256 = sha256(manifestBytes);
        list.manifestSize = manifestBytes.size();
        list.files << ListedFile{u"config/a.toml"_s, FileMode::Sync, 1, sha256("a")}
                   << ListedFile{u"options.txt"_s, FileMode::Once, 1, sha256("o")};
        return writeFileList(list);
    };
    const QByteArray list = listFor(manifest, 1000);
    const QByteArray signature = minisign.sign(u"owner"_s, list);
    QVERIFY2(!signature.isEmpty(), qPrintable(minisign.lastError));
    const QString key = minisign.publicKeyLine(u"owner"_s);

    QTest::newRow("good") << list << signature << key << manifest << QString();
    QTest::newRow("missing signature") << list << QByteArray() << key << manifest << u"not signed"_s;
    // Each document has a signature of its own: one cannot stand in for another.
    QTest::newRow("the manifest's signature")
        << list << minisign.sign(u"owner"_s, manifest) << key << manifest << u"does not match"_s;
    // The "o" becomes an "n", so the list reads "nptions.txt" and is still well-formed; only the
    // signature tells.
    QTest::newRow("byte flipped in the list")
        << flipped(list, list.indexOf("options")) << signature << key << manifest << u"does not match"_s;
    QTest::newRow("signed by a stranger")
        << list << minisign.sign(u"stranger"_s, list) << key << manifest << u"another key"_s;
    // "delete" is no mode a list knows. The owner's signature covers the line, and the list is
    // refused all the same.
    const QByteArray malformed = list + "delete " + sha256("x").toHex() + " 1 a\n";
    QTest::newRow("malformed but signed")
        << malformed << minisign.sign(u"owner"_s, malformed) << key << manifest << u"malformed"_s;

    // A validly signed list of another publish, served beside this manifest.
    const QByteArray otherManifest = writeManifest(manifestFor(sampleMeta, 999));
    const QByteArray otherList = listFor(otherManifest, 999);
    QTest::newRow("list of another manifest")
        << otherList << minisign.sign(u"owner"_s, otherList) << key << manifest << u"another manifest"_s;
    // Hash and size fit the manifest here and only the sequence is wrong, so the check must
    // compare it on its own.
    const QByteArray otherSequence = listFor(manifest, 1001);
    QTest::newRow("list with another sequence") << otherSequence << minisign.sign(u"owner"_s, otherSequence)
                                                << key << manifest << u"another manifest"_s;
    // List and signature are good; the manifest beside them has lost its last byte, so neither the
    // size nor the hash in the list fits.
    QTest::newRow("manifest cut short")
        << list << signature << key << manifest.chopped(1) << u"another manifest"_s;

    QTest::newRow("no key, no signature") << list << QByteArray() << QString() << manifest << QString();
    QTest::newRow("no key, bad signature ignored")
        << list << "garbage"_ba << QString() << manifest << QString();
    // Without a key the list must still belong to this manifest, as the manifest must to its meta.
    QTest::newRow("no key, list of another manifest")
        << otherList << QByteArray() << QString() << manifest << u"another manifest"_s;
}

void TestSiteDocuments::checksFileList()
{
    QFETCH(QByteArray, fileList);
    QFETCH(QByteArray, signature);
    QFETCH(QString, publicKey);
    QFETCH(QByteArray, manifest);
    QFETCH(QString, error);

    // As in checksManifest, a null array stands for a missing signature file, which is an error
    // only when a key is given.
    const FileListCheck check =
        checkFileList(fileList, signature.isNull() ? nullptr : &signature, publicKey, manifest);
    if (error.isEmpty()) {
        QVERIFY2(check.error.isEmpty(), qPrintable(check.error));
        QVERIFY(check.fileList);
        // The accepted rows all use the list with sequence 1000 and its two files; the numbers
        // here follow from listFor.
        QCOMPARE(check.fileList->sequence, quint64(1000));
        QCOMPARE(check.fileList->manifestSha256, sha256(manifest));
        QCOMPARE(check.fileList->files.size(), 2);
        QVERIFY(check.fileList->file(u"options.txt"_s));
        QCOMPARE(check.fileList->file(u"options.txt"_s)->mode, FileMode::Once);
    } else {
        QVERIFY2(check.error.contains(error), qPrintable(check.error));
        // The list is withheld on an error, even when it could be parsed, so nothing is installed
        // from a refused one.
        QVERIFY(!check.fileList);
    }
}

// A pack document bound to manifestBytes, with whatever lines follow its header.
QByteArray packFor(const QByteArray &manifestBytes, quint64 sequence, const QByteArray &body)
{
    return "corvane-pack 1\nsequence " + QByteArray::number(sequence) + "\nmanifest " +
           sha256(manifestBytes).toHex() + ' ' + QByteArray::number(manifestBytes.size()) + '\n' + body;
}

void TestSiteDocuments::packDocumentRoundTrip()
{
    PackDocument pack;
    pack.sequence = 1797393517;
    pack.manifestSha256 = sha256("manifest");
    pack.manifestSize = 8;
    pack.memoryMiB = 6144;
    pack.sources.insert(u"mods/my mod (1).jar"_s,
                        {u"https://cdn.modrinth.com/data/AANobbMI/versions/a%20b/my%20mod.jar"_s,
                         u"https://mirror.example.org/m.jar?x=1"_s});
    pack.sources.insert(u"resourcepacks/Faithful 32x.zip"_s, {u"https://cdn.example.org/f.zip"_s});
    pack.optionalMods << OptionalMod{u"mods/sodium-0.6.0.jar"_s,
                                     u"Faster rendering; turn off if it crashes"_s}
                      << OptionalMod{u"mods/xaeros-minimap.jar"_s, {}};
    pack.updatePaths << u"config/m\u00fcnchen.toml"_s;
    const QByteArray bytes = writePackDocument(pack);
    // Sources sorted by path, each file's in the order to try them.
    QVERIFY(bytes.contains(
        "memory 6144\nsource https://cdn.modrinth.com/data/AANobbMI/versions/a%20b/my%20mod.jar "
        "mods/my mod (1).jar\nsource https://mirror.example.org/m.jar?x=1 mods/my mod (1).jar\n"
        "source https://cdn.example.org/f.zip resourcepacks/Faithful 32x.zip\n"
        "optional mods/sodium-0.6.0.jar\nabout Faster rendering; turn off if it crashes\n"
        "optional mods/xaeros-minimap.jar\nupdate config/m\xc3\xbcnchen.toml\n"));

    ParseError error;
    const std::optional<PackDocument> parsed = parsePackDocument(bytes, &error);
    QVERIFY2(parsed, qPrintable(error.reason + u' ' + error.line));
    QCOMPARE(parsed->sequence, pack.sequence);
    QCOMPARE(parsed->manifestSha256, pack.manifestSha256);
    QCOMPARE(parsed->memoryMiB, pack.memoryMiB);
    QCOMPARE(parsed->sources, pack.sources);
    QCOMPARE(parsed->optionalMods.size(), 2);
    QCOMPARE(parsed->optionalMod(u"mods/sodium-0.6.0.jar"_s)->description,
             pack.optionalMods.first().description);
    QCOMPARE(parsed->optionalMod(u"mods/xaeros-minimap.jar"_s)->description, QString());
    QCOMPARE(parsed->updatePaths, pack.updatePaths);
    QCOMPARE(writePackDocument(*parsed), bytes);

    // Nothing but the header: a publish with none of these.
    const QByteArray bare = packFor("m", 1, {});
    QVERIFY(parsePackDocument(bare));
    QVERIFY(!parsePackDocument(bare)->memoryMiB);
    // A later format, or a document cut short (no line break at its end), is no document.
    QVERIFY(!parsePackDocument("corvane-pack 2\nsequence 1\nmanifest " + sha256("m").toHex() + " 1\n"));
    QVERIFY(!parsePackDocument(packFor("m", 1, "memory 4096")));
}

void TestSiteDocuments::refusesPackDocument_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("reason");

    const QByteArray url = "https://cdn.example.org/a.jar";
    QTest::newRow("unknown line") << "delete mods/a.jar\n"_ba << u"none of"_s;
    QTest::newRow("memory twice") << "memory 4096\nmemory 8192\n"_ba << u"twice"_s;
    QTest::newRow("memory too small") << "memory 512\n"_ba << u"from 1024"_s;
    QTest::newRow("memory with a unit") << "memory 6G\n"_ba << u"from 1024"_s;
    QTest::newRow("memory leading zero") << "memory 04096\n"_ba << u"from 1024"_s;
    QTest::newRow("plain http source")
        << "source http://cdn.example.org/a.jar mods/a.jar\n"_ba << u"not https"_s;
    QTest::newRow("source with a password")
        << "source https://user:secret@cdn.example.org/a.jar mods/a.jar\n"_ba << u"password"_s;
    QTest::newRow("source with a fragment")
        << "source https://cdn.example.org/a.jar#x mods/a.jar\n"_ba << u"fragment"_s;
    QTest::newRow("source outside ASCII")
        << "source https://cdn.ex\xc3\xa4mple.org/a.jar mods/a.jar\n"_ba << u"outside ASCII"_s;
    QTest::newRow("source without a path") << "source " + url + '\n' << u"an address and a path"_s;
    QTest::newRow("source for a mod in a folder") << "source " + url + " mods/sub/a.jar\n" << u"directly"_s;
    QTest::newRow("source for a player's mod") << "source " + url + " mods/!mine.jar\n"
                                               << u"cannot be used"_s;
    QTest::newRow("source for a path leaving the profile") << "source " + url + " ../launcher_profiles.json\n"
                                                           << u"cannot be used"_s;
    QTest::newRow("five sources")
        << "source https://a.example/1 mods/a.jar\nsource https://a.example/2 mods/a.jar\n"
           "source https://a.example/3 mods/a.jar\nsource https://a.example/4 mods/a.jar\n"
           "source https://a.example/5 mods/a.jar\n"_ba
        << u"more than 4"_s;
    QTest::newRow("about alone") << "about what it does\n"_ba << u"must follow"_s;
    QTest::newRow("two abouts") << "optional mods/a.jar\nabout one\nabout two\n"_ba << u"must follow"_s;
    QTest::newRow("optional profile file") << "optional config/a.toml\n"_ba << u"only mods"_s;
    QTest::newRow("optional twice") << "optional mods/a.jar\noptional mods/a.jar\n"_ba << u"twice"_s;
    QTest::newRow("update for a mod") << "update mods/a.jar\n"_ba << u"only profile files"_s;
    QTest::newRow("update for the program's own file")
        << "update installed-files\n"_ba << u"cannot be used"_s;
}

void TestSiteDocuments::refusesPackDocument()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, reason);
    ParseError error;
    QVERIFY(!parsePackDocument(packFor("m", 1, body), &error));
    QVERIFY2(error.reason.contains(reason), qPrintable(error.reason));
}

void TestSiteDocuments::checksPackDocument_data()
{
    QTest::addColumn<QByteArray>("pack");
    QTest::addColumn<QByteArray>("signature"); // null: the site has no pack.minisig
    QTest::addColumn<QString>("publicKey");
    QTest::addColumn<QString>("error");    // part of the error; empty: accepted
    QTest::addColumn<QStringList>("kept"); // with no error: the sources of "mods/sodium-0.6.0.jar" kept

    if (!MinisignTool::isInstalled())
        QSKIP("minisign is not installed; scripts/install-deps installs it");
    const QByteArray manifest = writeManifest(manifestFor(sampleMeta, 1000));
    const QString key = minisign.publicKeyLine(u"owner"_s);
    const auto signedRow = [&](const char *name, const QByteArray &bytes, const QString &error,
                               const QStringList &kept = {}) {
        QTest::newRow(name) << bytes << minisign.sign(u"owner"_s, bytes) << key << error << kept;
    };

    // The second source is on the sync site's own server (the test's base URL below).
    const QByteArray good =
        packFor(manifest, 1000,
                "memory 6144\nsource https://cdn.example.org/sodium.jar mods/sodium-0.6.0.jar\n"
                "source https://127.0.0.1:5000/elsewhere/sodium.jar mods/sodium-0.6.0.jar\n"
                "optional mods/my mod (1).jar\nabout A mod\nupdate config/a.toml\n");
    signedRow("good", good, {},
              {u"https://cdn.example.org/sodium.jar"_s, u"https://127.0.0.1:5000/elsewhere/sodium.jar"_s});
    QTest::newRow("missing signature") << good << QByteArray() << key << u"not signed"_s << QStringList();
    QTest::newRow("signed by a stranger")
        << good << minisign.sign(u"stranger"_s, good) << key << u"another key"_s << QStringList();
    QTest::newRow("the manifest's signature")
        << good << minisign.sign(u"owner"_s, manifest) << key << u"does not match"_s << QStringList();
    signedRow("another publish's", packFor(writeManifest(manifestFor(sampleMeta, 999)), 999, {}),
              u"another publish"_s);
    signedRow("another sequence", packFor(manifest, 1001, {}), u"another publish"_s);
    signedRow("source for a mod meta does not name",
              packFor(manifest, 1000, "source https://cdn.example.org/x.jar mods/other.jar\n"),
              u"\"mods/other.jar\", which is neither"_s);
    signedRow("source for an unlisted file",
              packFor(manifest, 1000, "source https://cdn.example.org/x.zip resourcepacks/x.zip\n"),
              u"neither a mod"_s);
    signedRow("optional mod meta does not name", packFor(manifest, 1000, "optional mods/other.jar\n"),
              u"neither a mod"_s);
    signedRow("update for a once file", packFor(manifest, 1000, "update options.txt\n"), u"neither a mod"_s);
    // Built without a key: only the sync site's own server may be named.
    QTest::newRow("no key keeps the site's own server")
        << good << QByteArray() << QString() << QString()
        << QStringList{u"https://127.0.0.1:5000/elsewhere/sodium.jar"_s};
}

void TestSiteDocuments::checksPackDocument()
{
    QFETCH(QByteArray, pack);
    QFETCH(QByteArray, signature);
    QFETCH(QString, publicKey);
    QFETCH(QString, error);
    QFETCH(QStringList, kept);

    const QByteArray manifest = writeManifest(manifestFor(sampleMeta, 1000));
    FileList list;
    list.files << ListedFile{u"config/a.toml"_s, FileMode::Sync, 1, sha256("a")}
               << ListedFile{u"options.txt"_s, FileMode::Once, 1, sha256("o")};
    const PackDocumentCheck check = checkPackDocument(
        pack, signature.isNull() ? nullptr : &signature, publicKey, manifest,
        {u"sodium-0.6.0.jar"_s, u"my mod (1).jar"_s}, &list, QUrl(u"https://127.0.0.1:5000/"_s));
    if (!error.isEmpty()) {
        QVERIFY2(check.error.contains(error), qPrintable(check.error));
        QVERIFY(!check.pack);
        return;
    }
    QVERIFY2(check.error.isEmpty(), qPrintable(check.error));
    QVERIFY(check.pack);
    QCOMPARE(check.pack->sourcesOf(u"mods/sodium-0.6.0.jar"_s), kept);
    QCOMPARE(check.pack->memoryMiB, std::optional<qint64>(6144));
    QVERIFY(check.pack->optionalMod(u"mods/my mod (1).jar"_s));
}

// Supplies main() with a QCoreApplication, so the tests run without a display. The moc file after
// it is needed because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSiteDocuments)
#include "tst_sitedocuments.moc"
