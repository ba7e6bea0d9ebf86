// The workbench alone, without a command line: its trainings from a file report as the library
// does, stop when the hook says so, and find the first step whose error is not finite; its
// search names its candidates as the options name them.

#include "Task.h"
#include "TestFiles.h"
#include "Workbench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// A training whose hook stops it at a step: the reports up to it, and no training after it.
TEST(FileTraining, ReportsAsTheLibraryDoesAndStopsWhenTheHookSaysSo)
{
    const testfiles::Folder folder;
    const TTrainingDataFile data(folder.Write("sums.data", AdditionTask().DataText()));
    struct TCase {
        const char* name;
        std::uint32_t stopAt;
        std::vector<std::int64_t> steps;  // reported up to the stop
        std::function<TFileTrainingResult(TBroxFann&, const TReportHook&)> train;
        std::function<std::unique_ptr<TBroxFann>()> make;
    };
    const std::uint32_t layers[] = {2, 5, 2, 1}, ends[] = {2, 1};
    // No desired error: only the stop ends the training early.
    const auto common = [](const TReportHook& hook) { return TFileTrainingCommon{0.0f, hook, true}; };
    const TCase cases[] = {
        // After the first epoch, then every 10.
        {"train-file", 40, {1, 10, 20, 30, 40},
         [&](TBroxFann& net, const TReportHook& hook) {
             return TrainFromFile(net, data, TFileTraining{common(hook), 100, 10});
         },
         [&] { return std::make_unique<TBroxFann>(layers, 1.0f, 1u); }},
        // After each round of the outputs' training, with the neurons added before it.
        {"cascade", 1, {0, 1},
         [&](TBroxFann& net, const TReportHook& hook) {
             return GrowFromFile(net, data, TCascadeTraining{common(hook), 3, 1u});
         },
         [&] { return std::make_unique<TBroxFann>(TBroxFann::TShortcut{}, ends, 1u); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto net = c.make();
        const std::uint32_t layersBefore = net->GetNumLayers();
        std::vector<TTrainingReport> reports;
        const TFileTrainingResult result = c.train(*net, [&](const TTrainingReport& r) {
            reports.push_back(r);
            return r.step == c.stopAt ? TNext::Stop : TNext::Continue;
        });
        std::vector<std::int64_t> steps;
        for (const TTrainingReport& r : reports) steps.push_back(r.step);
        EXPECT_EQ(steps, c.steps);
        EXPECT_TRUE(result.stopped);
        EXPECT_EQ(result.steps, c.stopAt);
        // The points are the reports; the error is the network's.
        ASSERT_EQ(result.curve.size(), reports.size());
        for (std::size_t k = 0; k < reports.size(); ++k) {
            EXPECT_EQ(result.curve[k].epoch, reports[k].step);
            EXPECT_EQ(result.curve[k].mse, reports[k].mse);
        }
        EXPECT_EQ(result.mse, net->GetMSE());
        EXPECT_FALSE(result.divergence.First());
        if (std::string(c.name) == "train-file") {
            // No epoch after the stop: the error is the last report's.
            EXPECT_EQ(result.mse, reports.back().mse);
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

} // namespace
