/*
 * Replaces CLI11's help and error texts with translated ones. UseTranslatedHelp installs a
 * TFormatter loaded with the translated Labels, along with a translated help flag.
 * TranslateHelpNames runs later, once every subcommand exists, and translates group names and each
 * option's type name, walking all subcommands. TFormatter lines rows up by their measured display
 * width and moves range descriptions from the value's name into the description. UsageMessage
 * matches CLI11's English error text by error kind and pattern and rebuilds it from translated
 * templates, keeping the original text when nothing matches.
 */
#include "Help.h"

#include "Arguments.h"
#include "Terminal.h"
#include "Translation.h"

#include <CLI/CLI.hpp>

#include <QRegularExpression>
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
        // The name and its opts form the left column, and Row aligns the description after them.
        return Row(make_option_name(option, positional) + make_option_opts(option), make_option_desc(option));
    }
    // The value's name and what the option needs or excludes; its range and default go with
    // its description.
    std::string make_option_opts(const CLI::Option* option) const override
    {
        std::string out;
        // Where the option spells its value out itself (a list: F,F,...), that is all it shows.
        if (!option->get_option_text().empty()) {
            out += " " + option->get_option_text();
            if (option->get_required()) out += " " + get_label("REQUIRED");
        } else if (option->get_type_size() != 0) {
            // The translated type label is split on ':' into the value's name and its validators'
            // descriptions; a label such as TEXT:FILE.png splits into TEXT and FILE.png.
            QStringList parts = QString::fromStdString(get_label(option->get_type_name())).split(QLatin1Char(':'));
            // "TEXT" tells a user nothing: a value's checker ("FILE.png") or a positional's own
            // name ("NET") says what it takes.
            const auto text = [](const QString& part) { return part == "TEXT" || part == Tr("Help", "TEXT"); };
            // TEXT is dropped when another part follows it, and a positional whose only part is
            // TEXT shows no value name at all. Both the English and the translated TEXT are
            // tested, since the label may already be translated.
            if (parts.size() > 1 && text(parts[0])) parts.removeFirst();
            else if (option->get_positional() && parts.size() == 1 && text(parts[0])) parts.clear();
            const QStringList ranges = Ranges(option);
            // Parts that repeat a range description are removed because make_option_desc shows the
            // ranges; the loop stops above index 0, so the value's own name stays.
            for (qsizetype k = parts.size() - 1; k > 0; --k)
                if (ranges.contains(parts[k])) parts.removeAt(k);
            // A range says which whole numbers: the value is named a whole number alone ("0 or
            // more" of an unsigned type would contradict a range from 1).
            if (!ranges.isEmpty() && option->get_type_name().starts_with("UINT")) parts[0] = Tr("Help", "INT");
            if (!parts.join(QLatin1Char(':')).isEmpty()) out += " " + parts.join(QLatin1Char(':')).toStdString();
            // An option that takes a vector of any size shows ..., and one that needs a fixed
            // count above one shows x N.
            if (option->get_expected_max() == CLI::detail::expected_max_vector_size) out += " ...";
            else if (option->get_expected_min() > 1) out += " x " + std::to_string(option->get_expected());
            if (option->get_required()) out += " " + get_label("REQUIRED");
        }
        // Needs and Excludes are listed by the other options' names after the translated label.
        if (!option->get_needs().empty()) {
            out += " " + get_label("Needs") + ":";
            for (const CLI::Option* other : option->get_needs()) out += " " + other->get_name();
        }
        if (!option->get_excludes().empty()) {
            out += " " + get_label("Excludes") + ":";
            for (const CLI::Option* other : option->get_excludes()) out += " " + other->get_name();
        }
        return out;
    }
    std::string make_option_desc(const CLI::Option* option) const override
    {
        // Range descriptions come first and the default after them, all inside one parenthesis and
        // joined by the translated separator, for example (a whole number, 1 or more; default:
        // 100).
        QStringList notes = Ranges(option);
        if (!option->get_default_str().empty())
            notes << Tr("Help", "default: %1").arg(QString::fromStdString(option->get_default_str()));
        if (notes.isEmpty()) return option->get_description();
        return option->get_description() + Tr("Help", " (%1)").arg(notes.join(Tr("Help", "; "))).toStdString();
    }
    std::string make_subcommand(const CLI::App* sub) const override
    {
        return Row(sub->get_display_name(true), sub->get_description());
    }

private:
    // The descriptions of the option's range validators ("a whole number, 1 or more").
    static QStringList Ranges(const CLI::Option* option)
    {
        QStringList ranges;
        // CLI11 looks validators up by a non-const member only; nothing is changed here.
        auto* readable = const_cast<CLI::Option*>(option);
        // Validators are fetched by increasing index until get_validator throws OptionNotFound,
        // and that is the only way out of the loop. Only validators whose name equals
        // RangeValidator are collected.
        for (int index = 0;; ++index) {
            try {
                const CLI::Validator* validator = readable->get_validator(index);
                if (validator->get_name() == RangeValidator)
                    ranges << QString::fromStdString(validator->get_description());
            } catch (const CLI::OptionNotFound&) {
                return ranges;
            }
        }
    }

    std::string Row(const std::string& name, const std::string& description) const
    {
        // The two-space indent counts toward the measured width. If the name reaches or passes the
        // column width, the description starts on a new line indented to the column; otherwise
        // spaces pad up to it. With width 30, for example, '  draw' uses 6 columns and gets 24
        // spaces. Every newline inside the description is followed by the same indent, so
        // continuation lines stay aligned.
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
    // Every label's translation is set on the formatter before the formatter is installed on the
    // app.
    for (const char* label : Labels) formatter->label(label, TrS("Help", label));
    app.formatter(formatter);
    // The help flag keeps its names but gets a translated description.
    app.set_help_flag("-h,--help", TrS("Help", "Print this help message and exit"));
}

