// draw: the diagram of a saved network, as the window draws it.

#include "CliSupport.h"
#include "StagedFiles.h"
#include "Subcommands.h"

#include <CLI/CLI.hpp>

#include <QImage>

namespace {

struct TDrawOptions {
    std::string network, png;
};

void Draw(const TDrawOptions& options)
{
    const auto network = LoadNetwork(PathArgument(options.network));
    TStagedFiles files;
    files.Stage(PathArgument(options.png), [&](const QString& path) { SavePng(Diagram(*network), path); });
    files.Commit();
}

} // namespace

void AddDrawCommand(CLI::App& app)
{
    auto options = std::make_shared<TDrawOptions>();
    CLI::App* command = app.add_subcommand("draw", "Write the diagram of a network as PNG");
    command->add_option("NET", options->network, "Network file")->required();
    command->add_option("PNG", options->png, "PNG file to write")->required();
    command->callback([options] { Draw(*options); });
}
