#pragma once
// Presses of the demo's training button without the window (tovrim-cli's train): each press
// trains the session's network the press's epochs, in slices so that the caller can show
// progress between them; a slice of E epochs is the same steps as E epochs in one go, and the
// error covers every step since the network was made either way.
//
//   caller: a session with its network, TPresses (how many, epochs each, the curve's interval)
//     -> after each slice: TPressSlice to the caller's hook (progress)
//     -> after each press: the caller's hook (its error text)
//     -> TPressesResult: the learning curve, where asked for, and the first epoch count whose
//        error was not finite (0: the network was so before any training)

#include "AdditionSession.h"
#include "LearningCurve.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct TPresses {
    int presses = 1;
    int epochs = 0;                // per press
    std::optional<int> curveEvery;  // a curve point every so many epochs; none: no curve
    // Epochs of a slice at most: progress is shown this often.
    static constexpr int Slice = 1000;
};

// After a slice: the press (from 1), the epochs of the press done, and of all presses.
struct TPressSlice {
    int press = 0;
    int done = 0;
    std::int64_t epochs = 0;
};

struct TPressesResult {
    std::vector<TCurvePoint> curve;           // the points, the last one at the end
    std::optional<std::int64_t> divergedBy;  // the first epoch count whose error was not finite
};

// Trains session's network (made first where it has none) presses.presses times.
TPressesResult TrainPresses(TAdditionSession& session, const TPresses& presses,
                            const std::function<void(const TPressSlice&)>& sliceDone = {},
                            const std::function<void(int press)>& pressDone = {});
