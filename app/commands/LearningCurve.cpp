#include "LearningCurve.h"

#include "NumberTexts.h"
#include "TovrimCommands.h"

#include <algorithm>

// Runs the network once on each of the 121 samples, adding squared errors and counting answers
// that round to a + b. An output that is not a number gives no answer and counts as wrong.
TSumsCheck CheckSums(TBroxFann& net)
{
    TSumsCheck check;
    double squares = 0;
    for (const TSample& s : Samples) {
        float output[1];
        net.Run(s.inputs, output);
        const double difference = double{s.outputs[0]} - output[0];
        squares += difference * difference;
        check.right += AnswerValue(output[0]) == s.a + s.b;
    }
    check.mse = static_cast<float>(squares / Samples.size());
    return check;
}

TLearningCurve::TLearningCurve(int every) : FEvery(every)
{
    // Zero would make the modulo in Train divide by zero.
    if (every < 1) throw ERangeError();
}

void TLearningCurve::Record(TBroxFann& net)
{
    FPoints.push_back({FEpoch, net.GetMSE(), CheckSums(net)});
}

void TLearningCurve::Train(TBroxFann& net, int epochs)
{
    while (epochs > 0) {
        // With FEvery 100 and FEpoch 250, the first slice is 50 epochs and ends at 300, where a
        // point is taken; later slices are 100 epochs each.
        const int slice = static_cast<int>(std::min<std::int64_t>(epochs, FEvery - FEpoch % FEvery));
        TrainEpochs(net, slice);
        FEpoch += slice;
        epochs -= slice;
        if (FEpoch % FEvery == 0) Record(net);
    }
}

void TLearningCurve::Finish(TBroxFann& net)
{
    // This skips a duplicate point when Train has just stopped on a multiple of FEvery.
    if (FPoints.empty() || FPoints.back().epoch != FEpoch) Record(net);
}

void TLearningCurve::Add(std::int64_t epoch, float mse)
{
    FPoints.push_back({epoch, mse, std::nullopt});
}

std::string TLearningCurve::Csv() const
{
    // The first point alone decides whether the header and every line carry the sums columns.
    const bool sums = !FPoints.empty() && FPoints.front().sums;
    std::string text = sums ? "epoch,mse,sums_mse,right\n" : "epoch,mse\n";
    for (const TCurvePoint& p : FPoints) {
        text += std::to_string(p.epoch) + ',' + CNumber(p.mse);
        if (sums) text += ',' + CNumber(p.sums->mse) + ',' + std::to_string(p.sums->right);
        text += '\n';
    }
    return text;
}
