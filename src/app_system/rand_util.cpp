/*
 * Weighted picks over one integer draw from the engine's generator. IsRange reduces a percentage
 * test to a two-entry pick through GetRandomIndex, with index 0 meaning success.
 */
#include "app_system/rand_util.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/log/log.h"
#include "engine/random/random.h"

namespace app_system {

int RandUtil::GetRandomIndex(std::span<const int> weightValues) {
    int64_t sum = 0;
    for (int w : weightValues) sum += w;
    // The draw is in [1, sum]; the engine's integer range excludes its upper bound.
    const int upper = static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX - 1));
    int64_t r = engine::Random::Range(1, upper + 1);
    for (size_t i = 0; i < weightValues.size(); ++i) {
        // With weights 20 and 80, a draw of 20 picks index 0; 21 leaves 1 after subtraction and
        // picks index 1.
        if (weightValues[i] >= r) return static_cast<int>(i);
        r -= weightValues[i];
    }
    engine::Log::Error("RandUtil.GetRandomIndex() Index Error! : " + std::to_string(-1));
    return 0;
}

bool RandUtil::IsRange(int percent, int ratio) {
    const int weights[] = {percent, ratio * 100 - percent};
    return GetRandomIndex(weights) == 0;
}

std::vector<int> RandUtil::GetEqualWeights(int count, int weight) {
    // A negative count becomes 0, since the cast to size_t would turn it into a huge length.
    return std::vector<int>(static_cast<size_t>(std::max(count, 0)), weight);
}

}  // namespace app_system
