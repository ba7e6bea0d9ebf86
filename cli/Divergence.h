#pragma once
// A network whose training diverged holds weights or an error that are not finite numbers. It
// may still be shown (the error text says NAN), but no command saves it in place of a file.

#include "BroxFann.h"

#include <cstdint>
#include <optional>

// Raises Exception when net diverged; byEpoch: the first epoch count at which that was seen.
void RefuseDiverged(const TBroxFann& net, std::optional<std::int64_t> byEpoch);
