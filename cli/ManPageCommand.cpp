// man-page: tovrim-cli's man pages in roff, one per command as git has them (tovrim-cli-train(1))
// and tovrim-cli(1) over them, in the run's language. Each page is written from the command's
// own description, options, ranges and defaults, as its --help shows them, so that the build
// that makes the pages cannot let one fall behind its command. A command of the build's own:
// neither the help nor the completion shows it.

#include "Arguments.h"
#include "Errors.h"
#include "Help.h"
#include "Language.h"
#include "Subcommands.h"
#include "Translation.h"

#include <CLI/CLI.hpp>

#include <QString>
#include <QtGlobal>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TManPageOptions {
    std::string folder;
};

// Text for roff: a backslash and a minus escaped, and a line that would start a request
// (a dot, a quote) made plain.
std::string Roff(const std::string& text)
{
    std::string out;
    bool lineStart = true;
    for (const char c : text) {
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
        lineStart = c == '\n';
    }
    return out;
}

std::string Bold(const std::string& text) { return "\\fB" + Roff(text) + "\\fR"; }
std::string Italic(const std::string& text) { return "\\fI" + Roff(text) + "\\fR"; }

std::string PageName(const CLI::App* command) { return "tovrim-cli-" + command->get_name(); }

// A short example of each command, run from an empty folder in the order of the commands
// (the data and networks that one makes, the next takes), and what it does.
struct TExample {
    std::string lines, says;
};

std::map<std::string, TExample> Examples()
{
    return {
        {"train",
         {"tovrim-cli train --presses 3 --seed 1 -o adds.net",
          TrS("ManPageCommand", "Train the adding network three presses long and save it.")}},
        {"add", {"tovrim-cli add adds.net 2 3", TrS("ManPageCommand", "Ask the trained network for 2 + 3.")}},
        {"table", {"tovrim-cli table adds.net", TrS("ManPageCommand", "Show its answers to all 121 sums.")}},
        {"draw", {"tovrim-cli draw adds.net adds.png", TrS("ManPageCommand", "Draw the network as a picture.")}},
        {"info", {"tovrim-cli info adds.net", TrS("ManPageCommand", "Show its layers, functions and training set-up.")}},
        {"make-data",
         {"tovrim-cli make-data sums.data", TrS("ManPageCommand", "Write the 121 sums as training data.")}},
        {"create",
         {"tovrim-cli create 2 5 1 --seed 4 --hidden-function sigmoid_symmetric -o fresh.net",
          TrS("ManPageCommand", "Make a new 2-5-1 network with reproducible weights.")}},
        {"train-file",
         {"tovrim-cli train-file adds.net sums.data -o trained.net --max-epochs 500 --algorithm rprop",
          TrS("ManPageCommand", "Train it on the sums for at most 500 epochs.")}},
        {"run", {"tovrim-cli run trained.net 2 3", TrS("ManPageCommand", "Its outputs for the inputs 2 and 3.")}},
        {"test",
         {"tovrim-cli test trained.net sums.data", TrS("ManPageCommand", "Its error on the sums, without training.")}},
        {"export",
         {"tovrim-cli export trained.net --c adder.c --name adder",
          TrS("ManPageCommand", "Write C code that runs it without the library (adder.c and adder.h).")}},
        {"cascade",
         {"tovrim-cli cascade sums.data -o grown.net --max-neurons 4",
          TrS("ManPageCommand", "Grow a network of at most 4 hidden neurons on the sums.")}},
        {"tune",
         {"tovrim-cli tune sums.data --layers 2 5 1 --algorithms rprop,quickprop --epochs 200",
          TrS("ManPageCommand", "Compare two training algorithms on the same start, best first.")}},
        {"tune-merge",
         {"tovrim-cli tune sums.data --layers 2 5 1 --epochs 100 --shard 1/2 --shard-out 1.shard\n"
          "tovrim-cli tune sums.data --layers 2 5 1 --epochs 100 --shard 2/2 --shard-out 2.shard\n"
          "tovrim-cli tune-merge 1.shard 2.shard -o best.net",
          TrS("ManPageCommand", "Train a tuning plan in two shards (on two machines, say) and put them together.")}},
        {"import",
         {"printf 'a,b,sum\\n1,2,3\\n2,2,4\\n' > sums.csv\n"
          "tovrim-cli import sums.csv -o table.data --outputs sum",
          TrS("ManPageCommand", "Turn a CSV table into training data, its last column the output.")}},
        {"split",
         {"tovrim-cli split sums.data --fractions 0.8,0.2 -o part-train.data part-test.data --seed 1",
          TrS("ManPageCommand", "Shuffle the sums into a training part and a test part.")}},
        {"predict",
         {"printf 'x,kind\\n0,low\\n1,high\\n0,low\\n1,high\\n' > kinds.csv\n"
          "tovrim-cli import kinds.csv -o kinds.data --class kind\n"
          "tovrim-cli cascade kinds.data -o kinds.net --max-neurons 1 --seed 1\n"
          "printf 'x\\n1\\n0\\n' > new.csv\n"
          "tovrim-cli predict kinds.net new.csv",
          TrS("ManPageCommand", "Answer the rows of a new table with the class that a network trained on an "
                                "imported table gives, found by the names beside it.")}},
        {"completion",
         {"source <(tovrim-cli completion bash)",
          TrS("ManPageCommand", "Complete tovrim-cli's commands and options in the running bash.")}},
    };
}

