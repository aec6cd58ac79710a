#include "minigame/garment_copy.h"

#include "engine/log/log.h"
#include "engine/random/random.h"

engine::GameObject* CopyRandomGarment(const std::vector<engine::Prefab>& templates,
                                      engine::Transform* parent, const std::string& owner) {
    if (templates.empty()) {
        engine::Log::Error(owner + " has no garment");
        return nullptr;
    }
    const int i = engine::Random::Range(0, static_cast<int>(templates.size()));
    engine::GameObject* copy = engine::Instantiate(templates[static_cast<size_t>(i)]);
    const glm::vec3 local = copy->transform.localPosition;
    copy->transform.SetParent(parent);
    copy->transform.localPosition = local;
    return copy;
}
