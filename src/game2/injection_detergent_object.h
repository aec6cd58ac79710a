#pragma once
// Pours the stage's detergents while their buttons are held: every
// `injectionWaitTime` a held slot creates `instantiateNum` drops at its
// spout, until `maxLiquidNum` drops have been made in all. It also probes
// the fill line and the overflow line each frame. The scene drives it
// through ProcUpdate during the mixing phase only.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/render/color.h"
#include "game2/game2_data_manager.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine
class WaterLevelPoint;

class InjectionDetergentObject : public engine::Component {
  public:
    static constexpr int SLOTS = Game2DataManager::MAX_DETERGENT_NUM;

    engine::Transform* Root = nullptr;  // new drops are created under it
    engine::Prefab metaballBase;        // builds one drop (with DetergentMetaballObject)
    std::vector<engine::Transform*> injectionStartPositionList;  // the three spouts
    float injectionWaitTime = 0.1f;
    std::vector<std::shared_ptr<engine::Material>> detergentMat;  // liquid of slots 1..3
    std::shared_ptr<engine::Material> mixedDetergentMat;
    std::vector<WaterLevelPoint*> clearWaterLevelList;
    std::vector<engine::MeshRenderer*> clearWaterLevelMeshList;
    std::vector<WaterLevelPoint*> overWaterLevelList;
    std::vector<engine::MeshRenderer*> overWaterLevelMeshList;
    std::vector<engine::GameObject*> bottleList;
    std::vector<engine::MeshRenderer*> bottleModelList;
    std::shared_ptr<engine::Material> waterLevelClearMat;
    std::shared_ptr<engine::Material> waterLevelOverMat;
    std::shared_ptr<engine::Material> waterLevelMat;
    int instantiateNum = 2;
    int maxLiquidNum = 390;

    int detergentNum = 0;
    std::array<bool, SLOTS> isInjectionDetergents{};
    std::array<float, SLOTS> injectionTimes{};
    std::vector<engine::Transform*> startPositionList;
    std::vector<engine::GameObject*> currentBottleList;
    std::vector<engine::MeshRenderer*> currentBottleModelList;
    std::function<void(int slot, int delta)> callbackMix;
    int liquidNum = 0;  // drops created so far; never decreases

    bool IsClearWaterLevel() const { return isClearWaterLevel; }
    bool IsOverWaterLevel() const { return isOverWaterLevel; }
    bool IsInjectionMax() const { return liquidNum >= maxLiquidNum; }

    // Picks spouts and bottles for the stage in Game2DataManager and colours
    // the liquid materials; once, after the stage is set.
    void Setup(std::function<void(int slot, int delta)> callback);
    // One frame of pouring and level checks.
    void ProcUpdate(float deltaTime);
    void SetInjection(int index, bool enable);
    void SetMixedColor(const engine::Color& color);
    void OnMix(int index);
    void OnSeparation(int index);

  private:
    void CreateDrop(int slot);
    static bool CheckLevel(const std::vector<WaterLevelPoint*>& probes,
                           const std::vector<engine::MeshRenderer*>& markers,
                           const std::shared_ptr<engine::Material>& reached,
                           const std::shared_ptr<engine::Material>& notReached);

    bool isClearWaterLevel = false;
    bool isOverWaterLevel = false;
};
