#pragma once
// Deterministic noise for the generated art (same pictures on every build).
#include <cstdint>
#include <glm/glm.hpp>
#include <random>

namespace artgen {

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed);
// Smooth value noise in 0..1. With period > 0 it tiles every `period` units.
float ValueNoise(glm::vec2 p, uint32_t seed, int period = 0);
// Sum of octaves, normalised to 0..1.
float Fbm(glm::vec2 p, uint32_t seed, int octaves, int period = 0);

// The generators' random source: fixed seeds, so the art is stable.
class Rng {
  public:
    explicit Rng(uint32_t seed) : engine_(seed) {}
    float Range(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(engine_);
    }
    int Range(int lo, int hiExclusive) {
        return std::uniform_int_distribution<int>(lo, hiExclusive - 1)(engine_);
    }

  private:
    std::mt19937 engine_;
};

}  // namespace artgen
