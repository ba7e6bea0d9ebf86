// TBroxFann with files: saving, loading, training and testing from a data file, the settings.

#include "BroxFann.h"
#include "ConstantInputs.h"
#include "NetworkWeights.h"
#include "Task.h"
#include "TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <vector>

namespace {

const std::vector<std::uint32_t> Demo{2, 5, 2, 1};

float Output(TBroxFann& net, float a, float b)
{
    const float in[] = {a, b};
    float out[1];
    net.Run(in, out);
    return out[0];
}

TEST(BroxFannFiles, LoadTakesTheFilesNetworkButKeepsTheCachedSettings)
{
    const testfiles::Folder folder;
    const QString path = folder.Path("a.net");
    TBroxFann a(Demo, 1.0f, 11);
    a.SetLearningRate(0.3f);
    a.SetTrainingAlgorithm(TFann_train_enum::FANN_TRAIN_QUICKPROP);
    EXPECT_EQ(a.GetTrainingAlgorithm(), 3u);
    a.SaveToFile(path);

    TBroxFann b(Demo, 1.0f, 12);
    b.LoadFromFile(path);
    EXPECT_EQ(b.LearningRate(), 0.7f);
    EXPECT_EQ(b.TrainingAlgorithm(), TFann_train_enum::FANN_TRAIN_RPROP);
    EXPECT_EQ(b.GetTrainingAlgorithm(), 3u);
    EXPECT_EQ(Weights(b), Weights(a));
    EXPECT_EQ(Output(b, 0.3f, 0.4f), Output(a, 0.3f, 0.4f));
}

TEST(BroxFannFiles, CreateFromFileLeavesTheCachesAtZero)
{
    const testfiles::Folder folder;
    const QString path = folder.Write("q.net", testfiles::NetworkText({2, 1}, {0.1f, 0.2f, 0.3f}, 3));
    TBroxFann net(path);
    EXPECT_EQ(net.LearningRate(), 0.0f);
    EXPECT_EQ(net.LearningMomentum(), 0.0f);
    EXPECT_EQ(net.ActivationFunctionHidden(), TFann_activationfunc_enum::FANN_LINEAR);
    EXPECT_EQ(net.ActivationFunctionOutput(), TFann_activationfunc_enum::FANN_LINEAR);
    EXPECT_EQ(net.TrainingAlgorithm(), TFann_train_enum::FANN_TRAIN_INCREMENTAL);
    EXPECT_EQ(net.GetTrainingAlgorithm(), 3u);
    // The file's weights run: sigmoid(2 * 0.5 * (0.1*1 + 0.2*0 + 0.3)) = sigmoid(0.4).
    EXPECT_NEAR(Output(net, 1.0f, 0.0f), 1 / (1 + std::exp(-0.4f)), 1e-6);

    net.SetTrainingAlgorithm(TFann_train_enum::FANN_TRAIN_BATCH);
    EXPECT_EQ(net.TrainingAlgorithm(), TFann_train_enum::FANN_TRAIN_BATCH);
    EXPECT_EQ(net.GetTrainingAlgorithm(), 1u);
    net.SetLearningMomentum(0.25f);
    EXPECT_EQ(net.LearningMomentum(), 0.25f);
    net.SetActivationFunctionHidden(TFann_activationfunc_enum::FANN_ELLIOT);
    net.SetActivationFunctionOutput(TFann_activationfunc_enum::FANN_LINEAR);
    EXPECT_EQ(net.ActivationFunctionOutput(), TFann_activationfunc_enum::FANN_LINEAR);
    // A linear output: steepness 0.5 times the sum 0.4.
    EXPECT_NEAR(Output(net, 1.0f, 0.0f), 0.2f, 1e-6);
}

// A failed load raises, names the file, and keeps the network there was.
TEST(BroxFannFiles, UnreadableFilesAreRefusedAndTheOldNetworkStays)
{
    const testfiles::Folder folder;
    std::string crafted = testfiles::NetworkText({2, 1}, {0.1f, 0.2f, 0.3f});
    crafted.replace(crafted.find("connections (connected_to_neuron, weight)=(0,"), 45,
                    "connections (connected_to_neuron, weight)=(99999,");
    const QString names[] = {folder.Path("missing.net"), folder.Write("garbage.net", "not a network\n"),
                             folder.Write("crafted.net", crafted), QString()};
    TBroxFann net(Demo, 1.0f, 4);
    const auto weights = Weights(net);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_THAT(testfiles::Raised<Exception>([&] { net.LoadFromFile(name); }),
                    testing::HasSubstr(name.toStdString()));
        EXPECT_EQ(Weights(net), weights);
        EXPECT_THROW(TBroxFann{name}, Exception);
    }
}

