#include "Language.h"

#include "Translation.h"

#include <QLocale>
#include <QTranslator>

TLanguage UsersLanguage()
{
    for (const QString& language : QLocale::system().uiLanguages()) {
        if (language.startsWith(QLatin1String("ja"))) return TLanguage::Japanese;
        if (language.startsWith(QLatin1String("en"))) return TLanguage::English;
    }
    return TLanguage::English;
}

void UseUsersLanguage()
{
    auto translator = std::make_unique<QTranslator>();
    const char* const file = UsersLanguage() == TLanguage::Japanese ? ":/i18n/tovrim-cli_ja.qm" : ":/i18n/tovrim_en.qm";
    // Embedded in the program: a failure here is a broken build, which the tests show.
    if (translator->load(QString::fromLatin1(file))) InstallTranslator(std::move(translator));
}
