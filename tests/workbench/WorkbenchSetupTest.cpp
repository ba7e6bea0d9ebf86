// The workbench's pieces between a front-end and a training or a test: the names of the library's
// codes both ways, a training's set-up given in its one order, the network a training saves, and
// the evaluation of a network on data with its reports and its stop.

#include "Evaluation.h"
#include "NetworkWeights.h"
#include "Task.h"
#include "TestFiles.h"
#include "TrainingSetup.h"
#include "Workbench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <stop_token>
#include <vector>

namespace {

std::string Upper(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Every code by its short name and by the library's name, in any case, and back; the subsets
// hold exactly the codes that growing and training take.
TEST(Names, EveryNameMapsToItsCodeAndBackAndTheSubsetsHoldWhatTheyTake)
{
    const auto check = [](const auto& choice, std::span<const char* const> full, std::size_t prefix) {
        ASSERT_EQ(choice.offered.size(), full.size());
        for (std::size_t code = 0; code < full.size(); ++code) {
            const auto value = choice.offered[code];
            EXPECT_EQ(static_cast<std::size_t>(value), code);
            const std::string name = ShortName(value);
            EXPECT_EQ(Upper(name), std::string(full[code]).substr(prefix));
            EXPECT_EQ(choice.Code(name), value) << name;
            EXPECT_EQ(choice.Code(Upper(name)), value) << name;
            EXPECT_EQ(choice.Code(full[code]), value) << full[code];
        }
        EXPECT_EQ(choice.Code("no such name"), std::nullopt);
        EXPECT_EQ(choice.Code(""), std::nullopt);
    };
    check(TrainingAlgorithms(), TrainingAlgorithmNames(), sizeof "FANN_TRAIN_" - 1);
    check(ActivationFunctions(), ActivationFunctionNames(), sizeof "FANN_" - 1);
    check(ErrorFunctions(), ErrorFunctionNames(), sizeof "FANN_ERRORFUNC_" - 1);
    EXPECT_EQ(TrainingAlgorithms().shortNames, "incremental|batch|rprop|quickprop|sarprop");
    EXPECT_EQ(ShortName(static_cast<TFann_train_enum>(99)), "?");

    using A = TFann_train_enum;
    EXPECT_EQ(CascadeAlgorithms().offered, (std::vector<A>{A::FANN_TRAIN_RPROP, A::FANN_TRAIN_QUICKPROP, A::FANN_TRAIN_SARPROP}));
    EXPECT_EQ(CascadeAlgorithms().Code("batch"), std::nullopt);
    EXPECT_EQ(CascadeAlgorithms().Code("FANN_TRAIN_SARPROP"), A::FANN_TRAIN_SARPROP);
    EXPECT_EQ(CascadeAlgorithms().shortNames, "rprop|quickprop|sarprop");
    using F = TFann_activationfunc_enum;
    const std::vector<F>& trainable = TrainableFunctions().offered;
    EXPECT_EQ(trainable.size(), ActivationFunctionNames().size() - 2);
    for (const F step : {F::FANN_THRESHOLD, F::FANN_THRESHOLD_SYMMETRIC}) {
        EXPECT_EQ(std::count(trainable.begin(), trainable.end(), step), 0);
        EXPECT_EQ(TrainableFunctions().Code(ShortName(step)), std::nullopt);
    }
    EXPECT_EQ(TrainableFunctions().Code("Sigmoid_Symmetric"), F::FANN_SIGMOID_SYMMETRIC);
}

struct SetupTest : testing::Test {
    const testfiles::Folder folder;
    const TTrainingDataFile data{folder.Write("sums.data", AdditionTask().DataText())};
    static constexpr std::uint32_t Layers[] = {2, 5, 2, 1};
    static TBroxFann Net() { return TBroxFann(Layers, 1.0f, 3u); }
};

// Each item reaches the network; what is not given stays as the network has it.
TEST_F(SetupTest, GivesTheNetworkEachItemAndLeavesTheRest)
{
    TTrainingSetup setup;
    setup.algorithm = TFann_train_enum::FANN_TRAIN_QUICKPROP;
    setup.learningRate = 0.25f;
    setup.momentum = 0.5f;
    setup.hiddenFunction = TFann_activationfunc_enum::FANN_ELLIOT;
    setup.errorFunction = TFann_errorfunc_enum::FANN_ERRORFUNC_LINEAR;
    setup.startWeights = TStartWeights{TStartWeights::TKind::Range, 2.0f, 2.0f};
    setup.maxCandEpochs = 7;
    TBroxFann net = Net();
    const TBroxFann before = Net();
    setup.Apply(net, nullptr, 1u);
    EXPECT_EQ(net.TrainingAlgorithm(), TFann_train_enum::FANN_TRAIN_QUICKPROP);
    EXPECT_EQ(net.LearningRate(), 0.25f);
    EXPECT_EQ(net.LearningMomentum(), 0.5f);
    EXPECT_EQ(net.GetActivationFunction(1, 0), TFann_activationfunc_enum::FANN_ELLIOT);
    EXPECT_EQ(net.GetActivationFunction(3, 0), before.GetActivationFunction(3, 0));
    EXPECT_EQ(net.TrainErrorFunction(), TFann_errorfunc_enum::FANN_ERRORFUNC_LINEAR);
    for (const float w : Weights(net)) EXPECT_EQ(w, 2.0f);
    EXPECT_EQ(net.GetCascadeSettings().maxCandEpochs, 7u);
    EXPECT_EQ(net.GetCascadeSettings().maxOutEpochs, before.GetCascadeSettings().maxOutEpochs);
    EXPECT_FALSE(net.HasScaling());

    // Without data, what needs it is refused before anything changes.
    TTrainingSetup scaled;
    scaled.scale = true;
    scaled.learningRate = 0.125f;
    EXPECT_THROW(scaled.Apply(net, nullptr, 1u), Exception);
    EXPECT_EQ(net.LearningRate(), 0.25f);
}

// The order matters twice: the scaling scales the outputs to the output function's range, and
// Widrow and Nguyen's start spreads the weights over the inputs as the network scales them.
TEST_F(SetupTest, ScalesAfterTheFunctionsAndStartsFromTheScaledInputs)
{
    TTrainingSetup setup;
    setup.outputFunction = TFann_activationfunc_enum::FANN_SIGMOID_SYMMETRIC;
    setup.scale = true;
    setup.startWeights = TStartWeights{TStartWeights::TKind::WidrowNguyen};
    TBroxFann net = Net();
    setup.Apply(net, &data, 5u);

    TBroxFann byHand = Net();
    byHand.SetActivationFunctionOutput(TFann_activationfunc_enum::FANN_SIGMOID_SYMMETRIC);
    byHand.SetScalingFromData(data);
    byHand.InitWeights(data, 5u);
    EXPECT_EQ(net.GetScaling().newMinOut, byHand.GetScaling().newMinOut);
    EXPECT_LT(net.GetScaling().newMinOut.front(), 0.0f);  // the symmetric range, not 0..1
    EXPECT_EQ(Weights(net), Weights(byHand));

    TBroxFann unscaledStart = Net();
    unscaledStart.InitWeights(data, 5u);
    EXPECT_NE(Weights(net), Weights(unscaledStart));
}

// The network saved: the best report's where it was kept, with that report's error and step;
// else the trained one with the result's.
TEST_F(SetupTest, TheResultSaysWhichNetworkToSave)
{
    for (const bool keepBest : {true, false}) {
        SCOPED_TRACE(keepBest ? "kept" : "not kept");
        TBroxFann net = Net();
        TFileTraining training;
        training.desiredError = 0;
        training.maxEpochs = 60;
        training.every = 5;
        training.validation = {&data, std::nullopt, 0.0f, keepBest};
        const TFileTrainingResult result = TrainFromFile(net, data, training);
        ASSERT_TRUE(result.best);
        const TSavedNetwork saved = result.Saved(net);
        EXPECT_EQ(saved.best, keepBest);
        if (keepBest) {
            EXPECT_EQ(&saved.net, result.best->net.get());
            EXPECT_EQ(saved.mse, result.best->mse);
            EXPECT_EQ(saved.steps, result.best->step);
        } else {
            EXPECT_EQ(&saved.net, &net);
            EXPECT_EQ(saved.mse, result.mse);
            EXPECT_EQ(saved.steps, 60u);
        }
    }
}

// Three one-hot classes over 100 samples: the evaluation is the test's, with its class report,
// reported every `every` samples with the total; a stop half-way ends it with no figures.
TEST(Evaluation, ReportsEveryBlockOfSamplesAndStopsHalfWay)
{
    const testfiles::Folder folder;
    std::string text = "100 2 3\n";
    for (int i = 0; i < 100; ++i)
        text += std::to_string(i % 7) + " " + std::to_string(i % 3) + "\n" + (i % 3 == 0 ? "1 0 0\n" : i % 3 == 1 ? "0 1 0\n" : "0 0 1\n");
    const QString path = folder.Write("three.data", text);
    const std::uint32_t layers[] = {2, 4, 3};
    const TBroxFann net(layers, 1.0f, 2u);

    TEvaluationOptions options;
    options.every = 30;
    options.classNames = {"a", "b", "c"};
    std::vector<TJobReport> reports;
    const TEvaluation whole = Evaluate(net, path, options, TJobControl([&](const TJobReport& r) { reports.push_back(r); }));
    EXPECT_FALSE(whole.stopped);
    const TTestResult alone = net.TestOnFile(path);
    EXPECT_EQ(whole.test.MSE, alone.MSE);
    EXPECT_EQ(whole.test.Samples, 100u);
    EXPECT_FALSE(whole.scaled);
    ASSERT_TRUE(whole.classes);
    EXPECT_EQ(whole.classes->samples, 100u);
    EXPECT_EQ(whole.classes->classes, options.classNames);
    std::vector<std::uint64_t> steps;
    for (const TJobReport& r : reports) {
        EXPECT_EQ(r.kind, TJobReport::TKind::Samples);
        EXPECT_EQ(r.total, 100u);
        steps.push_back(r.step);
    }
    EXPECT_EQ(steps, (std::vector<std::uint64_t>{30, 60, 90, 100}));

    // Without names or a request, one-hot data still gives its report; data that is not one-hot
    // with one output gives none.
    EXPECT_TRUE(Evaluate(net, path, {}).classes);
    const std::uint32_t single[] = {2, 1};
    EXPECT_FALSE(Evaluate(TBroxFann(single, 1.0f, 2u), folder.Write("one.data", "2 2 1\n0 0\n0.3\n1 1\n0.6\n"), {}).classes);

    std::stop_source stop;
    reports.clear();
    const TEvaluation stopped = Evaluate(net, path, options, TJobControl(
                                                                 [&](const TJobReport& r) {
                                                                     reports.push_back(r);
                                                                     if (r.step >= 60) stop.request_stop();
                                                                 },
                                                                 stop.get_token()));
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(stopped.test.Samples, 0u);
    EXPECT_FALSE(stopped.classes);
}

// Two linear outputs, x and 2x + 1, on five samples whose desired values differ from them by
// hand-picked errors: every score is worked out by hand. The first output misses by 1 twice, the
// second by 3 once; the evaluation's figures are in the data's units.
TEST(Evaluation, ScoresValuesByHandComputedErrorsAndKeepsThePredictions)
{
    const testfiles::Folder folder;
    std::string text = testfiles::NetworkText({1, 2}, {1.0f, 0.0f, 2.0f, 1.0f});
    // Linear outputs of steepness 1: each answers its weighted sum.
    for (std::size_t at; (at = text.find("(2, 3, 0.5)")) != std::string::npos;) text.replace(at, 11, "(2, 0, 1.0)");
    const TBroxFann net(folder.Write("linear.net", text));
    const QString data = folder.Write("five.data", "5 1 2\n0\n0 1\n1\n1 3\n2\n3 5\n3\n3 7\n4\n5 12\n");

    TEvaluationOptions options;
    options.predictions = true;
    const TEvaluation e = Evaluate(net, data, options);
    ASSERT_FALSE(e.classes);
    ASSERT_TRUE(e.regression);
    const TRegressionScores& g = *e.regression;
    ASSERT_EQ(g.mse.size(), 2u);
    EXPECT_DOUBLE_EQ(g.mse[0], 2.0 / 5);
    EXPECT_DOUBLE_EQ(g.mse[1], 9.0 / 5);
    EXPECT_DOUBLE_EQ(g.mae[0], 2.0 / 5);
    EXPECT_DOUBLE_EQ(g.mae[1], 3.0 / 5);
    // Desired means 2.4 and 5.6; squared deviations 15.2 and 71.2.
    ASSERT_TRUE(g.r2[0] && g.r2[1]);
    EXPECT_NEAR(*g.r2[0], 1.0 - 2.0 / 15.2, 1e-12);
    EXPECT_NEAR(*g.r2[1], 1.0 - 9.0 / 71.2, 1e-12);
    EXPECT_DOUBLE_EQ(g.mseOverall, 11.0 / 10);
    EXPECT_DOUBLE_EQ(g.maeOverall, 5.0 / 10);
    EXPECT_EQ(e.predictions, (std::vector<float>{0, 1, 0, 1, 1, 3, 1, 3, 3, 5, 2, 5, 3, 7, 3, 7, 5, 12, 4, 9}));

    // Desired values all one value leave nothing to explain: no R². No predictions unless asked.
    const TEvaluation flat = Evaluate(net, folder.Write("flat.data", "2 1 2\n0\n1 1\n1\n1 2\n"), {});
    ASSERT_TRUE(flat.regression);
    EXPECT_FALSE(flat.regression->r2[0]);
    ASSERT_TRUE(flat.regression->r2[1]);
    EXPECT_TRUE(flat.predictions.empty());
}

} // namespace
