#pragma once
// A learning curve's values, shared by every training that keeps one (the demo's presses,
// training from a data file, the tune search) and by what shows them (charts, CSV files): points
// taken while a network trains, each the epochs done so far and the errors then. Taking a point
// never changes the training: it reads the library's error and runs the network, neither of
// which touches the weights or the error measure.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// How a network does on every sample of a task (a fixed set of samples with right answers, such
// as the demo's sums) right now: a pass of runs, no training.
struct TTaskCheck {
    float mse = 0.0f;  // mean squared error of the outputs against the desired ones
    int right = 0;     // samples whose answer, rounded as the task rounds it, is right
};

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

// One run singled out among several curves (the best): a star on curve `curve` (its index) at
// mark, named in the legend.
struct TCurveStar {
    std::size_t curve = 0;
    TCurveMark mark;
    QString name;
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
