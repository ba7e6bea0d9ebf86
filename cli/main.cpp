// tovrim-cli: the demo and the network wrapper's file and tuning features from a terminal.
// Exit codes: 0 success, 1 a failure (files, numbers), 2 wrong usage.

#include "Subcommands.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    CLI::App app{"Tovrim on the terminal: train a 2-5-2-1 network to add, run, draw and tune it.", "tovrim-cli"};
    app.set_version_flag("--version", "tovrim-cli " TOVRIM_VERSION);
    app.require_subcommand(1);

    AddTrainCommand(app);
    AddAddCommand(app);
    AddTableCommand(app);
    AddDrawCommand(app);
    AddInfoCommand(app);
    AddMakeDataCommand(app);
    AddTrainFileCommand(app);

    // The chosen subcommand runs inside parse, from its callback.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? 0 : 2;
    } catch (const std::exception& error) {
        std::cerr << "tovrim-cli: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
