/*
 * Passes state changes of objects and components on to the world. An object's effective activity
 * comes from its own flag and its parent's state, and the world is told only when the result
 * changes. Scene lookup matches a root by name and leaves the rest of the path to that root's
 * transform.
 */
#include "engine/core/game_object.h"

#include "engine/core/world.h"
#include "engine/log/log.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : name(std::move(name)), world_(world) {}

GameObject::~GameObject() {
    // Children go first so that nothing points at a freed parent meanwhile.
    children_.clear();
    components_.clear();
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("A layer must be between 0 and 31");
        return;
    }
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    // A root has no parent, so being in a scene takes that place; an object outside any scene
    // stays inactive.
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : scene_ != nullptr;
    bool now = activeSelf_ && parentActive;
    if (now == activeInHierarchy_) return;
    if (now)
        world_.Activate(*this);
    else
        world_.Deactivate(*this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    // During construction waking is put off and the object is queued instead, once per attached
    // component, so it can appear in the list several times.
    if (world_.constructionDepth_ > 0) {
        world_.constructed_.push_back(this);
        return;
    }
    if (activeInHierarchy_ && !destroying_) world_.Wake(c);
}

Transform& Component::transform() const {
    return owner_->transform;
}

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Before Awake only the flag is stored; the world is not told.
    if (!awoken_ || destroying_) return;
    World& world = owner_->world_;
    if (enabled && owner_->activeInHierarchy_)
        world.EnableComponent(*this);
    else if (!enabled)
        world.DisableComponent(*this);
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    return owner_->world_.StartSequence(*this, std::move(sequence));
}

void Component::StopSequence(SequenceHandle handle) {
    owner_->world_.StopSequence(handle);
}

void Component::StopAllSequences() {
    owner_->world_.StopSequencesOf(*this);
}

GameObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& root : roots_) {
        // For "a/b/c" the root must be named "a" and its transform gets "b/c". The first root with
        // that name decides, even if the rest is not found under it.
        if (root->name != head) continue;
        if (slash == std::string_view::npos) return root.get();
        Transform* t = root->transform.Find(path.substr(slash + 1));
        return t ? &t->gameObject() : nullptr;
    }
    return nullptr;
}

}  // namespace engine
