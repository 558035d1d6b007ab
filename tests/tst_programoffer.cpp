#include "Manifest.h"
#include "MinisignTool.h"
#include "ProgramOffer.h"

#include <QCryptographicHash>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace SiteDocuments;

namespace {

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

QByteArray manifestBytes(quint64 sequence)
{
    Manifest manifest;
    manifest.sequence = sequence;
    manifest.metaSha256 = sha256("meta");
    manifest.metaSize = 4;
    manifest.loader = FileDigest{u"loader.jar"_s, 6, sha256("loader")};
    return writeManifest(manifest);
}

ProgramOffer offerFor(const QByteArray &manifest, quint64 sequence)
{
    ProgramOffer offer;
    offer.sequence = sequence;
    offer.manifestSha256 = sha256(manifest);
    offer.manifestSize = manifest.size();
    offer.version = {2, 10, 0};
    offer.archives << ProgramArchive{u"linux-x86_64"_s, u"Corvane-2.10.0-linux-x86_64.tar.gz"_s, 1234,
                                     sha256("l")}
                   << ProgramArchive{u"windows-x86_64"_s, u"Corvane-2.10.0-windows-x86_64.zip"_s, 99,
                                     sha256("w")};
    return offer;
}

const QByteArray hash = sha256("x").toHex();

// The four lines every offer starts with, then the given archive lines.
QByteArray offerText(const QByteArray &archiveLines)
{
    return "corvane-program 1\nsequence 7\nmanifest " + hash + " 10\nversion 1.2.3\n" + archiveLines;
}

} // namespace

class TestProgramOffer : public QObject
{
    Q_OBJECT

private slots:
    void comparesVersions_data();
    void comparesVersions();
    void refusesMalformedVersions_data();
    void refusesMalformedVersions();
    void writesWhatItReads();
    void parsesOffers_data();
    void parsesOffers();
    void checksOffer_data();
    void checksOffer();

private:
    MinisignTool minisign;
};

void TestProgramOffer::comparesVersions_data()
{
    QTest::addColumn<QString>("older");
    QTest::addColumn<QString>("newer");

    QTest::newRow("patch") << u"1.0.0"_s << u"1.0.1"_s;
    QTest::newRow("minor beats patch") << u"1.0.9"_s << u"1.1.0"_s;
    QTest::newRow("major beats minor") << u"1.99.99"_s << u"2.0.0"_s;
    // As numbers, not as text: "10" sorts before "9" by characters.
    QTest::newRow("two digits in minor") << u"1.9.0"_s << u"1.10.0"_s;
    QTest::newRow("two digits in patch") << u"1.0.9"_s << u"1.0.10"_s;
    QTest::newRow("two digits in major") << u"9.9.9"_s << u"10.0.0"_s;
    QTest::newRow("zero to one") << u"0.0.0"_s << u"0.0.1"_s;
    QTest::newRow("nine digits") << u"999999998.0.0"_s << u"999999999.0.0"_s;
}

void TestProgramOffer::comparesVersions()
{
    QFETCH(QString, older);
    QFETCH(QString, newer);

    const std::optional<ProgramVersion> a = parseProgramVersion(older);
    const std::optional<ProgramVersion> b = parseProgramVersion(newer);
    QVERIFY(a && b);
    QVERIFY(*a < *b);
    QVERIFY(*b > *a);
    QVERIFY(*a != *b);
    QCOMPARE(a->toString(), older);
    QCOMPARE(b->toString(), newer);
    QCOMPARE(*parseProgramVersion(newer), *b);
}

void TestProgramOffer::refusesMalformedVersions_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QString();
    QTest::newRow("two parts") << u"1.0"_s;
    QTest::newRow("four parts") << u"1.0.0.0"_s;
    QTest::newRow("leading zero") << u"1.02.0"_s;
    QTest::newRow("sign") << u"+1.0.0"_s;
    QTest::newRow("negative") << u"1.-1.0"_s;
    QTest::newRow("suffix") << u"1.0.0-beta"_s;
    QTest::newRow("prefix v") << u"v1.0.0"_s;
    QTest::newRow("blank") << u"1.0.0 "_s;
    QTest::newRow("ten digits") << u"1234567890.0.0"_s;
    QTest::newRow("empty part") << u"1..0"_s;
    QTest::newRow("arabic-indic digits") << u"\u0661.0.0"_s;
}

void TestProgramOffer::refusesMalformedVersions()
{
    QFETCH(QString, text);
    QVERIFY(!parseProgramVersion(text));
}

void TestProgramOffer::writesWhatItReads()
{
    const ProgramOffer offer = offerFor(manifestBytes(5), 5);
    const QByteArray written = writeProgramOffer(offer);
    ParseError error;
    const std::optional<ProgramOffer> parsed = parseProgramOffer(written, &error);
    QVERIFY2(parsed, qPrintable(error.reason + u' ' + error.line));
    QCOMPARE(parsed->sequence, offer.sequence);
    QCOMPARE(parsed->manifestSha256, offer.manifestSha256);
    QCOMPARE(parsed->manifestSize, offer.manifestSize);
    QCOMPARE(parsed->version, offer.version);
    QCOMPARE(parsed->archives.size(), 2);
    for (const ProgramArchive &archive : offer.archives) {
        const ProgramArchive *read = parsed->archive(archive.platform);
        QVERIFY(read);
        QCOMPARE(read->name, archive.name);
        QCOMPARE(read->size, archive.size);
        QCOMPARE(read->sha256, archive.sha256);
    }
    QCOMPARE(parsed->archive(u"macos"_s), nullptr);
    QCOMPARE(writeProgramOffer(*parsed), written);
}

