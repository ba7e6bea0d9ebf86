// The fixed-point export: the library's fixed-point file, C code in 32-bit integers that answers
// exactly as the library's fixed-point build (run by tovrim-fixed) on the same inputs, the
// refusals and warnings, the fixed-point error on a data file, and tovrim-fixed's own checks of
// what it is given.

#include "BroxFann.h"
#include "ExportTestSupport.h"
#include "FixedExport.h"
#include "Task.h"
#include "TestFiles.h"
#include "TrainingDataFile.h"

#include <gtest/gtest.h>

#include <floatfann.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using exporttest::TNeuronKind;

// Reads a sample's inputs from stdin, writes its outputs, in fixed point, a line per sample.
const char* const FixedDriver = R"(#include "net.h"
#include <stdio.h>

int main(void)
{
    int32_t in[NET_NUM_INPUT], out[NET_NUM_OUTPUT];
    long value;
    int i;
    for (;;) {
        for (i = 0; i < NET_NUM_INPUT; ++i) {
            if (scanf("%ld", &value) != 1) return 0;
            in[i] = (int32_t)value;
        }
        net_run(in, out);
        for (i = 0; i < NET_NUM_OUTPUT; ++i) printf("%ld ", (long)out[i]);
        putchar('\n');
    }
}
)";

// Inputs for a network of decimal point: mostly within -1..1, some up to 4 times beyond (where
// the sums wrap around), and the ends and zero.
std::vector<std::vector<std::int32_t>> Inputs(std::uint32_t count, int decimalPoint, unsigned seed)
{
    // Seeded, so every run draws the same samples and a mismatch can be reproduced.
    std::mt19937 random(seed);
    // The fixed-point value of 1.0, in 64 bits so that 4 * one cannot overflow while drawing; at
    // decimal point 10 it is 1024, so within covers -1024..1024 and beyond covers -4096..4096.
    const std::int64_t one = std::int64_t{1} << decimalPoint;
    std::uniform_int_distribution<std::int64_t> within(-one, one), beyond(-4 * one, 4 * one);
    std::vector<std::vector<std::int32_t>> inputs;
    // 400 samples in every case, each of count inputs.
    for (int s = 0; s < 400; ++s) {
        std::vector<std::int32_t> sample;
        for (std::uint32_t i = 0; i < count; ++i) {
            // Samples 0, 1 and 2 set every input to -one, 0 and one; after them every fifth sample
            // (5, 10, ...) draws from beyond and the others from within.
            const std::int64_t v = s < 3 ? (s - 1) * one : s % 5 == 0 ? beyond(random) : within(random);
            // At large decimal points 4 * one passes the int32 range (at 30 it is 2^32), so the
            // value is held at INT32_MIN..INT32_MAX before it is narrowed.
            sample.push_back(static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)));
        }
        inputs.push_back(sample);
    }
    return inputs;
}

// The fixed-point code, compiled by the system's C compiler, answers each of inputs exactly as
// the library's fixed-point build does.
void ExpectSameAnswers(const TFixedNetwork& fixed, const std::vector<std::vector<std::int32_t>>& inputs)
{
    // The library's answers come from the helper program, one vector of int32 per sample, in the
    // order of inputs.
    const auto expected = RunFixed(fixed, inputs, TOVRIM_FIXED);
    const testfiles::Folder folder;
    // FixedCCode also takes the helper's path: making the code runs the library's fixed-point
    // build, as the refusals tested below show.
    const exporttest::TRun compiled =
        exporttest::Compile(folder, FixedCCode(fixed, {"net", ""}, TOVRIM_FIXED), "net", FixedDriver);
    ASSERT_EQ(compiled.exitCode, 0) << compiled.err;
    // The driver's stdin: each sample's inputs as signed decimals, one line per sample, which
    // FixedDriver reads with %ld.
    std::string text;
    for (const auto& sample : inputs) {
        for (const std::int32_t v : sample) text += std::to_string(v) + " ";
        text += "\n";
    }
    const exporttest::TRun run = exporttest::Execute(folder.Path("program"), {}, text);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Base 10 parses each word as a signed int32 and keeps its bit pattern as uint32, so negative
    // answers compare exactly.
    const auto answers = exporttest::Lines(run.out, 10);
    ASSERT_EQ(answers.size(), expected.size());
    int wrong = 0;
    for (std::size_t s = 0; s < answers.size(); ++s) {
        std::vector<std::uint32_t> library;
        // The library's int32 answers get the same reinterpretation, e.g. -1 becomes 0xFFFFFFFF on
        // both sides, so that whole vectors can be compared.
        for (const std::int32_t v : expected[s]) library.push_back(static_cast<std::uint32_t>(v));
        // Every mismatch is counted, but only the first three are reported, so a broken export
        // does not flood the log.
        if (answers[s] != library && ++wrong <= 3)
            ADD_FAILURE() << "sample " << s << ": " << testing::PrintToString(answers[s]) << ", the library's "
                          << testing::PrintToString(library);
    }
    EXPECT_EQ(wrong, 0) << "of " << answers.size() << " samples";
}

