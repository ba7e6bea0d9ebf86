// The train command against the bare library. Run interleaved and repeated (see bench.sh);
// after the run, the medians give the ratios of the wrapper's loop and of a whole press to
// the bare loop.

#include "AdditionSession.h"
#include "Presses.h"
#include "Task.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

// Every variant starts from this seed, so the bare and wrapped presses train from the same start
// and their times compare like for like.
constexpr unsigned Seed = 1;

void BM_BareLoop(benchmark::State& state)
{
    for (auto _ : state) {
        // The network is built and destroyed inside the timed loop, so construction and
        // randomisation count towards each press, as they do in BM_WrapperLoop.
        PFann ann = MakeBareNetwork(Seed);
        BarePress(ann, AdditionTask().Epochs());
        // Using the final error keeps the training from being optimised away.
        benchmark::DoNotOptimize(fann_get_MSE(ann));
        fann_destroy(ann);
    }
}

void BM_WrapperLoop(benchmark::State& state)
{
    for (auto _ : state) {
        const TTask& task = AdditionTask();
        TBroxFann net(task.Layers(), task.ConnectionRate(), Seed);
        WrapperPress(net, task.Epochs());
        benchmark::DoNotOptimize(net.GetMSE());
    }
}

void BM_Press(benchmark::State& state)
{
    for (auto _ : state) {
        // A fresh session each iteration, so every timing covers a full press from the seeded
        // start: training, the error text and drawing the bitmap.
        TAdditionSession session(Seed);
        QImage bitmap;
        session.Train();
        benchmark::DoNotOptimize(session.ErrorText());
        session.Draw(bitmap);
        benchmark::DoNotOptimize(bitmap.constBits());
    }
}

// A press as train --curve makes it: a point of the learning curve every 100 epochs.
void BM_PressWithCurve(benchmark::State& state)
{
    for (auto _ : state) {
        TAdditionSession session(Seed);
        QImage bitmap;
        // Trains the session's own network through the recorder instead of session.Train, then
        // reads and draws it as BM_Press does, so the two differ only by the curve.
        CurvePress(session.Network(), session.Task().Epochs());
        benchmark::DoNotOptimize(session.ErrorText());
        session.Draw(bitmap);
        benchmark::DoNotOptimize(bitmap.constBits());
    }
}

// The network that the small operations work on: one trained press.
TAdditionSession& Trained()
{
    // Built and trained once on the first call, before any timed loop starts; both small
    // benchmarks then share this one trained session.
    static TAdditionSession session = [] {
        TAdditionSession c(Seed);
        c.Train();
        return c;
    }();
    return session;
}

void BM_AddCommand(benchmark::State& state)
{
    TAdditionSession& session = Trained();
    // The operands are built outside the loop, so only Add itself is timed.
    const QString a = QStringLiteral("3"), b = QStringLiteral("4");
    for (auto _ : state) benchmark::DoNotOptimize(session.Add(a, b));
}

void BM_CreateNeuronBmp(benchmark::State& state)
{
    const TAdditionSession& session = Trained();
    QImage bitmap;
    for (auto _ : state) {
        session.Draw(bitmap);
        benchmark::DoNotOptimize(bitmap.constBits());
    }
}

// One press per run, so medians and ratios only appear when the benchmarks are run with
// repetitions, which add the median aggregate.
constexpr int Presses = 1;
BENCHMARK(BM_BareLoop)->Unit(benchmark::kMillisecond)->Iterations(Presses)->UseRealTime();
BENCHMARK(BM_WrapperLoop)->Unit(benchmark::kMillisecond)->Iterations(Presses)->UseRealTime();
BENCHMARK(BM_Press)->Unit(benchmark::kMillisecond)->Iterations(Presses)->UseRealTime();
BENCHMARK(BM_PressWithCurve)->Unit(benchmark::kMillisecond)->Iterations(Presses)->UseRealTime();
BENCHMARK(BM_AddCommand)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreateNeuronBmp)->Unit(benchmark::kMicrosecond);

// Keeps the median of each benchmark for the ratios.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> medians;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Only the median aggregates are kept, keyed by function name; per-repetition runs pass
        // straight through to the console output.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& m = reporter.medians;
    const auto bare = m.find("BM_BareLoop");
    // Without a median for BM_BareLoop nothing is printed, including the curve ratio below, which
    // does not itself need the bare loop.
    if (bare == m.end()) return 0;  // not run with repetitions, or filtered out
    for (const auto& [name, label] : {std::pair{"BM_WrapperLoop", "TBroxFann::Train loop / bare loop"},
                                      std::pair{"BM_Press", "whole press / bare loop"}})
        if (const auto it = m.find(name); it != m.end())
            std::printf("ratio %s: %.4f\n", label, it->second / bare->second);
    const auto press = m.find("BM_Press"), curve = m.find("BM_PressWithCurve");
    if (press != m.end() && curve != m.end())
        std::printf("ratio press with curve / press: %.4f\n", curve->second / press->second);
    return 0;
}
