#include "ApplicationIcon.h"
#include "MainWizard.h"
#include "SyncAction.h"
#include "SyncProgress.h"
#include "Translations.h"
#include "WelcomePage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

// The placeholders of a message: "%1", "%2", "%n", each counted once.
QSet<QString> placeholders(const QString &text)
{
    static const QRegularExpression pattern(u"%(?:L?[0-9]+|n|Ln)"_s);
    QSet<QString> found;
    for (const QRegularExpressionMatch &match : pattern.globalMatch(text))
        found.insert(match.captured());
    return found;
}

QString listed(const QSet<QString> &set)
{
    QStringList list = set.values();
    list.sort();
    return list.join(u' ');
}

// What is wrong with the messages of a Qt Linguist file: an unfinished or empty translation, or
// one whose placeholders differ from its source's, so that .arg() fills the wrong gap or none.
QStringList problems(const QByteArray &ts)
{
    QStringList found;
    QXmlStreamReader xml(ts);
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == "source"_L1) {
            source = xml.readElementText();
        } else if (name == "translation"_L1) {
            const QString type = xml.attributes().value("type"_L1).toString();
            if (type == "vanished"_L1 || type == "obsolete"_L1) {
                xml.skipCurrentElement();
                continue;
            }
            if (type == "unfinished"_L1)
                found << u"unfinished: "_s + source;
            QStringList forms;
            QString text;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isCharacters())
                    text += xml.text();
                else if (xml.isStartElement() && xml.name() == "numerusform"_L1)
                    forms << xml.readElementText();
                else if (xml.isEndElement() && xml.name() == "translation"_L1)
                    break;
            }
            if (forms.isEmpty())
                forms << text;
            for (const QString &form : std::as_const(forms)) {
                if (form.trimmed().isEmpty())
                    found << u"empty: "_s + source;
                else if (placeholders(form) != placeholders(source))
                    found << u"placeholders %1 instead of %2: %3"_s.arg(listed(placeholders(form)),
                                                                        listed(placeholders(source)), form);
            }
        }
    }
    if (xml.hasError())
        found << u"not XML: "_s + xml.errorString();
    return found;
}

QByteArray tsFile(const QString &message)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><!DOCTYPE TS><TS version=\"2.1\" language=\"de\">"
           "<context><name>Page</name>" +
           message.toUtf8() + "</context></TS>";
}

// An action that never runs: the pages only hold it until they are committed.
class IdleAction : public SyncAction
{
public:
    int getStepNumber() const override { return 1; }
    void startAction() override {}
    void abort() override {}
};

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void checkerFindsFaults_data();
    void checkerFindsFaults();
    void everyCatalogIsComplete_data();
    void everyCatalogIsComplete();
    void preferredLanguageIsChosen_data();
    void preferredLanguageIsChosen();
    void germanLocaleShowsGerman();
    void englishCountsHaveTheirSingular_data();
    void englishCountsHaveTheirSingular();
    void iconIsTheWindowsIcon();
};

void TestTranslations::cleanup()
{
    Translations::install(QStringList{u"en-US"_s});
}

void TestTranslations::checkerFindsFaults_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("problemCount");

    QTest::newRow("finished, same placeholders")
        << u"<message><source>Copy %1 to %2</source><translation>%2 und %1</translation></message>"_s << 0;
    QTest::newRow("dropped placeholder")
        << u"<message><source>Copy %1 to %2</source><translation>Kopiere %1</translation></message>"_s << 1;
    QTest::newRow("extra placeholder")
        << u"<message><source>Copy %1</source><translation>Kopiere %1 nach %2</translation></message>"_s << 1;
    QTest::newRow("unfinished")
        << u"<message><source>Done</source><translation type=\"unfinished\">Fertig</translation></message>"_s
        << 1;
    QTest::newRow("empty") << u"<message><source>Done</source><translation></translation></message>"_s << 1;
    QTest::newRow("plural form without %n")
        << u"<message numerus=\"yes\"><source>%1 of %n files</source><translation>"
           "<numerusform>%1 von einer Datei</numerusform><numerusform>%1 von %n Dateien</numerusform>"
           "</translation></message>"_s
        << 1;
    QTest::newRow("plural forms complete")
        << u"<message numerus=\"yes\"><source>%1 of %n files</source><translation>"
           "<numerusform>%1 von %n Datei</numerusform><numerusform>%1 von %n Dateien</numerusform>"
           "</translation></message>"_s
        << 0;
    QTest::newRow("vanished message ignored")
        << u"<message><source>Old %1</source><translation type=\"vanished\">Alt</translation></message>"_s
        << 0;
}

void TestTranslations::checkerFindsFaults()
{
    QFETCH(QString, message);
    QFETCH(int, problemCount);
    const QStringList found = problems(tsFile(message));
    QVERIFY2(found.size() == problemCount, qPrintable(found.join(u'\n')));
}

void TestTranslations::everyCatalogIsComplete_data()
{
    QTest::addColumn<QString>("language");
    for (const QString &language : QStringLiteral(CORVANE_LANGUAGES).split(u','))
        QTest::newRow(qPrintable(language)) << language;
}

void TestTranslations::everyCatalogIsComplete()
{
    QFETCH(QString, language);
    QFile ts(QDir(QStringLiteral(CORVANE_TRANSLATIONS_DIR)).filePath(u"corvane_%1.ts"_s.arg(language)));
    QVERIFY2(ts.open(QIODevice::ReadOnly), qPrintable(ts.fileName()));
    const QByteArray contents = ts.readAll();
    QVERIFY(contents.contains("<message"));
    const QStringList found = problems(contents);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    // The catalog built into the program is this one.
    QCOMPARE(Translations::install(QStringList{language}), language);
}

