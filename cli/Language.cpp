#include "Language.h"

#include "Translation.h"

#include <QByteArray>
#include <QLocale>
#include <QTranslator>

namespace {

// LC_ALL (or else LC_MESSAGES) set to the C locale asks for the program's own texts, whatever
// LANGUAGE says, as gettext has it; LANG=C alone leaves LANGUAGE the choice.
bool CLocaleAsked()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES"}) {
        const QByteArray value = qgetenv(name);
        if (value.isEmpty()) continue;
        return value == "C" || value == "POSIX" || value.startsWith("C.");
    }
    return false;
}

} // namespace

TLanguage UsersLanguage()
{
    if (CLocaleAsked()) return TLanguage::English;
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
