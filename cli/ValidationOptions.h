#pragma once
// --validate DATA, --patience N, --min-improvement R and --keep-best: the validation set that
// train-file, cascade and tune measure the network on at every report, registered and turned into
// the workbench's TValidation in one place.

#include "FileTraining.h"
#include "TrainingDataFile.h"

#include <CLI/CLI.hpp>

#include <QJsonObject>

#include <cstdint>
#include <optional>
#include <string>

class TBroxFann;

struct TValidationOptions {
    std::optional<std::string> file;
    std::optional<std::uint32_t> patience;
    float minImprovement = 0.0f;
    bool keepBest = false;

    // offerKeepBest: whether --keep-best is offered (tune always keeps the best).
    void Add(CLI::App& command, bool offerKeepBest = true);
    // Reads the validation set for net, when one was given; none otherwise.
    std::optional<TTrainingDataFile> Load(const TBroxFann& net) const;
    // The workbench's validation over data (Load's), with these options.
    TValidation For(const std::optional<TTrainingDataFile>& data) const;
    // What a training's validation found, as lines for standard output: the best report (and
    // whether its network is the one saved) and why the training stopped early; nothing without
    // a validation set. neurons: the steps count hidden neurons added (cascade), not epochs.
    std::string Lines(const TFileTrainingResult& result, bool neurons) const;
    // The same for --json, added to report: "best" (its step, errors and whether its network
    // is saved) and "patience_ran_out"; nothing without a validation set.
    void AddJson(QJsonObject& report, const TFileTrainingResult& result, bool neurons) const;
};
