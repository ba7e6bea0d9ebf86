#pragma once
// A learning curve: points taken while a network trains, each the epochs done so far and the
// errors then. Taking a point never changes the training: it reads the library's error and
// runs the network, neither of which touches the weights or the error measure.

#include "BroxFann.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// How the demo's network does on the 121 sums right now: a pass of runs, no training.
struct TSumsCheck {
    float mse = 0.0f;  // mean squared error of the outputs against (a + b) / 20
    int right = 0;     // sums whose answer, rounded as the add command rounds, is a + b
};

TSumsCheck CheckSums(TBroxFann& net);

struct TCurvePoint {
    std::int64_t epoch = 0;
    float mse = 0.0f;  // the library's error: since creation (train) or of the epoch (from a file)
    std::optional<TSumsCheck> sums;
};

// Points of the demo's training: every `every` epochs, counted across presses.
class TLearningCurve {
public:
    // Epochs between points when none are asked for.
    static constexpr int DefaultEvery = 100;

    explicit TLearningCurve(int every = DefaultEvery);

    // A point at the epochs done so far (the first call: the network before training).
    void Record(TBroxFann& net);
    // Trains epochs more epochs, taking a point whenever the count reaches a multiple of every.
    void Train(TBroxFann& net, int epochs);
    // The last point, unless one was just taken.
    void Finish(TBroxFann& net);
    // A point reported by training elsewhere (training from a file).
    void Add(std::int64_t epoch, float mse);

    const std::vector<TCurvePoint>& Points() const { return FPoints; }
    // "epoch,mse" lines, with "sums_mse,right" where the points have them; numbers in the C
    // format, each the shortest text that reads back as the same float.
    std::string Csv() const;

private:
    int FEvery;
    std::int64_t FEpoch = 0;
    std::vector<TCurvePoint> FPoints;
};
