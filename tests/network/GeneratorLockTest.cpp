// Two seeded jobs at once, each on a thread of its own, draw from the one C generator that the
// library uses: each must still give exactly the network that it gives alone. The jobs cover every
// draw the wrapper makes: creation with SARPROP training, cascade, RandomizeWeights and
// InitWeights (the last two on networks created without a seed, whose creation reseeds the
// generator afresh while the other thread draws).

#include "BroxFann.h"
#include "TrainingDataFile.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <latch>
#include <thread>
#include <vector>

namespace {

using TWeights = std::vector<std::uint32_t>;  // each weight's bits, so that equal means identical

TWeights Weights(const TBroxFann& net)
{
    std::vector<TFann_Connection> connections(net.GetTotalConnections());
    net.GetConnectionArray(connections.data());
    TWeights bits;
    for (const TFann_Connection& c : connections) bits.push_back(std::bit_cast<std::uint32_t>(c.weight));
    return bits;
}

// Sums of three inputs on a grid: enough samples that a training lasts while the other thread
// draws.
const TTrainingDataFile& Data()
{
    static const TTrainingDataFile data = [] {
        std::vector<float> in, out;
        for (int a = 0; a < 4; ++a)
            for (int b = 0; b < 4; ++b)
                for (int c = 0; c < 4; ++c) {
                    in.insert(in.end(), {a / 4.0f, b / 4.0f, c / 4.0f});
                    out.push_back((a + b + c) / 12.0f);
                }
        return TTrainingDataFile::FromValues(3, 1, in, out);
    }();
    return data;
}

struct TJob {
    const char* name;
    std::function<TWeights(unsigned seed)> run;
};

const std::vector<TJob>& Jobs()
{
    // Trained, grown, and (large, so that their draws take a while) given new weights.
    static const std::vector<std::uint32_t> trained{3, 24, 1}, grown{3, 1}, large{3, 150, 150, 1};
    static const std::vector<TJob> jobs{
        {"created and trained by sarprop",
         [](unsigned seed) {
             TBroxFann net(trained, 1.0f, seed);
             net.SetTrainingAlgorithm(TFann_train_enum::FANN_TRAIN_SARPROP);
             net.TrainOnData(Data(), 150, 0.0f, [](const TTrainingReport&) {}, 50, seed);
             return Weights(net);
         }},
        {"grown by cascade",
         [](unsigned seed) {
             TBroxFann net(TBroxFann::TShortcut{}, grown, seed);
             net.CascadeOnData(Data(), 3, 0.0f, {}, seed);
             return Weights(net);
         }},
        {"random weights",
         [](unsigned seed) {
             TBroxFann net(large, 1.0f);
             net.RandomizeWeights(-1.0f, 1.0f, seed);
             return Weights(net);
         }},
        {"initial weights",
         [](unsigned seed) {
             TBroxFann net(large, 1.0f);
             net.InitWeights(Data(), seed);
             return Weights(net);
         }},
    };
    return jobs;
}

TEST(BroxFannGeneratorLock, EachJobDependsOnItsSeed)
{
    for (const TJob& job : Jobs()) EXPECT_FALSE(job.run(1) == job.run(2)) << job.name;
}

// Every pair of jobs (a job with itself too), three times over with new seeds: 30 rounds, the
// two threads let go at once.
TEST(BroxFannGeneratorLock, TwoSeededJobsAtOnceGiveWhatEachGivesAlone)
{
    const std::vector<TJob>& jobs = Jobs();
    unsigned round = 0;
    for (int pass = 0; pass < 3; ++pass)
        for (std::size_t a = 0; a < jobs.size(); ++a)
            for (std::size_t b = a; b < jobs.size(); ++b, ++round) {
                const unsigned seedA = 100 + round, seedB = 500 + round;
                const TWeights aloneA = jobs[a].run(seedA), aloneB = jobs[b].run(seedB);
                TWeights atOnceA, atOnceB;
                std::latch start(2);
                std::thread other([&] {
                    start.arrive_and_wait();
                    atOnceB = jobs[b].run(seedB);
                });
                start.arrive_and_wait();
                atOnceA = jobs[a].run(seedA);
                other.join();
                // Compared whole: the weights themselves would fill the log.
                EXPECT_TRUE(atOnceA == aloneA) << "round " << round << ": " << jobs[a].name << " beside " << jobs[b].name;
                EXPECT_TRUE(atOnceB == aloneB) << "round " << round << ": " << jobs[b].name << " beside " << jobs[a].name;
            }
}

} // namespace