std::string ExitStatus()
{
    return TrS("ManPageCommand",
               "0: success. 1: a failure (a missing, unreadable or malformed file, data or a network that does not "
               "fit the command, an unwritable output, a text that is not a number, a training that diverged). "
               "2: wrong usage (an unknown command or option, a value out of range). A run ended by a signal "
               "(SIGINT, SIGTERM, ...) ends by that signal.");
}

// The synopsis: the command, [OPTIONS], then its arguments as its usage names them.
std::string Synopsis(const CLI::App* command)
{
    std::string out = ".B tovrim\\-cli " + Roff(command->get_name()) + "\n[\\fI" + Roff(TrS("ManPageCommand", "OPTIONS")) + "\\fR]";
    for (const CLI::Option* option : command->get_options([](const CLI::Option* o) { return o->get_positional(); })) {
        std::string shown = Italic(option->get_name());
        if (option->get_expected_max() > 1) shown += " ...";
        out += option->get_required() ? " " + shown : " [" + shown + "]";
    }
    return out + "\n";
}

// Each option (or argument) as the help shows it: its names and value, then its description
// with its range and default.
std::string Entries(const CLI::App* command, bool positional)
{
    const auto formatter = std::dynamic_pointer_cast<CLI::Formatter>(command->get_formatter());
    std::string out;
    for (const CLI::Option* option : command->get_options()) {
        if (option->get_positional() != positional || option->get_group().empty()) continue;
        std::string names;
        if (positional) names = Italic(option->get_name());
        for (const std::string& name : option->get_snames()) names += (names.empty() ? "" : ", ") + Bold("-" + name);
        for (const std::string& name : option->get_lnames()) names += (names.empty() ? "" : ", ") + Bold("--" + name);
        // The tag holds the names and the kind of value; what else the help puts there (its
        // choices, REQUIRED, Needs: ...) opens the description, where a long list can break
        // after each of its bars.
        std::string value = formatter->make_option_opts(option);
        if (!value.empty() && value[0] == ' ') value.erase(0, 1);
        const std::string kind = option->get_type_size() == 0 ? "" : value.substr(0, value.find_first_of(": "));
        std::string rest = value.substr(kind.size());
        if (!rest.empty() && rest[0] == ':') rest.erase(0, 1);
        if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
        std::string more;
        for (const char c : Roff(rest)) more += c == '|' ? std::string("|\\:") : std::string(1, c);
        out += ".TP\n" + names + (kind.empty() || positional ? "" : " " + Italic(kind)) + "\n" +
               (more.empty() || positional ? "" : more + "\n.br\n") +
               Roff(formatter->make_option_desc(option)) + "\n";
    }
    return out;
}

std::string Heading(const char* english)
{
    return ".SH \"" + Roff(TrS("ManPageCommand", english)) + "\"\n";
}

// Japanese has no spaces between words: a line may break between any two of its characters,
// but not before a closing mark (、。）」) nor after an opening one (（「).
const std::string JapaneseBreaks = ".class [tovrim-cjk] \\[u3040]-\\[u30FF] \\[u4E00]-\\[u9FFF] \\[uFF01]-\\[uFF5E]\n"
                                   ".class [tovrim-close] \\[u3001] \\[u3002] \\[uFF09] \\[u300D] \\[u300F] "
                                   "\\[uFF0C] \\[uFF1A] \\[u30FC]\n"
                                   ".class [tovrim-open] \\[uFF08] \\[u300C] \\[u300E]\n"
                                   ".cflags 512 \\C'[tovrim-cjk]'\n"
                                   ".cflags 128 \\C'[tovrim-close]'\n"
                                   ".cflags 256 \\C'[tovrim-open]'\n";

std::string Header(const std::string& page)
{
    QString upper = QString::fromStdString(page).toUpper();
    return ".TH " + Roff(upper.toStdString()) + " 1 " + Roff(TOVRIM_RELEASE_DATE) + " \"tovrim\\-cli " +
           Roff(TOVRIM_VERSION) + "\" \"" + Roff(TrS("ManPageCommand", "User Commands")) + "\"\n" +
           // Left-aligned and unhyphenated: names and lists of choices are long words that
           // must neither be stretched apart nor split.
           ".ad l\n.nh\n" + (UsersLanguage() == TLanguage::Japanese ? JapaneseBreaks : "");
}