void TestTranslations::preferredLanguageIsChosen_data()
{
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<QString>("catalog");
    QTest::addColumn<QString>("welcomeTitle");

    QTest::newRow("German") << QStringList{u"de-DE"_s} << u"de"_s << u"Willkommen bei Corvane!"_s;
    QTest::newRow("Austrian German") << QStringList{u"de-AT"_s, u"de"_s} << u"de"_s
                                     << u"Willkommen bei Corvane!"_s;
    QTest::newRow("Brazilian Portuguese")
        << QStringList{u"pt-BR"_s} << u"pt_BR"_s << u"Bem-vindo ao Corvane!"_s;
    QTest::newRow("Chinese in script form")
        << QStringList{u"zh-Hans-CN"_s, u"zh-CN"_s, u"zh"_s} << u"zh_CN"_s << u"欢迎使用 Corvane！"_s;
    QTest::newRow("first carried language wins")
        << QStringList{u"ja-JP"_s, u"fr-CA"_s, u"de-DE"_s} << u"fr"_s << u"Bienvenue dans Corvane !"_s;
    QTest::newRow("English before a carried language")
        << QStringList{u"en-GB"_s, u"de-DE"_s} << QString() << u"Welcome to Corvane!"_s;
    QTest::newRow("no carried language")
        << QStringList{u"ja-JP"_s, u"ko"_s} << QString() << u"Welcome to Corvane!"_s;
}

void TestTranslations::preferredLanguageIsChosen()
{
    QFETCH(QStringList, uiLanguages);
    QFETCH(QString, catalog);
    QFETCH(QString, welcomeTitle);

    // A language before: switching must not leave its texts behind.
    Translations::install(QStringList{u"ru"_s});
    QCOMPARE(Translations::install(uiLanguages), catalog);
    IdleAction action;
    WelcomePage page(&action);
    QCOMPARE(page.title(), welcomeTitle);
}

void TestTranslations::englishCountsHaveTheirSingular_data()
{
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<int>("fileCount");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("minutes");

    QTest::newRow("English, one") << QStringList{u"en-US"_s} << 1 << u"0 of 1 file - 0 bytes of 10 bytes"_s
                                  << u"1 minute"_s;
    QTest::newRow("English, two") << QStringList{u"en-GB"_s} << 2 << u"0 of 2 files - 0 bytes of 10 bytes"_s
                                  << u"2 minutes"_s;
    // No carried language: English, with the same singular.
    QTest::newRow("no carried language, one")
        << QStringList{u"ja-JP"_s} << 1 << u"0 of 1 file - 0 bytes of 10 bytes"_s << u"1 minute"_s;
}

void TestTranslations::englishCountsHaveTheirSingular()
{
    QFETCH(QStringList, uiLanguages);
    QFETCH(int, fileCount);
    QFETCH(QString, line);
    QFETCH(QString, minutes);

    QCOMPARE(Translations::install(uiLanguages), QString());
    SyncProgress progress;
    progress.fileCount = fileCount;
    progress.bytesTotal = 10;
    QCOMPARE(progress.text(), line);
    QCOMPARE(QCoreApplication::translate("LoaderInstaller", "%n minutes", nullptr, fileCount), minutes);

    // The English catalog holds only the texts with a count, each form with the source's gaps.
    QFile ts(QDir(QStringLiteral(CORVANE_TRANSLATIONS_DIR)).filePath(u"corvane_en.ts"_s));
    QVERIFY2(ts.open(QIODevice::ReadOnly), qPrintable(ts.fileName()));
    const QStringList found = problems(ts.readAll());
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
}

void TestTranslations::germanLocaleShowsGerman()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const auto restore = qScopeGuard([] {
        QLocale::setDefault(QLocale::c());
    });
    QCOMPARE(Translations::install(), u"de"_s);

    IdleAction *action = new IdleAction;
    MainWizard wizard(action);
    QCOMPARE(wizard.page(wizard.startId())->title(), u"Willkommen bei Corvane!"_s);
    // Qt's own texts come with it: the standard buttons of the boxes. On Windows, Qt's catalogs
    // are only in the translations folder beside the program, as in the players' zip; the test
    // build copies them there from the host's Qt, if it has them (tests/CMakeLists.txt).
#if defined(Q_OS_WIN)
    const QString deployed = QCoreApplication::applicationDirPath() + u"/translations/qtbase_de.qm"_s;
    if (!QFileInfo::exists(deployed))
        QSKIP(qPrintable(u"Qt's German catalog is not beside this build (%1)"_s.arg(deployed)));
#endif
    QMessageBox box;
    QCOMPARE(box.addButton(QMessageBox::Cancel)->text(), u"Abbrechen"_s);
}

void TestTranslations::iconIsTheWindowsIcon()
{
    ApplicationIcon::install();
    const QIcon icon = ApplicationIcon::icon();
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : {16, 32, 48, 256})
        QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
    // Every size is a picture, not a name that failed to load.
    for (const QSize &size : sizes)
        QVERIFY(!icon.pixmap(size).toImage().isNull());
    MainWizard wizard(new IdleAction);
    QCOMPARE(wizard.windowIcon().availableSizes(), sizes);
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
