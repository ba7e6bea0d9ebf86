// The demo's session (a press of "学習", "加算") without a window.

#include "AdditionSession.h"
#include "DecimalSeparator.h"
#include "NumberTexts.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <sstream>

namespace {

TEST(AdditionSession, AddDoesNothingBeforeTraining)
{
    TAdditionSession session;
    // Not even the texts are read: a text that is not a number raises nothing.
    EXPECT_EQ(session.Add("", "abc"), std::nullopt);
    EXPECT_FALSE(session.HasNetwork());
}

// One whole press from a fixed start: the network learns to add. (About 5% of random starts
// miss a sum or two after one press, so only a seeded start is asserted on.)
TEST(AdditionSession, PressThenAddAnswersTheSum)
{
    const DecimalSeparator dot(u'.');
    TAdditionSession session(1);
    session.Train();
    const QString error = session.ErrorText();
    EXPECT_EQ(error.size(), 9);
    EXPECT_TRUE(error.startsWith("0.00")) << error.toStdString();
    // All 121 sums are right.
    for (const TSample& s : AdditionTask().Samples())
        EXPECT_EQ(session.Add(QString::number(s.a), QString::number(s.b)), QString::number(s.a + s.b))
            << s.a << "+" << s.b;
    EXPECT_EQ(session.Add(" 10 ", "10"), "20");
    // Every answer lies in 0..20, whatever the addends.
    EXPECT_EQ(session.Add("100", "100"), "20");

    QImage bitmap;
    session.Draw(bitmap);
    EXPECT_EQ(bitmap.size(), QSize(600, 400));
}

// The error covers every step since creation: a second press of one epoch, after a first,
// shows the same error as one network trained two epochs in one press.
TEST(AdditionSession, SecondPressTrainsTheSameNetworkFurther)
{
    TAdditionSession twice(5), once(5);
    twice.Train(1);
    twice.Train(1);
    once.Train(2);
    EXPECT_EQ(twice.ErrorText(), once.ErrorText());
    const TBroxFann* first = &twice.Network();
    twice.Train(1);
    EXPECT_EQ(&twice.Network(), first);
}

TEST(AdditionTask, AnswerTextRoundsHalvesToEven)
{
    const TTask& task = AdditionTask();
    const std::pair<float, const char*> cases[] = {
        {0.125f, "2"}, {0.375f, "8"}, {0.625f, "12"}, {0.875f, "18"}, {0.0f, "0"}, {1.0f, "20"},
        {0.35f, "7"},  {0.3474f, "7"}, {0.324f, "6"}};
    for (const auto& [output, text] : cases) EXPECT_EQ(task.AnswerText(output), text) << output;
    EXPECT_EQ(task.AnswerText(std::numeric_limits<float>::quiet_NaN()), "NAN");
    EXPECT_EQ(task.Answer(std::numeric_limits<float>::quiet_NaN()), std::nullopt);
}

// A network file whose weights make the output sigmoid(x + y) for the inputs x and y (the
// library's sigmoid with steepness 0.5 is 1 / (1 + e^(-x))), so the answer is known exactly.
TEST(AdditionSession, AddReadsTheTextsAsTenths)
{
    const DecimalSeparator dot(u'.');
    const testfiles::Folder folder;
    TAdditionSession session;
    session.SetNetwork(std::make_unique<TBroxFann>(
        folder.Write("sum.net", testfiles::NetworkText({2, 1}, {1.0f, 1.0f, 0.0f}))));
    const auto answer = [&](const char* a, const char* b) {
        return session.Add(QString::fromUtf8(a), QString::fromUtf8(b)).value().toStdString();
    };
    // 20 * sigmoid(0.25) = 11.24; sigmoid(0) = 0.5 gives 10; sigmoid(1.5) gives 16.35.
    EXPECT_EQ(answer("2.5", "0"), "11");
    EXPECT_EQ(answer("-3", "3"), "10");
    EXPECT_EQ(answer("15", "0"), "16");
    // Beyond the range of a float the input is infinite: the answer is still a text.
    EXPECT_EQ(answer("1e4000", "0"), "20");

    // The first box is read first: its text is the one named.
    EXPECT_EQ(testfiles::Raised<EConvertError>([&] { session.Add("", "x"); }), "'' は浮動小数点数ではありません");
}

TEST(AdditionSession, ErrorTextUsesTheSeparator)
{
    const DecimalSeparator comma(u',');
    EXPECT_EQ(MseText(0.000123456f), "0,0001235");
    EXPECT_EQ(MseText(0.0f), "0,0000000");
}

// The samples are the 121 sums in training order, each quotient the float nearest to it.
TEST(AdditionTask, SamplesAreTheSumsInOrder)
{
    const std::vector<TSample>& Samples = AdditionTask().Samples();
    ASSERT_EQ(Samples.size(), 121u);
    EXPECT_EQ(Samples[0].inputs, (std::array<float, 2>{0.0f, 0.0f}));
    EXPECT_EQ(Samples[1].b, 1);
    EXPECT_EQ(Samples[11].a, 1);
    const TSample& s = Samples[3 * 11 + 4];
    EXPECT_EQ(s.inputs, (std::array<float, 2>{0.3f, 0.4f}));
    EXPECT_EQ(s.outputs[0], 0.35f);
    EXPECT_EQ(Samples.back().outputs[0], 1.0f);
    EXPECT_EQ(AdditionTask().Index(3, 4), 3u * 11 + 4);
}

// The table, the answer map and the curve all read Outputs and Check: they must agree with
// what the add command answers, sample by sample.
TEST(AdditionTask, OutputsAndCheckAgreeWithTheAddCommand)
{
    const DecimalSeparator dot(u'.');
    const TTask& task = AdditionTask();
    TAdditionSession session(3);
    session.Train(300);  // part-trained: some answers right, some wrong
    const std::vector<float> outputs = task.Outputs(session.Network());
    ASSERT_EQ(outputs.size(), 121u);
    int right = 0;
    double squares = 0;
    for (const TSample& s : task.Samples()) {
        const float output = outputs[task.Index(s.a, s.b)];
        const QString added = *session.Add(QString::number(s.a), QString::number(s.b));
        EXPECT_EQ(task.AnswerText(output), added) << s.a << "+" << s.b;
        right += added == QString::number(s.a + s.b);
        squares += std::pow(double{s.outputs[0]} - output, 2);
    }
    const TTaskCheck check = task.Check(session.Network());
    EXPECT_EQ(check.right, right);
    EXPECT_GT(right, 0);
    EXPECT_LT(right, 121);
    EXPECT_FLOAT_EQ(check.mse, static_cast<float>(squares / 121));
}

// The data text is the samples, each number reading back as the sample's own float.
TEST(AdditionTask, DataTextHoldsEverySample)
{
    const TTask& task = AdditionTask();
    std::istringstream text(task.DataText());
    std::size_t count = 0, inputs = 0, outputs = 0;
    text >> count >> inputs >> outputs;
    ASSERT_EQ(count, 121u);
    EXPECT_EQ(inputs, 2u);
    EXPECT_EQ(outputs, 1u);
    for (const TSample& s : task.Samples()) {
        std::string a, b, sum;
        text >> a >> b >> sum;
        EXPECT_EQ(std::stof(a), s.inputs[0]);
        EXPECT_EQ(std::stof(b), s.inputs[1]);
        EXPECT_EQ(std::stof(sum), s.outputs[0]);
    }
    std::string rest;
    EXPECT_FALSE(text >> rest);
}

TEST(AdditionSession, DestroyFreesTheNetworkIfThereIsOne)
{
    TAdditionSession session(2);
    session.Destroy();
    EXPECT_FALSE(session.HasNetwork());
    session.Train(1);
    EXPECT_TRUE(session.HasNetwork());
    session.Destroy();
    EXPECT_FALSE(session.HasNetwork());
    EXPECT_EQ(session.Add("1", "2"), std::nullopt);
}

} // namespace
