// The tuning search: 10 candidates (five algorithms, two hidden functions) one at a time and on
// every core, from the same start on the 121 sums. Prints both medians and their ratio.

#include "Task.h"
#include "Tuning.h"

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>

namespace {

double Seconds(const TBroxFann& start, const TTrainingDataFile& data, unsigned jobs)
{
    using F = TFann_activationfunc_enum;
    using A = TFann_train_enum;
    std::vector<TTuneCandidate> candidates =
        TuneCandidates({A::FANN_TRAIN_INCREMENTAL, A::FANN_TRAIN_BATCH, A::FANN_TRAIN_RPROP, A::FANN_TRAIN_QUICKPROP,
                        A::FANN_TRAIN_SARPROP},
                       {F::FANN_SIGMOID, F::FANN_SIGMOID_SYMMETRIC});
    TTuneSetup setup;
    setup.epochs = 3000;
    setup.every = 10;
    setup.jobs = jobs;
    const auto begin = std::chrono::steady_clock::now();
    RunCandidates(candidates, start, data, nullptr, setup);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("sums.data");
    std::ofstream(path.toStdString()) << AdditionTask().DataText();
    const std::uint32_t layers[] = {2, 5, 2, 1};
    const TBroxFann start(layers, 1.0f, 1);
    const TTrainingDataFile data(path, start.GetNumInput(), start.GetNumOutput());
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<double> serial, parallel;
    // Interleaved, so that a change in the machine's load touches both alike.
    for (int run = 0; run < 7; ++run) {
        serial.push_back(Seconds(start, data, 1));
        parallel.push_back(Seconds(start, data, cores));
    }
    const double s = Median(serial), p = Median(parallel);
    std::printf("10 candidates, 3000 epochs each, median of 7\n");
    std::printf("one at a time: %.3f s\n%u at once:    %.3f s\nratio parallel / one at a time: %.2f (goal <= 0.6)\n", s,
                cores, p, p / s);
    return 0;
}