// What the wrapper saves, it loads: a network whose learning rate is not a number, and whose
// weights became NaN by training with it, keeps both through a file and runs as before.
TEST(BroxFannFiles, NaNSurvivesSavingAndLoading)
{
    const testfiles::Folder folder;
    TBroxFann net(Demo, 1.0f, 6);
    net.SetLearningRate(std::numeric_limits<float>::quiet_NaN());
    const float in[] = {0.3f, 0.4f}, out[] = {0.35f};
    net.Train(in, out);
    const auto weights = Weights(net);
    ASSERT_TRUE(std::isnan(weights.front()));

    const QString path = folder.Path("nan.net"), again = folder.Path("again.net");
    net.SaveToFile(path);
    const std::string text = testfiles::Contents(path);
    EXPECT_TRUE(text.find("\nlearning_rate=nan\n") != std::string::npos ||
                text.find("\nlearning_rate=-nan\n") != std::string::npos);
    TBroxFann back(path);
    const auto loaded = Weights(back);
    ASSERT_EQ(loaded.size(), weights.size());
    EXPECT_EQ(std::memcmp(loaded.data(), weights.data(), weights.size() * sizeof(float)), 0);
    EXPECT_TRUE(std::isnan(Output(back, 0.3f, 0.4f)));
    back.SaveToFile(again);
    EXPECT_EQ(testfiles::Contents(again), text);

    // NaN weights still cannot be drawn.
    QImage bmp;
    EXPECT_THROW(back.CreateNeuronBmp(bmp), ERangeError);
}

// The library writes the connection rate with six decimals; saving keeps the rate itself, so
// that a sparse network of a rate just below 1 loads as the same sparse network, with the same
// connections and answers, bit for bit, not as a fully connected one.
TEST(BroxFannFiles, SavingKeepsTheConnectionRateAndTheAnswers)
{
    const testfiles::Folder folder;
    const float rates[] = {0.9999999f, 0.99999994f, 0.3333333f, 0.5f, 1.0f};
    for (const float rate : rates) {
        SCOPED_TRACE(testing::Message() << rate);
        TBroxFann net(Demo, rate, 3);
        const QString path = folder.Path("sparse.net");
        net.SaveToFile(path);
        TBroxFann back(path);
        const auto connections = Connections(net), loaded = Connections(back);
        EXPECT_EQ(back.GetTotalConnections(), net.GetTotalConnections());
        ASSERT_EQ(loaded.size(), connections.size());
        EXPECT_EQ(std::memcmp(loaded.data(), connections.data(), connections.size() * sizeof connections[0]), 0);
        int differing = 0;
        for (int a = 0; a <= 10; ++a)
            for (int b = 0; b <= 10; ++b) {
                const float expected = Output(net, a / 10.0f, b / 10.0f), got = Output(back, a / 10.0f, b / 10.0f);
                differing += std::memcmp(&expected, &got, sizeof got) != 0;
            }
        EXPECT_EQ(differing, 0);
        // The rate reads back as itself from the file.
        const std::string text = testfiles::Contents(path);
        const auto at = text.find("\nconnection_rate=") + 17;
        float written = -1.0f;
        std::from_chars(text.data() + at, text.data() + text.find('\n', at), written);
        EXPECT_EQ(written, rate);
    }
}

TEST(BroxFannFiles, FailedSaveRaises)
{
    const testfiles::Folder folder;
    TBroxFann net(Demo, 1.0f, 4);
    EXPECT_THROW(net.SaveToFile(folder.Path("no/such/folder/x.net")), Exception);
    EXPECT_THROW(net.SaveToFile(QString()), Exception);
}

// A network saved where the decimal separator is "," reads back with the same weights, and a
// file name in Japanese reaches the file system unchanged.
TEST(BroxFannFiles, FilesDoNotDependOnLocaleOrScript)
{
    if (!testfiles::NumericLocale::Available(testfiles::CommaLocale)) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    const testfiles::Folder folder;
    const QString path = folder.Path("ネットワーク.net");
    TBroxFann net(Demo, 1.0f, 8);
    {
        const testfiles::NumericLocale comma(testfiles::CommaLocale);
        net.SaveToFile(path);
        const TBroxFann back(path);
        EXPECT_EQ(Weights(back), Weights(net));
    }
    EXPECT_TRUE(std::ifstream(path.toStdString()).good());
    EXPECT_EQ(Weights(TBroxFann(path)), Weights(net));
}

