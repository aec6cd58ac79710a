#include "ui/display_order.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace display_order {

void Stack(engine::Transform& canvas, std::vector<std::pair<engine::GameObject*, int>> entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [object, order] : entries)
        if (object && object->transform.GetParent() == &canvas)
            object->transform.SetAsFirstSibling();
}

}  // namespace display_order
