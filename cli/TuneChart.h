#pragma once
// tune's and tune-merge's chart: every run's learning curve (charts/' TNamedCurve), drawn alike
// whether the runs were trained in one process or in shards.

#include "TuneSession.h"

#include <QString>

#include <string>

// The chart of every run's learning curve (its validation error where validated), in the plan's
// order, a set-up's runs one family named once in the legend; the best run (its index) starred
// and named first in the legend. Into path (an output's temporary file); target's extension
// picks PNG or SVG.
void WriteTuneChart(const TTuneResults& results, std::size_t bestRun, const QString& path, const std::string& target);
