#pragma once
// Helpers on scene object trees.

namespace engine {
class GameObject;
}

namespace app_system {

class SceneObjectHelper {
  public:
    SceneObjectHelper() = delete;

    // Sets the layer of obj and of all its descendants, depth first in child
    // order. Nothing for a null object (pass Ref::Get(), which is null once
    // the object is destroyed).
    static void SetLayerRecursively(engine::GameObject* obj, int layer);
};

}  // namespace app_system
