#pragma once
// What tune and tune-merge print and save, from the runs of a plan in its canonical order
// (TuneSession.h): the same table, the same JSON and the same best network file whether the runs
// were trained in one process or in shards.

#include "TuneSession.h"

#include <QString>

#include <cstddef>

// The table (best first; with several seeds or folds one row per set-up with the spread of its
// runs and the seed and fold of its best run) or the JSON of every run. Returns the index of the
// best run: the best set-up's best run.
std::size_t PrintTuneResults(const TTuneResults& results, bool json);

// Writes the best run's network to path (raises where it diverged).
void SaveBestNetwork(const TTuneResults& results, std::size_t best, const QString& path);
