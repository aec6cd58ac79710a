#pragma once
// One shared random generator for the whole game. Seeded from entropy at start
// unless a seed is given (--seed), so runs can be replayed.
#include <cstdint>

namespace engine {

class Random {
  public:
    static void Seed(uint64_t seed);
    static void SeedFromEntropy();
    // Integer in [min, max): the upper bound is excluded. Returns min when max <= min.
    static int Range(int min, int max);
    // Float in [min, max]: both bounds included.
    static float Range(float min, float max);
    // Float in [0, 1].
    static float Value();
    // Draws taken since the last seed: a run that repeats takes the same
    // number by the same frame (the built-in player's trace prints it).
    static uint64_t Draws();
};

}  // namespace engine
