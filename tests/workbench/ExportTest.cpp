// The float C code of a network, compiled by the system's C compiler under strict flags: it
// answers every sample of a data file bit for bit as TBroxFann::Run (the library's fann_run)
// does, for layered, sparse, shortcut, cascade-grown and scaled networks and every activation
// function; and the refusals.

#include "BroxFann.h"
#include "CExport.h"
#include "ExportTestSupport.h"
#include "Task.h"
#include "TestFiles.h"
#include "TrainingDataFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using exporttest::TNeuronKind;

// Reads bit patterns of inputs from stdin, writes those of the outputs, a line per sample.
const char* const FloatDriver = R"(#include "net.h"
#include <stdint.h>
#include <stdio.h>
#include <string.h>

int main(void)
{
    float in[NET_NUM_INPUT], out[NET_NUM_OUTPUT];
    unsigned long bits;
    uint32_t b;
    int i;
    for (;;) {
        for (i = 0; i < NET_NUM_INPUT; ++i) {
            if (scanf("%lx", &bits) != 1) return 0;
            b = (uint32_t)bits;
            memcpy(&in[i], &b, sizeof b);
        }
        net_run(in, out);
        for (i = 0; i < NET_NUM_OUTPUT; ++i) {
            memcpy(&b, &out[i], sizeof b);
            printf("%08lx ", (unsigned long)b);
        }
        putchar('\n');
    }
}
)";

struct TAnswers {
    std::string input;                                // the samples' inputs as bit patterns, a line each
    std::vector<std::vector<std::uint32_t>> outputs;  // the outputs' bit patterns
};

// What the wrapper's Run answers to every sample of data.
TAnswers WrapperAnswers(TBroxFann& net, const QString& data)
{
    TAnswers answers;
    std::vector<float> out(net.GetNumOutput());
    TTrainingDataFile::ForEachSample(data, net.GetNumInput(), net.GetNumOutput(), [&](float* inputs, float*) {
        net.Run(std::span<const float>(inputs, net.GetNumInput()), out);
        char word[16];
        for (std::uint32_t i = 0; i < net.GetNumInput(); ++i) {
            std::snprintf(word, sizeof word, "%08x ", exporttest::Bits(inputs[i]));
            answers.input += word;
        }
        answers.input += "\n";
        std::vector<std::uint32_t> bits;
        for (const float o : out) bits.push_back(exporttest::Bits(o));
        answers.outputs.push_back(bits);
    });
    return answers;
}

// The generated code, compiled with flags, answers every sample of data as the wrapper does, bit
// for bit.
void ExpectSameAnswers(TBroxFann& net, const QString& data, const QStringList& flags = {"-O2"})
{
    const testfiles::Folder folder;
    const TAnswers expected = WrapperAnswers(net, data);
    ASSERT_FALSE(expected.outputs.empty());
    const exporttest::TRun compiled =
        exporttest::Compile(folder, FloatCCode(net, {"net", ""}), "net", FloatDriver, flags);
    ASSERT_EQ(compiled.exitCode, 0) << compiled.err;
    const exporttest::TRun run = exporttest::Execute(folder.Path("program"), {}, expected.input);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto answers = exporttest::Lines(run.out);
    ASSERT_EQ(answers.size(), expected.outputs.size());
    int wrong = 0;
    for (std::size_t s = 0; s < answers.size(); ++s)
        if (answers[s] != expected.outputs[s] && ++wrong <= 3)
            ADD_FAILURE() << "sample " << s << " (input bits " << expected.input.substr(0, 60) << "...): output bits "
                          << testing::PrintToString(answers[s]) << ", the library's "
                          << testing::PrintToString(expected.outputs[s]);
    EXPECT_EQ(wrong, 0) << "of " << answers.size() << " samples";
}

// The demo's sums with inputs a / 10 and b / 10, outputs (a + b) / 20.
std::string SumsData()
{
    return AdditionTask().DataText();
}

struct TFloatCase {
    std::string name;
    // The network, made in the test's folder.
    std::function<std::unique_ptr<TBroxFann>(const testfiles::Folder&)> make;
    float range;  // of the data's inputs
};

