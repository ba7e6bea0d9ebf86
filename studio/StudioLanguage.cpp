/*
 * Applies the user's language to the code's own texts and, for Japanese, to the forms' texts. It
 * also provides the translated command-line texts.
 */
#include "StudioLanguage.h"

#include "Language.h"
#include "Translation.h"

#include <QApplication>
#include <QTranslator>

void UseStudioLanguage()
{
    UseUsersLanguage();
}

void UseStudioForms(QApplication& application)
{
    UseUsersLocale();
    // Only Japanese loads a form translator. The application owns it, and it is installed only if
    // the file loads.
    if (UsersLanguage() != TLanguage::Japanese) return;
    auto* forms = new QTranslator(&application);
    if (forms->load(QStringLiteral(":/i18n/tovrim-cli_ja.qm"))) QApplication::installTranslator(forms);
}

QString StudioDescription()
{
    return Tr("StudioLanguage", "Train a neural network on your own table, and see the tovrim-cli commands that do the same.");
}

QString StudioFileArgument()
{
    return Tr("StudioLanguage", "A table (CSV, TSV) or a data file to open.");
}

QString StudioVersionOption()
{
    return Tr("StudioLanguage", "Show the program's version.");
}
