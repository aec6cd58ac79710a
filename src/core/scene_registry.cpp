#include "core/scene_registry.h"

#include <algorithm>

#include "core/mini_games.h"
#include "engine/core/world.h"

// One builder per scene, each in the builder file next to its components.
void BuildMainScene(engine::Scene& scene);
void BuildTitleScene(engine::Scene& scene);
void BuildGameScene(engine::Scene& scene);

void RegisterGameScenes(engine::World& world) {
    world.RegisterScene("Main", BuildMainScene);
    world.RegisterScene("Title", BuildTitleScene);
    world.RegisterScene("Game", BuildGameScene);
    for (const MiniGame& game : MiniGames()) world.RegisterScene(game.sceneName, game.buildScene);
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