TEST(BroxFannFiles, TrainOnFileTrainsFromTheDataOrRaises)
{
    const testfiles::Folder folder;
    const QString data = folder.Write("sums.data", AdditionTask().DataText());

    TBroxFann net(Demo, 1.0f, 9);
    net.TrainOnFile(data, 300, 0.0001f);
    EXPECT_LT(net.GetMSE(), 0.002f);
    EXPECT_NEAR(Output(net, 0.3f, 0.4f) * 20, 7.0f, 0.5f);

    // With a report, the library prints nothing and the report sees every 1000th epoch.
    std::vector<std::uint32_t> reported;
    testing::internal::CaptureStdout();
    net.TrainOnFile(data, 2500, 0.0f, [&](const TTrainingReport& r) {
        reported.push_back(r.step);
        EXPECT_EQ(r.mse, net.GetMSE());
    });
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(reported, (std::vector<std::uint32_t>{1, 1000, 2000, 2500}));

    // A report that fails stops the training, and its exception reaches the caller.
    const auto before = Weights(net);
    int reports = 0;
    EXPECT_THROW(net.TrainOnFile(data, 5000, 0.0f,
                                 [&](const TTrainingReport&) {
                                     if (++reports == 2) throw std::runtime_error("stop");
                                 }),
                 std::runtime_error);
    EXPECT_EQ(reports, 2);
    EXPECT_NE(Weights(net), before);  // the first 1000 epochs were trained

    const auto weights = Weights(net);
    const QString bad[] = {folder.Path("missing.data"), folder.Write("garbage.data", "1 2 1\nx y\nz\n"),
                           folder.Write("wide.data", "1 3 1\n0 0 0\n0\n")};
    for (const QString& name : bad) EXPECT_THROW(net.TrainOnFile(name, 10, 0.0f), Exception);
    EXPECT_EQ(Weights(net), weights);
}

TEST(BroxFannFiles, TrainOnFileReportsAtTheAskedInterval)
{
    const testfiles::Folder folder;
    const QString data = folder.Write("d.data", "1 2 1\n0.1 0.2\n0.15\n");
    TBroxFann net(Demo, 1.0f, 2);
    std::vector<std::uint32_t> reported;
    net.TrainOnFile(data, 2000, 0.0f, [&](const TTrainingReport& r) { reported.push_back(r.step); }, 700);
    EXPECT_EQ(reported, (std::vector<std::uint32_t>{1, 700, 1400, 2000}));
}

// A 2-1 network whose weights are all 0 answers 0.5 to everything: against the outputs 0.5 and
// 1 its errors are 0 and 0.5.
TEST(BroxFannFiles, TestOnFileMeasuresWithoutChangingTheNetwork)
{
    const testfiles::Folder folder;
    const QString data = folder.Write("d.data", "2 2 1\n0 0\n0.5\n1 1\n1\n");
    TBroxFann net(folder.Write("zero.net", testfiles::NetworkText({2, 1}, {0, 0, 0})));
    const TTestResult result = net.TestOnFile(data);
    EXPECT_EQ(result.Samples, 2u);
    EXPECT_FLOAT_EQ(result.MSE, 0.125f);
    EXPECT_EQ(result.BitFail, 1u);
    EXPECT_FLOAT_EQ(result.BitFailLimit, 0.35f);
    EXPECT_EQ(result.MaxError, std::vector<float>{0.5f});

    // Neither the weights nor the error measure of training move.
    const float in[] = {0.2f, 0.4f}, out[] = {0.9f};
    net.Train(in, out);
    const float mse = net.GetMSE();
    const auto weights = Weights(net);
    net.TestOnFile(data);
    EXPECT_EQ(net.GetMSE(), mse);
    EXPECT_EQ(Weights(net), weights);

    EXPECT_THROW(net.TestOnFile(folder.Write("wide.data", "1 3 1\n0 0 0\n0\n")), Exception);
}