void PrintTo(const TFloatCase& c, std::ostream* out)
{
    *out << c.name;
}

std::unique_ptr<TBroxFann> FromText(const testfiles::Folder& folder, const std::string& text)
{
    return std::make_unique<TBroxFann>(folder.Write("net.net", text));
}

// A hand-written network whose every neuron has function, with steepnesses that differ from
// neuron to neuron.
std::function<std::unique_ptr<TBroxFann>(const testfiles::Folder&)> OneFunction(int function, bool shortcut)
{
    return [=](const testfiles::Folder& folder) {
        static const float steepness[] = {0.5f, 1.0f, 0.3f, 2.5f, 0.05f, 0.77f};
        return FromText(folder, exporttest::NetworkText({3, 5, 4, 2}, shortcut, 100 + function, 3.0f,
                                                        [&](unsigned layer, unsigned n) {
                                                            return TNeuronKind{function, steepness[(layer + n) % 6]};
                                                        }));
    };
}

// Neuron n of layer l has function (n + l) % 18, and one of kinds steepnesses from least up.
std::function<TNeuronKind(unsigned, unsigned)> EveryFunction(float least, unsigned kinds)
{
    return [=](unsigned l, unsigned n) {
        return TNeuronKind{static_cast<int>((n + l) % 18), least + 0.25f * static_cast<float>(n % kinds)};
    };
}

std::vector<TFloatCase> FloatCases()
{
    std::vector<TFloatCase> cases{
        {"the demo's 2-5-2-1 network, trained on the sums",
         [](const testfiles::Folder&) {
             auto net = std::make_unique<TBroxFann>(std::vector<std::uint32_t>{2, 5, 2, 1}, 1.0f, 1);
             AdditionTask().Train(*net, 2000);
             return net;
         },
         1.0f},
        {"a sparse 3-6-4-2 network (connection rate 0.5)",
         [](const testfiles::Folder&) {
             return std::make_unique<TBroxFann>(std::vector<std::uint32_t>{3, 6, 4, 2}, 0.5f, 7);
         },
         5.0f},
        {"a shortcut 2-3-2-1 network",
         [](const testfiles::Folder&) {
             return std::make_unique<TBroxFann>(TBroxFann::TShortcut{}, std::vector<std::uint32_t>{2, 3, 2, 1}, 3);
         },
         5.0f},
        {"a network grown by cascade training on the sums",
         [](const testfiles::Folder& folder) {
             auto net = std::make_unique<TBroxFann>(TBroxFann::TShortcut{}, std::vector<std::uint32_t>{2, 1}, 5);
             net->CascadeOnFile(folder.Write("sums.data", SumsData()), 3, 0.0f, {}, 5);
             return net;
         },
         1.0f},
        {"a network scaled to the sums in their own units",
         [](const testfiles::Folder& folder) {
             auto net = std::make_unique<TBroxFann>(std::vector<std::uint32_t>{2, 5, 2, 1}, 1.0f, 4);
             const QString raw = folder.Write("raw.data", testfiles::RawSumsText());
             net->SetScalingFromFile(raw);
             net->TrainOnFile(raw, 300, 0.0f, [](const TTrainingReport&) {});
             return net;
         },
         12.0f},
        {"every activation function in one layered network",
         [](const testfiles::Folder& folder) {
             return FromText(folder, exporttest::NetworkText({4, 18, 18, 3}, false, 7, 2.0f, EveryFunction(0.25f, 5)));
         },
         3.0f},
        {"every activation function in one shortcut network",
         [](const testfiles::Folder& folder) {
             return FromText(folder, exporttest::NetworkText({3, 18, 9, 2}, true, 8, 1.5f, EveryFunction(0.4f, 4)));
         },
         3.0f},
        // Sums far past 150 / steepness, which the library holds at that bound.
        {"sums clipped at 150 / steepness",
         [](const testfiles::Folder& folder) {
             return FromText(folder, exporttest::NetworkText({3, 4, 2}, false, 9, 40.0f, [](unsigned l, unsigned n) {
                                 return TNeuronKind{l == 1 ? 13 : 0, n % 2 ? 2.0f : 0.7f};
                             }));
         },
         10.0f},
        // The library reads a fully connected network's inputs by position, whatever its
        // connections name: a hand-made file may name others.
        {"connections that name other neurons than the ones read",
         [](const testfiles::Folder& folder) {
             const auto kind = [](unsigned, unsigned) { return TNeuronKind{5, 0.9f}; };
             const auto named = [](unsigned to, unsigned k, unsigned) { return (k * 5 + 1) % to; };
             return FromText(folder, exporttest::NetworkText({3, 4, 2}, false, 10, 2.0f, kind, named));
         },
         3.0f},
    };
    for (int f = 0; f < 18; ++f) {
        cases.push_back({std::string(ActivationFunctionNames()[f] + 5) + " layered", OneFunction(f, false), 4.0f});
        cases.push_back({std::string(ActivationFunctionNames()[f] + 5) + " shortcut", OneFunction(f, true), 4.0f});
    }
    return cases;
}

