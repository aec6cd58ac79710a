#include "engine/random/random.h"

#include <random>

namespace engine {

namespace {
std::mt19937_64& Generator() {
    static std::mt19937_64 gen{std::random_device{}()};
    return gen;
}
uint64_t g_draws = 0;
// An unbiased draw in [0, range), range >= 1: Lemire's nearly divisionless
// method on the 64-bit stream, which is what GCC's std::uniform_int_distribution
// does with this generator. The standard leaves that algorithm to each library
// and the browser's draws otherwise, so a seed would give the page other games,
// stages and garments than the desktop.
uint64_t Below(uint64_t range) {
    ++g_draws;
    std::mt19937_64& g = Generator();
    unsigned __int128 product = static_cast<unsigned __int128>(g()) * range;
    auto low = static_cast<uint64_t>(product);
    if (low < range) {
        const uint64_t threshold = (0 - range) % range;
        while (low < threshold) {
            product = static_cast<unsigned __int128>(g()) * range;
            low = static_cast<uint64_t>(product);
        }
    }
    return static_cast<uint64_t>(product >> 64);
}
}  // namespace

void Random::Seed(uint64_t seed) {
    Generator().seed(seed);
    g_draws = 0;
}

void Random::SeedFromEntropy() {
    std::random_device rd;
    g_draws = 0;
    Generator().seed((static_cast<uint64_t>(rd()) << 32) ^ rd());
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widths and offsets wrap as the standard library's do (min may be negative).
    const uint64_t range = static_cast<uint64_t>(max - 1) - static_cast<uint64_t>(min) + 1;
    return static_cast<int>(Below(range) + static_cast<uint64_t>(min));
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    // Draw on a closed grid so that both bounds can come up.
    constexpr uint32_t kSteps = 1u << 24;
    float t = static_cast<float>(Below(uint64_t{kSteps} + 1)) / static_cast<float>(kSteps);
    return min + (max - min) * t;
}

float Random::Value() {
    return Range(0.0f, 1.0f);
}

uint64_t Random::Draws() {
    return g_draws;
}

}  // namespace engine
