/*
 * Walks an object tree by recursion, setting each object's layer before its children's; null ends
 * a branch.
 */
#include "app_system/scene_object_helper.h"

#include "engine/core/game_object.h"

namespace app_system {

void SceneObjectHelper::SetLayerRecursively(engine::GameObject* obj, int layer) {
    if (obj == nullptr) return;
    obj->SetLayer(layer);
    for (const auto& child : obj->Children()) SetLayerRecursively(child.get(), layer);
}

}  // namespace app_system