// The text of a fixed-point network file in the layout of fann_save_to_fixed, fully connected
// (or shortcut), its weights drawn in -range..range (in fixed point) from seed.
std::string FixedText(const std::vector<unsigned>& sizes, bool shortcut, int decimalPoint, unsigned seed,
                      std::int32_t range, const std::function<std::pair<int, std::int32_t>(unsigned, unsigned)>& kind)
{
    // Seeded, so a given seed always writes the same weights.
    std::mt19937 random(seed);
    // Inclusive bounds, already in fixed point: range 3 * one at decimal point 10 draws in
    // -3072..3072.
    std::uniform_int_distribution<std::int32_t> weight(-range, range);
    // Held as an int32; the cases here use decimal points up to 20.
    const std::int32_t one = 1 << decimalPoint;
    std::ostringstream t, c;
    // Fields that the float file holds as real numbers are written multiplied by one and
    // truncated: at decimal point 12 the bit fail limit 0.35 becomes 1433 and the cascade
    // steepnesses become 1024 2048 3072 4096.
    t << "FANN_FIX_2.0\ndecimal_point=" << decimalPoint << "\nnum_layers=" << sizes.size()
      << "\nlearning_rate=0.700000\nconnection_rate=1.000000\nnetwork_type=" << (shortcut ? 1 : 0)
      << exporttest::TrainingParameters << "bit_fail_limit="
      << static_cast<std::int32_t>(0.35 * one) << "\ncascade_candidate_limit=" << 1000 * one
      << "\ncascade_weight_multiplier=" << static_cast<std::int32_t>(0.4 * one)
      << "\ncascade_activation_functions_count=10\ncascade_activation_functions=3 5 7 8 10 11 14 15 16 17 \n"
         "cascade_activation_steepnesses_count=4\ncascade_activation_steepnesses="
      << one / 4 << " " << one / 2 << " " << 3 * one / 4 << " " << one << " \nlayer_sizes=";
    // The sizes count bias neurons: every layer's in a layered network, only the input layer's in
    // a shortcut one, so {2, 5, 3} layered gives 3 6 4.
    for (std::size_t l = 0; l < sizes.size(); ++l) t << sizes[l] + (l == 0 || !shortcut ? 1 : 0) << ' ';
    // Unlike the float text, no scale_included line follows the sizes.
    t << "\nneurons (num_inputs, activation_function, activation_steepness)=";
    c << "\nconnections (connected_to_neuron, weight)=";
    // Places gives the neurons in the library's order, so the neurons line and the connections
    // line stay in step.
    for (const exporttest::TPlace& p : exporttest::Places(sizes, shortcut)) {
        // Input and bias neurons take (0, 0); every other neuron takes kind's function and
        // steepness, the steepness already in fixed point.
        const auto [function, steepness] =
            p.layer == 0 || p.bias ? std::pair<int, std::int32_t>{0, 0} : kind(p.layer, p.inLayer);
        t << '(' << p.inputs << ", " << function << ", " << steepness << ") ";
        // Each connection names the neuron that it reads by position; this writer has no renaming
        // hook.
        for (unsigned i = 0; i < p.inputs; ++i) c << '(' << p.firstInput + i << ", " << weight(random) << ") ";
    }
    return t.str() + c.str() + "\n";
}

// The decimal point and sizes are taken as given, not read from text, so the caller must pass
// values that match the file.
TFixedNetwork FromFixedText(const std::string& text, int decimalPoint, std::uint32_t inputs, std::uint32_t outputs)
{
    TFixedNetwork fixed;
    fixed.file = text;
    fixed.decimalPoint = decimalPoint;
    fixed.numInput = inputs;
    fixed.numOutput = outputs;
    return fixed;
}

// The functions that the fixed-point run computes, with a steepness that it treats as the
// float run does.
const std::vector<int> FixedFunctions{FANN_LINEAR,
                                      FANN_THRESHOLD,
                                      FANN_THRESHOLD_SYMMETRIC,
                                      FANN_SIGMOID,
                                      FANN_SIGMOID_STEPWISE,
                                      FANN_SIGMOID_SYMMETRIC,
                                      FANN_SIGMOID_SYMMETRIC_STEPWISE,
                                      FANN_LINEAR_PIECE,
                                      FANN_LINEAR_PIECE_SYMMETRIC};

// These three are the functions that the refusals require to have the steepness 1 in fixed point.
bool Linear(int function)
{
    return function == FANN_LINEAR || function == FANN_LINEAR_PIECE || function == FANN_LINEAR_PIECE_SYMMETRIC;
}

// The name becomes the test's name through TestName; make builds the network inside the test's
// folder.
struct TFixedCase {
    std::string name;
    std::function<TFixedNetwork(const testfiles::Folder&)> make;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const TFixedCase& c, std::ostream* out)
{
    *out << c.name;
}

// A float network made by hand, then put in fixed point by the library.
TFixedNetwork FromFloatText(const testfiles::Folder& folder, const std::string& text)
{
    // The library picks the decimal point; the TBroxFann loaded from net.net lives only for this
    // call.
    return MakeFixedNetwork(TBroxFann(folder.Write("net.net", text)));
}

// Neuron n of layer l has fixed-point function (n * spread + l) % 9, linear ones with the steepness
// 1, the others with steepnesses from 0.3 up.
std::function<TNeuronKind(unsigned, unsigned)> EveryFixedFunction(unsigned spread)
{
    // With 9 neurons in a layer and a spread coprime to 9, the layer holds all nine functions;
    // e.g. spread 2, layer 1, neuron 1 takes index 3, FANN_SIGMOID, with steepness 0.3 + 0.2 * 1 =
    // 0.5.
    return [=](unsigned l, unsigned n) {
        const int f = FixedFunctions[(n * spread + l) % 9];
        return TNeuronKind{f, Linear(f) ? 1.0f : 0.3f + 0.2f * static_cast<float>(n % 4)};
    };
}

