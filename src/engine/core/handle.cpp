/*
 * Hands out and recycles the slots behind handles; releasing a slot raises its generation, so old
 * handles to it stop matching.
 */
#include "engine/core/handle.h"

namespace engine {

namespace {
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> slots;
    return slots;
}
}  // namespace

std::vector<uint32_t>& HandleTable::Generations() {
    // Slot 0 is filled from the start, so the first handle acquired is index 1, generation 1.
    static std::vector<uint32_t> gens(1, 0);
    return gens;
}

Handle HandleTable::Acquire() {
    auto& gens = Generations();
    auto& free = FreeSlots();
    if (!free.empty()) {
        uint32_t index = free.back();
        free.pop_back();
        return {index, gens[index]};
    }
    gens.push_back(1);
    return {static_cast<uint32_t>(gens.size() - 1), 1};
}

void HandleTable::Release(Handle handle) {
    auto& gens = Generations();
    // Stops a repeated release from listing the slot as free twice.
    if (!IsAlive(handle)) return;
    ++gens[handle.index];  // every Ref to the old generation now reads empty
    FreeSlots().push_back(handle.index);
}

}  // namespace engine
