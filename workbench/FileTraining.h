#pragma once
// Training from a data file, as train-file and cascade do it. The caller loads the network, gives
// it its settings and reads the data file once (TTrainingDataFile, which any number of trainings
// and tests may share); a training function trains the network on the data, takes every report the
// library gives (TTrainingReport: the steps done and the error of the last epoch), keeps them as
// curve points where asked, hands each to the caller's hook (progress, and whether to go on),
// tracks the first step whose error was not finite, and returns all of it as one result. The
// caller then prints the result, refuses a diverged network and saves the rest.

#include "BroxFann.h"
#include "Divergence.h"
#include "LearningCurve.h"
#include "TrainingDataFile.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// What a report's hook tells the training: go on, or stop after this report.
enum class TNext { Continue, Stop };
// Called with every report, from the training's thread. What it raises ends the training and is
// raised again by the training function.
using TReportHook = std::function<TNext(const TTrainingReport&)>;

// What a training from a file did.
struct TFileTrainingResult {
    float mse = 0.0f;         // the network's error at the end
    std::uint32_t steps = 0;  // of the last report: epochs trained, or hidden neurons added
    bool stopped = false;     // the hook stopped the training
    // A point for every report, where points were asked for.
    std::vector<TCurvePoint> curve;
    TDivergence divergence;   // the first report whose error was not finite
};

// What all trainings from a file share: the desired error, the hook, whether to keep points.
struct TFileTrainingCommon {
    float desiredError = 0.0001f;
    TReportHook onReport;
    bool keepPoints = false;
};

// train-file's training: at most maxEpochs epochs, stopping at the desired error, with a report
// after the first epoch, every `every` epochs and after the last.
struct TFileTraining : TFileTrainingCommon {
    std::uint32_t maxEpochs = 10000;
    std::uint32_t every = TBroxFann::EpochsBetweenReports;
};
// The result's error is the library's error of the last epoch; with no epoch to train it holds
// nothing, and the network's error on the data (as TestOnData measures it) is given instead.
TFileTrainingResult TrainFromFile(TBroxFann& net, const TTrainingDataFile& data, const TFileTraining& training);

// cascade's training (TBroxFann::CascadeOnData): hidden neurons added one at a time, at most
// maxNeurons, with a report after each round of the outputs' training and one at the end; a
// point and a step count the neurons added so far. With a seed the candidates' random start is
// reproducible.
struct TCascadeTraining : TFileTrainingCommon {
    std::uint32_t maxNeurons = 20;
    std::optional<unsigned> seed;
};
TFileTrainingResult GrowFromFile(TBroxFann& net, const TTrainingDataFile& data, const TCascadeTraining& training);
