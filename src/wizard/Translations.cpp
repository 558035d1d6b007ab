#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>
#include <vector>

namespace {

std::vector<std::unique_ptr<QTranslator>> installed;

void removeInstalled()
{
    for (const std::unique_ptr<QTranslator> &translator : installed)
        QCoreApplication::removeTranslator(translator.get());
    installed.clear();
}

// Where Qt's own catalogs are: Qt's folder on Linux; next to the program on Windows, where
// windeployqt puts them; in the bundle's resources on macOS.
QStringList qtCatalogFolders()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    return {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
            programFolder + QLatin1String("/translations"), programFolder + QLatin1String("/../translations"),
            programFolder + QLatin1String("/../Resources/translations")};
}

bool installCatalog(const QString &name, const QString &folder)
{
    auto translator = std::make_unique<QTranslator>();
    // load() also tries the name without its region: "corvane_de_AT" finds corvane_de.
    if (!translator->load(name, folder) || !QCoreApplication::installTranslator(translator.get()))
        return false;
    installed.push_back(std::move(translator));
    return true;
}

} // namespace

namespace Translations {

QString install(const QStringList &uiLanguages)
{
    removeInstalled();
    // English is the texts as written, except where a count needs its singular ("1 file").
    const auto english = [] {
        installCatalog(QStringLiteral("corvane_en"), QStringLiteral(":/i18n"));
        return QString();
    };
    for (QString language : uiLanguages) {
        language.replace(u'-', u'_');
        // A player who puts English before a language the program carries gets English.
        if (language == QLatin1String("en") || language.startsWith(QLatin1String("en_")))
            return english();
        if (!installCatalog(QLatin1String("corvane_") + language, QStringLiteral(":/i18n")))
            continue;
        // windeployqt merges Qt's catalogs into "qt_<language>"; Qt's own folder has "qtbase_".
        for (const QString &folder : qtCatalogFolders()) {
            if (installCatalog(QLatin1String("qtbase_") + language, folder) ||
                installCatalog(QLatin1String("qt_") + language, folder))
                break;
        }
        const QString loaded = QFileInfo(installed.front()->filePath()).completeBaseName();
        return loaded.sliced(qsizetype(sizeof("corvane_") - 1));
    }
    return english();
}

} // namespace Translations
