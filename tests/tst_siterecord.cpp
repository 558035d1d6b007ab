#include "Capture.h"
#include "MinisignTool.h"
#include "OptionalToString.h"
#include "SiteRecord.h"
#include "TestHome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QUrl site{u"http://localhost:5000/"_s};
const QUrl elsewhere{u"https://elsewhere.example/pack/"_s};

// A minisign public key line with that key id (in hex, as stored: little-endian) and a made-up key.
QString publicKeyWithId(const QByteArray &storedKeyIdHex)
{
    return QString::fromLatin1(
        ("Ed" + QByteArray::fromHex(storedKeyIdHex) + QByteArray(32, '\x5a')).toBase64());
}

// Two keys, and their ids as minisign shows them.
const QString keyA = publicKeyWithId("0123456789abcdef");
const QString idA = u"EFCDAB8967452301"_s;
const QString keyB = publicKeyWithId("f00dface00000001");
const QString idB = u"01000000CEFA0DF0"_s;

} // namespace

class TestSiteRecord : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void keyIdAsMinisignShowsIt();
    void keyIdOfOtherKeys_data();
    void keyIdOfOtherKeys();
    void onlyThisKeyAndSiteCount_data();
    void onlyThisKeyAndSiteCount();
    void storeKeepsEveryOtherLine_data();
    void storeKeepsEveryOtherLine();
    void bareNumberIsIgnoredAndReplaced();
    void unchangedRecordIsNotWritten();
    void failuresNameTheFile_data();
    void failuresNameTheFile();

private:
    QString recordPath() const { return dir->filePath(u"site-sequence"_s); }

    std::optional<QTemporaryDir> dir;
};

void TestSiteRecord::init()
{
    dir.emplace();
    QVERIFY(dir->isValid());
}

void TestSiteRecord::keyIdAsMinisignShowsIt()
{
    if (!MinisignTool::isInstalled())
        QSKIP("minisign is not installed; scripts/install-deps installs it");
    MinisignTool minisign;
    for (const QString &name : {u"first"_s, u"second"_s}) {
        QVERIFY2(minisign.makeKey(name), qPrintable(minisign.lastError));
        // "untrusted comment: minisign public key 1A2B3C4D5E6F7081": what the owner sees of the key.
        // minisign ends its lines as the platform does: CR LF on Windows.
        const QByteArray comment = minisign.publicKeyFile(name).split('\n').constFirst().trimmed();
        // minisign prints the number without leading zeros; the record always has 16 digits.
        const QString printed = QString::fromLatin1(comment.mid(comment.lastIndexOf(' ') + 1));
        QVERIFY2(!printed.isEmpty() && printed.size() <= 16, qPrintable(printed));
        const QString shown = printed.rightJustified(16, u'0');
        QCOMPARE(SiteRecord::keyIdOf(minisign.publicKeyLine(name)), shown);
        QCOMPARE(SiteRecord::keyIdOf(QString::fromLatin1(minisign.publicKeyFile(name))), shown);
    }
}

void TestSiteRecord::keyIdOfOtherKeys_data()
{
    QTest::addColumn<QString>("publicKey");
    QTest::addColumn<QString>("keyId");

    QTest::newRow("made-up key") << keyA << idA;
    QTest::newRow("no key") << QString() << u"unsigned"_s;
    QTest::newRow("not a key") << u"RWQ not base64 at all"_s << QString();
    QTest::newRow("too short") << QString::fromLatin1(("Ed" + QByteArray(8, '\1')).toBase64()) << QString();
}

void TestSiteRecord::keyIdOfOtherKeys()
{
    QFETCH(QString, publicKey);
    QFETCH(QString, keyId);
    QCOMPARE(SiteRecord::keyIdOf(publicKey), keyId);
}