void TestProgramOffer::parsesOffers_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QStringList>("platforms"); // offered, in order; empty when refused
    QTest::addColumn<QString>("error");

    const QByteArray linuxLine = "archive linux-x86_64 " + hash + " 5 Corvane-1.2.3-linux-x86_64.tar.gz\n";
    const QByteArray windowsLine = "archive windows-x86_64 " + hash + " 5 Corvane 1.2.3 (windows).zip\n";
    QTest::newRow("two platforms, a name with blanks")
        << offerText(linuxLine + windowsLine) << QStringList{u"linux-x86_64"_s, u"windows-x86_64"_s}
        << QString();
    QTest::newRow("macos") << offerText("archive macos " + hash + " 5 Corvane.dmg\n")
                           << QStringList{u"macos"_s} << QString();
    // A platform added by a later corvane-publish is for newer programs; this one still takes its own.
    QTest::newRow("unknown platform beside a known one")
        << offerText("archive linux-aarch64 " + hash + " 5 Corvane-arm.tar.gz\n" + linuxLine)
        << QStringList{u"linux-x86_64"_s} << QString();
    QTest::newRow("unknown platform alone")
        << offerText("archive freebsd-x86_64 " + hash + " 5 Corvane.txz\n") << QStringList{} << QString();

    QTest::newRow("no archive") << offerText("") << QStringList() << u"at least five lines"_s;
    QTest::newRow("format 2") << "corvane-program 2\nsequence 7\nmanifest " + hash + " 10\nversion 1.2.3\n" +
                                     linuxLine
                              << QStringList() << u"first line"_s;
    QTest::newRow("no final line break")
        << offerText(linuxLine).chopped(1) << QStringList() << u"line break"_s;
    QTest::newRow("CRLF") << offerText(linuxLine).replace("\n", "\r\n") << QStringList() << u"first line"_s;
    QTest::newRow("sequence with a sign")
        << "corvane-program 1\nsequence +7\nmanifest " + hash + " 10\nversion 1.2.3\n" + linuxLine
        << QStringList() << u"second line"_s;
    QTest::newRow("manifest without size")
        << "corvane-program 1\nsequence 7\nmanifest " + hash + "\nversion 1.2.3\n" + linuxLine
        << QStringList() << u"third line"_s;
    QTest::newRow("upper-case manifest hash")
        << "corvane-program 1\nsequence 7\nmanifest " + hash.toUpper() + " 10\nversion 1.2.3\n" + linuxLine
        << QStringList() << u"third line"_s;
    QTest::newRow("version with a suffix")
        << "corvane-program 1\nsequence 7\nmanifest " + hash + " 10\nversion 1.2.3-rc1\n" + linuxLine
        << QStringList() << u"fourth line"_s;
    QTest::newRow("platform twice") << offerText(linuxLine + linuxLine) << QStringList()
                                    << u"has a package already"_s;
    QTest::newRow("one name for two platforms")
        << offerText(linuxLine + "archive windows-x86_64 " + hash + " 5 corvane-1.2.3-LINUX-x86_64.tar.gz\n")
        << QStringList() << u"another platform's package"_s;
    QTest::newRow("platform in upper case")
        << offerText("archive Linux-x86_64 " + hash + " 5 Corvane.tar.gz\n") << QStringList()
        << u"platform"_s;
    QTest::newRow("wrong type for the platform")
        << offerText("archive windows-x86_64 " + hash + " 5 Corvane.tar.gz\n") << QStringList() << u".zip"_s;
    QTest::newRow("name with a folder")
        << offerText("archive linux-x86_64 " + hash + " 5 ../Corvane.tar.gz\n") << QStringList()
        << u"path separator"_s;
    QTest::newRow("device name") << offerText("archive windows-x86_64 " + hash + " 5 NUL.zip\n")
                                 << QStringList() << u"device name"_s;
    QTest::newRow("empty name") << offerText("archive linux-x86_64 " + hash + " 5 \n") << QStringList()
                                << u"name cannot be used"_s;
    QTest::newRow("size zero") << offerText("archive linux-x86_64 " + hash + " 0 C.tar.gz\n") << QStringList()
                               << u"size"_s;
    QTest::newRow("size beyond the bound")
        << offerText("archive linux-x86_64 " + hash + " 1073741825 C.tar.gz\n") << QStringList() << u"size"_s;
    QTest::newRow("short hash") << offerText("archive linux-x86_64 " + hash.left(63) + " 5 C.tar.gz\n")
                                << QStringList() << u"SHA-256"_s;
    QTest::newRow("another keyword") << offerText("delete linux-x86_64 " + hash + " 5 C.tar.gz\n")
                                     << QStringList() << u"expected"_s;
    QTest::newRow("invalid UTF-8 name")
        << offerText("archive linux-x86_64 " + hash + " 5 C\xff.tar.gz\n") << QStringList() << u"UTF-8"_s;
    QTest::newRow("too large") << offerText(QByteArray(maxProgramOfferSize, '#') + "\n") << QStringList()
                               << u"larger than"_s;
}

