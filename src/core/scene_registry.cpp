#include "core/scene_registry.h"

#include <algorithm>

#include "engine/core/world.h"

// One builder per scene, each in the builder file next to its components.
void BuildMainScene(engine::Scene& scene);
void BuildTitleScene(engine::Scene& scene);
void BuildGameScene(engine::Scene& scene);
void BuildGame1Scene(engine::Scene& scene);
void BuildGame2Scene(engine::Scene& scene);
void BuildGame3Scene(engine::Scene& scene);
void BuildGame4Scene(engine::Scene& scene);
void BuildGame5Scene(engine::Scene& scene);

void RegisterGameScenes(engine::World& world) {
    world.RegisterScene("Main", BuildMainScene);
    world.RegisterScene("Title", BuildTitleScene);
    world.RegisterScene("Game", BuildGameScene);
    world.RegisterScene("Game1_CatchTheLaundry", BuildGame1Scene);
    world.RegisterScene("Game2_MixDetergent", BuildGame2Scene);
    world.RegisterScene("Game3_IronTheLaundry", BuildGame3Scene);
    world.RegisterScene("Game4_ThrowHanger", BuildGame4Scene);
    world.RegisterScene("Game5_RemoveStains", BuildGame5Scene);
}

namespace {
std::vector<ResidentPart>& Parts() {
    static std::vector<ResidentPart> parts;
    return parts;
}
}  // namespace

void AddResidentPart(ResidentPart part) {
    if (part && std::find(Parts().begin(), Parts().end(), part) == Parts().end())
        Parts().push_back(part);
}

const std::vector<ResidentPart>& ResidentParts() {
    return Parts();
}
