// Classification reports: a hand-written network whose answers are known gives a known confusion
// matrix and scores, in the same pass as the test; the decision rule's ties, thresholds and
// answers that are no numbers. (Their text and JSON are tovrim-cli's: tests/cli/ClassReportTextTest.)

#include "BroxFann.h"
#include "Classes.h"
#include "TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using testfiles::Folder;

// Two inputs, three sigmoid outputs with no hidden layer: output 0 is sigmoid(4 x0 - 2), output
// 1 sigmoid(4 x1 - 2), output 2 sigmoid(0) = 0.5. So (1, 0) answers class 0, (0, 1) class 1,
// (0, 0) class 2, and (0.5, 0.5) gives three equal outputs of 0.5.
const std::vector<float> ThreeClassWeights = {4, 0, -2, 0, 4, -2, 0, 0, 0};

// Samples (inputs, desired class) whose answers and desired classes give the matrix
//   desired 0: answered 0 three times, 2 once
//   desired 1: answered 0 twice (once by the tie), 1 twice
//   desired 2: answered 2 twice
std::string ThreeClassData()
{
    struct {
        const char* inputs;
        int desired, times;
    } rows[] = {{"1 0", 0, 3}, {"1 0", 1, 1}, {"0 1", 1, 2}, {"0 0", 2, 2}, {"0 0", 0, 1}, {"0.5 0.5", 1, 1}};
    const char* oneHot[] = {"1 0 0", "0 1 0", "0 0 1"};
    std::string text = "10 2 3\n";
    for (const auto& row : rows)
        for (int t = 0; t < row.times; ++t) text += std::string(row.inputs) + "\n" + oneHot[row.desired] + "\n";
    return text;
}

