#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/asset_cache.h"
#include "engine/core/frame_parts.h"
#include "engine/core/heap.h"
#include "engine/log/log.h"

namespace engine {

World* World::current_ = nullptr;

World::World() : active_(std::make_unique<Scene>("Untitled")) {
    current_ = this;
    KeepLargeBlocksApart();
}

World::~World() {
    MakeCurrent();
    // Sequences first: none may resume while objects are torn down.
    for (auto& rec : sequences_) {
        rec->stopped = true;
        if (rec->root) rec->root.destroy();
        rec->root = {};
    }
    sequences_.clear();
    sequenceById_.clear();
    UnloadActiveScene();
    for (auto& root : persistent_.roots_) TearDownObject(*root);
    persistent_.roots_.clear();
    active_.reset();
    orderedSystems_.clear();
    systems_.clear();
    if (current_ == this) current_ = nullptr;
}

World& World::Current() {
    return *current_;
}
World* World::TryCurrent() {
    return current_;
}
void World::MakeCurrent() {
    current_ = this;
}

// ---------------------------------------------------------------- frame

void World::Step(double unscaledDelta, bool draw) {
    MakeCurrent();
    time.frameCount += 1;
    time.unscaledDeltaTime = static_cast<float>(unscaledDelta);
    double clamped = std::min<double>(unscaledDelta, time.maximumDeltaTime);
    double scaled = clamped * time.timeScale;
    time.deltaTime = static_cast<float>(scaled);
    time.time += scaled;
    time.unscaledTime += unscaledDelta;

    input.BeginFrame();
    ForEachSystem([](System& s) { s.PreUpdate(); });

    {
        FramePart part("starts");
        RunStarts();
    }

    fixedAccumulator_ += scaled;
    const double step = time.fixedDeltaTime;
    int steps = 0;
    while (step > 0 && fixedAccumulator_ + 1e-9 >= step) {
        if (steps == time.maximumFixedStepsPerFrame) {
            fixedAccumulator_ = std::fmod(fixedAccumulator_, step);
            break;
        }
        fixedAccumulator_ -= step;
        ++steps;
        FramePart part("fixed steps");
        RunUpdates(0);
        ForEachSystem([&](System& s) { s.FixedStep(static_cast<float>(step)); });
    }

    {
        FramePart part("updates");
        RunUpdates(1);
        ResumeSequences(false);
        RunUpdates(2);
    }
    {
        FramePart part("late systems");
        ForEachSystem([&](System& s) { s.LateUpdate(time.deltaTime); });
    }
    if (draw) {
        FramePart part("render");
        ForEachSystem([](System& s) { s.Render(); });
    }
    ResumeSequences(true);
    FreeFinishedSequences();
    ProcessDestroyQueue();
    if (loadRequested_) {
        loadRequested_ = false;
        LoadSceneNow(pendingLoad_);
    }
}

void World::RunStarts() {
    // Components woken during a Start get theirs in the same pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].Get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->live_ || c->destroying_) continue;
        c->started_ = true;
        c->Start();
    }
    startQueue_.clear();
}

void World::RunUpdates(int phase) {
    updateBuffer_.clear();
    auto collect = [&](auto& self, GameObject& o) -> void {
        if (!o.activeInHierarchy_ || o.destroying_) return;
        for (auto& c : o.components_)
            if (c->live_ && c->started_ && !c->destroying_) updateBuffer_.push_back(c.get());
        for (auto& child : o.children_) self(self, *child);
    };
    for (auto& root : active_->roots_) collect(collect, *root);
    for (auto& root : persistent_.roots_) collect(collect, *root);
    // Pointers stay valid all frame: destruction waits for the frame's end.
    for (size_t i = 0; i < updateBuffer_.size(); ++i) {
        Component* c = updateBuffer_[i];
        if (!c->live_ || c->destroying_) continue;
        switch (phase) {
            case 0:
                c->FixedUpdate();
                break;
            case 1:
                c->Update();
                break;
            default:
                c->LateUpdate();
                break;
        }
    }
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
    builders_[name] = std::move(builder);
}

void World::UnregisterScene(const std::string& name) {
    builders_.erase(name);
}

bool World::HasScene(const std::string& name) const {
    return builders_.count(name) > 0;
}

std::vector<std::string> World::SceneNames() const {
    std::vector<std::string> names;
    for (auto& [n, b] : builders_) names.push_back(n);
    std::sort(names.begin(), names.end());
    return names;
}

void World::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded: no such scene");
        return;
    }
    pendingLoad_ = name;
    loadRequested_ = true;
}