// A network scaled from raw sums (inputs 0..10, outputs 0..20) trains, runs and is measured in
// those units; the library reads the scaling back from the saved file: the data's extremes lie
// on the ends of the input range and of the output layer's range.
TEST(BroxFannFiles, ScalingFromDataIsSavedAndRunsOnRawValues)
{
    const testfiles::Folder folder;
    const QString data = folder.Write("raw.data", testfiles::RawSumsText());
    using F = TFann_activationfunc_enum;
    struct Case {
        F output;
        float low;  // the output layer's lowest value
    };
    for (const Case& c : {Case{F::FANN_SIGMOID, 0.0f}, Case{F::FANN_SIGMOID_SYMMETRIC, -1.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.output));
        TBroxFann net(Demo, 1.0f, 3);
        net.SetActivationFunctionOutput(c.output);
        EXPECT_FALSE(net.HasScaling());
        net.SetScalingFromFile(data);
        ASSERT_TRUE(net.HasScaling());
        net.TrainOnFile(data, 3000, 0.0f, [](const TTrainingReport&) {});
        const QString saved = folder.Path("scaled.net");
        net.SaveToFile(saved);

        const std::unique_ptr<fann, void (*)(fann*)> library(fann_create_from_file(saved.toLocal8Bit().constData()),
                                                             fann_destroy);
        ASSERT_TRUE(library);
        float lowest[] = {0, 0}, highest[] = {10, 10}, low[] = {c.low}, high[] = {1};
        fann_scale_input(library.get(), lowest);
        fann_scale_input(library.get(), highest);
        fann_descale_output(library.get(), low);
        fann_descale_output(library.get(), high);
        for (const float v : lowest) EXPECT_NEAR(v, -1.0f, 1e-5f);
        for (const float v : highest) EXPECT_NEAR(v, 1.0f, 1e-5f);
        EXPECT_NEAR(low[0], 0.0f, 1e-4f);
        EXPECT_NEAR(high[0], 20.0f, 1e-4f);

        // Raw values in and out, exactly as the library answers with its own scaling.
        TBroxFann loaded(saved);
        ASSERT_TRUE(loaded.HasScaling());
        float in[] = {3, 4};
        const float answer = Output(loaded, in[0], in[1]);
        fann_scale_input(library.get(), in);
        float expected[] = {fann_run(library.get(), in)[0]};
        fann_descale_output(library.get(), expected);
        EXPECT_EQ(answer, expected[0]);
        EXPECT_EQ(std::lround(answer), 7);
        // Measured in the same units: the largest error is that of raw runs against raw sums.
        float largest = 0.0f;
        for (int a = 0; a <= 10; ++a)
            for (int b = 0; b <= 10; ++b)
                largest = std::max(largest, std::abs(Output(loaded, float(a), float(b)) - float(a + b)));
        EXPECT_FLOAT_EQ(loaded.TestOnFile(data).MaxError.at(0), largest);
    }

    // An input of one value throughout is scaled to the middle of its range (0 for the inputs'
    // -1..1) and named; the others scale as ever, and the runs stay finite.
    const struct {
        const char* data;
        std::vector<std::uint32_t> constant;
    } flat[] = {
        {"2 2 1\n1 5\n0\n2 5\n1\n", {1}},
        {"2 2 1\n7 5\n0\n7 5\n1\n", {0, 1}},
    };
    for (const auto& f : flat) {
        SCOPED_TRACE(f.data);
        TBroxFann net(Demo, 1.0f, 3);
        const TTrainingDataFile data(folder.Write("flat.data", f.data), 2, 1);
        net.SetScalingFromData(data);
        EXPECT_EQ(ConstantInputs(data), f.constant);
        ASSERT_TRUE(net.HasScaling());
        const TScaling scaling = net.GetScaling();
        for (const std::uint32_t k : f.constant) {
            const float mean = scaling.meanIn[k];
            EXPECT_EQ(((mean - mean) / scaling.deviationIn[k] + 1.0f) * scaling.factorIn[k] + scaling.newMinIn[k], 0.0f);
        }
        EXPECT_TRUE(std::isfinite(Output(net, 7.0f, 5.0f)));
    }

    // Columns that cannot be scaled are refused, every one named: an output of one value
    // throughout, or values that differ by less than a float's squares can hold.
    struct Refusal {
        const char* data;
        const char* expected;
    };
    const Refusal refusals[] = {
        {"3 2 1\n1e-30 1\n0\n-1e-30 2\n1\n0 3\n0\n", "入力 1 の値は近すぎて浮動小数点数では区別できません"},
        {"2 2 1\n1 2\n0.5\n2 1\n0.5\n", "出力 1 の値がすべて同じです"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.data);
        TBroxFann net(Demo, 1.0f, 3);
        EXPECT_THAT(testfiles::Raised<Exception>([&] { net.SetScalingFromFile(folder.Write("flat.data", r.data)); }),
                    testing::HasSubstr(r.expected));
        EXPECT_FALSE(net.HasScaling());
    }
}

