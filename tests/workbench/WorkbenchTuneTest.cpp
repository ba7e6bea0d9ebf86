// tune's job through the workbench alone: a search reports each run's curve points and its end,
// stops at one stop with every run saying how it ended, and a plan trained as shards and read back
// from their files is the plan trained whole.

#include "Errors.h"
#include "NetworkBytes.h"
#include "TuneSession.h"
#include "TuneShards.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <stop_token>
#include <vector>

namespace {

using A = TFann_train_enum;
using K = TJobReport::TKind;
using S = TRunState;

// XOR, and a plan of one layout with three algorithms that draw nothing while they train.
std::shared_ptr<const TTrainingDataFile> Xor()
{
    const float inputs[] = {0, 0, 0, 1, 1, 0, 1, 1}, outputs[] = {0, 1, 1, 0};
    return std::make_shared<const TTrainingDataFile>(TTrainingDataFile::FromValues(2, 1, inputs, outputs));
}

TTuneRequest XorRequest()
{
    TTuneRequest request;
    request.layouts = {{2, 3, 1}};
    request.algorithms = {A::FANN_TRAIN_RPROP, A::FANN_TRAIN_QUICKPROP, A::FANN_TRAIN_BATCH};
    request.epochs = 20;
    request.every = 5;
    request.data = Xor();
    request.jobs = 1;  // one run after another: a stop falls at a known report
    return request;
}

// Every report of a search, and the stop requested at the one that stopWhen picks (counted in
// its kind, from 1).
TEST(TuneSession, ReportsEachRunsPointsAndEndAndStopsAtOneStop)
{
    struct TCase {
        const char* name;
        std::optional<TShard> shard;
        bool validated;
        K stopKind;
        std::size_t stopAt;  // the stopKind report that stops; 0: none
        std::vector<S> states;  // of the plan's runs
    };
    const TCase cases[] = {
        {"to the end", std::nullopt, false, K::Step, 0, {S::Trained, S::Trained, S::Trained}},
        {"validated", std::nullopt, true, K::Step, 0, {S::Trained, S::Trained, S::Trained}},
        {"a shard names runs by the plan", TShard{2, 2}, false, K::Step, 0, {S::NotStarted, S::Trained, S::NotStarted}},
        {"after the 2nd run", std::nullopt, false, K::RunEnded, 2, {S::Trained, S::Trained, S::NotStarted}},
        {"at the 7th point", std::nullopt, false, K::Step, 7, {S::Trained, S::Stopped, S::NotStarted}},
    };
    // Points after the first epoch and every 5: 1, 5, 10, 15, 20.
    const std::vector<std::uint64_t> points{1, 5, 10, 15, 20};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTuneRequest request = XorRequest();
        request.shard = c.shard;
        if (c.validated) request.validation = request.data;
        std::vector<TJobReport> reports;
        std::size_t ofKind = 0, atStop = 0;
        std::stop_source stop;
        const TTuneResults results = RunTune(request, TJobControl(
                                                          [&](const TJobReport& r) {
                                                              reports.push_back(r);
                                                              if (r.kind == c.stopKind && ++ofKind == c.stopAt) {
                                                                  stop.request_stop();
                                                                  atStop = reports.size();
                                                              }
                                                          },
                                                          stop.get_token()));
        ASSERT_EQ(results.runs.size(), c.states.size());
        EXPECT_EQ(results.stopped, c.stopAt > 0);
        // Nothing reported after the report that stopped.
        if (c.stopAt > 0) {
            EXPECT_EQ(reports.size(), atStop);
        }
        std::vector<std::vector<std::uint64_t>> steps(c.states.size());
        std::size_t ended = 0;
        for (const TJobReport& r : reports) {
            ASSERT_TRUE(r.run.has_value());
            const std::size_t run = *r.run;
            ASSERT_LT(run, c.states.size());
            EXPECT_NE(c.states[run], S::NotStarted) << run;
            EXPECT_EQ(r.total, request.epochs);
            EXPECT_TRUE(r.mse.has_value());
            EXPECT_EQ(r.validationMse.has_value(), c.validated);
            if (r.kind == K::Step) {
                steps[run].push_back(r.step);
            } else {
                ASSERT_EQ(r.kind, K::RunEnded);
                EXPECT_EQ(r.runsEnded, ++ended);
                // A run's end follows all its points and comes only for a run trained.
                EXPECT_EQ(steps[run], points);
                EXPECT_EQ(c.states[run], S::Trained);
                EXPECT_EQ(r.mse, results.runs[run].mse);
            }
        }
        for (std::size_t i = 0; i < c.states.size(); ++i) {
            SCOPED_TRACE(i);
            const TTuneCandidate& run = results.runs[i];
            EXPECT_EQ(run.state, c.states[i]);
            // Only a trained run offers a network; each report was a point of its curve.
            EXPECT_EQ(run.net != nullptr, run.state == S::Trained);
            std::vector<std::uint64_t> curve;
            for (const TCurvePoint& p : run.curve) curve.push_back(p.epoch);
            EXPECT_EQ(curve, steps[i]);
            if (run.state == S::Trained) {
                EXPECT_EQ(curve, points);
            }
        }
    }
}