void TestProgramOffer::parsesOffers()
{
    QFETCH(QByteArray, document);
    QFETCH(QStringList, platforms);
    QFETCH(QString, error);

    ParseError problem;
    const std::optional<ProgramOffer> offer = parseProgramOffer(document, &problem);
    if (!error.isEmpty()) {
        QVERIFY2(!offer, "a malformed offer was accepted");
        QVERIFY2(problem.reason.contains(error), qPrintable(problem.reason));
        return;
    }
    QVERIFY2(offer, qPrintable(problem.reason + u' ' + problem.line));
    QStringList offered;
    for (const ProgramArchive &archive : offer->archives)
        offered << archive.platform;
    QCOMPARE(offered, platforms);
    QCOMPARE(offer->version, (ProgramVersion{1, 2, 3}));
}

void TestProgramOffer::checksOffer_data()
{
    QTest::addColumn<QByteArray>("offer");
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<QString>("publicKey");
    QTest::addColumn<QByteArray>("manifest");
    QTest::addColumn<QString>("error");

    if (!MinisignTool::isInstalled())
        QSKIP("minisign is not installed; scripts/install-deps installs it");
    QVERIFY2(minisign.makeKey(u"owner"_s), qPrintable(minisign.lastError));
    QVERIFY2(minisign.makeKey(u"stranger"_s), qPrintable(minisign.lastError));
    const QString key = minisign.publicKeyLine(u"owner"_s);

    const QByteArray manifest = manifestBytes(1000);
    const QByteArray offer = writeProgramOffer(offerFor(manifest, 1000));
    const QByteArray signature = minisign.sign(u"owner"_s, offer);
    QVERIFY2(!signature.isEmpty(), qPrintable(minisign.lastError));

    QTest::newRow("good") << offer << signature << key << manifest << QString();
    QTest::newRow("legacy signature")
        << offer << minisign.sign(u"owner"_s, offer, true) << key << manifest << QString();
    QTest::newRow("no key") << offer << signature << QString() << manifest << u"no signing key"_s;
    QTest::newRow("no signature") << offer << QByteArray() << key << manifest << u"not signed"_s;
    QTest::newRow("signed by a stranger")
        << offer << minisign.sign(u"stranger"_s, offer) << key << manifest << u"not valid"_s;
    // Each document has a signature of its own.
    QTest::newRow("the manifest's signature")
        << offer << minisign.sign(u"owner"_s, manifest) << key << manifest << u"not valid"_s;
    QByteArray raised = offer;
    raised.replace("version 2.10.0", "version 9.10.0");
    QTest::newRow("version raised after signing") << raised << signature << key << manifest << u"not valid"_s;
    const QByteArray malformed = offer + "archive macos " + hash + " 5 x.zip\n";
    QTest::newRow("malformed but signed")
        << malformed << minisign.sign(u"owner"_s, malformed) << key << manifest << u"malformed"_s;

    // A validly signed offer of an older publish, replayed beside the current manifest.
    const QByteArray olderManifest = manifestBytes(999);
    const QByteArray olderOffer = writeProgramOffer(offerFor(olderManifest, 999));
    QTest::newRow("offer of another manifest")
        << olderOffer << minisign.sign(u"owner"_s, olderOffer) << key << manifest << u"another manifest"_s;
    const QByteArray otherSequence = writeProgramOffer(offerFor(manifest, 1001));
    QTest::newRow("offer with another sequence") << otherSequence << minisign.sign(u"owner"_s, otherSequence)
                                                 << key << manifest << u"another manifest"_s;
    QTest::newRow("manifest cut short")
        << offer << signature << key << manifest.chopped(1) << u"another manifest"_s;
}

void TestProgramOffer::checksOffer()
{
    QFETCH(QByteArray, offer);
    QFETCH(QByteArray, signature);
    QFETCH(QString, publicKey);
    QFETCH(QByteArray, manifest);
    QFETCH(QString, error);

    const ProgramOfferCheck check =
        checkProgramOffer(offer, signature.isNull() ? nullptr : &signature, publicKey, manifest);
    if (error.isEmpty()) {
        QVERIFY2(check.error.isEmpty(), qPrintable(check.error));
        QVERIFY(check.offer);
        QCOMPARE(check.offer->version, (ProgramVersion{2, 10, 0}));
        QVERIFY(check.offer->archive(u"linux-x86_64"_s));
        QCOMPARE(check.offer->archive(u"linux-x86_64"_s)->size, 1234);
    } else {
        QVERIFY2(check.error.contains(error), qPrintable(check.error));
        QVERIFY(!check.offer);
    }
}

QTEST_GUILESS_MAIN(TestProgramOffer)
#include "tst_programoffer.moc"
