/*
 * Trains a network on a data file with the library's epoch training or its cascade growth, and
 * turns every library report into a job-control step, an optional curve point and a validation
 * check. One TReporter serves one training: its Report hook goes to the library, and Take updates
 * the caller's result at each call. To leave the library's loop early, Take throws TStopped, which
 * the training function catches at once. Finish then marks the best curve point, and only after
 * that is the end error read from the network.
 */
#include "FileTraining.h"

#include <cmath>
#include <span>

namespace {

// Raised through the library's training by a hook that stops it; caught right after.
struct TStopped {};

// The training's reports: each measured on the validation set, kept in the result, handed to the
// hook; the best kept and the patience counted.
class TReporter {
public:
    TReporter(TBroxFann& net, TFileTrainingResult& result, const TFileTrainingCommon& training, std::uint32_t total)
        : FNet(net), FResult(result), FTraining(training), FTotal(total)
    {
        // The validation set is checked against the network here, before any training, so a
        // mismatch fails before the first epoch.
        if (training.validation.data) net.CheckData(*training.validation.data);
        // Same condition under which ValidationError leaves the library's error for data units: a
        // set is given, dataUnits is asked and the network is scaled.
        result.validationInDataUnits = training.validation.data && training.validation.dataUnits && net.HasScaling();
    }

    TBroxFann::TReport Report()
    {
        // The hook keeps this, so the reporter must outlive the library call; both training
        // functions keep it as a local around that call.
        return [this](const TTrainingReport& report) { Take(report); };
    }

    // The curve's best point marked, once the training has ended.
    void Finish()
    {
        if (!FResult.best) return;
        // Every point whose epoch equals the best step is marked; with keepPoints off the curve is
        // empty and nothing changes.
        for (TCurvePoint& p : FResult.curve) p.best = p.epoch == FResult.best->step;
    }

private:
    void Take(const TTrainingReport& report)
    {
        FResult.steps = report.step;
        // Each report goes to the divergence tracker, which keeps the first step whose error was
        // not finite.
        FResult.divergence.See(report.step, report.mse);
        TJobReport step;
        step.step = report.step;
        step.total = FTotal;
        step.mse = report.mse;
        const TValidation& validation = FTraining.validation;
        bool exhausted = false;
        if (validation.data) {
            const float error = ValidationError(FNet, *validation.data, validation.dataUnits);
            step.validationMse = error;
            std::optional<TBestReport>& best = FResult.best;
            // A NaN or infinite error never becomes a best, and the first finite one always does.
            // For example, with a best of 0.10 and minImprovement 0.05, only an error below 0.095
            // replaces it.
            if (std::isfinite(error) && (!best || error < best->validationMse * (1.0f - validation.minImprovement))) {
                best = TBestReport{report.step, report.mse, error, nullptr};
                // The copy is taken only when it may be saved or used; otherwise best->net stays
                // null and Saved falls back to the trained network.
                if (validation.keepBest || validation.patience) best->net = FNet.Copy();
                FSinceBest = 0;
            } else {
                ++FSinceBest;
            }
            // With patience 3, the third report in a row without a new best sets exhausted.
            exhausted = validation.patience && FSinceBest >= *validation.patience;
        }
        if (FTraining.keepPoints) {
            FResult.curve.push_back({report.step, report.mse, std::nullopt, step.validationMse, false});
        }
        // The hook is asked first and the point is already pushed, so a user stop wins over an
        // exhausted patience, and the last report still has its point.
        if (!FTraining.control.Report(step)) {
            FResult.stopped = true;
            // The throw unwinds through the library's training, leaving the network as it is at
            // this report.
            throw TStopped();
        }
        if (exhausted) {
            FResult.patienceRanOut = true;
            throw TStopped();
        }
    }

    TBroxFann& FNet;
    TFileTrainingResult& FResult;
    const TFileTrainingCommon& FTraining;
    std::uint32_t FTotal;
    std::uint32_t FSinceBest = 0;
};

} // namespace

float ValidationError(const TBroxFann& net, const TTrainingDataFile& data, bool dataUnits)
{
    // Without data units or scaling this is just the library's own mean squared error.
    if (!dataUnits || !net.HasScaling()) return net.TestOnData(data).MSE;
    double squared = 0.0;
    std::uint64_t values = 0;
    // The squares are summed in double over every output value of every sample; with outputs {1,
    // 3} against desired {0, 1} the sum is 5 over 2 values, giving 2.5.
    net.TestOnData(data, [&](std::span<const float> outputs, std::span<const float> desired) {
        for (std::size_t k = 0; k < outputs.size(); ++k) {
            const double error = static_cast<double>(outputs[k]) - desired[k];
            squared += error * error;
        }
        values += outputs.size();
    });
    // An empty data set gives 0 rather than dividing by zero.
    return values == 0 ? 0.0f : static_cast<float>(squared / static_cast<double>(values));
}

TSavedNetwork TFileTrainingResult::Saved(const TBroxFann& trained) const
{
    // A best report without a kept network does not count here; only one with a copy replaces the
    // trained network.
    if (best && best->net) return {*best->net, best->mse, best->step, true};
    return {trained, mse, steps, false};
}

TFileTrainingResult TrainFromFile(TBroxFann& net, const TTrainingDataFile& data, const TFileTraining& training)
{
    TFileTrainingResult result;
    TReporter reporter(net, result, training, training.maxEpochs);
    try {
        net.TrainOnData(data, training.maxEpochs, training.desiredError, reporter.Report(), training.every,
                        training.seed);
    } catch (const TStopped&) {
    }
    reporter.Finish();
    // With maxEpochs 0 no epoch runs and GetMSE has nothing to report, so the network is tested on
    // the data instead.
    result.mse = training.maxEpochs == 0 ? net.TestOnData(data).MSE : net.GetMSE();
    return result;
}

TFileTrainingResult GrowFromFile(TBroxFann& net, const TTrainingDataFile& data, const TCascadeTraining& training)
{
    TFileTrainingResult result;
    // In cascade the divergence is counted in neurons added, matching what the steps mean there.
    result.divergence = TDivergence(TDivergence::TStep::Neuron);
    // The total passed to job control is the neuron limit, since each step counts neurons added.
    TReporter reporter(net, result, training, training.maxNeurons);
    try {
        net.CascadeOnData(data, training.maxNeurons, training.desiredError, reporter.Report(), training.seed);
    } catch (const TStopped&) {
    }
    reporter.Finish();
    result.mse = net.GetMSE();
    return result;
}
