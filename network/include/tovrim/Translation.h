#pragma once
// Messages are written once, in the language of the code that makes them (the wrapper's and the
// demo's in Japanese, tovrim-cli's in English), and translated where they are made:
//
//   Tr(context, text)  ->  the translators given to InstallTranslator, in the order given
//                      ->  the application's own (QCoreApplication::installTranslator)
//                      ->  the text itself
//
// so a program with no translator (the window) shows every text as written, and a terminal tool
// without a QCoreApplication can still choose a language. Placeholders are %1, %2, ...; give all
// of a text's values to one arg() call, so that a value holding "%2" is not read as one.
// lupdate finds the texts with -tr-function-alias translate+=Tr,translate+=TrS, and
// QT_TRANSLATE_NOOP(context, text) where a text is chosen before it is translated.
//
// A text's context is the name of the file that holds it, without folder or extension
// ("BroxFannTraining" in network/BroxFannTraining.cpp, "TrainCommand" in cli/TrainCommand.cpp);
// a text chosen before it is translated is marked and translated in one file. So a translator
// finds every text by where it is made, and a text moved to another file is translated there
// anew. The Translations tests check the rule.
//
// The wrapper's names that a program of its own could well have too (Tr, TrS, InstallTranslator,
// Exception and the E-errors of Errors.h) live in namespace tovrim. Tovrim's own targets are
// compiled with TOVRIM_GLOBAL_NAMES (the top-level CMakeLists.txt; it is not exported to
// installed consumers), under which these headers also bring them into the global namespace, so
// that the project's code writes Tr(...) and Exception as it always has and lupdate finds Tr(...).

#include <QString>
#include <QtGlobal>

#include <memory>
#include <string>

class QTranslator;

namespace tovrim {

QString Tr(const char* context, const char* text);
// The same in UTF-8, for CLI11's texts and std::string messages.
std::string TrS(const char* context, const char* text);

// Installed before any thread asks for a text; kept for the rest of the process.
void InstallTranslator(std::unique_ptr<QTranslator> translator);

} // namespace tovrim

#ifdef TOVRIM_GLOBAL_NAMES
using tovrim::InstallTranslator;
using tovrim::Tr;
using tovrim::TrS;
#endif
