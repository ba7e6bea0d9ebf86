#pragma once
// The C generator (std::rand) that the library draws every random number from is one for the whole
// process: creating a network reseeds it from the clock and draws the starting weights,
// RandomizeWeights and InitWeights draw weights, SARPROP draws while it trains and cascade draws
// its candidates' weights. Each of these holds the one lock below for its whole sequence, from the
// seed (when there is one) to the last draw:
//
//   TGeneratorLock drawing(seed)   -> waits for any other sequence to end, then std::srand(seed)
//     -> the library's draws, no other thread's between them
//   ~TGeneratorLock                -> the next sequence may start
//
// so two jobs at once never draw from each other's sequence, and a seed gives the network that it
// gives alone. The lock is not recursive: what runs while it is held (a training's report) must
// not create a network or draw weights itself, nor wait on a thread that does.
// Not part of the wrapper's interface.

#include <mutex>
#include <optional>

class TGeneratorLock {
public:
    explicit TGeneratorLock(std::optional<unsigned> seed = std::nullopt);
    TGeneratorLock(const TGeneratorLock&) = delete;
    TGeneratorLock& operator=(const TGeneratorLock&) = delete;

private:
    std::unique_lock<std::mutex> FHeld;
};