bool World::LoadSceneNow(const std::string& name) {
    MakeCurrent();
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Log::Error("Scene '" + name + "' couldn't be loaded: no such scene");
        return false;
    }
    {
        FramePart part("scene unload");
        UnloadActiveScene();
        // What only the old scene used goes past the budget now, not at the
        // next load of something new (which a scene of cached pictures never
        // does).
        AssetCache::Shared().Trim();
        ReturnFreedPages();
    }
    FramePart part("scene build");
    active_ = std::make_unique<Scene>(name);
    BeginConstruction();
    it->second(*active_);
    EndConstruction();
    auto listeners = sceneListeners_;
    for (auto& [id, l] : listeners) l(name);
    return true;
}

int World::AddSceneLoadedListener(std::function<void(const std::string&)> listener) {
    sceneListeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void World::RemoveSceneLoadedListener(int id) {
    std::erase_if(sceneListeners_, [id](auto& p) { return p.first == id; });
}

void World::UnloadActiveScene() {
    if (!active_) return;
    for (auto& root : active_->roots_)
        if (!root->destroying_) root->destroying_ = true;
    for (auto& root : active_->roots_) TearDownObject(*root);
    active_->roots_.clear();
    ProcessDestroyQueue();
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = owned.get();
    if (parent) {
        GameObject& p = parent->gameObject();
        raw->parent_ = &p;
        raw->scene_ = p.scene_;
        p.children_.push_back(std::move(owned));
    } else {
        raw->scene_ = active_.get();
        active_->roots_.push_back(std::move(owned));
    }
    if (constructionDepth_ > 0) constructed_.push_back(raw);
    raw->activeInHierarchy_ =
        raw->activeSelf_ && (raw->parent_ ? raw->parent_->activeInHierarchy_ : true);
    return raw;
}

void World::PlaceRoot(std::unique_ptr<GameObject> object, Scene& scene, int index) {
    GameObject* raw = object.get();
    raw->parent_ = nullptr;
    std::function<void(GameObject&)> setScene = [&](GameObject& o) {
        o.scene_ = &scene;
        for (auto& c : o.children_) setScene(*c);
    };
    setScene(*raw);
    if (index < 0 || index > static_cast<int>(scene.roots_.size()))
        scene.roots_.push_back(std::move(object));
    else
        scene.roots_.insert(scene.roots_.begin() + index, std::move(object));
}

std::unique_ptr<GameObject> World::Detach(GameObject& object) {
    auto& list = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &object) {
            auto owned = std::move(*it);
            list.erase(it);
            object.parent_ = nullptr;
            return owned;
        }
    }
    return nullptr;
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->parent_) {
        Log::Warning("DontDestroyOnLoad only works for root objects");
        return;
    }
    if (object->scene_ == &persistent_) return;
    PlaceRoot(Detach(*object), persistent_);
}

void World::BeginConstruction() {
    ++constructionDepth_;
}

void World::EndConstruction() {
    if (--constructionDepth_ > 0) return;
    // Wake in creation order; a parent is always created before its children.
    auto list = std::move(constructed_);
    constructed_.clear();
    for (auto& ref : list) {
        GameObject* o = ref.Get();
        if (!o || o->destroying_) continue;
        bool active = o->activeSelf_ && (o->parent_ ? o->parent_->activeInHierarchy_ : true);
        o->activeInHierarchy_ = active;
        if (!active) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (!c.awoken_) Wake(c);
        }
    }
}

void World::Wake(Component& c) {
    c.awoken_ = true;
    c.Awake();
    if (c.enabled_ && !c.destroying_ && c.owner_->activeInHierarchy_) EnableComponent(c);
}

void World::EnableComponent(Component& c) {
    if (c.live_) return;
    c.live_ = true;
    c.OnEnable();
    QueueStart(c);
}

void World::DisableComponent(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    c.OnDisable();
}

void World::QueueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.push_back(&c);
}

void World::Activate(GameObject& o) {
    o.activeInHierarchy_ = true;
    if (constructionDepth_ > 0) {
        constructed_.push_back(&o);
    } else {
        for (size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (c.destroying_) continue;
            if (!c.awoken_)
                Wake(c);
            else if (c.enabled_ && o.activeInHierarchy_)
                EnableComponent(c);
        }
    }
    for (size_t i = 0; i < o.children_.size(); ++i) {
        GameObject& child = *o.children_[i];
        if (child.activeSelf_ && !child.activeInHierarchy_ && o.activeInHierarchy_) Activate(child);
    }
}

