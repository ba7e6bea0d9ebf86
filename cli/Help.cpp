#include "Help.h"

#include "Terminal.h"
#include "Translation.h"

#include <CLI/CLI.hpp>

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <sstream>

namespace {

// The words that CLI11's help looks its labels up by: headings and markers, and the names of
// the values that options take.
const char* const Labels[] = {
    QT_TRANSLATE_NOOP("Help", "Usage"),       QT_TRANSLATE_NOOP("Help", "OPTIONS"),
    QT_TRANSLATE_NOOP("Help", "SUBCOMMAND"),  QT_TRANSLATE_NOOP("Help", "SUBCOMMANDS"),
    QT_TRANSLATE_NOOP("Help", "REQUIRED"),    QT_TRANSLATE_NOOP("Help", "Positionals"),
    QT_TRANSLATE_NOOP("Help", "Env"),         QT_TRANSLATE_NOOP("Help", "Needs"),
    QT_TRANSLATE_NOOP("Help", "Excludes"),    QT_TRANSLATE_NOOP("Help", "TEXT"),
    QT_TRANSLATE_NOOP("Help", "INT"),         QT_TRANSLATE_NOOP("Help", "UINT"),
    QT_TRANSLATE_NOOP("Help", "FLOAT"),       QT_TRANSLATE_NOOP("Help", "BOOLEAN"),
    QT_TRANSLATE_NOOP("Help", "NAME"),        QT_TRANSLATE_NOOP("Help", "NAME,..."),
    QT_TRANSLATE_NOOP("Help", "FILE"),        QT_TRANSLATE_NOOP("Help", "POSITIVE"),
};

// CLI11's layout of a name and its description, with the name's column measured on the terminal.
class TFormatter : public CLI::Formatter {
public:
    std::string make_option(const CLI::Option* option, bool positional) const override
    {
        return Row(make_option_name(option, positional) + make_option_opts(option), make_option_desc(option));
    }
    std::string make_subcommand(const CLI::App* sub) const override
    {
        return Row(sub->get_display_name(true), sub->get_description());
    }

private:
    std::string Row(const std::string& name, const std::string& description) const
    {
        const std::string shown = "  " + name;
        const std::size_t width = get_column_width();
        const auto used = static_cast<std::size_t>(DisplayWidth(QString::fromStdString(shown)));
        std::ostringstream out;
        out << shown;
        if (!description.empty()) {
            const std::string indent(width, ' ');
            out << (used >= width ? "\n" + indent : std::string(width - used, ' '));
            for (const char c : description) {
                out.put(c);
                if (c == '\n') out << indent;
            }
        }
        out << '\n';
        return out.str();
    }
};

} // namespace

void UseTranslatedHelp(CLI::App& app)
{
    auto formatter = std::make_shared<TFormatter>();
    for (const char* label : Labels) formatter->label(label, TrS("Help", label));
    app.formatter(formatter);
    app.set_help_flag("-h,--help", TrS("Help", "Print this help message and exit"));
}

void TranslateHelpNames(CLI::App& app)
{
    CLI::FormatterBase& formatter = *app.get_formatter();
    for (CLI::Option* option : app.get_options()) {
        if (option->get_group() == "Options") option->group(TrS("Help", "Options"));
        // A value's name with its validators' descriptions ("INT:1 or more"): each part alone;
        // validators joined by CLI11 ("(FILE.png) OR (FILE.svg)") with the joining word translated.
        const std::string type = option->get_type_name();
        if (type.empty()) continue;
        QStringList parts = QString::fromStdString(type).split(QLatin1Char(':'));
        for (QString& part : parts) {
            part = Tr("Help", part.toUtf8().constData());
            part.replace(QLatin1String(") OR ("), Tr("Help", ") OR ("));
            part.replace(QLatin1String(") AND ("), Tr("Help", ") AND ("));
        }
        formatter.label(type, parts.join(QLatin1Char(':')).toStdString());
    }
    for (CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; })) {
        if (sub->get_group() == "Subcommands") sub->group(TrS("Help", "Subcommands"));
        TranslateHelpNames(*sub);
    }
}
