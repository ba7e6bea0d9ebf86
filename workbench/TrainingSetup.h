#pragma once
// A training's set-up: what a front-end asks to change in a network before it trains it, each
// item left as the network has it where not given. Apply gives the network all of it in one
// order, whichever command or window collected it:
//
//   algorithm -> learning rate, momentum -> hidden and output functions -> error function
//     -> scaling from the training data -> start weights -> cascade settings
//
// The functions come before the scaling, which scales the outputs to the output function's
// range; the scaling comes before the start weights, since Widrow and Nguyen's start spreads the
// weights over the inputs as the network then sees them (scaled).

#include "BroxFann.h"
#include "TrainingDataFile.h"

#include <cstdint>
#include <optional>
#include <vector>

// The weights a training starts from: random in low..high, or Widrow and Nguyen's start from the
// training data's inputs.
struct TStartWeights {
    enum class TKind { Range, WidrowNguyen };
    TKind kind = TKind::Range;
    float low = -0.5f, high = 0.5f;  // for a range; finite, low <= high
};

struct TTrainingSetup {
    std::optional<TFann_train_enum> algorithm;
    std::optional<float> learningRate, momentum;
    std::optional<TFann_activationfunc_enum> hiddenFunction, outputFunction;
    std::optional<TFann_errorfunc_enum> errorFunction;
    // From the training data as given, before any training; the network keeps it from then on.
    bool scale = false;
    std::optional<TStartWeights> startWeights;
    // Growing's settings (TCascadeSettings), the rest as the network has them.
    std::optional<std::uint32_t> maxOutEpochs, maxCandEpochs, candidateGroups;

    // Whether an item needs the training data (the scaling, Widrow and Nguyen's start).
    bool NeedsData() const;
    // Gives net the set-up in the order above. data: the training data (its inputs and outputs
    // the network's), where there is some (a new network made without any has none); a set-up
    // that NeedsData() without it raises Exception. seed: for the start weights' draw,
    // reproducible.
    // Returns the inputs that scaling put in the middle of their range, having one value
    // throughout (TBroxFann::SetScalingFromData), for the caller to say so.
    std::vector<std::uint32_t> Apply(TBroxFann& net, const TTrainingDataFile* data, std::optional<unsigned> seed) const;
};