// A data set read once serves any number of trainings and tests: a scaled network trains and
// tests on a scaled copy and leaves the values as they were read, so two copies of one start
// trained on the shared set end alike, and the test on the set is the test on the file.
TEST(BroxFannFiles, OneDataSetServesManyTrainingsAndTests)
{
    const testfiles::Folder folder;
    const QString path = folder.Write("raw.data", testfiles::RawSumsText());
    const TTrainingDataFile data(path, 2, 1);
    EXPECT_EQ(data.Samples(), 121u);
    const auto values = [&] {
        std::vector<float> all;
        for (std::uint32_t i = 0; i < data.Samples(); ++i) {
            all.insert(all.end(), data.Data()->input[i], data.Data()->input[i] + 2);
            all.push_back(data.Data()->output[i][0]);
        }
        return all;
    };
    const std::vector<float> read = values();

    TBroxFann start(Demo, 1.0f, 5);
    start.SetScalingFromData(data);
    const auto first = start.Copy(), second = start.Copy();
    first->TrainOnData(data, 200, 0.0f);
    EXPECT_EQ(values(), read);
    second->TrainOnData(data, 200, 0.0f);
    EXPECT_EQ(Weights(*first), Weights(*second));
    EXPECT_EQ(first->GetMSE(), second->GetMSE());

    const TTestResult fromSet = first->TestOnData(data), fromFile = first->TestOnFile(path);
    EXPECT_EQ(fromSet.MSE, fromFile.MSE);
    EXPECT_EQ(fromSet.BitFail, fromFile.BitFail);
    EXPECT_EQ(fromSet.MaxError, fromFile.MaxError);
    EXPECT_EQ(fromSet.Samples, 121u);
    EXPECT_EQ(values(), read);

    // A set of other sizes is refused by name of both.
    const TTrainingDataFile wide(folder.Write("wide.data", "1 3 1\n0 0 0\n0\n"));
    EXPECT_EQ(wide.NumInput(), 3u);
    EXPECT_THAT(testfiles::Raised<Exception>([&] { first->TrainOnData(wide, 1, 0.0f); }),
                testing::HasSubstr("入力 3・出力 1 がネットワークの入力 2・出力 1 と合いません"));
}

// An answer that is not a number is no nearer the target than any other: it counts as a bit
// fail, which the library's own count never does.
TEST(BroxFannFiles, AnswersThatAreNotNumbersFail)
{
    const testfiles::Folder folder;
    const QString data = folder.Write("d.data", "2 2 1\n0 0\n0.5\n1 1\n1\n");
    TBroxFann net(folder.Write("nan.net", testfiles::NetworkText({2, 1}, {0, 0, std::numeric_limits<float>::quiet_NaN()})));
    const TTestResult fromFile = net.TestOnFile(data);
    EXPECT_EQ(fromFile.BitFail, 2u);
    EXPECT_EQ(net.TestOnData(TTrainingDataFile(data, 2, 1)).BitFail, 2u);
    EXPECT_TRUE(std::isnan(fromFile.MSE));
}

