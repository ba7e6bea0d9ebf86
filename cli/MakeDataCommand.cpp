// make-data: the 121 sums that a press trains on, as a training-data file.

#include "CliSupport.h"
#include "NumberTexts.h"
#include "OutputFiles.h"
#include "Subcommands.h"
#include "TovrimCommands.h"

#include <CLI/CLI.hpp>


namespace {

struct TMakeDataOptions {
    std::string output;
};

void MakeData(const TMakeDataOptions& options)
{
    // The library's training-data format: a header "pairs inputs outputs", then for each pair
    // a line of inputs and a line of outputs.
    std::string text = std::to_string(Samples.size()) + " 2 1\n";
    for (const TSample& s : Samples)
        text += CNumber(s.inputs[0]) + " " + CNumber(s.inputs[1]) + "\n" + CNumber(s.outputs[0]) + "\n";
    TOutputFiles files;
    const auto data = files.Add(options.output);
    files.Write(data, [&](const QString& path) { WriteText(path, text); });
    files.Commit();
}

} // namespace

void AddMakeDataCommand(CLI::App& app)
{
    auto options = std::make_shared<TMakeDataOptions>();
    CLI::App* command = app.add_subcommand("make-data", "Write the 121 sums as training data");
    command->add_option("OUT", options->output, "Training-data file to write (- for standard output)")->required();
    command->callback([options] { MakeData(*options); });
}
