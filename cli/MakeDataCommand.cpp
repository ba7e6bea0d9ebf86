// make-data: the samples that a press trains on, as a training-data file.

#include "Arguments.h"
#include "OutputFiles.h"
#include "Subcommands.h"
#include "Task.h"
#include "Translation.h"

#include <CLI/CLI.hpp>

namespace {

// Writes the addition task's training-data text to OUT, where "-" means standard output. The file
// goes through TOutputFiles in a fixed order: Add registers the target and returns its index,
// Write produces the file's content at a path, and Commit runs last, after every Write.
struct TMakeDataOptions {
    std::string output;
};

void MakeData(const TMakeDataOptions& options)
{
    const std::string text = AdditionTask().DataText();
    TOutputFiles files;
    const auto data = files.Add(options.output);
    files.Write(data, [&](const QString& path) { WriteText(path, text); });
    files.Commit();
}

} // namespace

void AddMakeDataCommand(CLI::App& app)
{
    auto options = std::make_shared<TMakeDataOptions>();
    CLI::App* command = app.add_subcommand("make-data", TrS("MakeDataCommand", "Write the 121 sums as training data"));
    command
        ->add_option("OUT", options->output,
                     TrS("MakeDataCommand", "Training-data file to write (- for standard output)"))
        ->required()
        ->check(FileName());
    command->callback([options] { MakeData(*options); });
}