// Cascade training grows a network of inputs and outputs only: a report after each round with
// one neuron more than the last, and one at the end; the error reached.
TEST(BroxFannFiles, CascadeAddsNeuronsUntilTheErrorIsReached)
{
    const testfiles::Folder folder;
    const QString data = folder.Write("sums.data", AdditionTask().DataText());
    const std::uint32_t sizes[] = {2, 1};
    TBroxFann net(TBroxFann::TShortcut{}, sizes, 1);
    ASSERT_TRUE(net.IsShortcut());
    std::vector<std::uint32_t> neurons;
    std::vector<float> errors;
    net.CascadeOnFile(data, 10, 0.00002f, [&](const TTrainingReport& r) {
        neurons.push_back(r.step);
        errors.push_back(r.mse);
    }, 1);
    ASSERT_GE(neurons.size(), 3u);
    for (std::size_t i = 0; i + 1 < neurons.size(); ++i) EXPECT_EQ(neurons[i], i);
    EXPECT_EQ(neurons.back(), neurons[neurons.size() - 2]);  // the outputs' last training adds none
    EXPECT_EQ(net.GetNumLayers(), 2 + neurons.back());         // each neuron a layer of its own
    EXPECT_LE(errors[errors.size() - 2], 0.00002f);
    EXPECT_EQ(errors.back(), net.GetMSE());

    // A report that fails stops the training before the next neuron; its exception comes back.
    TBroxFann stopped(TBroxFann::TShortcut{}, sizes, 1);
    EXPECT_THROW(stopped.CascadeOnFile(data, 10, 0.0f,
                                       [](const TTrainingReport& r) {
                                           if (r.step == 1) throw std::runtime_error("stop");
                                       }),
                 std::runtime_error);
    EXPECT_EQ(stopped.GetNumLayers(), 3u);

    // Refused before training: a layered network, and algorithms that step sample by sample or
    // only once a whole epoch.
    TBroxFann layered(Demo, 1.0f, 1);
    EXPECT_THAT(testfiles::Raised<Exception>([&] { layered.CascadeOnFile(data, 1, 0.0f); }),
                testing::HasSubstr("ショートカット"));
    for (const auto algorithm : {TFann_train_enum::FANN_TRAIN_INCREMENTAL, TFann_train_enum::FANN_TRAIN_BATCH}) {
        TBroxFann shortcut(TBroxFann::TShortcut{}, sizes, 1);
        shortcut.SetTrainingAlgorithm(algorithm);
        EXPECT_THAT(testfiles::Raised<Exception>([&] { shortcut.CascadeOnFile(data, 1, 0.0f); }),
                    testing::HasSubstr("rprop、quickprop、sarprop"));
        EXPECT_EQ(shortcut.GetNumLayers(), 2u);
    }
}

// The library's cascade training is consistent only for the shortcut networks that it makes itself,
// with a pool of trainable candidates: anything else is refused before it trains, saying what.
TEST(BroxFannFiles, CascadeRefusesWhatItsTrainingCannotGrow)
{
    const testfiles::Folder folder;
    const QString data = folder.Write("sums.data", AdditionTask().DataText());
    const std::uint32_t sizes[] = {2, 3, 1};
    const QString made = folder.Path("made.net");
    TBroxFann(TBroxFann::TShortcut{}, sizes, 1).SaveToFile(made);
    const std::string good = testfiles::Contents(made);
    // The 2-3-1 shortcut network as the library writes it: neurons 3..5 fed by 0..2, neuron 6 by
    // 0..5; the pool holds 2 groups × 10 functions × 4 steepnesses.
    const auto lackingInput = [&] {
        std::string text = testfiles::Replaced(good, "(6, ", "(5, ");
        const auto at = text.find("(5, ", text.find("connections"));  // neuron 6's input from 5
        return text.erase(at, text.find(')', at) + 2 - at);
    };
    struct Case {
        const char* name;
        std::string text;
        const char* expected;
    };
    const Case cases[] = {
        {"connection rate below 1", testfiles::Replaced(good, "connection_rate=1.000000", "connection_rate=0.500000"),
         "全結合ネットワークが必要です: 結合率が 0.5 です"},
        {"a neuron lacking an input", lackingInput(), "ニューロン 6 の入力が前のすべてのニューロンではありません"},
        {"no candidate groups", testfiles::Replaced(good, "cascade_num_candidate_groups=2", "cascade_num_candidate_groups=0"),
         "候補がありません (候補グループ数 0)"},
        {"a pool too large", testfiles::Replaced(good, "cascade_num_candidate_groups=2", "cascade_num_candidate_groups=1000000"),
         "候補が多すぎます: 40000000 (グループ 1000000 × 活性化関数 10 × 急峻度 4、最大 10000)"},
        {"a step among the candidates", testfiles::Replaced(good, "cascade_activation_functions=3 ", "cascade_activation_functions=1 "),
         "候補の活性化関数 FANN_THRESHOLD は学習に使えません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBroxFann net(folder.Write("bad.net", c.text));
        const auto weights = Weights(net);
        EXPECT_THAT(testfiles::Raised<Exception>([&] { net.CascadeOnFile(data, 2, 0.0f); }),
                    testing::HasSubstr(c.expected));
        EXPECT_EQ(Weights(net), weights);
        EXPECT_EQ(net.GetNumLayers(), 3u);
    }
    // The file as the library wrote it grows.
    TBroxFann net(made);
    net.CascadeOnFile(data, 1, 0.0f, {}, 1);
    EXPECT_EQ(net.GetNumLayers(), 4u);
}

} // namespace
