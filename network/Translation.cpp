#include "Translation.h"

#include <QCoreApplication>
#include <QTranslator>

#include <vector>

namespace {

std::vector<std::unique_ptr<QTranslator>>& Installed()
{
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

} // namespace

namespace tovrim {

QString Tr(const char* context, const char* text)
{
    for (const auto& translator : Installed()) {
        QString translated = translator->translate(context, text);
        if (!translated.isEmpty()) return translated;
    }
    // Gives the text itself when no translator of the application has it, or there is none.
    return QCoreApplication::translate(context, text);
}

std::string TrS(const char* context, const char* text)
{
    return Tr(context, text).toStdString();
}

void InstallTranslator(std::unique_ptr<QTranslator> translator)
{
    Installed().push_back(std::move(translator));
}

} // namespace tovrim