std::vector<TFixedCase> FixedCases()
{
    std::vector<TFixedCase> cases{
        {"the demo's 2-5-2-1 network, trained on the sums",
         [](const testfiles::Folder&) {
             // Trained for 2000 epochs on the sums, then put in fixed point.
             TBroxFann net(std::vector<std::uint32_t>{2, 5, 2, 1}, 1.0f, 1);
             AdditionTask().Train(net, 2000);
             return MakeFixedNetwork(net);
         }},
        {"a sparse 3-6-4-2 network of symmetric sigmoids",
         [](const testfiles::Folder&) {
             // Sparse: a connection rate of 0.5, with the hidden neurons set to symmetric
             // sigmoids, a function in FixedFunctions.
             TBroxFann net(std::vector<std::uint32_t>{3, 6, 4, 2}, 0.5f, 7);
             net.SetActivationFunctionHidden(TFann_activationfunc_enum::FANN_SIGMOID_SYMMETRIC);
             return MakeFixedNetwork(net);
         }},
        {"a shortcut 2-3-2-1 network",
         [](const testfiles::Folder&) {
             return MakeFixedNetwork(TBroxFann(TBroxFann::TShortcut{}, std::vector<std::uint32_t>{2, 3, 2, 1}, 3));
         }},
        {"every function in one layered network",
         [](const testfiles::Folder& folder) {
             // Two hidden layers of nine, so with spread 1 each layer holds every function of
             // FixedFunctions.
             return FromFloatText(folder,
                                  exporttest::NetworkText({3, 9, 9, 2}, false, 21, 2.0f, EveryFixedFunction(1)));
         }},
        {"every function in one shortcut network",
         [](const testfiles::Folder& folder) {
             // Spread 2 still cycles through all nine indices in the nine-neuron layer.
             return FromFloatText(folder, exporttest::NetworkText({3, 9, 4, 2}, true, 22, 1.0f, EveryFixedFunction(2)));
         }},
        {"connections that name other neurons than the ones read",
         [](const testfiles::Folder& folder) {
             // Connection k of neuron to names (k * 5 + 1) % to: for neuron 4, k = 0..3 name 1, 2,
             // 3, 0.
             const auto kind = [](unsigned, unsigned) { return TNeuronKind{FANN_SIGMOID_SYMMETRIC, 0.9f}; };
             const auto named = [](unsigned to, unsigned k, unsigned) { return (k * 5 + 1) % to; };
             return FromFloatText(folder, exporttest::NetworkText({3, 4, 2}, false, 23, 2.0f, kind, named));
         }},
    };
    // Every decimal point that the library's tables take, the ones whose tables overflow
    // included, by hand-written fixed-point files.
    for (int dp = 0; dp <= 20; ++dp)
        cases.push_back({"decimal point " + std::to_string(dp), [dp](const testfiles::Folder&) {
                             // Decimal points here go up to 20, so one fits an int32.
                             const std::int32_t one = 1 << dp;
                             // A 2-5-3 network with a seed per decimal point and weights in -3..3
                             // in real units.
                             const std::string text = FixedText(
                                 {2, 5, 3}, false, dp, 30 + static_cast<unsigned>(dp), 3 * one,
                                 [&](unsigned l, unsigned n) {
                                     // Function index (n + 3 * l) % 9: layer 1 takes indices 3..7,
                                     // the sigmoids and FANN_LINEAR_PIECE; layer 2 takes 6..8.
                                     const int f = FixedFunctions[(n + 3 * l) % 9];
                                     // At least 1, so no sigmoid gets a steepness of 0, which the
                                     // helper refuses: at decimal point 0, one / 2 is 0 and
                                     // becomes 1; at 10, neuron 2 gets 1024 / 3 = 341.
                                     const std::int32_t steepness = std::max(1, one / static_cast<std::int32_t>(n + 1));
                                     // The linear ones get exactly one, i.e. 1.0, the only
                                     // steepness accepted for them.
                                     return std::pair<int, std::int32_t>{f, Linear(f) ? one : steepness};
                                 });
                             // 2 inputs and 3 outputs, as in the sizes given to FixedText.
                             return FromFixedText(text, dp, 2, 3);
                         }});
    return cases;
}

// A parameterised suite, one test per case, named by the instantiation below.
class FixedCExportOf : public testing::TestWithParam<TFixedCase> {};

TEST_P(FixedCExportOf, AnswersExactlyAsTheLibrarysFixedPointBuild)
{
    const testfiles::Folder folder;
    const TFixedNetwork fixed = GetParam().make(folder);
    // The seed 5 is fixed; the sample width is the network's input count.
    ExpectSameAnswers(fixed, Inputs(fixed.numInput, fixed.decimalPoint, 5));
}

INSTANTIATE_TEST_SUITE_P(Networks, FixedCExportOf, testing::ValuesIn(FixedCases()),
                         [](const testing::TestParamInfo<TFixedCase>& tested) {
                             return exporttest::TestName(tested.param.name);
                         });

// Each sum that one sigmoid neuron can get, from far below its first breakpoint to far past its
// last, at the decimal points where the library's tables are whole and where they overflow.
TEST(FixedCExport, FollowsTheLibrarysStepwiseSigmoidThroughEverySum)
{
    // Each pair of decimal point and function makes a separate network and run.
    for (const int dp : {6, 10, 14, 15}) {
        for (const int function : {FANN_SIGMOID, FANN_SIGMOID_SYMMETRIC_STEPWISE}) {
            SCOPED_TRACE("decimal point " + std::to_string(dp) + ", function " + std::to_string(function));
            // Steepness one / 2 is 0.5 in real units.
            const std::int32_t one = 1 << dp;
            // One input of weight 1: the sum is the input itself.
            std::string text = FixedText({1, 1}, false, dp, 1, 0, [&](unsigned, unsigned) {
                return std::pair<int, std::int32_t>{function, one / 2};
            });
            // In the 1-1 network the output neuron reads input neuron 0 and bias neuron 1; only
            // the first weight becomes one, so the bias adds nothing and the sum equals the input.
            text = testfiles::Replaced(text, "=(0, 0) (1, 0) ", "=(0, " + std::to_string(one) + ") (1, 0) ");
            std::vector<std::vector<std::int32_t>> inputs;
            // At least 1: at decimal point 6 one / 512 is 0, so the step is 1 and every sum from
            // -512 to 512 is tried; at 10 the step is 2.
            const std::int32_t step = std::max(1, one / 512);
            // Counted in 64 bits, from -8 to 8 in real units.
            for (std::int64_t x = -8 * std::int64_t{one}; x <= 8 * std::int64_t{one}; x += step)
                inputs.push_back({static_cast<std::int32_t>(x)});
            ExpectSameAnswers(FromFixedText(text, dp, 1, 1), inputs);
        }
    }
}

