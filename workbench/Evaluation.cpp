#include "Evaluation.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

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
    const std::uint64_t every = std::max<std::uint64_t>(options.every, 1);
    std::uint64_t samples = 0;
    try {
        evaluation.test = net.TestOnFile(dataPath, [&](std::span<const float> outputs, std::span<const float> desired) {
            if (tally) tally->Add(outputs, desired);
            // The last sample's report ends the evaluation anyway: a stop then stops nothing.
            if (++samples % every == 0 && !report(samples) && samples != total) throw TStopped();
        });
    } catch (const TStopped&) {
        evaluation.stopped = true;
        return evaluation;
    }
    if (samples % every != 0) report(samples);
    if (tally && (asked || tally->DesiredOneHot())) evaluation.classes = tally->Report();
    return evaluation;
}
