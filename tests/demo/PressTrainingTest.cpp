// Presses of the demo's training in slices: the same network as one go, the slices and presses
// reported in order, the curve at its interval, and the first epoch whose error was not finite.

#include "PressTraining.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

namespace {

TEST(PressTraining, SlicesArePressesInOneGoWithTheirCurveAndReports)
{
    TAdditionSession sliced(4), oneGo(4);
    std::vector<std::tuple<int, int, std::int64_t>> slices;
    std::vector<int> pressed;
    const TPressesResult result = TrainPresses(
        sliced, TPresses{2, 1500, 500},
        [&](const TPressSlice& s) { slices.emplace_back(s.press, s.done, s.epochs); },
        [&](int press) {
            pressed.push_back(press);
            // The press's error is there when its hook runs.
            EXPECT_EQ(slices.back(), std::make_tuple(press, 1500, std::int64_t{1500} * press));
        });
    oneGo.Train(3000);
    EXPECT_EQ(sliced.Network().GetMSE(), oneGo.Network().GetMSE());
    EXPECT_EQ(slices, (std::vector<std::tuple<int, int, std::int64_t>>{
                          {1, 1000, 1000}, {1, 1500, 1500}, {2, 1000, 2500}, {2, 1500, 3000}}));
    EXPECT_EQ(pressed, (std::vector<int>{1, 2}));
    std::vector<std::int64_t> epochs;
    for (const TCurvePoint& p : result.curve) epochs.push_back(p.epoch);
    EXPECT_EQ(epochs, (std::vector<std::int64_t>{0, 500, 1000, 1500, 2000, 2500, 3000}));
    EXPECT_EQ(result.curve.back().mse, sliced.Network().GetMSE());
    EXPECT_FALSE(result.divergedBy);

    // No curve asked for: none kept; no epochs: the network as made, and still a press.
    TAdditionSession plain(4);
    pressed.clear();
    const TPressesResult none = TrainPresses(plain, TPresses{1, 0, std::nullopt}, {}, [&](int p) { pressed.push_back(p); });
    EXPECT_TRUE(none.curve.empty());
    EXPECT_EQ(pressed, (std::vector<int>{1}));
}

// A batch training at a learning rate near the largest float overflows within a few epochs: the
// first slice's end is the first count seen not finite.
TEST(PressTraining, NamesTheFirstEpochCountWhoseErrorWasNotFinite)
{
    TAdditionSession session(4);
    session.EnsureNetwork();
    session.Network().SetTrainingAlgorithm(TFann_train_enum::FANN_TRAIN_BATCH);
    session.Network().SetLearningRate(1e38f);
    session.Network().SetActivationFunctionOutput(TFann_activationfunc_enum::FANN_LINEAR);
    const TPressesResult result = TrainPresses(session, TPresses{2, 1200, std::nullopt});
    ASSERT_TRUE(result.divergedBy);
    EXPECT_EQ(*result.divergedBy, 1000);
    EXPECT_FALSE(std::isfinite(session.Network().GetMSE()));
}

} // namespace
