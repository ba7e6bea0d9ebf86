#pragma once
// tune's job apart from any command line: a request of what to try on which data, turned into
// the plan (Tuning.h) and trained, one shard of it or all of it. Data flows one way:
//
//   front-end: a TTuneRequest (the starts: a network given, or layouts made from seeds; the
//     algorithms, hidden functions, seeds, folds, epochs; the data sets it read, checked for
//     TuneFirstStart's inputs and outputs, and their bytes where a shard needs the fingerprint)
//     -> TunePlanOf, TuneRunsOf: the plan's runs before anything trains (their names), and those
//        that this request trains
//     -> RunTune(request, control): every start made (and scaled from the data), the folds
//        split, the plan's fingerprint, the shard's runs (or all) trained with reports to the
//        control, each report naming its run by its index in the plan
//     -> TTuneResults: the whole plan in canonical order, each run's state
//   front-end: prints or draws the results, saves the best network, or writes the shard file
//   (TuneShards.h).

#include "BroxFann.h"
#include "JobControl.h"
#include "TrainingDataFile.h"
#include "Tuning.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct TTuneRequest {
    // The starts: the network given (one layout), or a new network of each layout (its layer
    // sizes) from each seed.
    std::shared_ptr<const TBroxFann> from;
    std::vector<std::vector<std::uint32_t>> layouts;
    unsigned seed = 1;   // the first seed: the new networks' weights, SARPROP's draws, the folds' split
    unsigned seeds = 1;  // every set-up trained from seed, seed+1, ..., seed+seeds-1
    std::vector<TFann_train_enum> algorithms{TFann_train_enum::FANN_TRAIN_INCREMENTAL, TFann_train_enum::FANN_TRAIN_BATCH,
                                             TFann_train_enum::FANN_TRAIN_RPROP, TFann_train_enum::FANN_TRAIN_QUICKPROP,
                                             TFann_train_enum::FANN_TRAIN_SARPROP};
    std::vector<TFann_activationfunc_enum> hidden;  // none: each start's own
    std::uint32_t folds = 1;  // 2 or more: a cross-validation on the data (no validation set then)
    std::uint32_t epochs = 1000;
    std::uint32_t every = 10;  // epochs between the curves' points
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());  // runs trained at once
    bool scale = false;        // every start scaled to the training data as given
    std::optional<TShard> shard;  // none: the whole plan

    // The data sets, read by the caller for TuneFirstStart's inputs and outputs; test and
    // validation are optional. The validation's patience and criterion also apply to the folds.
    std::shared_ptr<const TTrainingDataFile> data, test, validation;
    std::optional<std::uint32_t> patience;
    float minImprovement = 0.0f;
    // The files' bytes as read, which the plan's fingerprint takes (read only with a shard).
    QByteArray dataBytes, testBytes, validationBytes;
    // The data's and the validation data's names, for the chart's title.
    QString dataName, validationName;
};

// The whole plan's results: its runs in canonical order (a shard's own trained, the others not
// started), where read from shards each run's saved network file, and what titles and tables need.
struct TTuneResults {
    std::vector<TTuneCandidate> runs;
    std::vector<QByteArray> networks;  // where read from shards: each run's saved network file
    bool validated = false, tested = false;
    unsigned seeds = 1;
    std::uint32_t folds = 1;  // 2 or more: a cross-validation, each run validated on its held-out fold
    QString dataName, validationName;
    std::uint32_t epochs = 0;
    bool sameStart = true;  // every run from one network: the one given, or one layout from one seed
    // What TunePlan makes the runs from, so that a merge can make the plan again and check each
    // shard's runs against it.
    std::vector<TTuneLayout> layouts;
    std::vector<TFann_train_enum> algorithms;
    std::vector<TFann_activationfunc_enum> hidden;
    unsigned seed = 1;
    // Where RunTune trained a shard: the plan's fingerprint (a hash of every input and option that
    // changes a run's result), the shard, and the indices of its runs.
    std::string fingerprint;
    std::optional<TShard> shard;
    std::vector<std::size_t> shardRuns;
    bool stopped = false;  // the job control stopped the search: see each run's state
};

// The network that the request's data sets must fit: the one given, or the first layout's from
// the first seed.
std::shared_ptr<const TBroxFann> TuneFirstStart(const TTuneRequest& request);

// The plan of the request, in canonical order, before anything trains.
std::vector<TTuneCandidate> TunePlanOf(const TTuneRequest& request);
// The indices in the plan of the runs that RunTune trains: the shard's, or every run.
std::vector<std::size_t> TuneRunsOf(const TTuneRequest& request, std::size_t planRuns);

// Trains the request's shard of the plan (the whole plan without one). Reports go to control as
// RunCandidates gives them, their run being the index in the plan; a stop leaves the runs as
// they ended (the result's `stopped`). Raises a run's failure.
TTuneResults RunTune(const TTuneRequest& request, const TJobControl& control = {});