TEST(FixedExport, RefusesWhatTheLibrarysFixedPointRunCannotGive)
{
    const testfiles::Folder folder;
    // The hidden neurons have function and steepness.
    const auto oneKind = [&](int function, float steepness) {
        const auto kind = [&](unsigned l, unsigned) {
            return l == 1 ? TNeuronKind{function, steepness} : TNeuronKind{FANN_SIGMOID, 0.5f};
        };
        // Every call rewrites kind.net in the same folder; the network is loaded from the file
        // before it is rewritten.
        return TBroxFann(folder.Write("kind.net", exporttest::NetworkText({2, 3, 1}, false, 40, 1.0f, kind)));
    };
    // The functions outside FixedFunctions; each is refused with its name.
    for (const int function : {FANN_GAUSSIAN, FANN_GAUSSIAN_SYMMETRIC, FANN_GAUSSIAN_STEPWISE, FANN_ELLIOT,
                               FANN_ELLIOT_SYMMETRIC, FANN_SIN_SYMMETRIC, FANN_COS_SYMMETRIC, FANN_SIN, FANN_COS}) {
        SCOPED_TRACE(FANN_ACTIVATIONFUNC_NAMES[function]);
        const TBroxFann net = oneKind(function, 0.5f);
        // The conversion must throw; Raised returns the exception's message for comparison.
        EXPECT_EQ(testfiles::Raised<Exception>([&] { MakeFixedNetwork(net); }),
                  std::string("neuron 3 (layer 1) has the activation function ") + FANN_ACTIVATIONFUNC_NAMES[function] +
                      ", which the library's fixed-point run cannot compute");
    }
    const struct {
        int function;
        float steepness;
        const char* message;
    } steepnesses[] = {
        {FANN_LINEAR, 0.5f, "neuron 3 (layer 1) has FANN_LINEAR with the steepness 0.5: the library's fixed-point run "
                            "ignores it (only 1 gives the same answers)"},
        {FANN_LINEAR_PIECE_SYMMETRIC, 2.0f, "neuron 3 (layer 1) has FANN_LINEAR_PIECE_SYMMETRIC with the steepness 2: "
                                            "the library's fixed-point run ignores it (only 1 gives the same answers)"},
        {FANN_THRESHOLD, -1.0f, "neuron 3 (layer 1) has FANN_THRESHOLD with the steepness -1: the library's "
                                "fixed-point run ignores it (only a positive one gives the same answers)"},
        {FANN_SIGMOID, 1e-7f, "neuron 3 (layer 1) has FANN_SIGMOID with the steepness 1e-07, which is not positive in "
                              "fixed point (the library's fixed-point run divides by it)"},
        {FANN_SIGMOID_SYMMETRIC_STEPWISE, -0.5f, "neuron 3 (layer 1) has FANN_SIGMOID_SYMMETRIC_STEPWISE with the "
                                                 "steepness -0.5, which is not positive in fixed point (the library's "
                                                 "fixed-point run divides by it)"},
    };
    // Each case pairs a steepness that the fixed-point run treats differently from the float run
    // with its exact message.
    for (const auto& s : steepnesses) {
        SCOPED_TRACE(s.message);
        const TBroxFann net = oneKind(s.function, s.steepness);
        EXPECT_EQ(testfiles::Raised<Exception>([&] { MakeFixedNetwork(net); }), s.message);
    }
    // Each fixed-point function with a steepness that it treats as the float run does.
    for (const int function : FixedFunctions)
        EXPECT_NO_THROW(MakeFixedNetwork(oneKind(function, Linear(function) ? 1.0f : 0.5f)));

    // The scaling is learnt from the raw sums, so the network holds scaling parameters.
    TBroxFann scaled(std::vector<std::uint32_t>{2, 3, 1}, 1.0f, 2);
    scaled.SetScalingFromFile(folder.Write("raw.data", testfiles::RawSumsText()));
    EXPECT_EQ(testfiles::Raised<Exception>([&] { MakeFixedNetwork(scaled); }),
              "a scaled network cannot be put in fixed point: the library's fixed-point file has no scaling, so its "
              "network would take raw values for scaled ones");

    // Not finite, or sums that a float cannot hold: refused before the library's save, which would
    // loop for ever on them or write a weight that is no number.
    const float inf = INFINITY, nan = NAN;
    // In a 2-1 network the three weights feed neuron 3, the output: two inputs, then the bias.
    const struct {
        std::vector<float> weights;
        const char* reason;
    } notFinite[] = {
        {{inf, 0.5f, 0.5f}, "a weight is not a finite number"},
        {{0.5f, nan, 0.5f}, "a weight is not a finite number"},
        {{3e38f, 3e38f, 0.0f}, "the absolute weights of neuron 3 (layer 1) add up to more than a float holds"},
        {{0.0f, -3e38f, 3e38f}, "the absolute weights of neuron 3 (layer 1) add up to more than a float holds"},
    };
    for (const auto& n : notFinite) {
        SCOPED_TRACE(n.reason);
        const TBroxFann net(folder.Write("not-finite.net", testfiles::NetworkText({2, 1}, n.weights)));
        EXPECT_EQ(testfiles::Raised<Exception>([&] { MakeFixedNetwork(net); }),
                  std::string("the network cannot be put in fixed point: ") + n.reason);
    }
    // A NaN steepness on the hidden neurons is refused like a weight that is not finite.
    EXPECT_EQ(testfiles::Raised<Exception>([&] { MakeFixedNetwork(oneKind(FANN_SIGMOID, nan)); }),
              "the network cannot be put in fixed point: a steepness is not a finite number");

    // Each weight is 3e9, so one neuron's sum can reach 9e9, beyond the 2^31 that an int32 holds.
    const TBroxFann huge(folder.Write("huge.net", testfiles::NetworkText({2, 1}, {3e9f, 3e9f, 3e9f})));
    // The decimal point that the library's save chooses for it, asserted to be below zero so that
    // the message's number is known.
    const int point = huge.SaveToFixed().decimalPoint;
    ASSERT_LT(point, 0);
    EXPECT_EQ(testfiles::Raised<Exception>([&] { MakeFixedNetwork(huge); }),
              "the network's sums do not fit 32 bits in fixed point (the library's decimal point is " +
                  std::to_string(point) + "): its weights are too large");
}

