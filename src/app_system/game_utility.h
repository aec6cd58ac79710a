#pragma once
// Uniform random pick from a list, on the engine's shared generator.
#include <cassert>
#include <ranges>
#include <type_traits>

#include "engine/random/random.h"

class GameUtility {
  public:
    GameUtility() = delete;

    // One item drawn uniformly, by reference into the list. The list must not
    // be empty.
    template <std::ranges::random_access_range List>
    static decltype(auto) GetRandom(const List& list) {
        const auto count = static_cast<int>(std::ranges::size(list));
        assert(count > 0 && "GetRandom of an empty list");
        return std::ranges::begin(list)[engine::Random::Range(0, count)];
    }
    // A temporary list would leave the returned reference dangling.
    template <typename List>
    requires(!std::is_lvalue_reference_v<List>) static void GetRandom(List&&) = delete;
};
