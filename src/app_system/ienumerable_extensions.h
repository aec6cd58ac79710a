#pragma once
// Arg-min / arg-max over a sequence.
#include <cassert>
#include <iterator>
#include <ranges>
#include <utility>

class IEnumerableExtensions {
  public:
    IEnumerableExtensions() = delete;

    // The first element (in sequence order) whose selected value is the
    // smallest. The sequence must not be empty.
    template <std::ranges::forward_range Range, typename Selector>
    static std::ranges::range_value_t<Range> FindMin(Range&& self, Selector selector) {
        return FindBest(self, selector, [](const auto& a, const auto& b) { return a < b; });
    }

    // The first element whose selected value is the largest. The sequence must
    // not be empty.
    template <std::ranges::forward_range Range, typename Selector>
    static std::ranges::range_value_t<Range> FindMax(Range&& self, Selector selector) {
        return FindBest(self, selector, [](const auto& a, const auto& b) { return b < a; });
    }

  private:
    // Replacing only on a strictly better value keeps the first of equal ones.
    template <typename Range, typename Selector, typename Better>
    static std::ranges::range_value_t<Range> FindBest(Range& self, Selector& selector,
                                                      Better better) {
        auto it = std::ranges::begin(self);
        const auto last = std::ranges::end(self);
        assert(it != last && "FindMin/FindMax of an empty sequence");
        std::ranges::range_value_t<Range> best = *it;
        auto bestValue = selector(best);
        for (++it; it != last; ++it) {
            auto value = selector(*it);
            if (better(value, bestValue)) {
                best = *it;
                bestValue = std::move(value);
            }
        }
        return best;
    }
};
