#pragma once
// The window's language: tovrim-cli's choice (Language.h) for the texts made in code (Tr), and
// the same translation for the forms' texts, which Qt translates through the application.

#include <QString>

class QApplication;

void UseStudioLanguage(QApplication& application);
// The command line's texts, in that language.
QString StudioDescription();
QString StudioFileArgument();
