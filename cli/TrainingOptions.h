#pragma once
// The options of a training's set-up that train-file and cascade share, registered here and
// filled into the workbench's TTrainingSetup (TrainingSetup.h), which gives them to the network
// in its one order. Each command registers the rest of its set-up (--algorithm, --scale, ...)
// bound to the same value.

#include "Names.h"
#include "TrainingSetup.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

// --hidden-function (formerly --hidden) and --output-function: the activation functions of the
// hidden and output layers. defaults: how the help names what applies when an option is not
// given; choice: the functions offered.
void AddActivationOptions(CLI::App& command, TTrainingSetup& setup, const std::string& defaults = {},
                          const TChoice<TFann_activationfunc_enum>& choice = ActivationFunctions());

// --error-function and --init-weights: what training minimises, and the weights it starts from
// (a range, or Widrow and Nguyen's start from the training data where that is offered).
enum class TStartWeightsOffered { No, Range, RangeOrData };
void AddTrainingStartOptions(CLI::App& command, TTrainingSetup& setup, TStartWeightsOffered offered);

// --init-weights' value: "LOW,HIGH" (two finite numbers, the lower first), or "widrow-nguyen"
// where fromData; none for any other text.
std::optional<TStartWeights> ParseStartWeights(const std::string& text, bool fromData);
