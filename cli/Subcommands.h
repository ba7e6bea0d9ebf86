#pragma once
// tovrim-cli's subcommands. Each Add...Command adds one subcommand to the application: its
// options, held by the subcommand alone, and the callback that runs it once parsing is done.
// Results go to standard output; failures raise Exception (or one of its kinds).

namespace CLI {
class App;
}

void AddTrainCommand(CLI::App& app);
void AddAddCommand(CLI::App& app);
void AddTableCommand(CLI::App& app);
void AddDrawCommand(CLI::App& app);
void AddInfoCommand(CLI::App& app);
void AddMakeDataCommand(CLI::App& app);
void AddTrainFileCommand(CLI::App& app);
void AddCreateCommand(CLI::App& app);
void AddRunCommand(CLI::App& app);
void AddTestCommand(CLI::App& app);
void AddExportCommand(CLI::App& app);
void AddCascadeCommand(CLI::App& app);
void AddTuneCommand(CLI::App& app);
void AddTuneMergeCommand(CLI::App& app);
void AddImportCommand(CLI::App& app);
void AddSplitCommand(CLI::App& app);
void AddPredictCommand(CLI::App& app);
// Last: they describe the subcommands added before them.
void AddCompletionCommand(CLI::App& app);
void AddManPageCommand(CLI::App& app);
