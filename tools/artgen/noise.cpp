/*
 * Turns a point and a seed into repeatable noise from 0 to 1. Fbm layers several ValueNoise calls,
 * each blending four hashed grid corners. No state is kept, so threads can call it together.
 */
#include "noise.h"

#include <cmath>

namespace artgen {

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B9u ^ x * 0x85EBCA6Bu ^ y * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

namespace {

float Lattice(int x, int y, uint32_t seed, int period) {
    if (period > 0) {
        // The second modulo handles negatives: with period 4, -1 becomes 3.
        x = ((x % period) + period) % period;
        y = ((y % period) + period) % period;
    }
    return (Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed) & 0xFFFFFF) /
           static_cast<float>(0xFFFFFF);
}

}  // namespace

float ValueNoise(glm::vec2 p, uint32_t seed, int period) {
    const float fx = std::floor(p.x);
    const float fy = std::floor(p.y);
    const int x = static_cast<int>(fx);
    const int y = static_cast<int>(fy);
    float tx = p.x - fx;
    float ty = p.y - fy;
    // This curve is flat at 0 and 1, which hides the grid lines between cells.
    tx = tx * tx * tx * (tx * (tx * 6 - 15) + 10);
    ty = ty * ty * ty * (ty * (ty * 6 - 15) + 10);
    const float a = Lattice(x, y, seed, period);
    const float b = Lattice(x + 1, y, seed, period);
    const float c = Lattice(x, y + 1, seed, period);
    const float d = Lattice(x + 1, y + 1, seed, period);
    return glm::mix(glm::mix(a, b, tx), glm::mix(c, d, tx), ty);
}

float Fbm(glm::vec2 p, uint32_t seed, int octaves, int period) {
    float sum = 0.0f;
    float amp = 0.5f;
    float norm = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * ValueNoise(p, seed + static_cast<uint32_t>(i) * 101u, period);
        norm += amp;
        p *= 2.0f;
        // The period doubles with p, so each finer octave still tiles over the same area.
        period *= 2;
        amp *= 0.5f;
    }
    // Four octaves have weights adding up to 0.9375; dividing restores the full range.
    return sum / norm;
}

}  // namespace artgen