std::string SeeAlso(const std::vector<CLI::App*>& commands, const std::string& page)
{
    std::string out = Heading(QT_TRANSLATE_NOOP("ManPageCommand", "SEE ALSO"));
    std::vector<std::string> pages{"tovrim-cli"};
    for (const CLI::App* command : commands) pages.push_back(PageName(command));
    pages.push_back("Tovrim");
    std::string list;
    for (const std::string& other : pages)
        if (other != page) list += (list.empty() ? "" : ",\n") + Bold(other) + "(1)";
    return out + list + "\n";
}

std::string CommandPage(CLI::App* command, const std::vector<CLI::App*>& commands, const TExample& example)
{
    const std::string page = PageName(command);
    std::ostringstream s;
    s << Header(page) << Heading(QT_TRANSLATE_NOOP("ManPageCommand", "NAME")) << Roff(page) << " \\- "
      << Roff(command->get_description()) << "\n"
      << Heading(QT_TRANSLATE_NOOP("ManPageCommand", "SYNOPSIS")) << Synopsis(command)
      << Heading(QT_TRANSLATE_NOOP("ManPageCommand", "DESCRIPTION")) << Roff(command->get_description()) << "\n";
    const std::string arguments = Entries(command, true);
    if (!arguments.empty()) s << Heading(QT_TRANSLATE_NOOP("ManPageCommand", "ARGUMENTS")) << arguments;
    s << Heading(QT_TRANSLATE_NOOP("ManPageCommand", "OPTIONS")) << Entries(command, false);
    // The help's footer says the data format, of a command that reads data.
    if (!command->get_footer().empty())
        s << Heading(QT_TRANSLATE_NOOP("ManPageCommand", "DATA FORMAT")) << Roff(command->get_footer()) << "\n";
    s << Heading(QT_TRANSLATE_NOOP("ManPageCommand", "EXIT STATUS")) << Roff(ExitStatus()) << "\n"
      << Heading(QT_TRANSLATE_NOOP("ManPageCommand", "EXAMPLES")) << ".PP\n.nf\n.RS\n"
      << Roff(example.lines) << "\n.RE\n.fi\n"
      << Roff(example.says) << "\n"
      << SeeAlso(commands, page);
    return s.str();
}

std::string ProgramPage(CLI::App& app, const std::vector<CLI::App*>& commands)
{
    std::ostringstream s;
    s << Header("tovrim-cli") << Heading(QT_TRANSLATE_NOOP("ManPageCommand", "NAME")) << "tovrim\\-cli \\- "
      << Roff(app.get_description()) << "\n"
      << Heading(QT_TRANSLATE_NOOP("ManPageCommand", "SYNOPSIS")) << ".B tovrim\\-cli\n[\\fI"
      << Roff(TrS("ManPageCommand", "OPTIONS")) << "\\fR] \\fI" << Roff(TrS("ManPageCommand", "COMMAND")) << "\\fR ...\n"
      << Heading(QT_TRANSLATE_NOOP("ManPageCommand", "DESCRIPTION")) << Roff(app.get_description()) << "\n.PP\n"
      << Roff(TrS("ManPageCommand", "Each command has its own page, named after it as in tovrim-cli-train(1)."))
      << "\n" << Heading(QT_TRANSLATE_NOOP("ManPageCommand", "COMMANDS"));
    for (const CLI::App* command : commands)
        s << ".TP\n" << Bold(PageName(command)) << "(1)\n" << Roff(command->get_description()) << "\n";
    s << Heading(QT_TRANSLATE_NOOP("ManPageCommand", "OPTIONS")) << Entries(&app, false)
      << Heading(QT_TRANSLATE_NOOP("ManPageCommand", "EXIT STATUS")) << Roff(ExitStatus()) << "\n"
      << SeeAlso(commands, "tovrim-cli");
    return s.str();
}

void Write(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary);
    out << text;
    out.close();
    if (!out) throw Exception(Tr("ManPageCommand", "cannot write %1").arg(QString::fromStdString(file.string())));
}

void WritePages(CLI::App& app, const TManPageOptions& options)
{
    TranslateHelpNames(app);
    const std::vector<CLI::App*> commands =
        app.get_subcommands([](CLI::App* sub) { return !sub->get_group().empty(); });
    const auto examples = Examples();
    const std::filesystem::path folder(options.folder);
    Write(folder / "tovrim-cli.1", ProgramPage(app, commands));
    for (CLI::App* command : commands) {
        const auto example = examples.find(command->get_name());
        // A new command makes the build fail until it has its example.
        if (example == examples.end())
            throw Exception(Tr("ManPageCommand", "%1 has no example for its man page").arg(QString::fromStdString(command->get_name())));
        Write(folder / (PageName(command) + ".1"), CommandPage(command, commands, example->second));
    }
}

} // namespace

void AddManPageCommand(CLI::App& app)
{
    auto options = std::make_shared<TManPageOptions>();
    CLI::App* command = app.add_subcommand("man-page", TrS("ManPageCommand", "Write tovrim-cli's man pages into FOLDER"));
    command->group("");
    command->add_option("FOLDER", options->folder, TrS("ManPageCommand", "An existing folder"))->required()->check(CLI::ExistingDirectory);
    command->callback([&app, options] { WritePages(app, *options); });
}