void TestSiteRecord::onlyThisKeyAndSiteCount_data()
{
    QTest::addColumn<QByteArray>("file"); // empty: no file
    QTest::addColumn<QString>("publicKey");
    QTest::addColumn<std::optional<quint64>>("sequence");

    const QByteArray huge = QByteArray::number(std::numeric_limits<quint64>::max());
    const QByteArray a = idA.toLatin1();
    const QByteArray b = idB.toLatin1();
    QTest::newRow("no file") << QByteArray() << keyA << std::optional<quint64>();
    QTest::newRow("its own line") << a + " 12 http://localhost:5000/\n" << keyA << std::optional<quint64>(12);
    QTest::newRow("its own line, no key")
        << "unsigned 3 http://localhost:5000/\n"_ba << QString() << std::optional<quint64>(3);
    QTest::newRow("number zero") << a + " 0 http://localhost:5000/\n" << keyA << std::optional<quint64>(0);
    QTest::newRow("the largest number")
        << a + ' ' + huge + " http://localhost:5000/\n"
        << keyA << std::optional<quint64>(std::numeric_limits<quint64>::max());
    QTest::newRow("another key's line") << b + ' ' + huge + " http://localhost:5000/\n"
                                        << keyA << std::optional<quint64>();
    QTest::newRow("a signed build's line, no key") << a + ' ' + huge + " http://localhost:5000/\n"
                                                   << QString() << std::optional<quint64>();
    QTest::newRow("another site's line") << a + ' ' + huge + " https://elsewhere.example/pack/\n"
                                         << keyA << std::optional<quint64>();
    QTest::newRow("among others") << b + " 90 http://localhost:5000/\n" + a +
                                         " 7 https://elsewhere.example/pack/\n" + a +
                                         " 8 http://localhost:5000/\nunsigned 99 http://localhost:5000/\n"
                                  << keyA << std::optional<quint64>(8);
    QTest::newRow("written twice: the larger")
        << a + " 8 http://localhost:5000/\n" + a + " 9 http://localhost:5000/\n"
        << keyA << std::optional<quint64>(9);
    QTest::newRow("CRLF line ends") << a + " 12 http://localhost:5000/\r\n"
                                    << keyA << std::optional<quint64>(12);
    // Not what the program writes: not compared, so not able to block anything.
    QTest::newRow("a bare number") << huge + '\n' << keyA << std::optional<quint64>();
    QTest::newRow("a bare number, no key") << huge + '\n' << QString() << std::optional<quint64>();
    QTest::newRow("lower-case key id") << a.toLower() + " 12 http://localhost:5000/\n"
                                       << keyA << std::optional<quint64>();
    QTest::newRow("a sign") << a + " +12 http://localhost:5000/\n" << keyA << std::optional<quint64>();
    QTest::newRow("beyond 64 bits") << a + " 18446744073709551616 http://localhost:5000/\n"
                                    << keyA << std::optional<quint64>();
    QTest::newRow("no site") << a + " 12\n" << keyA << std::optional<quint64>();
    QTest::newRow("a fourth field") << a + " 12 http://localhost:5000/ x\n"
                                    << keyA << std::optional<quint64>();
}

void TestSiteRecord::onlyThisKeyAndSiteCount()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, publicKey);
    QFETCH(std::optional<quint64>, sequence);
    if (!file.isEmpty())
        TestHome::writeFile(recordPath(), file);
    const SiteRecord::Lookup lookup = SiteRecord::lookUp(QDir(dir->path()), publicKey, site);
    QCOMPARE(lookup.error, QString());
    QCOMPARE(lookup.sequence, sequence);
}

void TestSiteRecord::storeKeepsEveryOtherLine_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("publicKey");
    QTest::addColumn<QUrl>("baseUrl");
    QTest::addColumn<QByteArray>("after");

    const QByteArray a = idA.toLatin1();
    const QByteArray b = idB.toLatin1();
    const QByteArray others = b + " 18446744073709551615 http://localhost:5000/\n" + a +
                              " 40 https://elsewhere.example/pack/\nunsigned 3 http://localhost:5000/\n";
    QTest::newRow("first entry") << QByteArray() << keyA << site << a + " 7 http://localhost:5000/\n";
    QTest::newRow("added after the others")
        << others << keyA << site << others + a + " 7 http://localhost:5000/\n";
    QTest::newRow("replaced in its place") << a + " 5 http://localhost:5000/\n" + others << keyA << site
                                           << a + " 7 http://localhost:5000/\n" + others;
    QTest::newRow("written twice before: once now")
        << a + " 5 http://localhost:5000/\n" + others + a + " 6 http://localhost:5000/\n"
        << keyA << site << a + " 7 http://localhost:5000/\n" + others;
    QTest::newRow("no key") << others << QString() << site
                            << b + " 18446744073709551615 http://localhost:5000/\n" + a +
                                   " 40 https://elsewhere.example/pack/\nunsigned 7 http://localhost:5000/\n";
    QTest::newRow("another site") << others << keyB << elsewhere
                                  << others + b + " 7 https://elsewhere.example/pack/\n";
    // Percent-encoded: the line's fields are split at spaces.
    QTest::newRow("a space in the site's path")
        << QByteArray() << keyA << QUrl(u"http://localhost:5000/my pack/"_s)
        << a + " 7 http://localhost:5000/my%20pack/\n";
    QTest::newRow("lines that are no entry go") << "garbage\n" + others + "12\n"
                                                << keyA << site << others + a + " 7 http://localhost:5000/\n";
}

