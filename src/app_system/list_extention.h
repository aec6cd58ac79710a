#pragma once
// Bounds-checked list read.
#include <cstddef>
#include <ranges>

namespace app_system {

class ListExtention {
  public:
    ListExtention() = delete;

    // The item at index, or the item type's empty value when index is past the
    // end (or negative).
    template <std::ranges::random_access_range List>
    static std::ranges::range_value_t<List> Get(const List& self, int index) {
        if (index < 0 || static_cast<size_t>(index) >= std::ranges::size(self)) return {};
        return std::ranges::begin(self)[index];
    }
};

}  // namespace app_system
