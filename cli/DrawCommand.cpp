// draw: the diagram of a saved network, as the window draws it.

#include "Arguments.h"
#include "OutputFiles.h"
#include "PictureHandOver.h"
#include "Subcommands.h"
#include "Translation.h"

#include <CLI/CLI.hpp>

#if TOVRIM_CLI_PICTURES
#include "Pictures.h"

#include <QImage>
#endif

namespace {

struct TDrawOptions {
    std::string network, png;
};

void Draw([[maybe_unused]] const TDrawOptions& options)
{
    PicturesNeeded();
#if TOVRIM_CLI_PICTURES
    TOutputFiles files;
    const auto png = files.Add(options.png);
    const auto network = LoadNetwork(options.network);
    files.Write(png, [&](const QString& path) {
        QImage bitmap;
        network->CreateNeuronBmp(bitmap);
        SavePng(bitmap, path);
    });
    files.Commit();
#endif
}

} // namespace

void AddDrawCommand(CLI::App& app)
{
    auto options = std::make_shared<TDrawOptions>();
    CLI::App* command = app.add_subcommand("draw", TrS("draw", "Write the diagram of a network as PNG"));
    AddNetworkArgument(*command, options->network);
    command->add_option("PNG", options->png, TrS("draw", "PNG file to write (- for standard output)"))
        ->required()
        ->check(FileName())
        ->check(EndsIn(".png"));
    command->callback([options] { Draw(*options); });
}