void World::Deactivate(GameObject& o) {
    o.activeInHierarchy_ = false;
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        DisableComponent(c);
        StopSequencesOf(c);
    }
    for (size_t i = 0; i < o.children_.size(); ++i) {
        GameObject& child = *o.children_[i];
        if (child.activeInHierarchy_) Deactivate(child);
    }
}

void World::Destroy(GameObject* object) {
    if (!object || object->destroying_) return;
    // Its sequences stop now: nothing runs on behalf of an object on its way out.
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        o.destroying_ = true;
        for (auto& c : o.components_) StopSequencesOf(*c);
        for (auto& c : o.children_) mark(*c);
    };
    mark(*object);
    destroyObjects_.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->destroying_) return;
    component->destroying_ = true;
    StopSequencesOf(*component);
    destroyComponents_.push_back(component);
}

void World::TearDownComponent(Component& c) {
    DisableComponent(c);
    StopSequencesOf(c);
    c.destroying_ = true;
    if (c.awoken_) {
        c.awoken_ = false;
        c.OnDestroy();
    }
}

void World::TearDownObject(GameObject& o) {
    o.destroying_ = true;
    bool wasActive = o.activeInHierarchy_;
    o.activeInHierarchy_ = false;
    for (size_t i = 0; i < o.components_.size(); ++i) {
        DisableComponent(*o.components_[i]);
        StopSequencesOf(*o.components_[i]);
    }
    (void)wasActive;
    for (size_t i = 0; i < o.components_.size(); ++i) TearDownComponent(*o.components_[i]);
    for (size_t i = 0; i < o.children_.size(); ++i) TearDownObject(*o.children_[i]);
}

void World::ProcessDestroyQueue() {
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& ref : components) {
            Component* c = ref.Get();
            if (!c) continue;
            TearDownComponent(*c);
            auto& list = c->owner_->components_;
            auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        }
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& ref : objects) {
            GameObject* o = ref.Get();
            if (!o) continue;
            TearDownObject(*o);
            Detach(*o);  // the returned owner frees the tree here
        }
    }
}

void World::ForEachObject(const std::function<void(GameObject&)>& visit, bool includeInactive) {
    auto walk = [&](auto& self, GameObject& o) -> void {
        if (o.destroying_) return;
        if (!includeInactive && !o.activeInHierarchy_) return;
        visit(o);
        for (size_t i = 0; i < o.children_.size(); ++i) self(self, *o.children_[i]);
    };
    for (size_t i = 0; i < active_->roots_.size(); ++i) walk(walk, *active_->roots_[i]);
    for (size_t i = 0; i < persistent_.roots_.size(); ++i) walk(walk, *persistent_.roots_[i]);
}

GameObject* World::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    auto walk = [&](auto& self, GameObject& o) -> bool {
        if (o.destroying_ || !o.activeInHierarchy_) return false;
        if (o.tag == tag) {
            found = &o;
            return true;
        }
        for (auto& child : o.children_)
            if (self(self, *child)) return true;
        return false;
    };
    for (auto& root : active_->roots_)
        if (walk(walk, *root)) return found;
    for (auto& root : persistent_.roots_)
        if (walk(walk, *root)) return found;
    return nullptr;
}

void World::FindFirstImpl(const std::function<bool(Component&)>& match) {
    auto walk = [&](auto& self, GameObject& o) -> bool {
        if (o.destroying_ || !o.activeInHierarchy_) return false;
        for (auto& c : o.components_)
            if (!c->destroying_ && match(*c)) return true;
        for (auto& child : o.children_)
            if (self(self, *child)) return true;
        return false;
    };
    for (auto& root : active_->roots_)
        if (walk(walk, *root)) return;
    for (auto& root : persistent_.roots_)
        if (walk(walk, *root)) return;
}

void World::ForEachSystem(const std::function<void(System&)>& hook) {
    // By index: a hook may create a system (the first animator of a dialog a
    // click opens); the newcomer joins from the next hook on.
    for (size_t i = 0; i < orderedSystems_.size(); ++i) hook(*orderedSystems_[i]);
}

void World::AddSystem(std::type_index type, std::unique_ptr<System> system) {
    System* raw = system.get();
    systems_[type] = std::move(system);
    orderedSystems_.push_back(raw);
    std::stable_sort(orderedSystems_.begin(), orderedSystems_.end(),
                     [](System* a, System* b) { return a->Order() < b->Order(); });
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    World& world = World::Current();
    world.BeginConstruction();
    GameObject* root = prefab(parent);
    world.EndConstruction();
    return root;
}

}  // namespace engine
