#pragma once
// The detergent catalogue and the stage being played, read by every part of
// the mix mini-game, and the colour of the mixed liquid for given shares.
#include <memory>
#include <optional>
#include <vector>

#include "app_system/component_singleton.h"
#include "core/records/master_stage_data.h"
#include "engine/render/color.h"

namespace engine {
class Material;
class Texture2D;
}  // namespace engine

// One detergent kind. Its place in the catalogue is its kind number.
struct DetergentInfo {
    int Type = 0;  // informative; lookups go by list position
    std::shared_ptr<engine::Texture2D> Icon;
    // The kind's shape (game2/detergent_symbol_layout.h), shown on its mix-bar
    // segment so kinds are told apart without their colours; none for kind 0.
    std::shared_ptr<engine::Texture2D> Symbol;
    engine::Color BarColor = engine::Color::White();
    engine::Color LiquidColor = engine::Color::White();
    std::vector<std::shared_ptr<engine::Material>> BottleMaterialList;
};

class Game2DataManager : public app_system::ComponentSingleton<Game2DataManager> {
  public:
    static constexpr int MAX_DETERGENT_NUM = 3;

    // Entry 0 is the empty slot's look.
    std::vector<DetergentInfo> detergentInfoList;

    const std::optional<MasterGame2StageData>& StageData() const { return stageData; }
    void SetStageData(std::optional<MasterGame2StageData> data) { stageData = std::move(data); }

    // Slots whose kind is above 0, counted over the three slots independently.
    int UseDetergentNum() const;
    // The kind of slot 0..2 of the stage (0 without a stage).
    int TypeOf(int slot) const;
    // The target share of slot 0..2 of the stage (0 without a stage).
    float RateOf(int slot) const;

    const DetergentInfo& GetDetergentInfo(int type) const;
    engine::Color GetLiquidColor(int type) const;
    // Weighted sum of the first n slots' liquid colours, brightened by 1.0,
    // 1.1 or 1.2 for one, two or three detergents, alpha 0.75, unclamped.
    // Opaque black without a stage or without a used slot.
    engine::Color GetMixedLiquidColor(float rate1, float rate2, float rate3) const;

  private:
    std::optional<MasterGame2StageData> stageData;
};
