#pragma once
// What tune and tune-merge print and save, from the runs of a plan in its canonical order: the
// same table, the same JSON and the same best network file whether the runs were trained in one
// process or in shards. And the shard files that carry runs from one process to the merge.

#include "Tuning.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

#include <optional>
#include <string>
#include <vector>

struct TTuneResults {
    std::vector<TTuneCandidate> runs;    // the whole plan, in canonical order
    std::vector<QByteArray> networks;    // where read from shards: each run's saved network file
    bool validated = false, tested = false;
    unsigned seeds = 1;
    std::uint32_t folds = 1;  // 2 or more: a cross-validation, each run validated on its held-out fold
    // For the chart's title: the data's and the validation data's names, the epochs of a run.
    QString dataName, validationName;
    std::uint32_t epochs = 0;
    bool sameStart = true;  // every run from one network: the one read, or one layout from one seed
};

// The table (best first; with several seeds or folds one row per set-up with the spread of its
// runs and the seed and fold of its best run) or the JSON of every run. Returns the index of the best run: the
// best set-up's best run.
std::size_t PrintTuneResults(const TTuneResults& results, bool json);

// Writes the best run's network to path (raises where it diverged).
void SaveBestNetwork(const TTuneResults& results, std::size_t best, const QString& path);

// The chart of every run's learning curve (its validation error where validated), in the plan's
// order, into path (an output's temporary file); target's extension picks PNG or SVG.
void WriteTuneChart(const TTuneResults& results, const QString& path, const std::string& target);

// The bytes of net's saved file.
QByteArray SavedNetworkBytes(const TBroxFann& net);

// "I/N" with 1 <= I <= N: the shard I of N; none otherwise.
struct TShard {
    unsigned shard = 1, count = 1;
};
std::optional<TShard> ParseShard(const std::string& text);

// A shard file: the plan's fingerprint, the shard, the plan's size, and the shard's runs (given
// by their indices) with their results and networks.
std::string ShardText(const std::string& fingerprint, TShard shard, const TTuneResults& results,
                      const std::vector<std::size_t>& indices);

// Reads shard files into the whole plan's results; refuses files of different plans, a shard
// missing or given twice, and files that are no shard.
TTuneResults MergeShards(const std::vector<std::string>& files);
