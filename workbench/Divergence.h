#pragma once
// A network whose training diverged holds weights or an error that are not finite numbers. It
// may still be shown (the error text says NAN), but no command saves it in place of a file.

#include "BroxFann.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include <QString>

// Raises Exception when net diverged; byEpoch: the first epoch count at which that was seen.
void RefuseDiverged(const TBroxFann& net, std::optional<std::int64_t> byEpoch);

// Raises Exception when net, just loaded from the file named, holds weights that are not finite:
// no training mends them, and a divergence found after it would be blamed on the training.
void RefuseNotFiniteWhenLoaded(const TBroxFann& net, const QString& name);

// The first step of a training (an epoch count, or the hidden neurons added) after which its
// error was seen not to be a finite number.
class TDivergence {
public:
    enum class TStep { Epoch, Neuron };
    explicit TDivergence(TStep step = TStep::Epoch) : FStep(step) {}
    // The error after step steps.
    void See(std::int64_t step, float mse)
    {
        if (!FFirst && !std::isfinite(mse)) FFirst = step;
    }
    std::optional<std::int64_t> First() const { return FFirst; }
    // Raises Exception when net diverged, naming the first step seen.
    void Refuse(const TBroxFann& net) const;

private:
    TStep FStep;
    std::optional<std::int64_t> FFirst;
};
