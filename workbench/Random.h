#pragma once
// The workbench's own random numbers, the same on every platform and C library: splits and
// folds drawn from a seed give identical files everywhere. The C library's rand() and the
// standard library's distributions are not used: their outputs differ between libraries.
//
// The generator is SplitMix64 (Steele, Lea and Flood, "Fast splittable pseudorandom number
// generators", 2014): a 64-bit state that starts as the seed and advances by 0x9E3779B97F4A7C15
// per draw; each draw mixes the new state by
//   z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;  z = (z ^ (z >> 27)) * 0x94D049BB133111EB;  z ^ (z >> 31)
// (all arithmetic modulo 2^64). Below(n) draws uniformly from 0..n-1 without bias by Lemire's
// method ("Fast random integer generation in an interval", 2019) on the draws' upper 32 bits.
// Shuffle is the Fisher-Yates shuffle from the last item down: item i (n-1 down to 1) swaps
// with item Below(i + 1).

#include <cstdint>
#include <span>
#include <utility>

class TRandom {
public:
    explicit TRandom(std::uint64_t seed) : FState(seed) {}

    std::uint64_t Next()
    {
        std::uint64_t z = (FState += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }

    // Uniform in 0..n-1, for n of at least 1.
    std::uint32_t Below(std::uint32_t n)
    {
        std::uint64_t product = Upper() * std::uint64_t{n};
        auto low = static_cast<std::uint32_t>(product);
        if (low < n) {
            // The products that would favour some results: drawn again.
            const std::uint32_t threshold = static_cast<std::uint32_t>(-n) % n;
            while (low < threshold) {
                product = Upper() * std::uint64_t{n};
                low = static_cast<std::uint32_t>(product);
            }
        }
        return static_cast<std::uint32_t>(product >> 32);
    }

    // For at most 2^32 - 1 items (a data set's samples are counted in 32 bits).
    template <typename T>
    void Shuffle(std::span<T> items)
    {
        for (std::size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[Below(static_cast<std::uint32_t>(i))]);
    }

private:
    std::uint64_t Upper() { return Next() >> 32; }

    std::uint64_t FState;
};
