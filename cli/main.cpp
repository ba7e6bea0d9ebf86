// tovrim-cli: the demo and the network wrapper's file and tuning features from a terminal.
// Results go to standard output, messages to standard error. Exit codes: 0 success, 1 a
// failure (files, numbers), 2 wrong usage; ended by SIGINT or SIGTERM, the signal's own.

#include "FileNames.h"
#include "Help.h"
#include "Language.h"
#include "OwnPrograms.h"
#include "Painting.h"
#include "PictureOptions.h"
#include "Temporaries.h"
#include "Subcommands.h"
#include "Terminal.h"
#include "Translation.h"

#include <CLI/CLI.hpp>

#include <QString>

#include <algorithm>
#include <cctype>
#include <exception>
#include <string>
#include <vector>
#include <iostream>

namespace {

std::string RunWithHelp()
{
    return TrS("main", "Run with --help for more information.");
}

// The first argument that is not an option names the subcommand; CLI11 itself would only say
// that one is required.
bool NamesUnknownSubcommand(CLI::App& app, int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-') continue;
        const auto known = app.get_subcommands([&](CLI::App* sub) { return sub->check_name(argv[i]); });
        if (!known.empty()) return false;
        std::string names;
        // Not the build's own commands (an empty group), which the help does not show either.
        for (const CLI::App* sub : app.get_subcommands([](CLI::App* sub) { return !sub->get_group().empty(); }))
            names += (names.empty() ? "" : ", ") + sub->get_name();
        std::cerr << "tovrim-cli: "
                  << Tr("main", "'%1' is not a tovrim-cli command. Commands: %2")
                         .arg(QString::fromStdString(DisplayName(argv[i])), QString::fromStdString(names))
                         .toStdString()
                  << "\n"
                  << RunWithHelp() << "\n";
        return true;
    }
    return false;
}

// CLI11 takes "-.5" for an option, though no option starts so: written "-0.5", the same number
// in the same notation, it is the value it was meant to be.
std::vector<std::string> Arguments(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    for (std::string& argument : arguments)
        if (argument.size() > 2 && argument[0] == '-' && argument[1] == '.' &&
            std::isdigit(static_cast<unsigned char>(argument[2])))
            argument.insert(1, "0");
    // CLI11 parses a vector from its back.
    std::reverse(arguments.begin(), arguments.end());
    return arguments;
}

} // namespace

int main(int argc, char** argv)
{
    UseUsersLanguage();
    UseUsersLocale();
    SetProgramArgument(argv[0]);
    RemoveTemporariesOnSignals();
    // Kept to the end of the run: the arguments for a hand-over, or what painting starts.
    const TPainting painting(argc, argv);

    CLI::App app{TrS("main", "Tovrim on the terminal: train a 2-5-2-1 network to add, run, draw and tune it."),
                 "tovrim-cli"};
    // Set before the subcommands are added, which take them over.
    UseTranslatedHelp(app);
    app.failure_message([](const CLI::App*, const CLI::Error& error) {
        return "tovrim-cli: " + UsageMessage(error) + "\n" + RunWithHelp() + "\n";
    });
    app.set_version_flag("--version", "tovrim-cli " TOVRIM_VERSION,
                         TrS("main", "Display program version information and exit"));
    app.add_flag_callback("-q,--quiet", [] { SetQuiet(true); }, TrS("main", "Show no progress"));
    app.require_subcommand(1);
    app.fallthrough();

    AddTrainCommand(app);
    AddAddCommand(app);
    AddTableCommand(app);
    AddDrawCommand(app);
    AddInfoCommand(app);
    AddMakeDataCommand(app);
    AddTrainFileCommand(app);
    AddCreateCommand(app);
    AddRunCommand(app);
    AddTestCommand(app);
    AddExportCommand(app);
    AddCascadeCommand(app);
    AddTuneCommand(app);
    AddTuneMergeCommand(app);
    AddImportCommand(app);
    AddSplitCommand(app);
    AddPredictCommand(app);
    AddCompletionCommand(app);
    AddManPageCommand(app);
    DecidePainting(app);

    // A hand-over's caller is checked before the command line is read. The chosen subcommand
    // runs inside parse: once its painting is decided, from its callback.
    try {
        painting.CheckCaller();
        if (NamesUnknownSubcommand(app, argc, argv)) return 2;
        app.parse(Arguments(argc, argv));
    } catch (const CLI::ParseError& error) {
        // Only a help page shows the groups and the names of values: translated for it alone.
        if (dynamic_cast<const CLI::CallForHelp*>(&error) || dynamic_cast<const CLI::CallForAllHelp*>(&error))
            TranslateHelpNames(app);
        return app.exit(error) == 0 ? 0 : 2;
    } catch (const std::exception& error) {
        EndProgress();
        std::cerr << "tovrim-cli: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
