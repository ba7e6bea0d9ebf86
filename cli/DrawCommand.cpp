// draw: the diagram of a saved network, as the window draws it.

#include "Arguments.h"
#include "OutputFiles.h"
#include "Painting.h"
#include "PictureOptions.h"
#include "Subcommands.h"
#include "Translation.h"

#include <CLI/CLI.hpp>

namespace {

// The values CLI11 fills in: the network argument and the PNG path, which may be - for standard
// output.
struct TDrawOptions {
    std::string network, png;
};

void Draw(const TDrawOptions& options)
{
    TOutputFiles files;
    const auto png = files.Add(options.png);
    // The network is loaded after the output is registered but before any writing starts, so a
    // network that fails to load throws first.
    const auto network = LoadNetwork(options.network);
    // WriteDiagram receives both the path that files hands the writer and the path as typed on the
    // command line; nothing counts as done until Commit.
    files.Write(png, [&](const QString& path) { WriteDiagram(path, options.png, *network); });
    files.Commit();
}

} // namespace

void AddDrawCommand(CLI::App& app)
{
    // Shared so that the callback, which runs after parsing, still reaches the options that CLI11
    // filled.
    auto options = std::make_shared<TDrawOptions>();
    CLI::App* command = app.add_subcommand("draw", TrS("DrawCommand", "Write the diagram of a network as PNG"));
    AddNetworkArgument(*command, options->network);
    AddPictureOption(*command, "PNG", options->png, TrS("DrawCommand", "PNG file to write (- for standard output)"))
        ->required()
        ->check(EndsIn(".png"));
    command->callback([options] { Draw(*options); });
}
