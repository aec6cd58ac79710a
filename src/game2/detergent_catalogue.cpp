#include "game2/detergent_catalogue.h"

#include <iterator>
#include <string>

#include "core/records/master_stage_data.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "game2/detergent_symbol_layout.h"

namespace {

struct Kind {
    engine::Color bar;     // segment and fill on the mix bar
    engine::Color liquid;  // the poured liquid
};

// Colours chosen to stay apart when mixed: the mix of any two still reads
// as a blend of both.
const Kind KINDS[] = {
    {{0.86f, 0.88f, 0.92f}, {0.80f, 0.86f, 0.95f}},  // 0 empty slot
    {{1.00f, 0.44f, 0.69f}, {1.00f, 0.38f, 0.66f}},  // 1 floral pink
    {{0.31f, 0.72f, 1.00f}, {0.22f, 0.62f, 1.00f}},  // 2 ocean blue
    {{0.49f, 0.88f, 0.35f}, {0.42f, 0.86f, 0.30f}},  // 3 herbal green
    {{1.00f, 0.82f, 0.25f}, {1.00f, 0.84f, 0.18f}},  // 4 lemon yellow
    {{0.66f, 0.45f, 1.00f}, {0.60f, 0.36f, 0.98f}},  // 5 lavender purple
};
static_assert(std::size(KINDS) == MasterGame2StageData::KIND_COUNT,
              "the stage tables name as many kinds as the catalogue has");
static_assert(std::size(KINDS) == detergent_symbol::KIND_COUNT,
              "every kind poured has a symbol of its own");

}  // namespace

std::vector<DetergentInfo> DetergentCatalogue() {
    std::vector<DetergentInfo> list;
    int type = 0;
    for (const Kind& k : KINDS) {
        DetergentInfo info;
        info.Type = type;
        info.Icon = engine::Texture2D::Load("Textures/Detergent/icon_" + std::to_string(type));
        info.BarColor = k.bar;
        info.LiquidColor = k.liquid;
        if (type > 0) {
            info.Symbol =
                engine::Texture2D::Load("Textures/Detergent/symbol_" + std::to_string(type));
            auto body =
                std::make_shared<engine::Material>("Standard", "bottle_" + std::to_string(type));
            body->SetMainTexture(
                engine::Texture2D::Load("Textures/Detergent/bottle_" + std::to_string(type)));
            body->SetFloat("_Glossiness", 0.6f);
            info.BottleMaterialList = {body};
        }
        list.push_back(std::move(info));
        ++type;
    }
    return list;
}
