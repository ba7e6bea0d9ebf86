#include "Evaluation.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <span>

namespace {

// Raised through the test by a report that stops it; caught right after.
struct TStopped {};

// The samples that the data file's header announces, where the file can be read twice (a
// stream's first line would be gone).
std::optional<std::uint64_t> AnnouncedSamples(const QString& path)
{
    if (!QFileInfo(path).isFile()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QList<QByteArray> header = file.readLine(4096).simplified().split(' ');
    bool ok = false;
    const std::uint64_t samples = header.front().toULongLong(&ok);
    if (header.size() != 3 || !ok) return std::nullopt;
    return samples;
}

// Sums per output over the samples, in double so that many samples keep their precision; the
// desired values' spread by Welford's steps (a difference of large sums would cancel).
class TRegressionTally {
public:
    explicit TRegressionTally(std::size_t outputs) : FSquared(outputs), FAbsolute(outputs), FMean(outputs), FSpread(outputs) {}

    void Add(std::span<const float> outputs, std::span<const float> desired)
    {
        ++FSamples;
        for (std::size_t k = 0; k < FMean.size(); ++k) {
            const double error = static_cast<double>(outputs[k]) - desired[k];
            FSquared[k] += error * error;
            FAbsolute[k] += std::abs(error);
            const double delta = desired[k] - FMean[k];
            FMean[k] += delta / static_cast<double>(FSamples);
            FSpread[k] += delta * (desired[k] - FMean[k]);
        }
    }

    TRegressionScores Scores() const
    {
        TRegressionScores scores;
        const double n = static_cast<double>(std::max<std::uint64_t>(FSamples, 1));
        double squared = 0.0, absolute = 0.0;
        for (std::size_t k = 0; k < FMean.size(); ++k) {
            scores.mse.push_back(FSquared[k] / n);
            scores.mae.push_back(FAbsolute[k] / n);
            scores.r2.push_back(FSpread[k] > 0.0 ? std::optional<double>(1.0 - FSquared[k] / FSpread[k]) : std::nullopt);
            squared += FSquared[k];
            absolute += FAbsolute[k];
        }
        const double values = n * static_cast<double>(std::max<std::size_t>(FMean.size(), 1));
        scores.mseOverall = squared / values;
        scores.maeOverall = absolute / values;
        return scores;
    }

private:
    std::uint64_t FSamples = 0;
    std::vector<double> FSquared, FAbsolute, FMean, FSpread;
};

} // namespace

TEvaluation Evaluate(const TBroxFann& net, const QString& dataPath, const TEvaluationOptions& options,
                     const TJobControl& control)
{
    TEvaluation evaluation;
    evaluation.scaled = net.HasScaling();
    const std::optional<std::uint64_t> total = AnnouncedSamples(dataPath);
    const auto report = [&](std::uint64_t samples) {
        TJobReport r;
        r.kind = TJobReport::TKind::Samples;
        r.step = samples;
        r.total = total;
        return control.Report(r);
    };
    if (options.fixed) {
        const TFixedTestResult result = TestFixed(*options.fixed, dataPath, options.fixedProgram);
        evaluation.fixed = TFixedEvaluation{options.fixed->decimalPoint, result.inputsOutOfRange};
        evaluation.test = result.test;
        // Done by then: a stop asked for now has nothing left to stop.
        report(result.test.Samples);
        return evaluation;
    }
    const bool asked = options.classReport || options.threshold || !options.classNames.empty();
    std::optional<TClassTally> tally;
    if (asked || net.GetNumOutput() > 1)
        tally.emplace(net.GetNumOutput(), options.classNames, options.threshold.value_or(net.OutputMiddle()));
    TRegressionTally regression(net.GetNumOutput());
    const std::uint64_t every = std::max<std::uint64_t>(options.every, 1);
    std::uint64_t samples = 0;
    try {
        evaluation.test = net.TestOnFile(dataPath, [&](std::span<const float> outputs, std::span<const float> desired) {
            if (tally) tally->Add(outputs, desired);
            regression.Add(outputs, desired);
            if (options.predictions) {
                evaluation.predictions.insert(evaluation.predictions.end(), desired.begin(), desired.end());
                evaluation.predictions.insert(evaluation.predictions.end(), outputs.begin(), outputs.end());
            }
            // The last sample's report ends the evaluation anyway: a stop then stops nothing.
            if (++samples % every == 0 && !report(samples) && samples != total) throw TStopped();
        });
    } catch (const TStopped&) {
        evaluation.stopped = true;
        evaluation.predictions.clear();
        return evaluation;
    }
    if (samples % every != 0) report(samples);
    if (tally && (asked || tally->DesiredOneHot())) evaluation.classes = tally->Report();
    if (!evaluation.classes) evaluation.regression = regression.Scores();
    return evaluation;
}
