#pragma once
// Splitting a data set into parts (training, validation, test) or k folds, reproducibly: the
// same data, fractions and seed give the same parts on every platform and C library.
//
// The data set is held in memory (TTrainingDataFile: its values as floats, 4 bytes each, plus
// the sample indices, 4 bytes a sample twice); the parts are written from it.
//
// The rule:
//  1. The samples' order is shuffled: 0, 1, ..., n-1 by TRandom(seed).Shuffle (Random.h).
//  2. The parts' sizes come from the fractions by the largest remainder: part i gets
//     floor(n * f_i / F) samples (F the fractions' sum, in double precision), and the samples
//     left over go one each to the parts with the largest fractional parts, the lower-numbered
//     part first among equal ones. k folds are k equal fractions: the first n mod k folds get one
//     sample more.
//  3. Stratified (when the data's outputs are one-hot, Classes.h, unless turned off): how many
//     samples of each class go to each part is fixed first. Class c (of n_c samples) gets
//     floor(n_c * f_i / F) or one more in part i, every part keeps the size of step 2 whenever
//     the classes allow it (they almost always do; else a part gets one sample more or fewer
//     than step 2's, never more than n * f_i / F rounded up or fewer than rounded down). The
//     classes' extra samples are placed class by class (lowest first), each where the most
//     samples are still wanted (the lower-numbered part first among equal ones), and any left
//     over by moving samples along augmenting paths (the lowest-numbered first, breadth first).
//     Unstratified data counts as one class, which gives step 2's sizes.
//  4. The samples, in the shuffled order, are dealt out: each goes to the lowest-numbered part
//     that still wants a sample of its class. Each part lists its samples in that order.

#include "Sinks.h"
#include "TrainingDataFile.h"

#include <cstdint>
#include <span>
#include <vector>

enum class TStratify { IfOneHot, Never };

struct TSplit {
    // Each part's samples, as indices into the data, in the part's order.
    std::vector<std::vector<std::uint32_t>> parts;
    bool stratified = false;
};

// Step 2's sizes: n samples by fractions (each above 0 and finite).
std::vector<std::uint32_t> PartSizes(std::uint32_t samples, std::span<const double> fractions);

// The count of each class (a row per class) in each part (a column per part), row-major, by
// step 3: classSamples[c] samples of class c.
std::vector<std::uint32_t> ClassesInParts(std::span<const std::uint32_t> classSamples, std::span<const double> fractions);

// Splits by fractions (at least two, each above 0 and finite; they need not add up to 1: they
// are shares of their sum). Raises Exception when a part would be empty.
TSplit SplitByFractions(const TTrainingDataFile& data, std::span<const double> fractions, std::uint64_t seed,
                        TStratify stratify = TStratify::IfOneHot);
// Splits into folds (at least two, at most the samples).
TSplit SplitIntoFolds(const TTrainingDataFile& data, std::uint32_t folds, std::uint64_t seed,
                      TStratify stratify = TStratify::IfOneHot);
// The fold of each sample, by SplitIntoFolds' rule.
std::vector<std::uint32_t> FoldOfEachSample(const TTrainingDataFile& data, std::uint32_t folds, std::uint64_t seed,
                                            TStratify stratify = TStratify::IfOneHot);

// Cross-validation's data for one fold: the held-out fold, and the training part, every other
// fold's samples, fold by fold in their order.
TTrainingDataFile HeldOutFold(const TTrainingDataFile& data, const TSplit& folds, std::uint32_t fold);
TTrainingDataFile TrainingFolds(const TTrainingDataFile& data, const TSplit& folds, std::uint32_t fold);

// The samples of data, in the order given, in the library's data format (TDataTextSink, Sinks.h).
void WriteData(const TTrainingDataFile& data, std::span<const std::uint32_t> samples, const TByteSink& sink);
// Every sample, in order.
void WriteData(const TTrainingDataFile& data, const TByteSink& sink);
