#include "FileTraining.h"

namespace {

// Raised through the library's training by a hook that stops it; caught right after.
struct TStopped {};

// The training's report: kept in the result, then handed to the hook.
TBroxFann::TReport Reporter(TFileTrainingResult& result, const TFileTrainingCommon& training)
{
    return [&result, &training](const TTrainingReport& report) {
        result.steps = report.step;
        result.divergence.See(report.step, report.mse);
        if (training.keepPoints) result.curve.push_back({report.step, report.mse, std::nullopt});
        if (training.onReport && training.onReport(report) == TNext::Stop) {
            result.stopped = true;
            throw TStopped();
        }
    };
}

} // namespace

TFileTrainingResult TrainFromFile(TBroxFann& net, const TTrainingDataFile& data, const TFileTraining& training)
{
    TFileTrainingResult result;
    try {
        net.TrainOnData(data, training.maxEpochs, training.desiredError, Reporter(result, training), training.every);
    } catch (const TStopped&) {
    }
    result.mse = training.maxEpochs == 0 ? net.TestOnData(data).MSE : net.GetMSE();
    return result;
}

TFileTrainingResult GrowFromFile(TBroxFann& net, const TTrainingDataFile& data, const TCascadeTraining& training)
{
    TFileTrainingResult result;
    result.divergence = TDivergence(TDivergence::TStep::Neuron);
    try {
        net.CascadeOnData(data, training.maxNeurons, training.desiredError, Reporter(result, training), training.seed);
    } catch (const TStopped&) {
    }
    result.mse = net.GetMSE();
    return result;
}