// A stop requested before the search starts trains nothing and reports nothing.
TEST(TuneSession, AStopBeforeTheStartTrainsNothing)
{
    std::stop_source stop;
    stop.request_stop();
    int reports = 0;
    const TTuneResults results = RunTune(XorRequest(), TJobControl([&](const TJobReport&) { ++reports; }, stop.get_token()));
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(results.stopped);
    for (const TTuneCandidate& run : results.runs) EXPECT_EQ(run.state, S::NotStarted);
}

// Two seeds and a test set: the shards' files read back are the plan trained whole, bit for bit,
// each run's network the bytes of the whole plan's; files that do not make one plan are refused.
TEST(TuneShards, ShardFilesReadBackAreThePlanTrainedWhole)
{
    TTuneRequest request = XorRequest();
    request.seeds = 2;
    request.test = request.data;
    request.dataBytes = "xor";
    const TTuneResults whole = RunTune(request);
    const auto shardBytes = [&](TTuneRequest r, unsigned shard, unsigned count) {
        r.shard = TShard{shard, count};
        return ShardBytes(RunTune(r));
    };
    const QByteArray s1 = shardBytes(request, 1, 2), s2 = shardBytes(request, 2, 2);
    const TTuneResults merged = MergeShards(std::vector<TShardFile>{{"s2", s2}, {"s1", s1}});
    ASSERT_EQ(merged.runs.size(), whole.runs.size());
    EXPECT_EQ(merged.seeds, 2u);
    EXPECT_TRUE(merged.tested);
    for (std::size_t i = 0; i < whole.runs.size(); ++i) {
        SCOPED_TRACE(i);
        const TTuneCandidate &w = whole.runs[i], &m = merged.runs[i];
        EXPECT_EQ(m.state, S::Trained);
        EXPECT_EQ(m.name, w.name);
        EXPECT_EQ(m.seed, w.seed);
        EXPECT_EQ(m.setup, w.setup);
        EXPECT_EQ(m.epochs, w.epochs);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(m.mse), std::bit_cast<std::uint32_t>(w.mse));
        ASSERT_TRUE(m.testMse && w.testMse);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*m.testMse), std::bit_cast<std::uint32_t>(*w.testMse));
        ASSERT_EQ(m.curve.size(), w.curve.size());
        for (std::size_t k = 0; k < w.curve.size(); ++k) {
            EXPECT_EQ(m.curve[k].epoch, w.curve[k].epoch);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(m.curve[k].mse), std::bit_cast<std::uint32_t>(w.curve[k].mse));
        }
        EXPECT_EQ(merged.networks[i], SavedNetworkBytes(*w.net));
    }

    // Other data bytes: another plan. Then a shard missing, one twice, a file of no shard.
    TTuneRequest other = request;
    other.dataBytes = "not xor";
    const QByteArray foreign = shardBytes(other, 2, 2);
    const struct {
        std::vector<TShardFile> files;
        const char* refusal;
    } refused[] = {
        {{{"s1", s1}, {"foreign", foreign}}, "foreign is a shard of another plan"},
        {{{"s1", s1}}, "shard 2 of 2 is missing"},
        {{{"s1", s1}, {"again", s1}, {"s2", s2}}, "shard 1 given twice (again)"},
        {{{"s1", s1}, {"text", "no shard"}}, "text is no shard file of tune"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.refusal);
        try {
            MergeShards(r.files);
            ADD_FAILURE() << "merged";
        } catch (const Exception& error) {
            EXPECT_STREQ(error.what(), r.refusal);
        }
    }
}

} // namespace
