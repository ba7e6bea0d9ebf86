// The workbench alone, without a command line: its trainings from a file report as the library
// does, stop when their job control is stopped, and find the first step whose error is not finite; its
// search names its candidates as the options name them.

#include "NumberTexts.h"
#include "Task.h"
#include "TestFiles.h"
#include "Workbench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <stop_token>
#include <utility>
#include <vector>

namespace {

// A training stopped at a step (from its hook, as a front-end's stop may come at any time): the
// reports up to it, and no training after it.
TEST(FileTraining, ReportsAsTheLibraryDoesAndStopsAtTheReportOfAStop)
{
    const testfiles::Folder folder;
    const TTrainingDataFile data(folder.Write("sums.data", AdditionTask().DataText()));
    struct TCase {
        const char* name;
        std::uint32_t stopAt;
        std::vector<std::int64_t> steps;  // reported up to the stop
        std::uint64_t total;              // the step the training runs to
        std::function<TFileTrainingResult(TBroxFann&, const TJobControl&)> train;
        std::function<std::unique_ptr<TBroxFann>()> make;
    };
    const std::uint32_t layers[] = {2, 5, 2, 1}, ends[] = {2, 1};
    // No desired error: only the stop ends the training early.
    const auto common = [](const TJobControl& control) { return TFileTrainingCommon{0.0f, control, true, {}}; };
    const TCase cases[] = {
        // After the first epoch, then every 10.
        {"train-file", 40, {1, 10, 20, 30, 40}, 100,
         [&](TBroxFann& net, const TJobControl& hook) {
             return TrainFromFile(net, data, TFileTraining{common(hook), 100, 10, std::nullopt});
         },
         [&] { return std::make_unique<TBroxFann>(layers, 1.0f, 1u); }},
        // After each round of the outputs' training, with the neurons added before it.
        {"cascade", 1, {0, 1}, 3,
         [&](TBroxFann& net, const TJobControl& hook) {
             return GrowFromFile(net, data, TCascadeTraining{common(hook), 3, 1u});
         },
         [&] { return std::make_unique<TBroxFann>(TBroxFann::TShortcut{}, ends, 1u); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto net = c.make();
        const std::uint32_t layersBefore = net->GetNumLayers();
        std::vector<TJobReport> reports;
        std::stop_source stop;
        const TFileTrainingResult result = c.train(*net, TJobControl([&](const TJobReport& r) {
            reports.push_back(r);
            if (r.step == c.stopAt) stop.request_stop();
        }, stop.get_token()));
        std::vector<std::int64_t> steps;
        for (const TJobReport& r : reports) steps.push_back(static_cast<std::int64_t>(r.step));
        EXPECT_EQ(steps, c.steps);
        EXPECT_TRUE(result.stopped);
        EXPECT_EQ(result.steps, c.stopAt);
        // The points are the reports; the error is the network's.
        ASSERT_EQ(result.curve.size(), reports.size());
        for (std::size_t k = 0; k < reports.size(); ++k) {
            EXPECT_EQ(result.curve[k].epoch, reports[k].step);
            EXPECT_EQ(result.curve[k].mse, reports[k].mse);
            EXPECT_EQ(reports[k].total, c.total);
        }
        EXPECT_EQ(result.mse, net->GetMSE());
        EXPECT_FALSE(result.divergence.First());
        if (std::string(c.name) == "train-file") {
            // No epoch after the stop: the error is the last report's.
            EXPECT_EQ(result.mse, *reports.back().mse);
        } else {
            // A cascade grows a layer of one neuron per neuron added, none after the stop (the
            // library trains the outputs once more, so the error moves on).
            EXPECT_EQ(net->GetNumLayers(), layersBefore + c.stopAt);
        }
    }
}

// A batch training of a linear output at a learning rate near the largest float: its first
// epochs' errors are finite, then its weights overflow. The result names the first report whose
// error was not finite, and the network is refused with that step.
TEST(FileTraining, FindsTheFirstStepThatDiverged)
{
    const testfiles::Folder folder;
    const TTrainingDataFile data(folder.Write("sums.data", AdditionTask().DataText()));
    const int batch = 1;
    TBroxFann net(
        folder.Write("diverging.net", testfiles::Replaced(testfiles::NetworkText({2, 1}, {0.1f, 0.2f, 0.3f}, batch),
                                                          "learning_rate=0.700000", "learning_rate=1e38")));
    net.SetActivationFunctionOutput(TFann_activationfunc_enum::FANN_LINEAR);
    TFileTraining training;
    training.maxEpochs = 10;
    training.every = 1;
    training.desiredError = 0;
    training.keepPoints = true;
    const TFileTrainingResult result = TrainFromFile(net, data, training);

    ASSERT_EQ(result.curve.size(), 10u);
    EXPECT_EQ(result.steps, 10u);
    EXPECT_FALSE(result.stopped);
    std::optional<std::int64_t> first;
    for (const TCurvePoint& p : result.curve)
        if (!std::isfinite(p.mse)) {
            first = p.epoch;
            break;
        }
    ASSERT_TRUE(first) << "the training did not diverge";
    EXPECT_GT(*first, 1);
    EXPECT_EQ(result.divergence.First(), first);
    EXPECT_FALSE(net.IsFinite());
    const std::string refused = testfiles::Raised<Exception>([&] { result.divergence.Refuse(net); });
    EXPECT_NE(refused.find("(by epoch " + std::to_string(*first) + ")"), std::string::npos) << refused;
}

// A validation set that the training passes through: the sums' data with the answers squeezed to
// half their spread about the middle, so that its error falls while the network's answers spread
// out from the middle and rises once they spread out further.
std::string SqueezedSums()
{
    const TTask& task = AdditionTask();
    std::string text = std::to_string(task.Samples().size()) + " 2 1\n";
    for (const TSample& s : task.Samples())
        text += CNumber(s.inputs[0]) + " " + CNumber(s.inputs[1]) + "\n" + CNumber(0.25f + 0.5f * s.outputs[0]) + "\n";
    return text;
}

std::string Saved(const TBroxFann& net, const testfiles::Folder& folder, const std::string& name)
{
    const QString path = folder.Path(QString::fromStdString(name));
    net.SaveToFile(path);
    return testfiles::Contents(path);
}

// The validation: measured at every report without touching the training, the best report by it
// kept bit for bit, the patience counted in reports after the best.
TEST(FileTraining, KeepsTheBestNetworkByTheValidationSet)
{
    const testfiles::Folder folder;
    const TTrainingDataFile data(folder.Write("sums.data", AdditionTask().DataText()));
    const TTrainingDataFile squeezed(folder.Write("squeezed.data", SqueezedSums()));
    const std::uint32_t layers[] = {2, 5, 2, 1};
    const auto train = [&](std::uint32_t epochs, const TValidation& validation) {
        auto net = std::make_unique<TBroxFann>(layers, 1.0f, 7u);
        TFileTraining training;
        training.desiredError = 0;
        training.maxEpochs = epochs;
        training.every = 5;
        training.keepPoints = true;
        training.validation = validation;
        TFileTrainingResult result = TrainFromFile(*net, data, training);
        return std::pair(std::move(net), std::move(result));
    };

    const auto [plainNet, plain] = train(200, {});
    const auto [keptNet, kept] = train(200, {&squeezed, std::nullopt, 0.0f, true});
    // The same training with and without the validation set.
    ASSERT_EQ(kept.curve.size(), plain.curve.size());
    for (std::size_t k = 0; k < plain.curve.size(); ++k) {
        EXPECT_EQ(kept.curve[k].mse, plain.curve[k].mse) << "report " << k;
        EXPECT_FALSE(plain.curve[k].validationMse);
        ASSERT_TRUE(kept.curve[k].validationMse);
    }
    EXPECT_EQ(Saved(*keptNet, folder, "kept-last.net"), Saved(*plainNet, folder, "plain.net"));
    EXPECT_FALSE(plain.best);

    // The best is the first report with the lowest validation error, marked on the curve.
    std::size_t lowest = 0;
    for (std::size_t k = 1; k < kept.curve.size(); ++k)
        if (*kept.curve[k].validationMse < *kept.curve[lowest].validationMse) lowest = k;
    ASSERT_TRUE(kept.best);
    ASSERT_LT(lowest + 1, kept.curve.size()) << "the validation error did not rise";
    EXPECT_GT(lowest, 0u) << "the validation error did not fall";
    EXPECT_EQ(kept.best->step, kept.curve[lowest].epoch);
    EXPECT_EQ(kept.best->validationMse, *kept.curve[lowest].validationMse);
    EXPECT_EQ(kept.best->mse, kept.curve[lowest].mse);
    for (std::size_t k = 0; k < kept.curve.size(); ++k) EXPECT_EQ(kept.curve[k].best, k == lowest);
    // The network kept is the one trained to that epoch, bit for bit.
    ASSERT_TRUE(kept.best->net);
    const auto [toBestNet, toBest] = train(kept.best->step, {});
    EXPECT_EQ(Saved(*kept.best->net, folder, "best.net"), Saved(*toBestNet, folder, "to-best.net"));

    // Patience: the training stops at the report that is the patience-th in a row without a new
    // best (one lower by more than the margin's share of the best so far); the best is kept.
    struct TCase {
        std::uint32_t patience;
        float margin;
    };
    for (const TCase c : {TCase{1, 0.0f}, TCase{3, 0.0f}, TCase{2, 0.05f}}) {
        SCOPED_TRACE(testing::Message() << "patience " << c.patience << ", margin " << c.margin);
        std::size_t best = 0, since = 0, last = 0;
        while (since < c.patience && last + 1 < kept.curve.size()) {
            ++last;
            if (*kept.curve[last].validationMse < *kept.curve[best].validationMse * (1 - c.margin)) {
                best = last;
                since = 0;
            } else {
                ++since;
            }
        }
        ASSERT_EQ(since, c.patience) << "the validation error kept falling";
        const auto [stoppedNet, stopped] = train(200, {&squeezed, c.patience, c.margin, false});
        EXPECT_TRUE(stopped.patienceRanOut);
        EXPECT_FALSE(stopped.stopped);
        ASSERT_TRUE(stopped.best && stopped.best->net);
        EXPECT_EQ(stopped.best->step, kept.curve[best].epoch);
        EXPECT_EQ(stopped.steps, kept.curve[last].epoch);
        EXPECT_EQ(stopped.curve.size(), last + 1);
    }
}

// The candidates are named by the library's names without their prefixes, in lower case: the
// names that --algorithms and --hidden-functions take.
TEST(Tuning, CandidatesAreNamedAsTheOptionsNameThem)
{
    using A = TFann_train_enum;
    using F = TFann_activationfunc_enum;
    const auto names = [](const std::vector<TTuneCandidate>& candidates) {
        std::vector<std::string> named;
        for (const TTuneCandidate& c : candidates) named.push_back(c.name);
        return named;
    };
    EXPECT_EQ(names(TuneCandidates({A::FANN_TRAIN_INCREMENTAL, A::FANN_TRAIN_SARPROP}, {})),
              (std::vector<std::string>{"incremental", "sarprop"}));
    EXPECT_EQ(names(TuneCandidates({A::FANN_TRAIN_QUICKPROP}, {F::FANN_SIGMOID, F::FANN_LINEAR_PIECE_SYMMETRIC})),
              (std::vector<std::string>{"quickprop sigmoid", "quickprop linear_piece_symmetric"}));
}

// The plan's order (layouts, algorithms, functions, the seed innermost) names each run, and the
// shards of any count take every run exactly once.
TEST(Tuning, PlanOrdersRunsAndShardsTakeEachOnce)
{
    using A = TFann_train_enum;
    const std::vector<TTuneCandidate> plan =
        TunePlan({{"2-1", false}, {"2-3-1"}}, {A::FANN_TRAIN_RPROP, A::FANN_TRAIN_BATCH}, {}, 7, 3);
    ASSERT_EQ(plan.size(), 12u);
    for (std::size_t i = 0; i < plan.size(); ++i) {
        EXPECT_EQ(plan[i].setup, i / 3);
        EXPECT_EQ(plan[i].layout, i / 6);
        EXPECT_EQ(plan[i].seed, 7 + i % 3);
    }
    EXPECT_EQ(plan[0].name, "2-1 rprop");
    EXPECT_EQ(plan[11].name, "2-3-1 batch");
    // Hidden functions vary only where there are hidden layers.
    using F = TFann_activationfunc_enum;
    std::vector<std::string> names;
    std::vector<std::size_t> layouts;
    for (const TTuneCandidate& run :
         TunePlan({{"2-1", false}, {"2-3-1"}}, {A::FANN_TRAIN_RPROP}, {F::FANN_SIGMOID, F::FANN_ELLIOT}, 7, 1)) {
        names.push_back(run.name);
        layouts.push_back(run.layout);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"2-1 rprop", "2-3-1 rprop sigmoid", "2-3-1 rprop elliot"}));
    EXPECT_EQ(layouts, (std::vector<std::size_t>{0, 1, 1}));
    for (const unsigned count : {1u, 3u, 5u, 12u, 13u}) {
        std::vector<int> taken(plan.size(), 0);
        for (unsigned shard = 1; shard <= count; ++shard)
            for (const std::size_t i : ShardRuns(plan.size(), shard, count)) {
                EXPECT_EQ(i % count, shard - 1);
                ++taken.at(i);
            }
        EXPECT_EQ(taken, std::vector<int>(plan.size(), 1)) << count;
    }
}

// With folds each set-up and seed has a run per fold, the fold innermost; every run of a fold
// shares that fold's data sets, the held-out folds cover every sample once and each training set
// is the rest of the data.
TEST(Tuning, FoldsAreInnermostAndEachRunGetsItsFoldsData)
{
    using A = TFann_train_enum;
    std::vector<TTuneCandidate> plan =
        TunePlan({{"2-1", false}}, {A::FANN_TRAIN_RPROP, A::FANN_TRAIN_BATCH}, {}, 7, 2, 3);
    ASSERT_EQ(plan.size(), 12u);
    for (std::size_t i = 0; i < plan.size(); ++i) {
        EXPECT_EQ(plan[i].setup, i / 6);
        EXPECT_EQ(plan[i].seed, 7 + i / 3 % 2);
        EXPECT_EQ(plan[i].fold, i % 3);
    }
    EXPECT_FALSE(TunePlan({{"2-1", false}}, {A::FANN_TRAIN_RPROP}, {}, 7, 2, 1)[0].fold.has_value());

    const testfiles::Folder folder;
    const TTrainingDataFile data(folder.Write("sums.data", AdditionTask().DataText()));
    GiveFolds(plan, data, 3, 7);
    // A sample is named by its two inputs, which differ from sample to sample in the sums.
    const auto samples = [](const TTrainingDataFile& set) {
        std::multiset<std::pair<float, float>> named;
        for (std::uint32_t i = 0; i < set.Samples(); ++i) named.emplace(set.Data()->input[i][0], set.Data()->input[i][1]);
        return named;
    };
    const std::multiset<std::pair<float, float>> all = samples(data);
    std::multiset<std::pair<float, float>> heldOut;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        ASSERT_TRUE(plan[i].training && plan[i].heldOut);
        EXPECT_EQ(plan[i].training, plan[i % 3].training);
        EXPECT_EQ(plan[i].heldOut, plan[i % 3].heldOut);
        std::multiset<std::pair<float, float>> both = samples(*plan[i].training);
        both.merge(samples(*plan[i].heldOut));
        EXPECT_EQ(both, all);
        if (i < 3) heldOut.merge(samples(*plan[i].heldOut));
    }
    EXPECT_EQ(heldOut, all);
    EXPECT_NE(plan[0].heldOut, plan[1].heldOut);
}

