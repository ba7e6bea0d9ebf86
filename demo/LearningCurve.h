#pragma once
// The demo's learning curve: its recorder takes a point (CurvePoints.h) every so many epochs of
// the task's training and checks the task at each.

#include "CurvePoints.h"
#include "Task.h"

#include <cstdint>
#include <string>
#include <vector>

class TBroxFann;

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
