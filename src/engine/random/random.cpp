#include "engine/random/random.h"

#include <random>

namespace engine {

namespace {
std::mt19937_64& Generator() {
    static std::mt19937_64 gen{std::random_device{}()};
    return gen;
}
}  // namespace

void Random::Seed(uint64_t seed) {
    Generator().seed(seed);
}

void Random::SeedFromEntropy() {
    std::random_device rd;
    Generator().seed((static_cast<uint64_t>(rd()) << 32) ^ rd());
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(Generator());
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    // Draw on a closed grid so that both bounds can come up.
    constexpr uint32_t kSteps = 1u << 24;
    std::uniform_int_distribution<uint32_t> d(0, kSteps);
    float t = static_cast<float>(d(Generator())) / static_cast<float>(kSteps);
    return min + (max - min) * t;
}

float Random::Value() {
    return Range(0.0f, 1.0f);
}

}  // namespace engine
