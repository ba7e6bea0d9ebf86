/*
 * Trains through the task in slices that stop at each multiple of the interval, and records a
 * point there. The epoch count carries across calls.
 */
#include "LearningCurve.h"

#include "BroxFann.h"
#include "Errors.h"

#include <algorithm>

TTaskRecorder::TTaskRecorder(const TTask& task, int every) : FTask(task), FEvery(every)
{
    if (every < 1) throw ERangeError();
}

void TTaskRecorder::Record(TBroxFann& net)
{
    FPoints.push_back({FEpoch, net.GetMSE(), FTask.Check(net), std::nullopt, false});
}

void TTaskRecorder::Train(TBroxFann& net, int epochs)
{
    while (epochs > 0) {
        // The slice runs to the next multiple of FEvery. With FEvery 100 and FEpoch 250 it is at
        // most 50 epochs, so a point lands at 300.
        const int slice = static_cast<int>(std::min<std::int64_t>(epochs, FEvery - FEpoch % FEvery));
        FTask.Train(net, slice);
        FEpoch += slice;
        epochs -= slice;
        if (FEpoch % FEvery == 0) Record(net);
    }
}

void TTaskRecorder::Finish(TBroxFann& net)
{
    if (FPoints.empty() || FPoints.back().epoch != FEpoch) Record(net);
}