TEST(Classes, AHandWrittenNetworkGivesItsKnownConfusionMatrixInTheTestsPass)
{
    Folder folder;
    const TBroxFann net(folder.Write("three.net", testfiles::NetworkText({2, 3}, ThreeClassWeights)));
    const QString data = folder.Write("three.data", ThreeClassData());
    TClassTally tally(3, {"cat", "dog", "bird"}, net.OutputMiddle());
    const TTestResult withReport = net.TestOnFile(data, [&](auto outputs, auto desired) { tally.Add(outputs, desired); });
    const TTestResult alone = net.TestOnFile(data);
    EXPECT_EQ(withReport.MSE, alone.MSE);
    EXPECT_EQ(withReport.MaxError, alone.MaxError);
    EXPECT_TRUE(tally.DesiredOneHot());

    const TClassReport& report = tally.Report();
    EXPECT_EQ(report.confusion, (std::vector<std::uint64_t>{3, 0, 1, 2, 2, 0, 0, 0, 2}));
    EXPECT_EQ(report.samples, 10u);
    EXPECT_EQ(report.Right(), 7u);
    EXPECT_FLOAT_EQ(report.Accuracy(), 0.7f);
    const TClassScores cat = report.Scores(0), dog = report.Scores(1), bird = report.Scores(2);
    EXPECT_FLOAT_EQ(*cat.precision, 0.6f);
    EXPECT_FLOAT_EQ(*cat.recall, 0.75f);
    EXPECT_FLOAT_EQ(*cat.f1, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(*dog.precision, 1.0f);
    EXPECT_FLOAT_EQ(*dog.recall, 0.5f);
    EXPECT_FLOAT_EQ(*bird.precision, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(*bird.recall, 1.0f);
    EXPECT_FLOAT_EQ(*bird.f1, 0.8f);
    EXPECT_EQ(cat.samples + dog.samples + bird.samples, 10u);

    EXPECT_EQ(report.unanswered, (std::vector<std::uint64_t>{0, 0, 0}));
}

// One output is two classes split at the middle of the output layer's range: 0.5 for a sigmoid,
// 0 for a symmetric sigmoid; an output at the threshold is the second class.
TEST(Classes, OneOutputIsTwoClassesAtTheMiddleOfItsRange)
{
    Folder folder;
    // sigmoid(4 x - 2): 0.12 at 0, exactly 0.5 at 0.5, 0.88 at 1.
    const std::string sigmoid = testfiles::NetworkText({1, 1}, {4, -2});
    const TBroxFann net(folder.Write("one.net", sigmoid));
    EXPECT_EQ(net.OutputMiddle(), 0.5f);
    TClassTally tally(1, {}, net.OutputMiddle());
    net.TestOnFile(folder.Write("one.data", "4 1 1\n0\n0\n0.5\n0\n1\n0\n1\n1\n"),
                   [&](auto outputs, auto desired) { tally.Add(outputs, desired); });
    EXPECT_EQ(tally.Report().confusion, (std::vector<std::uint64_t>{1, 2, 0, 1}));
    EXPECT_EQ(tally.Report().classes, (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(tally.Report().threshold, 0.5f);

    // The same weights with a symmetric sigmoid (function 5): its outputs lie in -1..1.
    const TBroxFann symmetric(
        folder.Write("symmetric.net", testfiles::Replaced(sigmoid, "(2, 3, 0.5) ", "(2, 5, 0.5) ")));
    EXPECT_EQ(symmetric.OutputMiddle(), 0.0f);
    TClassTally minusOne(1, {"no", "yes"}, symmetric.OutputMiddle());
    symmetric.TestOnFile(folder.Write("symmetric.data", "3 1 1\n0\n-1\n0.5\n-1\n1\n1\n"),
                         [&](auto outputs, auto desired) { minusOne.Add(outputs, desired); });
    EXPECT_TRUE(minusOne.DesiredOneHot());
    EXPECT_EQ(minusOne.Report().confusion, (std::vector<std::uint64_t>{1, 1, 0, 1}));
}

TEST(Classes, TheLargestOutputWinsTheFirstOfEqualOnesAndNoNumberNever)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        std::vector<float> outputs;
        float threshold;
        std::optional<std::uint32_t> answer;
    } cases[] = {
        {{0.2f, 0.7f, 0.7f}, 0.5f, 1},  {{0.9f, 0.1f}, 0.5f, 0},      {{nan, 0.1f}, 0.5f, 1},
        {{-3.0f, nan, -2.0f}, 0.5f, 2}, {{nan, nan}, 0.5f, std::nullopt}, {{0.5f}, 0.5f, 1},
        {{0.49f}, 0.5f, 0},             {{-0.1f}, 0.0f, 0},           {{nan}, 0.0f, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(AnswerClass(c.outputs, c.threshold), c.answer);
}

// Answers that are no numbers are counted apart; a class never answered has no precision and no
// F1; data that is not one-hot is said so.
TEST(Classes, UnansweredSamplesAndUndefinedScoresAreShownAsSuch)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    TClassTally tally(3, {}, 0.5f);
    const std::vector<float> a = {1, 0, 0}, b = {0, 1, 0}, c = {0, 0, 1};
    tally.Add(std::vector<float>{0.9f, 0.1f, 0.1f}, a);
    tally.Add(std::vector<float>{0.9f, 0.1f, 0.1f}, b);
    tally.Add(std::vector<float>{nan, nan, nan}, c);
    const TClassReport& report = tally.Report();
    EXPECT_EQ(report.unanswered, (std::vector<std::uint64_t>{0, 0, 1}));
    EXPECT_FALSE(report.Scores(1).precision);
    EXPECT_FALSE(report.Scores(1).f1);
    EXPECT_FLOAT_EQ(*report.Scores(1).recall, 0.0f);
    EXPECT_FLOAT_EQ(*report.Scores(2).recall, 0.0f);
    EXPECT_TRUE(tally.DesiredOneHot());
    tally.Add(std::vector<float>{0.9f, 0.1f, 0.1f}, std::vector<float>{0.5f, 0.2f, 0.1f});
    EXPECT_FALSE(tally.DesiredOneHot());
}

} // namespace