// Set-ups rank by the mean of their runs' ranking errors (a set-up with a run that is not a
// number last), their runs best first, with the sample standard deviation.
TEST(Tuning, SetupsRankByTheMeanOfTheirRuns)
{
    std::vector<TTuneCandidate> runs = TunePlan({TTuneLayout{}}, {TFann_train_enum::FANN_TRAIN_RPROP, TFann_train_enum::FANN_TRAIN_BATCH,
                                                      TFann_train_enum::FANN_TRAIN_QUICKPROP}, {}, 1, 2);
    const float errors[] = {0.4f, 0.2f, 0.1f, 0.9f, 0.01f, std::nanf("")};
    for (std::size_t i = 0; i < runs.size(); ++i) runs[i].mse = errors[i];
    const std::vector<TTuneSetupSummary> setups = SummariseSetups(runs);
    ASSERT_EQ(setups.size(), 3u);
    EXPECT_EQ(setups[0].name, "rprop");
    EXPECT_EQ(setups[0].runs, (std::vector<std::size_t>{1, 0}));
    EXPECT_NEAR(setups[0].mse.mean, 0.3, 1e-6);
    EXPECT_NEAR(setups[0].mse.deviation, std::sqrt(0.02), 1e-6);
    EXPECT_EQ(setups[1].name, "batch");
    EXPECT_EQ(setups[2].name, "quickprop");
    EXPECT_EQ(setups[2].runs, (std::vector<std::size_t>{4, 5}));
    EXPECT_FALSE(setups[0].validationMse.has_value());
}

} // namespace
