#include "LearningCurve.h"

#include "BroxFann.h"
#include "NumberTexts.h"

#include <algorithm>

std::string CurveCsv(const std::vector<TCurvePoint>& points, const std::string& taskName, TCurveAxis axis)
{
    const bool checked = !points.empty() && points.front().task;
    const bool validated = !points.empty() && points.front().validationMse;
    const std::string x = axis == TCurveAxis::Neurons ? "neurons" : "epoch";
    std::string text = x + ",mse";
    if (checked) text += "," + taskName + "_mse,right";
    if (validated) text += ",validation_mse,best";
    text += '\n';
    for (const TCurvePoint& p : points) {
        text += std::to_string(p.epoch) + ',' + CNumber(p.mse);
        if (checked) text += ',' + CNumber(p.task->mse) + ',' + std::to_string(p.task->right);
        if (validated) text += ',' + CNumber(p.validationMse.value_or(0.0f)) + (p.best ? ",1" : ",0");
        text += '\n';
    }
    return text;
}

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