void TestSiteRecord::storeKeepsEveryOtherLine()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, publicKey);
    QFETCH(QUrl, baseUrl);
    QFETCH(QByteArray, after);
    if (!before.isEmpty())
        TestHome::writeFile(recordPath(), before);
    const QDir profile(dir->path());
    QCOMPARE(SiteRecord::store(profile, {publicKey, baseUrl, 7}), QString());
    QCOMPARE(TestHome::readFile(recordPath()), after);
    QCOMPARE(SiteRecord::lookUp(profile, publicKey, baseUrl).sequence, std::optional<quint64>(7));
    // Nothing but the record itself is left: no temporary file.
    QCOMPARE(TestHome::listDirectory(dir->path()), QStringList{u"site-sequence"_s});
}

void TestSiteRecord::bareNumberIsIgnoredAndReplaced()
{
    TestHome::writeFile(recordPath(), "18446744073709551615\n");
    const QDir profile(dir->path());
    InfoLog log;
    QCOMPARE(SiteRecord::lookUp(profile, keyA, site).sequence, std::nullopt);
    const QString expected =
        u"Ignoring the number 18446744073709551615 in %1: an older version wrote it "
        u"without the signing key and sync site it belongs to, so it is not compared. "
        u"The next accepted manifest replaces it."_s.arg(QDir::toNativeSeparators(recordPath()));
    QCOMPARE(log.lines, QStringList{expected});

    QCOMPARE(SiteRecord::store(profile, {keyA, site, 2}), QString());
    QCOMPARE(TestHome::readFile(recordPath()), idA.toLatin1() + " 2 http://localhost:5000/\n");
}

void TestSiteRecord::unchangedRecordIsNotWritten()
{
    const QDir profile(dir->path());
    QCOMPARE(SiteRecord::store(profile, {keyA, site, 3}), QString());
    // An old stamp shows whether the file was written again.
    constexpr qint64 longAgo = qint64(1'600'000'000) * 1'000'000'000;
    QVERIFY(TestHome::setModifiedNs(recordPath(), longAgo));
    const auto stamp = [this] {
        return QFileInfo(recordPath()).lastModified().toMSecsSinceEpoch();
    };
    const qint64 before = stamp();
    InfoLog log;
    QCOMPARE(SiteRecord::store(profile, {keyA, site, 3}), QString());
    QCOMPARE(stamp(), before);
    QCOMPARE(log.lines, QStringList{});
    QCOMPARE(SiteRecord::store(profile, {keyA, site, 4}), QString());
    QVERIFY(stamp() != before);
    QCOMPARE(SiteRecord::lookUp(profile, keyA, site).sequence, std::optional<quint64>(4));
}

void TestSiteRecord::failuresNameTheFile_data()
{
    QTest::addColumn<bool>("folderInItsPlace"); // else the profile folder is missing
    QTest::addColumn<QString>("lookUpError");   // the start of it
    QTest::addColumn<QString>("storeError");    // the start of it

    QTest::newRow("a folder in its place")
        << true << u"Could not read the sync site's profile number from %1: "_s
        << u"Could not record the sync site's profile number in %1: "_s;
    // Read as no record; the write cannot make the folder.
    QTest::newRow("no profile folder")
        << false << QString() << u"Could not record the sync site's profile number in %1: "_s;
}

void TestSiteRecord::failuresNameTheFile()
{
    QFETCH(bool, folderInItsPlace);
    QFETCH(QString, lookUpError);
    QFETCH(QString, storeError);
    const QDir profile(folderInItsPlace ? dir->path() : dir->filePath(u"missing"_s));
    const QString path = QDir::toNativeSeparators(profile.filePath(u"site-sequence"_s));
    if (folderInItsPlace)
        QVERIFY(QDir().mkpath(profile.filePath(u"site-sequence"_s)));

    const SiteRecord::Lookup lookup = SiteRecord::lookUp(profile, keyA, site);
    QCOMPARE(lookup.sequence, std::nullopt);
    if (lookUpError.isEmpty())
        QCOMPARE(lookup.error, QString());
    else
        QVERIFY2(lookup.error.startsWith(lookUpError.arg(path)), qPrintable(lookup.error));

    const QString stored = SiteRecord::store(profile, {keyA, site, 1});
    QVERIFY2(stored.startsWith(storeError.arg(path)), qPrintable(stored));
    QVERIFY2(stored.size() > storeError.arg(path).size() + 1, qPrintable(stored)); // with the reason
    QVERIFY(!QFile::exists(dir->filePath(u"missing"_s)));
}

QTEST_GUILESS_MAIN(TestSiteRecord)
#include "tst_siterecord.moc"
