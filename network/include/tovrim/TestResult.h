#pragma once

#include <cstdint>
#include <vector>

// What testing a network on a data file gives.
struct TTestResult {
    float MSE = 0.0f;             // the mean squared error as the library computes it
    std::uint32_t BitFail = 0;    // outputs off by at least BitFailLimit
    float BitFailLimit = 0.0f;    // the network's own limit
    std::uint32_t Samples = 0;
    std::vector<float> MaxError;  // the largest absolute error of each output
};
