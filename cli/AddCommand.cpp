// add: a saved network's answer for A + B, as the window's add button gives it.

#include "AdditionSession.h"
#include "Arguments.h"
#include "FileNames.h"
#include "Subcommands.h"
#include "Terminal.h"
#include "Translation.h"

#include <CLI/CLI.hpp>

namespace {

struct TAddOptions {
    std::string network, a, b;
};

// The network must fit the addition task's inputs and outputs before the session takes it. A
// misfit raises here, so nothing is printed.
void Add(const TAddOptions& options)
{
    TAdditionSession session;
    auto net = LoadNetwork(options.network);
    session.Task().CheckShape(*net, options.network);
    session.SetNetwork(std::move(net));
    Print(session.Add(QString::fromStdString(options.a), QString::fromStdString(options.b))->toStdString() + "\n");
}

} // namespace

void AddAddCommand(CLI::App& app)
{
    // The options live in a shared pointer because the callback runs after this function has
    // returned. CLI11 writes the parsed values into these fields, and the callback's copy of the
    // pointer keeps them alive.
    auto options = std::make_shared<TAddOptions>();
    CLI::App* command = app.add_subcommand("add", TrS("AddCommand", "The network's answer for A + B, as the window's 加算 (add) button gives it"));
    AddNetworkArgument(*command, options->network);
    command->add_option("A", options->a, TrS("AddCommand", "First number"))->required();
    command->add_option("B", options->b, TrS("AddCommand", "Second number"))->required();
    command->callback([options] { Add(*options); });
}