// The code is made from what the library loads: a fixed-point file with a function that its run
// cannot compute is refused, one that tovrim-fixed refuses is refused with its reason, and a
// helper that cannot start says so.
TEST(FixedExport, MakesCodeOnlyOfWhatTheLibrarysFixedPointRunComputes)
{
    // A 2-3-1 network at decimal point 10, its weights in -1..1 in real units, the hidden function
    // given, every steepness 512 (0.5).
    const auto text = [](int function) {
        return FixedText({2, 3, 1}, false, 10, 60, 1024, [=](unsigned l, unsigned) {
            return std::pair<int, std::int32_t>{l == 1 ? function : FANN_SIGMOID, 512};
        });
    };
    // Written by hand, the file never passes MakeFixedNetwork's check, so FixedCCode's own check
    // refuses it.
    const TFixedNetwork elliot = FromFixedText(text(FANN_ELLIOT), 10, 2, 1);
    EXPECT_EQ(testfiles::Raised<Exception>([&] { FixedCCode(elliot, {"net", ""}, TOVRIM_FIXED); }),
              "neuron 3 (layer 1) has the activation function FANN_ELLIOT, which the library's fixed-point run cannot "
              "compute");
    // Only the text changes; the decimal point 10 given alongside it does not, so the refusal
    // comes from the helper reading the file and is passed on with its reason.
    const TFixedNetwork damaged =
        FromFixedText(testfiles::Replaced(text(FANN_SIGMOID), "decimal_point=10", "decimal_point=31"), 10, 2, 1);
    EXPECT_EQ(testfiles::Raised<Exception>([&] { FixedCCode(damaged, {"net", ""}, TOVRIM_FIXED); }),
              "the fixed-point run failed: tovrim-fixed: refused: the network: line 2: decimal_point: out of range");
    const TFixedNetwork sound = FromFixedText(text(FANN_SIGMOID), 10, 2, 1);
    // A path where no program exists: the message names the path and the system's reason.
    EXPECT_EQ(testfiles::Raised<Exception>([&] { FixedCCode(sound, {"net", ""}, "/nonexistent/tovrim-fixed"); }),
              "cannot start the program that runs fixed-point networks: /nonexistent/tovrim-fixed: No such file or "
              "directory");
    // A bad C name is refused with the same message that CNameError gives.
    EXPECT_EQ(testfiles::Raised<Exception>([&] { FixedCCode(sound, {"9net", ""}, TOVRIM_FIXED); }), CNameError("9net"));
}

TEST(FixedExport, WarnsOfACoarseNetworkAndOfTheLibrarysOverflowingTables)
{
    const testfiles::Folder folder;
    // Weights in -weight..weight, every neuron with function.
    const auto fixed = [&](float weight, int function) {
        const auto kind = [&](unsigned, unsigned) { return TNeuronKind{function, 1.0f}; };
        return MakeFixedNetwork(
            TBroxFann(folder.Write("w.net", exporttest::NetworkText({2, 3, 1}, false, 41, weight, kind))));
    };
    // Weights up to 1e6 leave few fractional bits: a decimal point between 0 and 5.
    const TFixedNetwork coarse = fixed(1e6f, FANN_SIGMOID);
    ASSERT_LT(coarse.decimalPoint, 6);
    ASSERT_GE(coarse.decimalPoint, 0);
    EXPECT_EQ(coarse.warnings, std::vector<std::string>{"the decimal point is " + std::to_string(coarse.decimalPoint) +
                                                        ": below 6 the fixed-point network is coarse, and the library "
                                                        "advises against it"});
    // Weights of 0.01 allow a fine decimal point, 15 or more, where the stepwise tables overflow.
    const TFixedNetwork fine = fixed(0.01f, FANN_SIGMOID_SYMMETRIC);
    ASSERT_GE(fine.decimalPoint, 15);
    EXPECT_EQ(fine.warnings, std::vector<std::string>{"at the decimal point " + std::to_string(fine.decimalPoint) +
                                                      " the library's stepwise sigmoid tables overflow 32 bits: its "
                                                      "sigmoids reach their ends early"});
    // A fine decimal point without sigmoids: no warning.
    EXPECT_EQ(fixed(0.01f, FANN_LINEAR_PIECE).warnings, std::vector<std::string>{});
    const TFixedNetwork demo = fixed(1.0f, FANN_SIGMOID);
    EXPECT_EQ(demo.warnings, std::vector<std::string>{});
    // The file starts with the fixed-point layout line and records the chosen decimal point.
    EXPECT_EQ(demo.file.substr(0, 13), "FANN_FIX_2.0\n");
    EXPECT_NE(demo.file.find("\ndecimal_point=" + std::to_string(demo.decimalPoint) + "\n"), std::string::npos);
}