// One test a network, so that they compile side by side.
class FloatCExportOf : public testing::TestWithParam<TFloatCase> {};

TEST_P(FloatCExportOf, AnswersEverySampleBitForBitAsTheLibrary)
{
    const TFloatCase& c = GetParam();
    const testfiles::Folder folder;
    const auto net = c.make(folder);
    const QString data = folder.Write(
        "samples.data", exporttest::DataText(net->GetNumInput(), net->GetNumOutput(), 300, 42, c.range));
    ExpectSameAnswers(*net, data);
}

INSTANTIATE_TEST_SUITE_P(Networks, FloatCExportOf, testing::ValuesIn(FloatCases()),
                         [](const testing::TestParamInfo<TFloatCase>& tested) {
                             return exporttest::TestName(tested.param.name);
                         });

// The sums' order and roundings are the library's under any optimisation: GCC's GNU modes fuse
// a * b + c into one instruction where the machine has it, unless the code forbids it.
TEST(FloatCExport, AnswersTheSameUnderEveryOptimisation)
{
    const testfiles::Folder folder;
    const auto net = FromText(folder, exporttest::NetworkText({4, 18, 18, 3}, false, 11, 2.0f, EveryFunction(0.5f, 3)));
    const QString data = folder.Write("samples.data", exporttest::DataText(4, 3, 300, 43, 3.0f));
    for (const QStringList& flags : {QStringList{"-O0"}, QStringList{"-O3", "-march=native"},
                                     QStringList{"-O2", "-std=gnu99", "-march=native", "-ffp-contract=fast"},
                                     QStringList{"-Os", "-funroll-loops"}}) {
        SCOPED_TRACE(flags.join(' ').toStdString());
        ExpectSameAnswers(*net, data, flags);
    }
}

