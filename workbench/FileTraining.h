#pragma once
// Training from a data file, as train-file and cascade do it. The caller loads the network, gives
// it its settings and reads the data file once (TTrainingDataFile, which any number of trainings
// and tests may share); a training function trains the network on the data, takes every report the
// library gives (TTrainingReport: the steps done and the error of the last epoch), keeps them as
// curve points where asked, hands each to the caller's hook (progress, and whether to go on),
// tracks the first step whose error was not finite, and returns all of it as one result. The
// result says which network to save (Saved: the best report's where it was kept, else the one
// trained) with its error and steps; the caller prints them, refuses a diverged network and
// saves the rest.
//
// Each report goes to the caller's job control (JobControl.h) as a Step: the steps done, the
// error of the last epoch and, with a validation set, the network's error on it then; a stop
// ends the training at that report, the network as it then is.

#include "BroxFann.h"
#include "Divergence.h"
#include "JobControl.h"
#include "CurvePoints.h"
#include "TrainingDataFile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A second data set that the network is measured on at every report, without touching the
// training (a test on a copy of the network): the best network by it is kept, and the training
// stops when it has stopped getting better.
struct TValidation {
    const TTrainingDataFile* data = nullptr;  // none: no validation
    // Reports in a row without a new best that stop the training; none: it runs to its end.
    std::optional<std::uint32_t> patience;
    // A report's error is a new best when it lies below the best so far by more than this share of
    // it (0: strictly lower). An error that is not a number is never a best.
    float minImprovement = 0.0f;
    // The result holds a copy of the network at its best report (always where patience is given).
    bool keepBest = false;
    // A scaled network's validation error in the data's own units (the mean squared difference of
    // its descaled answers from the desired outputs), not the library's error on scaled values:
    // what the user reads the outputs in. An unscaled network's is the library's either way.
    bool dataUnits = false;
};

// The error a validation measures net by on data: see TValidation::dataUnits.
float ValidationError(const TBroxFann& net, const TTrainingDataFile& data, bool dataUnits);

// The report with the lowest validation error, by the rule above.
struct TBestReport {
    std::uint32_t step = 0;
    float mse = 0.0f;             // the library's error of that report's epoch
    float validationMse = 0.0f;
    std::shared_ptr<TBroxFann> net;  // the network then, where it was kept
};

// The network that a training saves, with the error and the steps that are its own.
struct TSavedNetwork {
    const TBroxFann& net;
    float mse = 0.0f;
    std::uint32_t steps = 0;
    bool best = false;  // the best report's network, not the one trained to the end
};

// What a training from a file did.
struct TFileTrainingResult {
    float mse = 0.0f;         // the network's error at the end
    std::uint32_t steps = 0;  // of the last report: epochs trained, or hidden neurons added
    bool stopped = false;     // the job control stopped the training
    bool patienceRanOut = false;  // the validation error stopped getting better
    // A point for every report, where points were asked for, the best one marked.
    std::vector<TCurvePoint> curve;
    TDivergence divergence;   // the first report whose error was not finite
    std::optional<TBestReport> best;  // with a validation set
    // The validation errors are in the data's units (TValidation::dataUnits, a scaled network).
    bool validationInDataUnits = false;

    // What to save of trained (the network this result's training trained): the best report's
    // network where it was kept, with that report's error and step; else trained itself, with
    // the error at the end and the steps of the last report.
    TSavedNetwork Saved(const TBroxFann& trained) const;
};

// What all trainings from a file share: the desired error, the job control, whether to keep
// points, the validation.
struct TFileTrainingCommon {
    float desiredError = 0.0001f;
    TJobControl control;
    bool keepPoints = false;
    TValidation validation;
};

// train-file's training: at most maxEpochs epochs, stopping at the desired error, with a report
// after the first epoch, every `every` epochs and after the last. The seed starts the C generator
// for an algorithm that draws from it while it trains (TBroxFann::TrainOnData).
struct TFileTraining : TFileTrainingCommon {
    std::uint32_t maxEpochs = 10000;
    std::uint32_t every = TBroxFann::EpochsBetweenReports;
    std::optional<unsigned> seed;
};
// The result's error is the library's error of the last epoch; with no epoch to train it holds
// nothing, and the network's error on the data (as TestOnData measures it) is given instead. The
// validation set must have the network's inputs and outputs (checked before any training).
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