// The conversion of a data file's values to fixed point is the library's own.
TEST(FixedExport, ConvertsValuesAsTheLibraryConvertsData)
{
    const testfiles::Folder folder;
    // Signed zeros, values near and at 1, values past 1, and tiny ones that round to 0.
    std::vector<float> values{0.0f, -0.0f, 0.5f, -0.5f, 0.999f, -0.999f, 1.0f, -1.0f, 3.7f, -3.7f, 1e-9f, -1e-9f};
    std::mt19937 random(3);
    std::uniform_real_distribution<float> value(-20.0f, 20.0f);
    // 200 more values in -20..20 from a fixed seed.
    for (int i = 0; i < 200; ++i) values.push_back(value(random));
    // At 26, 20 * 2^26 is about 1.34e9, still inside int32.
    for (const int dp : {0, 6, 13, 26}) {
        SCOPED_TRACE(dp);
        // One sample whose inputs are all the values and which has no outputs, so the library
        // writes them in a single line.
        struct fann_train_data* data = fann_create_train(1, static_cast<unsigned>(values.size()), 0);
        std::copy(values.begin(), values.end(), data->input[0]);
        const QString path = folder.Path("fixed.data");
        ASSERT_EQ(fann_save_train_to_fixed(data, path.toLocal8Bit().constData(), static_cast<unsigned>(dp)), 0);
        fann_destroy_train(data);
        std::istringstream library(testfiles::Contents(path));
        std::string header;
        // The first line is the data file's header; the values follow as integers, in order.
        std::getline(library, header);
        for (const float v : values) {
            long expected = 0;
            library >> expected;
            EXPECT_EQ(ToFixed(v, dp), expected) << v;
        }
    }
    // -32768 * 2^16 is exactly -2^31, which fits; 32768 * 2^16 is 2^31, one past INT32_MAX, and is
    // refused.
    EXPECT_EQ(ToFixed(-32768.0f, 16), INT32_MIN);
    EXPECT_EQ(testfiles::Raised<Exception>([] { ToFixed(32768.0f, 16); }),
              "the value 32768 does not fit 32 bits in the fixed point of the network (decimal point 16)");
    EXPECT_EQ(testfiles::Raised<Exception>([] { ToFixed(-1e30f, 2); }),
              "the value -1e+30 does not fit 32 bits in the fixed point of the network (decimal point 2)");
}

// The fixed-point network's error on a data file: the library's measure, and the largest errors
// and inputs out of range as the fixed-point answers give them.
TEST(FixedExport, MeasuresTheErrorTheFixedPointNetworkHasOnTheData)
{
    const testfiles::Folder folder;
    TBroxFann net(std::vector<std::uint32_t>{2, 5, 2, 1}, 1.0f, 1);
    AdditionTask().Train(net, 2000);
    const TFixedNetwork fixed = MakeFixedNetwork(net);
    // The sums' data file, 121 samples of 2 inputs and 1 output.
    std::string data = AdditionTask().DataText();
    // Two inputs beyond -1..1, where the library warns.
    data = testfiles::Replaced(data, "121 2 1\n", "123 2 1\n1.5 -1.25\n1\n");
    // The last sample has input 3; with 1.5 and -1.25 that makes three inputs out of range.
    data += "0.25 3\n0.5\n";
    const QString path = folder.Write("sums.data", data);
    const TFixedTestResult result = TestFixed(fixed, path, TOVRIM_FIXED);

    std::vector<std::vector<std::int32_t>> inputs;
    std::vector<std::int32_t> desired;
    // Each sample's inputs and desired output are converted to fixed point as the helper converts
    // them.
    TTrainingDataFile::ForEachSample(path, 2, 1, [&](float* in, float* out) {
        inputs.push_back({ToFixed(in[0], fixed.decimalPoint), ToFixed(in[1], fixed.decimalPoint)});
        desired.push_back(ToFixed(out[0], fixed.decimalPoint));
    });
    // The same samples through the library's fixed-point run, to rebuild its measures here.
    const auto outputs = RunFixed(fixed, inputs, TOVRIM_FIXED);
    // One in real units, 2^decimalPoint, as a float.
    const float one = std::ldexp(1.0f, fixed.decimalPoint);
    float squares = 0.0f;
    std::int64_t largest = 0;
    std::uint32_t fails = 0;
    for (std::size_t s = 0; s < outputs.size(); ++s) {
        // The difference is taken in 64 bits.
        const std::int64_t error = std::abs(std::int64_t{desired[s]} - outputs[s][0]);
        // In real units, squared and summed in float in sample order; the MSE is compared with
        // EXPECT_EQ, so TestFixed must add in the same order and precision.
        const float difference = static_cast<float>(desired[s] - outputs[s][0]) / one;
        squares += difference * difference;
        largest = std::max(largest, error);
        // An error counts as a bit fail when it reaches the limit in fixed point, e.g. 0.35 at
        // decimal point 12 is 1433.6, truncated to 1433.
        fails += error >= static_cast<std::int64_t>(result.test.BitFailLimit * one);
    }
    EXPECT_EQ(result.test.Samples, 123u);
    // The mean over all 123 samples.
    EXPECT_EQ(result.test.MSE, squares / 123.0f);
    EXPECT_EQ(result.test.BitFail, fails);
    EXPECT_EQ(result.test.MaxError, std::vector<float>{static_cast<float>(largest) / one});
    EXPECT_EQ(result.inputsOutOfRange, 3u);
    // The fixed-point network answers about as the float one does.
    EXPECT_NEAR(result.test.MSE, net.TestOnFile(path).MSE, 1e-3f);

    // One sample whose second input, 1000000, cannot be held at the network's decimal point.
    const QString far = folder.Write("far.data", "1 2 1\n1 1000000\n1\n");
    EXPECT_EQ(testfiles::Raised<Exception>([&] { TestFixed(fixed, far, TOVRIM_FIXED); }),
              "the value 1e+06 does not fit 32 bits in the fixed point of the network (decimal point " +
                  std::to_string(fixed.decimalPoint) + ")");
}

