// The network object: creation with the defaults, refusals, training and running.

#include "BroxFann.h"
#include "NetworkWeights.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>
#include <vector>

namespace {

const std::vector<std::uint32_t> Demo{2, 5, 2, 1};

TEST(BroxFannCreate, DemoNetworkHasTheDefaultsAndStructure)
{
    TBroxFann net(Demo, 1.0f);
    EXPECT_EQ(net.LearningRate(), 0.7f);
    EXPECT_EQ(net.LearningMomentum(), 0.0f);
    EXPECT_EQ(net.ActivationFunctionHidden(), TFann_activationfunc_enum::FANN_SIGMOID);
    EXPECT_EQ(net.ActivationFunctionOutput(), TFann_activationfunc_enum::FANN_SIGMOID);
    EXPECT_EQ(net.TrainingAlgorithm(), TFann_train_enum::FANN_TRAIN_RPROP);
    EXPECT_EQ(net.GetTrainingAlgorithm(), 2u);
    EXPECT_EQ(net.GetMSE(), 0.0f);

    ASSERT_EQ(net.GetNumLayers(), 4u);
    std::vector<std::uint32_t> layers(4), bias(4);
    net.GetLayerArray(layers.data());
    net.GetBiasArray(bias.data());
    EXPECT_EQ(layers, (std::vector<std::uint32_t>{2, 5, 2, 1}));
    EXPECT_EQ(bias, (std::vector<std::uint32_t>{1, 1, 1, 0}));
    EXPECT_EQ(net.GetTotalConnections(), 30u);
    for (float w : Weights(net)) {
        EXPECT_GE(w, -0.5f);
        EXPECT_LE(w, 0.5f);
    }
}

TEST(BroxFannCreate, FewerThanTwoLayersIsRefused)
{
    EXPECT_EQ(testfiles::Raised<Exception>([] { TBroxFann({}, 1.0f); }), "２レイヤー以上が必要です");
    const std::uint32_t one[] = {3};
    EXPECT_EQ(testfiles::Raised<Exception>([&] { TBroxFann(one, 1.0f); }), "２レイヤー以上が必要です");
    const std::uint32_t two[] = {1, 1};
    EXPECT_EQ(TBroxFann(two, 1.0f).GetTotalConnections(), 2u);
}

// Sizes the library cannot take are refused before it is called, and the process survives.
TEST(BroxFannCreate, UnusableSizesAndRatesAreRefused)
{
    const std::vector<std::vector<std::uint32_t>> sizes{
        {0, 1}, {2, 0, 1}, {2, 5, 0},
        {65536, 65536},                       // 65537 * 65536 connections: past 32 bits
        {1, 100000, 100000, 100000, 100000}};  // each layer fits, the sum does not
    for (const auto& s : sizes) EXPECT_THROW(TBroxFann(s, 1.0f), Exception) << s.size();
    for (float rate : {-0.5f, -1.0f, -0.01f}) EXPECT_THROW(TBroxFann(Demo, rate), Exception) << rate;
}

// The rate decides between a fully connected and a sparse network; the library records the
// rate that it was given in the saved network, 1 for a fully connected one.
TEST(BroxFannCreate, ConnectionRateChoosesTheKindOfNetwork)
{
    const testfiles::Folder folder;
    struct Case {
        float rate;
        std::string saved;
        std::uint32_t connections;
    };
    const Case cases[] = {{1.0f, "1.000000", 30},
                          {2.0f, "1.000000", 30},
                          {std::numeric_limits<float>::quiet_NaN(), "1.000000", 30},
                          {0.999f, "0.999000", 30},
                          {0.5f, "0.500000", 20},
                          {0.0f, "0.000000", 20}};
    for (const Case& c : cases) {
        TBroxFann net(Demo, c.rate);
        EXPECT_EQ(net.GetTotalConnections(), c.connections) << c.rate;
        const QString path = folder.Path("rate.net");
        net.SaveToFile(path);
        std::ifstream file(path.toStdString());
        std::string line;
        while (std::getline(file, line) && line.rfind("connection_rate=", 0) != 0) {}
        EXPECT_EQ(line, "connection_rate=" + c.saved) << c.rate;
    }
}

// What the export reads of each neuron, as the library holds it; neurons that the library does not
// have are refused, the input layer's included.
TEST(BroxFannCreate, EachNeuronsFunctionAndSteepnessAndTheRateAreTheLibrarys)
{
    TBroxFann net(Demo, 0.5f, 3);
    net.SetActivationFunctionHidden(TFann_activationfunc_enum::FANN_ELLIOT);
    net.SetActivationFunctionOutput(TFann_activationfunc_enum::FANN_LINEAR_PIECE);
    EXPECT_EQ(net.GetConnectionRate(), 0.5f);
    for (std::uint32_t n = 0; n < 5; ++n) {
        EXPECT_EQ(net.GetActivationFunction(1, n), TFann_activationfunc_enum::FANN_ELLIOT);
        EXPECT_EQ(net.GetActivationSteepness(1, n), 0.5f);
    }
    EXPECT_EQ(net.GetActivationFunction(3, 0), TFann_activationfunc_enum::FANN_LINEAR_PIECE);
    for (const auto& [layer, neuron] : {std::pair{0u, 0u}, {1u, 9u}, {4u, 0u}, {1u, 1u << 31}, {1u << 31, 0u}}) {
        EXPECT_THROW(net.GetActivationFunction(layer, neuron), ERangeError) << layer << " " << neuron;
        EXPECT_THROW(net.GetActivationSteepness(layer, neuron), ERangeError) << layer << " " << neuron;
    }
    EXPECT_EQ(TBroxFann(Demo, 1.0f).GetConnectionRate(), 1.0f);
}

TEST(BroxFannCreate, SeedMakesTheStartReproducible)
{
    const TBroxFann a(Demo, 1.0f, 42), b(Demo, 1.0f, 42), c(Demo, 1.0f, 43);
    EXPECT_EQ(Weights(a), Weights(b));
    EXPECT_NE(Weights(a), Weights(c));
}

TEST(BroxFannTrain, ShortSequencesAreRefusedAndChangeNothing)
{
    TBroxFann net(Demo, 1.0f, 1);
    const float two[] = {0.1f, 0.2f};
    const float one[] = {0.15f};
    net.Train(two, one);
    const auto weights = Weights(net);
    const float mse = net.GetMSE();

    EXPECT_THROW(net.Train({}, one), ERangeError);
    EXPECT_THROW(net.Train(two, {}), ERangeError);
    EXPECT_THROW(net.Train(std::span(two, 1), one), ERangeError);  // fewer inputs than the network has
    EXPECT_EQ(Weights(net), weights);
    EXPECT_EQ(net.GetMSE(), mse);
}

TEST(BroxFannTrain, ErrorCoversEveryStepSinceCreation)
{
    // The error of a sample is measured before its step changes the weights.
    TBroxFann net(Demo, 1.0f, 7);
    const float in[] = {0.3f, 0.4f};
    const float want[] = {0.35f};
    float out[1];
    net.Run(in, out);
    const float firstError = (out[0] - want[0]) * (out[0] - want[0]);
    net.Train(in, want);
    EXPECT_FLOAT_EQ(net.GetMSE(), firstError);

    // A second series adds to the first: the error is the mean over both.
    net.Run(in, out);
    const float secondError = (out[0] - want[0]) * (out[0] - want[0]);
    net.Train(in, want);
    EXPECT_FLOAT_EQ(net.GetMSE(), (firstError + secondError) / 2);

    net.ResetMse();
    EXPECT_EQ(net.GetMSE(), 0.0f);
}

TEST(BroxFannRun, CopiesNoMoreThanTheNetworkHas)
{
    TBroxFann net(Demo, 1.0f, 3);
    const float in[] = {0.2f, 0.3f};
    EXPECT_THROW(net.Run({}, {}), ERangeError);
    EXPECT_THROW(net.Run(std::span(in, 1), {}), ERangeError);
    net.Run(in, {});  // runs, copies nothing

    float one[1] = {-1.0f};
    net.Run(in, one);
    EXPECT_GT(one[0], 0.0f);
    EXPECT_LT(one[0], 1.0f);

    // More room than outputs: the one output is copied, then the range error.
    float three[3] = {-1.0f, -1.0f, -1.0f};
    EXPECT_THROW(net.Run(in, three), ERangeError);
    EXPECT_EQ(three[0], one[0]);
    EXPECT_EQ(three[1], -1.0f);
}

} // namespace
