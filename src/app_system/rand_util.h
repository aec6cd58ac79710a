#pragma once
// Weighted random choice on the engine's shared generator.
#include <span>
#include <vector>

namespace app_system {

class RandUtil {
  public:
    RandUtil() = delete;

    // Index drawn with probability weight[i] / sum of weights. With no positive
    // total there is nothing to draw: logs an error and returns 0.
    static int GetRandomIndex(std::span<const int> weightValues);
    // True with probability percent / (ratio * 100).
    static bool IsRange(int percent, int ratio);
    static std::vector<int> GetEqualWeights(int count, int weight);
};

}  // namespace app_system
