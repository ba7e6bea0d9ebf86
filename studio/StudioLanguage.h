#pragma once
// The window's language: tovrim-cli's choice (Language.h) for the texts made in code (Tr), and
// the same translation for the forms' texts, which Qt translates through the application.

#include <QString>

class QApplication;

// Before any text is asked for.
void UseStudioLanguage();
// Once the application is made: the C library's locale, and the forms' translation.
void UseStudioForms(QApplication& application);
// The command line's texts, in that language.
QString StudioDescription();
QString StudioFileArgument();
QString StudioVersionOption();
