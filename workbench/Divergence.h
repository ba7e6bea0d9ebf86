#pragma once
// A network whose training diverged holds weights or an error that are not finite numbers. It
// may still be shown (the error text says NAN), but no command saves it in place of a file.

#include "BroxFann.h"

#include <cmath>
#include <cstdint>
#include <optional>

// Raises Exception when net diverged; byEpoch: the first epoch count at which that was seen.
void RefuseDiverged(const TBroxFann& net, std::optional<std::int64_t> byEpoch);

// The first step of a training (an epoch count, or the hidden neurons added) after which its
// error was seen not to be a finite number.
class TDivergence {
public:
    // The error after step steps.
    void See(std::int64_t step, float mse)
    {
        if (!FFirst && !std::isfinite(mse)) FFirst = step;
    }
    std::optional<std::int64_t> First() const { return FFirst; }
    // Raises Exception when net diverged, naming the first step seen.
    void Refuse(const TBroxFann& net) const { RefuseDiverged(net, FFirst); }

private:
    std::optional<std::int64_t> FFirst;
};