// tovrim-fixed as any program could start it: it reads nothing but its standard input, and
// checks all of it before the library reads the network.
std::string Stream(const std::string& network, const std::string& samples = {})
{
    // The header names the version, then the network's length in bytes, so that the helper knows
    // where the network ends and the samples begin.
    return std::string("tovrim-fixed ") + TOVRIM_VERSION + "\nnetwork " + std::to_string(network.size()) + "\n" +
           network + samples;
}

exporttest::TRun Helper(const char* mode, const std::string& input)
{
    // The mode is the helper's only argument; everything else comes on stdin.
    return exporttest::Execute(TOVRIM_FIXED, {mode}, input);
}

std::string ValidNetwork()
{
    // A 2-3-1 network at decimal point 12 (one is 4096), weights in -1..1, steepness 2048 (0.5);
    // hidden neurons 0 and 1 get functions 5 and 3, whose neuron entries the damage tests below
    // edit.
    return FixedText({2, 3, 1}, false, 12, 50, 4096, [](unsigned, unsigned n) {
        return std::pair<int, std::int32_t>{n % 2 ? FANN_SIGMOID : FANN_SIGMOID_SYMMETRIC, 2048};
    });
}

TEST(FixedHelper, TakesOnlyACallerOfItsOwnVersion)
{
    // No mode, an unknown mode, and an extra argument: each is a usage error, exit code 2.
    for (const QStringList& arguments : {QStringList{}, QStringList{"train"}, QStringList{"run", "a.net"}}) {
        const exporttest::TRun run = exporttest::Execute(TOVRIM_FIXED, arguments, Stream(ValidNetwork()));
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, "usage: tovrim-fixed describe|run|test < stream (it is started by tovrim-cli)\n");
    }
    // A stream from another version is refused before the network is read, with exit code 2.
    const exporttest::TRun other = Helper("describe", "tovrim-fixed 0.9\nnetwork 3\nabc");
    EXPECT_EQ(other.exitCode, 2);
    EXPECT_EQ(other.err, std::string("tovrim-fixed: the caller is not tovrim-cli ") + TOVRIM_VERSION + "\n");
    const exporttest::TRun valid = Helper("describe", Stream(ValidNetwork()));
    EXPECT_EQ(valid.exitCode, 0) << valid.err;
    // The first 33 characters are these two lines; 4096 is 2^12.
    EXPECT_EQ(valid.out.substr(0, 33), "decimal_point 12\nmultiplier 4096\n");
}

// A stream that tovrim-fixed refuses, in mode, and the reason that it gives.
struct TRefusal {
    // The helper's mode for the stream.
    const char* mode;
    std::string stream;
    // The text after the "tovrim-fixed: refused: " prefix.
    std::string reason;
};

void ExpectEachRefused(const std::vector<TRefusal>& refusals)
{
    // A refusal exits with 1, writes its one-line reason to stderr and writes nothing to stdout.
    for (const TRefusal& r : refusals) {
        SCOPED_TRACE(r.reason);
        const exporttest::TRun run = Helper(r.mode, r.stream);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "tovrim-fixed: refused: " + r.reason + "\n");
        EXPECT_EQ(run.out, "");
    }
}

TEST(FixedHelper, ChecksTheNetworkBeforeTheLibraryReadsIt)
{
    // The line numbers in the reasons count lines of the network file: 1 is the layout line, 35
    // the neurons, 36 the connections.
    const std::string valid = ValidNetwork();
    // The valid network with from replaced by to, and the line and field that are wrong then.
    const auto damaged = [&](const char* from, const char* to, const std::string& reason) {
        // Damage applies to the network only, and Stream's length line is recomputed for the
        // damaged text.
        return TRefusal{"describe", Stream(testfiles::Replaced(valid, from, to)), "the network: " + reason};
    };
    // The version header alone, for streams whose network line is itself damaged.
    const std::string version = std::string("tovrim-fixed ") + TOVRIM_VERSION + "\n";
    // The CRLF case makes the first line fail its layout check, not a later field's.
    ExpectEachRefused({
        damaged("FANN_FIX_2.0", "FANN_FLO_2.1", "line 1: FANN_FIX_2.0: not the layout of a fixed-point network"),
        damaged("decimal_point=12", "decimal_point=31", "line 2: decimal_point: out of range"),
        damaged("decimal_point=12", "decimal_point=-1", "line 2: decimal_point: not an integer"),
        damaged("num_layers=3", "num_layers=1", "line 3: num_layers: at least two layers are needed"),
        damaged("num_layers=3", "num_layers=4000000000", "line 3: num_layers: the number is too large"),
        damaged("num_layers=3", "num_layers=99999999999", "line 3: num_layers: the number is out of range"),
        damaged("connection_rate=1.000000", "connection_rate=2.0", "line 5: connection_rate: out of range"),
        damaged("network_type=0", "network_type=2", "line 6: network_type: out of range"),
        damaged("bit_fail_limit=1433", "bit_fail_limit=4294967296",
                "line 27: bit_fail_limit: the number is out of range"),
        damaged("cascade_activation_functions_count=10", "cascade_activation_functions_count=0",
                "line 30: cascade_activation_functions_count: out of range"),
        damaged("functions=3 5", "functions=3 18",
                "line 31: cascade_activation_functions: unknown activation function"),
        damaged("layer_sizes=3 4 2 ", "layer_sizes=3 0 2 ", "line 34: layer_sizes: a layer has no neurons"),
        damaged("layer_sizes=3 4 2 ", "layer_sizes=3 4 2000000 ", "line 34: layer_sizes: the number is too large"),
        damaged("=(0, 0, 0)", "=(1, 0, 0)", "line 35: num_inputs: more inputs than neurons before"),
        damaged("(3, 5, 2048)", "(3, 5, 0)", "line 35: activation_steepness: a sigmoid's steepness must be positive"),
        damaged("(3, 3, 2048)", "(3, 3, -2048)",
                "line 35: activation_steepness: a sigmoid's steepness must be positive"),
        damaged("(3, 3, 2048)", "(3, 19, 2048)", "line 35: activation_function: unknown activation function"),
        damaged("weight)=(0, ", "weight)=(9, ", "line 36: connected_to_neuron: no such neuron"),
        damaged("weight)=(0, ", "weight)=(0,",
                "line 36: connections (connected_to_neuron, weight): not the layout of a fixed-point network"),
        damaged("\n", "\r\n", "line 1: FANN_FIX_2.0: not the layout of a fixed-point network"),
        {"describe", Stream(valid + "more\n"), "the network: line 37: connections: text after the last connection"},
        {"describe", Stream(valid).substr(0, Stream(valid).size() - 5), "the network ends early"},
        {"describe", version + "network -5\n", "not a number: -5"},
        {"describe", version + "net 5\n", "no network line"},
    });
}

