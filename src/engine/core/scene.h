#pragma once
// A loaded scene: a name and its root objects in order. Scenes are made by
// builders registered by name; a builder creates the scene's objects and sets
// their fields, and the objects wake up (Awake, OnEnable) once it returns.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

class Scene {
  public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& GetName() const { return name_; }
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
    // Root object by name, or a "root/child/..." path.
    GameObject* Find(std::string_view path) const;

  private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

using SceneBuilder = std::function<void(Scene&)>;

}  // namespace engine
