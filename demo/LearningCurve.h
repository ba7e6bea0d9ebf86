#pragma once
// Learning curves: points taken while a network trains, each the epochs done so far and the
// errors then. Any training can keep points (train-file adds what the library reports); the
// demo's training has a recorder of its own, which also checks the task at each point. Taking
// a point never changes the training: it reads the library's error and runs the network,
// neither of which touches the weights or the error measure.

#include "Task.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TCurvePoint {
    std::int64_t epoch = 0;
    float mse = 0.0f;  // the library's error: since creation (train) or of the epoch (from a file)
    std::optional<TTaskCheck> task;
    std::optional<float> validationMse;  // the error on a validation set then, where one was given
    bool best = false;                   // the point whose network was kept as the best by it
};

// An error marked on a curve at an epoch.
struct TCurveMark {
    std::int64_t epoch = 0;
    float error = 0.0f;
};

// One learning curve among several: its name (in a chart's legend) and its points. A chart tells
// it from the others by a colour, a dash pattern, a line width and a shade, each given by its
// index among those that the chart has (0: the first); curves that differ in one thing differ in
// one of these. Marked on it, where known: its error on a test set (at the epoch of the network
// measured), and its best validation error at that report.
struct TNamedCurve {
    QString name;
    std::vector<TCurvePoint> points;
    std::size_t colour = 0, dash = 0, width = 0, shade = 0;
    std::optional<TCurveMark> test, bestValidation;
};

// What a curve's points count on x: epochs, or the hidden neurons that cascade training added
// (a point's epoch then holds that number).
enum class TCurveAxis { Epochs, Neurons };

// "epoch,mse" lines ("neurons,mse" for a cascade's), with "<name>_mse,right" where the points have
// a task's check and "validation_mse,best" (best: 1 on the kept point) where they have a
// validation error; numbers in the C format, each the shortest text that reads back as the same
// float.
std::string CurveCsv(const std::vector<TCurvePoint>& points, const std::string& taskName = {},
                     TCurveAxis axis = TCurveAxis::Epochs);

// The demo's training, with a point every `every` epochs, counted across presses.
class TTaskRecorder {
public:
    // Epochs between points when none are asked for.
    static constexpr int DefaultEvery = 100;

    explicit TTaskRecorder(const TTask& task, int every = DefaultEvery);

    // A point at the epochs done so far (the first call: the network before training).
    void Record(TBroxFann& net);
    // Trains epochs more epochs, taking a point whenever the count reaches a multiple of every.
    void Train(TBroxFann& net, int epochs);
    // The last point, unless one was just taken.
    void Finish(TBroxFann& net);

    const std::vector<TCurvePoint>& Points() const { return FPoints; }
    std::string Csv() const { return CurveCsv(FPoints, FTask.Name()); }

private:
    const TTask& FTask;
    int FEvery;
    std::int64_t FEpoch = 0;
    std::vector<TCurvePoint> FPoints;
};