TEST(FixedHelper, ChecksTheSamples)
{
    // run takes samples of 2 inputs and 0 outputs; test takes 2 inputs and 1 desired output per
    // sample.
    const std::string network = ValidNetwork();
    EXPECT_EQ(Helper("run", Stream(network, "samples 2 0\n1 2\n-4096 4096\n")).exitCode, 0);
    EXPECT_EQ(Helper("test", Stream(network, "samples 2 1\n1 2 3\n")).exitCode, 0);
    // The reasons here name the stream, not a line of the network.
    const auto samples = [&](const char* mode, const std::string& text, const char* reason) {
        return TRefusal{mode, Stream(network, text), reason};
    };
    // The samples line must give the network's input count, and the output count that the mode
    // needs.
    ExpectEachRefused({
        samples("run", "", "no samples line"),
        samples("run", "samples 3 0\n", "the samples do not fit the network"),
        samples("test", "samples 2 0\n", "the samples do not fit the network"),
        samples("run", "samples 2 0\n1\n", "a sample has not the network's size"),
        samples("run", "samples 2 0\n1 2 3\n", "a sample has not the network's size"),
        samples("run", "samples 2 0\n1 x\n", "not a number: x"),
        samples("run", "samples 2 0\n1 2147483648\n", "not a number: 2147483648"),
        samples("run", "samples 2 0\n1  2\n", "two spaces in a row"),
        samples("run", "samples 2 0\n1 2 \n", "a space at a line's end"),
        samples("run", "samples 2 0\n1 2", "the input ends within a line"),
        // Read no further than the network's size: a line of more words ends nowhere, and a
        // number no further than 32 bits reach.
        samples("run", "samples 2 0\n1 2 3", "a sample has not the network's size"),
        samples("test", "samples 2 1\n1 2 3 4", "a sample has not the network's size"),
        samples("run", "samples 2 0\n1 -21474836480", "not a number: -2147483648..."),
        samples("run", "samples 2 0 " + std::string(100, '0'), "a line is too long"),
    });
}

// Damage of every kind, anywhere in the stream: tovrim-fixed answers or refuses, and never
// fails otherwise (in the sanitizer build, never touches memory that is not its own).
TEST(FixedHelper, SurvivesAnyDamageToItsInput)
{
    // Two valid samples after the network, as the undamaged baseline.
    const std::string network = ValidNetwork();
    const std::string stream = Stream(network, "samples 2 0\n1 2\n-4096 4096\n");
    // A fixed seed makes the same 300 damaged streams on every run.
    std::mt19937 random(7);
    int refused = 0;
    for (int i = 0; i < 300; ++i) {
        std::string damaged = stream;
        // A position anywhere in the stream, the header and network included.
        std::uniform_int_distribution<std::size_t> at(0, damaged.size() - 1);
        // Four kinds of damage in turn: overwrite a byte, erase up to 19 bytes, insert a random
        // number's digits, copy up to 39 bytes to another place.
        switch (i % 4) {
        case 0: damaged[at(random)] = static_cast<char>(random() % 256); break;
        case 1: damaged.erase(at(random), random() % 20); break;
        case 2: damaged.insert(at(random), std::to_string(random())); break;
        default: {
            const std::size_t from = at(random);
            damaged.insert(at(random), damaged.substr(from, random() % 40));
        }
        }
        const exporttest::TRun run = Helper("run", damaged);
        SCOPED_TRACE(damaged);
        // 0 answered, 1 refused, 2 usage or caller; a crash shows here, since Execute gives -1 for
        // an abnormal exit.
        ASSERT_TRUE(run.exitCode == 0 || run.exitCode == 1 || run.exitCode == 2) << run.exitCode << run.err;
        if (run.exitCode != 0) {
            // Every failure must be the helper's own message, with its prefix at the start.
            EXPECT_EQ(run.err.rfind("tovrim-fixed: ", 0), 0u) << run.err;
            // A sanitizer's report on stderr fails the test even when the exit code is allowed.
            EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
            ++refused;
        }
    }
    // Most damage is refused; what passes the check is a sound network.
    EXPECT_GT(refused, 150);
}

} // namespace
