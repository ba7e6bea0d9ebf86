#pragma once
// Classes: a network whose outputs stand for classes, and how well it tells them apart.
//
// The decision rule. With several outputs, the answer is the class of the largest output; of
// equal largest outputs the lowest-numbered wins, and an output that is not a number never wins
// (a sample whose outputs are none is unanswered). With one output there are two classes: the
// second (1) where the output reaches the threshold, the first (0) below it; the default
// threshold is the middle of the output layer's range, in the units the network answers in
// (TBroxFann::OutputMiddle: 0.5 for sigmoid outputs, 0 for the symmetric functions and linear;
// for a scaled network that middle descaled, which is the mean of the data it was scaled to, so
// a threshold may be worth giving there). The desired class of a one-hot sample is its output
// that is 1 (for one output: 1 where it is 1, 0 where it is low); of any other sample, the
// same rule as for the answers, applied to its desired outputs.
//
// One-hot data: with several outputs, every sample has one output 1 and all others 0 (or all
// others -1); with one output, every value is 0 or 1 (or -1 or 1). The low value is the same
// throughout the data.
//
// The report counts, in one pass beside the test (TBroxFann::TestOnFile's per-sample hook),
// each pair of desired class and answered class; from them come the accuracy (answers right of
// all samples) and, for each class k, precision (right of those answered k), recall (right of
// those whose desired class is k) and F1 (their harmonic mean). A precision with no answer k,
// or a recall with no sample of class k, is undefined, and so is F1 then; F1 is 0 where both
// are 0. The report's text and JSON are the front-ends' (tovrim-cli: cli/ClassReportText.h).

#include "TrainingDataFile.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The class that outputs answer, by the rule above; nothing when no output is a number.
std::optional<std::uint32_t> AnswerClass(std::span<const float> outputs, float threshold);

// The class of each sample when the data's outputs are one-hot; nothing otherwise.
std::optional<std::vector<std::uint32_t>> OneHotClasses(const TTrainingDataFile& data);

// The classes' names where none are given: the outputs' numbers "1", "2", ..., or for one output
// "0" and "1".
std::vector<std::string> DefaultClassNames(std::uint32_t numOutput);

struct TClassScores {
    std::optional<float> precision, recall, f1;
    std::uint64_t samples = 0;  // whose desired class it is
};

struct TClassReport {
    std::vector<std::string> classes;      // names, bytes
    std::optional<float> threshold;        // for one output
    std::uint64_t samples = 0;
    // Row-major, a row per desired class, a column per answered class.
    std::vector<std::uint64_t> confusion;
    std::vector<std::uint64_t> unanswered;  // per desired class

    std::uint32_t Classes() const { return static_cast<std::uint32_t>(classes.size()); }
    std::uint64_t Count(std::uint32_t desired, std::uint32_t answered) const
    {
        return confusion[std::size_t{desired} * classes.size() + answered];
    }
    std::uint64_t Right() const;
    float Accuracy() const;
    TClassScores Scores(std::uint32_t k) const;
};

// Counts a test's samples into a report.
class TClassTally {
public:
    // For a network of numOutput outputs: numOutput classes (two for one output), named by names
    // (as many as the classes; none for DefaultClassNames); threshold for one output.
    TClassTally(std::uint32_t numOutput, std::vector<std::string> names, float threshold);

    void Add(std::span<const float> outputs, std::span<const float> desired);
    // Whether every desired row so far was one-hot: then the data's outputs are classes.
    bool DesiredOneHot() const { return FOneHot; }
    const TClassReport& Report() const { return FReport; }

private:
    TClassReport FReport;
    float FThreshold;
    bool FOneHot = true;
    std::optional<float> FLow;
};
