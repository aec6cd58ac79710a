#include "core/records/master_stage_data.h"

#include <fmt/format.h>

std::optional<std::string> Game2StageRowProblem(const MasterGame2StageData& row) {
    const int types[] = {row.type1, row.type2, row.type3};
    const float rates[] = {row.rate1, row.rate2, row.rate3};
    for (int slot = 0; slot < 3; ++slot) {
        if (types[slot] < 0 || types[slot] >= MasterGame2StageData::KIND_COUNT)
            return fmt::format("type{} is {}, not a detergent kind (0 to {})", slot + 1,
                               types[slot], MasterGame2StageData::KIND_COUNT - 1);
        if (rates[slot] < 0.0f)
            return fmt::format("rate{} is {}; a share can't be negative", slot + 1, rates[slot]);
    }
    return std::nullopt;
}