void TranslateHelpNames(CLI::App& app)
{
    // Labels are keyed by the untranslated type name, so the formatter later shows the translated
    // form wherever it looks that name up.
    CLI::FormatterBase& formatter = *app.get_formatter();
    for (CLI::Option* option : app.get_options()) {
        // Only the default group name is translated; any other group keeps its name.
        if (option->get_group() == "Options") option->group(TrS("Help", "Options"));
        // A value's name with its validators' descriptions ("INT:1 or more"): each part alone;
        // validators joined by CLI11 ("(FILE.png) OR (FILE.svg)") with the joining word translated.
        const std::string type = option->get_type_name();
        if (type.empty()) continue;
        QStringList parts = QString::fromStdString(type).split(QLatin1Char(':'));
        for (QString& part : parts) {
            // Each part is looked up as a translation key of its own.
            part = Tr("Help", part.toUtf8().constData());
            part.replace(QLatin1String(") OR ("), Tr("Help", ") OR ("));
            part.replace(QLatin1String(") AND ("), Tr("Help", ") AND ("));
        }
        formatter.label(type, parts.join(QLatin1Char(':')).toStdString());
    }
    // The filter accepts every subcommand, so the recursion translates their groups and options as
    // well.
    for (CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; })) {
        if (sub->get_group() == "Subcommands") sub->group(TrS("Help", "Subcommands"));
        TranslateHelpNames(*sub);
    }
}

namespace {

template <typename Kind>
bool Is(const CLI::Error& error)
{
    // True when the error is of type Kind or of a type derived from it.
    return dynamic_cast<const Kind*>(&error) != nullptr;
}

} // namespace

std::string UsageMessage(const CLI::Error& error)
{
    const QString what = QString::fromStdString(error.what());
    QRegularExpressionMatch match;
    const auto matches = [&](const char* pattern) {
        // Each pattern is anchored to the whole message, and . also matches newlines; the last
        // successful match stays in match so that its captures can be read.
        match = QRegularExpression(QStringLiteral("^(?:") + QLatin1String(pattern) + QStringLiteral(")$"),
                                   QRegularExpression::DotMatchesEverythingOption)
                    .match(what);
        return match.hasMatch();
    };
    QString said;
    // Branches are chosen by the error's type first and its English text second; a message that
    // matches no pattern keeps CLI11's wording.
    if (Is<CLI::RequiredError>(error)) {
        if (what == QLatin1String("A subcommand is required")) said = Tr("Help", "a command is required");
        else if (matches("(.+) is required")) said = Tr("Help", "%1 is required").arg(match.captured(1));
    } else if (Is<CLI::RequiresError>(error) && matches("(.+) requires (.+)")) {
        said = Tr("Help", "%1 requires %2").arg(match.captured(1), match.captured(2));
    } else if (Is<CLI::ExcludesError>(error) && matches("(.+) excludes (.+)")) {
        said = Tr("Help", "%1 cannot be given with %2").arg(match.captured(1), match.captured(2));
    } else if (Is<CLI::ExtrasError>(error) &&
               matches("(?:.*: )?The following arguments? (?:was|were) not expected: (.*)")) {
        said = Tr("Help", "not expected: %1").arg(match.captured(1));
    } else if (Is<CLI::ConversionError>(error)) {
        if (matches("Could not convert: (.+) = (.*)") || matches("The value (.*) is not an allowed value for (.+)")) {
            // The two conversion texts give the option and the value in opposite order, and the
            // first word tells which one this is: 'Could not convert: --epochs = x' gives option
            // --epochs and value x.
            const bool convert = what.startsWith(QLatin1String("Could"));
            said = Tr("Help", "%1: '%2' is not a value that it takes")
                       .arg(match.captured(convert ? 1 : 2), match.captured(convert ? 2 : 1));
        } else if (matches("(.+): (?:too many inputs for a flag|Should be true/false or a number)")) {
            said = Tr("Help", "%1 takes no value").arg(match.captured(1));
        }
    } else if (Is<CLI::ArgumentMismatch>(error)) {
        // Zero values received is reported as needing a value; otherwise the captured counts are
        // reordered into the option, the expected count and the count given.
        if (matches("(.+): \\d+ required .* missing") ||
            matches("Expected (?:exactly|at least) \\d+ arguments? to (.+), got 0"))
            said = Tr("Help", "%1 needs a value").arg(match.captured(1));
        else if (matches("Expected (?:exactly|at least) (\\d+) arguments? to (.+), got (\\d+)"))
            said = Tr("Help", "%1 takes %2 values, not %3").arg(match.captured(2), match.captured(1), match.captured(3));
        else if (matches("(.+): At least (\\d+) required but received (\\d+)"))
            said = Tr("Help", "%1 takes at least %2 values, not %3").arg(match.captured(1), match.captured(2), match.captured(3));
    }
    return (said.isEmpty() ? what : said).toStdString();
}
