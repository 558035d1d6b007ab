#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// The player's language: the program's own texts and Qt's (standard buttons such as "Cancel").
// English is the source; a language the program does not carry leaves it in English.
namespace Translations {

// Installs the translations for the first of uiLanguages ("de-DE", "pt-BR", in order of the
// player's preference) that is English or that the program carries, replacing those installed
// before. Returns the name of the catalog found ("de", "pt_BR"), or an empty string for English.
QString install(const QStringList &uiLanguages);

inline QString install(const QLocale &locale = QLocale())
{
    return install(locale.uiLanguages());
}

} // namespace Translations
