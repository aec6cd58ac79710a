/*
 * Keeps the scene tree and the component lookups that run over it. Children and components are
 * held by unique_ptr, while the links to parent, scene and world own nothing. Lookups use
 * dynamic_cast, so asking for a base type also finds derived components, and those being destroyed
 * are passed over. Searches downward recurse through the children; the upward one follows the
 * parent links.
 */
#pragma once
// A scene object: name, tag, layer, active flag, one Transform, ordered
// components and ordered children. Objects own their children; scenes own
// their root objects. Create them with World::CreateGameObject (or the free
// function engine::CreateGameObject) and remove them with Destroy.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;
class World;

class GameObject : public Object {
  public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    // Initialised from this object before the private members below are, so its constructor can't
    // rely on them.
    Transform transform{*this};

    int GetLayer() const { return layer_; }
    void SetLayer(int layer);  // 0..31

    bool ActiveSelf() const { return activeSelf_; }
    // A stored result, brought up to date by RefreshActiveInHierarchy: true needs this object's
    // own flag and an active parent, or a scene for a root.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroying() const { return destroying_; }
    bool CompareTag(std::string_view t) const { return tag == t; }

    World& GetWorld() const { return world_; }
    Scene* GetScene() const { return scene_; }
    GameObject* GetParent() const { return parent_; }
    // This is the live list, not a copy; adding or removing children during a loop over it can
    // invalidate the loop's iterators.
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        // The component has no owner until AttachComponent sets it, so T's constructor must not
        // call gameObject() or transform().
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        // On an active object outside construction this calls the world's Wake, before the caller
        // can set fields through the returned pointer.
        AttachComponent(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        // Components are tried in the order they were attached, so with several matches the
        // earliest wins.
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
        return out;
    }
    // Depth first in child order, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object ends the search for its whole branch, not just for itself.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        // One vector is passed down the recursion, so an object's own matches come before those of
        // its children.
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        // Starts at this object itself and ignores whether the objects on the way up are active.
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

  private:
    friend class Transform;
    friend class World;
    friend class Scene;
    friend class Component;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
    }
    void AttachComponent(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy();

    World& world_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set when placed in a scene
    bool destroying_ = false;
};

}  // namespace engine
