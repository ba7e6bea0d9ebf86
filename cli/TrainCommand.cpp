// train: the window's training button from a terminal, any number of presses, from a new or a saved network.

#include "AdditionSession.h"
#include "Arguments.h"
#include "CurveFile.h"
#include "Divergence.h"
#include "FileNames.h"
#include "LearningCurve.h"
#include "OutputFiles.h"
#include "PressTraining.h"
#include "Painting.h"
#include "PictureOptions.h"
#include "NamesFile.h"
#include "Subcommands.h"
#include "Terminal.h"
#include "TrainingDataFile.h"
#include "Translation.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <iostream>
#include <optional>

namespace {

struct TTrainOptions {
    std::optional<std::string> from;  // a network to continue; a new one of the task's layers without
    int presses = 1;
    int epochs = AdditionTask().Epochs();  // per press
    std::optional<unsigned> seed;
    std::optional<std::string> output;   // where to save the network
    std::optional<std::string> diagram;  // where to write the diagram as PNG
    TCurveOptions curve;
};

QString CurveTitle(const TTrainOptions& o, const TTask& task)
{
    return Tr("TrainCommand", "train %1, seed %2: %3 × %4 epochs over %5")
        .arg(o.from ? QStringLiteral("--from ") + TitleName(*o.from) : QStringLiteral("2-5-2-1"),
             o.seed ? QString::number(*o.seed) : Tr("TrainCommand", "none"),
             o.presses == 1 ? Tr("TrainCommand", "1 press")
                            : Tr("TrainCommand", "%1 presses").arg(QString::number(o.presses)),
             QString::number(o.epochs), task.SamplesDescription());
}

void Train(const TTrainOptions& options)
{
    // The outputs are checked before the training.
    TOutputFiles files(TOutputFiles::TResults::OnStandardOutput);
    std::optional<TOutputFiles::TIndex> network, diagram;
    if (options.output) network = files.Add(*options.output);
    if (options.diagram) diagram = files.Add(*options.diagram);
    TCurveFile curveFile(files, options.curve);

    const bool progress = ProgressWanted();
    TAdditionSession session(options.seed);
    const TTask& task = session.Task();
    if (options.from) {
        // Not finite already: refused where it is to be trained (no epoch draws or tests it as it is).
        auto loaded = options.epochs > 0 ? LoadNetworkToTrain(*options.from) : LoadNetwork(*options.from);
        task.CheckShape(*loaded, *options.from);
        loaded->CheckTrainable();
        session.SetNetwork(std::move(loaded));
    }
    TPresses presses;
    presses.presses = options.presses;
    presses.epochs = options.epochs;
    if (curveFile) presses.curveEvery = options.curve.every;
    std::function<void(const TPressSlice&)> slice;
    if (progress)
        slice = [&](const TPressSlice& s) {
            Progress(Tr("TrainCommand", "press %1/%2, epoch %3/%4")
                         .arg(QString::number(s.press), QString::number(options.presses), QString::number(s.done),
                              QString::number(options.epochs))
                         .toStdString());
        };
    const auto pressed = [&](int) {
        if (progress) EndProgress();
        // With no epoch trained the library has measured nothing: the network's error on the
        // samples, as test measures it, as train-file gives it.
        Print((options.epochs > 0 ? session.ErrorText() : MseText(session.Network().TestOnData(task.Data()).MSE))
                  .toStdString() +
              "\n");
    };
    const TPressesResult result = TrainPresses(session, presses, slice, pressed);
    if (network) RefuseDiverged(session.Network(), result.divergedBy);

    if (network) files.Write(*network, [&](const QString& path) { session.Network().SaveToFile(path); });
    if (diagram)
        files.Write(*diagram, [&](const QString& path) { WriteDiagram(path, *options.diagram, session.Network()); });
    if (curveFile) curveFile.Write(result.curve, CurveTitle(options, task), &task);
    files.Commit();
    if (network) RemoveStaleNames(*options.output);
    // A person at a terminal may take the trained network for kept; a script asked for what it gets.
    if (!network && OnTerminal())
        std::cerr << "tovrim-cli: "
                  << TrS("TrainCommand", "the trained network is not saved (-o FILE saves it)") << std::endl;
}

} // namespace

void AddTrainCommand(CLI::App& app)
{
    auto options = std::make_shared<TTrainOptions>();
    CLI::App* command =
        app.add_subcommand("train", TrS("TrainCommand", "Train the adding network (2-5-2-1) on the 121 sums, as the window's 学習 (train) button does"));
    const auto from =
        AddFromOption(*command, options->from, TrS("TrainCommand", "Continue training the network in this file"));
    command->add_option("--presses", options->presses, TrS("TrainCommand", "How many presses"))
        ->capture_default_str()
        ->check(AtLeast(0));
    command
        ->add_option("--epochs", options->epochs,
                     TrS("TrainCommand", "Epochs per press (0: none; the error printed is then the network's error "
                                         "on the 121 sums, as test measures it)"))
        ->capture_default_str()
        ->check(AtLeast(0));
    AddSeedOption(*command, options->seed, TrS("TrainCommand", "Start from a reproducible random network"))
        ->excludes(from)
        ->default_str(NewEachRun());
    AddOutputOption(*command, options->output,
                    TrS("TrainCommand", "Save the network to this file; without it the trained network is not "
                                        "kept (a note on a terminal says so)"));
    AddPictureOption(*command, "--diagram", options->diagram,
                     TrS("TrainCommand", "Write the network's diagram to this PNG file"))
        ->check(NotStandardOutput())
        ->check(EndsIn(".png"));
    AddCurveOptions(*command, options->curve, TTaskRecorder::DefaultEvery);
    command->callback([options] { Train(*options); });
}