TEST(FloatCExport, RefusesToCompileWhereTheAnswersWouldDiffer)
{
    const testfiles::Folder folder;
    const auto net = FromText(folder, exporttest::NetworkText({2, 3, 1}, false, 12, 1.0f, [](unsigned, unsigned) {
                                  return TNeuronKind{3, 0.5f};
                              }));
    const TCCode code = FloatCCode(*net, {"net", ""});
    const struct {
        QStringList flags;
        const char* error;  // empty: compiles
    } cases[] = {
        {{"-U__FLT_EVAL_METHOD__", "-D__FLT_EVAL_METHOD__=2"}, "float arithmetic is evaluated with more precision"},
        {{"-U__FLT_EVAL_METHOD__", "-D__FLT_EVAL_METHOD__=2", "-DNET_ANY_PRECISION"}, ""},
        {{"-ffast-math"}, "fast math reorders and fuses the sums"},
        {{"-ffast-math", "-DNET_ANY_PRECISION"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags.join(' ').toStdString());
        // The compiler's own warning about a redefined macro is no error of the code.
        const exporttest::TRun run = exporttest::Compile(folder, code, "net", FloatDriver,
                                                         c.flags + QStringList{"-Wno-builtin-macro-redefined"});
        if (*c.error) {
            EXPECT_NE(run.exitCode, 0);
            EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        } else {
            EXPECT_EQ(run.exitCode, 0) << run.err;
        }
    }
}

TEST(FloatCExport, NeedsNoHeaderButMathAndTheOwnOneAndNoMemoryOfItsOwn)
{
    const testfiles::Folder folder;
    const auto net = std::make_unique<TBroxFann>(std::vector<std::uint32_t>{3, 6, 4, 2}, 0.5f, 7);
    const TCCode code = FloatCCode(*net, {"adds", "adds_net.h"});
    std::vector<std::string> includes;
    for (std::size_t at = code.source.find("#include"); at != std::string::npos;
         at = code.source.find("#include", at + 1))
        includes.push_back(code.source.substr(at, code.source.find('\n', at) - at));
    EXPECT_EQ(includes, (std::vector<std::string>{"#include \"adds_net.h\"", "#include <math.h>"}));
    EXPECT_EQ(code.header.find("#include"), std::string::npos);
    EXPECT_NE(code.header.find("void adds_run(const float *input, float *output);"), std::string::npos);
    EXPECT_NE(code.header.find("#define ADDS_NUM_INPUT 3"), std::string::npos);
    EXPECT_NE(code.header.find("#define ADDS_NUM_OUTPUT 2"), std::string::npos);
    for (const char* call : {"malloc", "calloc", "realloc", "free("})
        EXPECT_EQ(code.source.find(call), std::string::npos) << call;
}

TEST(FloatCExport, RefusesBadNamesAndNetworksItCannotRepeat)
{
    const struct {
        std::string name;
        const char* error;
    } names[] = {
        {"", "not a C identifier: ''"},
        {"9lives", "not a C identifier: '9lives'"},
        {"_net", "not a C identifier: '_net'"},
        {"add-net", "not a C identifier: 'add-net'"},
        {"n\xC3\xA4t", "not a C identifier"},
        {std::string(28, 'a'), "too long: 'aaaaaaaaaaaaaaaaaaaaaaaaaaaa' (at most 27 characters)"},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.name);
        EXPECT_NE(CNameError(n.name).find(n.error), std::string::npos) << CNameError(n.name);
    }
    for (const std::string& good : std::vector<std::string>{"a", "adds_2", std::string(27, 'Z')})
        EXPECT_EQ(CNameError(good), "") << good;

    const testfiles::Folder folder;
    TBroxFann net(std::vector<std::uint32_t>{2, 3, 1}, 1.0f, 1);
    EXPECT_EQ(testfiles::Raised<Exception>([&] { FloatCCode(net, {"9", ""}); }),
              CNameError("9"));
    EXPECT_EQ(testfiles::Raised<Exception>([&] { FloatCCode(net, {"net", "a\"b.h"}); }),
              "the header's name cannot stand in an #include line: 'a\"b.h'");

    const std::string good = exporttest::NetworkText({2, 3, 1}, false, 13, 1.0f, [](unsigned, unsigned) {
        return TNeuronKind{3, 0.5f};
    });
    // A weight that diverged, as the library writes it.
    const std::string first = "connections (connected_to_neuron, weight)=(0, ";
    std::string nan = good;
    const std::size_t weight = nan.find(first) + first.size();
    nan.replace(weight, nan.find(')', weight) - weight, "nan");
    TBroxFann diverged(folder.Write("nan.net", nan));
    EXPECT_EQ(testfiles::Raised<Exception>([&] { FloatCCode(diverged, {"net", ""}); }),
              "the network cannot be written as C code: a weight is not a finite number");

    // Below a connection rate of 1 the library reads the neurons that the connections name: one
    // that names a neuron of a later layer reads what the run before left there.
    const std::string later = testfiles::Replaced(
        testfiles::Replaced(good, "connection_rate=1.000000", "connection_rate=0.500000"),
        "connections (connected_to_neuron, weight)=(0, ", "connections (connected_to_neuron, weight)=(6, ");
    TBroxFann ahead(folder.Write("ahead.net", later));
    EXPECT_EQ(testfiles::Raised<Exception>([&] { FloatCCode(ahead, {"net", ""}); }),
              "neuron 3 reads neuron 6, which the run computes after it: its answers depend on the run before");
}

} // namespace
