#pragma once
// The search for a training set-up: the same starting network trained with each of several
// training algorithms (and hidden activation functions) for a fixed number of epochs, the
// candidates on threads of their own, each exactly as it would train alone. With a validation
// set each is measured on it at every report, keeps its best network by it and may stop early
// (TrainFromFile's validation).
//
// The search reports to the caller's job control (JobControl.h), never under a lock of its own:
// a Step for each curve point of a run and a RunEnded when a run has ended, each naming the run
// by its index among the candidates given. One stop ends the running runs at their next report
// and starts no other; each candidate then says how it ended (TRunState).

#include "BroxFann.h"
#include "FileTraining.h"
#include "CurvePoints.h"
#include "JobControl.h"
#include "TrainingDataFile.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// How a candidate's run ended. Only a trained one has results; a stopped one keeps its curve so
// far but no network, one not started nothing.
enum class TRunState {
    NotStarted,  // the search was stopped (or failed) before it began
    Trained,     // its epochs, or until the validation stopped it
    Stopped,     // the job control stopped it part-way
    Failed,      // it raised (the search raises the first failure once every run has ended)
};

struct TTuneCandidate {
    TFann_train_enum algorithm{};
    std::optional<TFann_activationfunc_enum> hidden;  // the start's own functions without
    std::string name;                                 // "rprop", "rprop sigmoid_symmetric"

    // Results: the learning curve, the library's error of the last epoch, the error on the
    // second data file, the best report by the validation set, and the trained network (with a
    // validation set, the network of its best report).
    std::vector<TCurvePoint> curve;
    float mse = 0.0f;
    std::optional<float> testMse;
    std::optional<TBestReport> best;
    std::uint32_t epochs = 0;  // trained: fewer than asked where the validation stopped it
    std::shared_ptr<TBroxFann> net;
    TRunState state = TRunState::NotStarted;

    // In a plan: the set-up it is a run of (its index in the plan's set-ups), the seed it trains
    // from (SARPROP's draws) and the network it starts from (none: RunCandidates' start).
    std::size_t setup = 0;
    std::size_t layout = 0;  // its layout's index among the plan's
    unsigned seed = 1;
    std::shared_ptr<const TBroxFann> start;
    // In a cross-validation: the fold held out (from 0), and the data sets it trains on (every
    // other fold) and is validated on (the held-out fold), shared by the runs of that fold.
    std::optional<std::uint32_t> fold;
    std::shared_ptr<const TTrainingDataFile> training, heldOut;
};

struct TTuneSetup {
    std::uint32_t epochs = 1000;
    std::uint32_t every = 10;  // epochs between the curves' points
    unsigned seed = 1;         // of the random numbers that SARPROP draws
    unsigned jobs = 1;         // candidates trained at once
    // A validation set for every candidate (its data, patience and criterion; its best network
    // is always kept).
    TValidation validation;
    // The reports and the stop. The hook is called from the workers' threads, at the same time
    // from several; once the search is stopped (by the control, or by a run's failure) it hands
    // the hook nothing more. What the hook raises counts as that run's failure.
    TJobControl control;
};

// The candidates for every algorithm with every hidden function (or with the start's own).
std::vector<TTuneCandidate> TuneCandidates(const std::vector<TFann_train_enum>& algorithms,
                                           const std::vector<TFann_activationfunc_enum>& hidden);

// A layout of the plan: its name ("2-5-2-1"; none for a network read), and whether it has hidden
// layers: without them there is no hidden function to vary.
struct TTuneLayout {
    std::string name;
    bool hidden = true;
};

// The plan of a search: every set-up (each layout with each algorithm and hidden function, the
// layouts outermost; a layout without hidden layers with each algorithm alone) trained from seeds
// seed, seed+1, ..., seed+seeds-1, and with folds of 2 or more on each fold 0, ..., folds-1 (the
// fold innermost, the seed next). This order is the plan's canonical one: a run's index in it
// names the run (and its shard), the index of set-up s, seed seed+j and fold f being
// (s * seeds + j) * folds + f. A name is the algorithm's (and function's), led by the layout's
// name where there are several layouts.
std::vector<TTuneCandidate> TunePlan(const std::vector<TTuneLayout>& layouts,
                                     const std::vector<TFann_train_enum>& algorithms,
                                     const std::vector<TFann_activationfunc_enum>& hidden, unsigned seed,
                                     unsigned seeds, std::uint32_t folds = 1);

// Cross-validation's data for the runs that have a fold: data split into folds by SplitIntoFolds'
// rule (Split.h: the same folds as `split --folds` writes with that seed), each fold's training
// and held-out sets made once and given to every run of that fold.
void GiveFolds(std::vector<TTuneCandidate>& runs, const TTrainingDataFile& data, std::uint32_t folds,
               std::uint64_t seed);

// The indices of the runs of shard (1..count) among runs in canonical order: those whose index
// is shard-1 modulo count.
std::vector<std::size_t> ShardRuns(std::size_t runs, unsigned shard, unsigned count);

// Shard `shard` of `count` (1 <= shard <= count): ShardRuns' runs, trained apart and merged.
struct TShard {
    unsigned shard = 1, count = 1;
};

// What ranks a run: its best validation error where there is a validation set, else its error
// on the second file where there is one, else its training error.
float RankingError(const TTuneCandidate& run);

// A mean and a standard deviation (n - 1 in the denominator; 0 for a single value).
struct TSpread {
    double mean = 0.0, deviation = 0.0;
};
TSpread SpreadOf(const std::vector<double>& values);

// A set-up's runs summed up: the spread of their training errors (the last epoch's), of their
// best validation errors and of their errors on the second file, where they have them.
struct TTuneSetupSummary {
    std::string name;
    std::vector<std::size_t> runs;  // indices into the runs, best first (by RankingError)
    TSpread mse;
    std::optional<TSpread> validationMse, testMse;
    TSpread ranking;  // of RankingError
};

// The set-ups of runs (by their setup field), best first by the mean of their runs' ranking
// errors; not-a-number means last, equal ones in the plan's order.
std::vector<TTuneSetupSummary> SummariseSetups(const std::vector<TTuneCandidate>& runs);

// Trains each candidate from a copy of start on data, and measures it on test when given; every
// candidate reads the same data sets, except one with a fold: it trains on its training folds and
// is validated on its held-out fold (with setup.validation's patience and criterion). A failure
// stops the search as the control's stop does; the first failure, in the candidates' order, is
// raised once every run has ended. A candidate that did not end Trained holds no network.
void RunCandidates(std::vector<TTuneCandidate>& candidates, const TBroxFann& start, const TTrainingDataFile& data,
                   const TTrainingDataFile* test, const TTuneSetup& setup);
// The same for candidates that each hold their start and seed (setup.seed unused).
void RunCandidates(std::vector<TTuneCandidate>& candidates, const TTrainingDataFile& data,
                   const TTrainingDataFile* test, const TTuneSetup& setup);

// Best first by RankingError; errors that are not numbers last; equal ones in the candidates' order.
void SortCandidates(std::vector<TTuneCandidate>& candidates);
