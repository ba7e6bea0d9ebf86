#include "Language.h"

#include "Translation.h"

#include <QByteArray>
#include <QLocale>
#include <QTranslator>

#include <clocale>
#include <cstring>

#ifndef _WIN32
#include <langinfo.h>
#endif

namespace {

// LC_ALL (or else LC_MESSAGES) set to the C locale asks for the program's own texts, whatever
// LANGUAGE says; LANG=C alone leaves LANGUAGE the choice (where gettext would ignore LANGUAGE).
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

void UseUsersLocale()
{
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
#if defined(LC_MESSAGES) && !defined(_WIN32)
    if (UsersLanguage() == TLanguage::English) {
        // English texts, English reasons, whatever language the locale would give them.
        std::setlocale(LC_MESSAGES, "C");
        return;
    }
    // The C library's messages follow LANGUAGE before the locale, but only under a locale other
    // than C: set to the run's language (LANGUAGE may list one that this program lacks before
    // Japanese), with C.UTF-8, which the library has built in, where the user's locale is C or
    // not made here; in UTF-8, as the program writes.
    qputenv("LANGUAGE", "ja");
    const char* const messages = std::setlocale(LC_MESSAGES, nullptr);
    if (!messages || std::strcmp(messages, "C") == 0 || std::strcmp(messages, "POSIX") == 0)
        std::setlocale(LC_MESSAGES, "C.UTF-8");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
#endif
}
