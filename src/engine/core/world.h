#pragma once
// The world runs the frame. It owns the loaded scenes (the active one and the
// persistent one that holds objects surviving scene loads), the timed
// sequences, time, input and screen state, and the engine systems.
//
// One frame (Step):
//   1. time advances, input snapshot from the pending pointer events
//   2. systems' PreUpdate (UI event dispatch)
//   3. Start of components that have not started
//   4. fixed physics steps: components' FixedUpdate, then systems' FixedStep
//      (which deliver contact callbacks)
//   5. Update, in hierarchy order
//   6. sequences waiting on frames, seconds or conditions resume
//   7. LateUpdate, then systems' LateUpdate (animators, particles, tweens)
//   8. systems' Render, then sequences waiting for the end of the frame resume
//   9. deferred destruction, then a requested scene load
// Only one world is current at a time (tests make their own).
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/system.h"
#include "engine/input/input.h"
#include "engine/sequence/sequence.h"
#include "engine/time/time.h"

namespace engine {

struct SequenceRecord {
    uint64_t id = 0;
    Ref<Component> owner;
    Sequence::Handle root;
    std::coroutine_handle<> leaf;  // innermost suspended coroutine
    WaitKind kind = WaitKind::None;
    int readyFrame = 0;    // Frames: resume when frameCount >= readyFrame
    int startFrame = 0;    // frame in which the wait began
    double readyTime = 0;  // Seconds / SecondsRealtime
    std::function<bool()> condition;
    CustomWait* custom = nullptr;
    bool running = false;
    bool stopped = false;
    bool done = false;
};

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* TryCurrent();
    void MakeCurrent();

    TimeState time;
    InputState input;
    ScreenState screen;

    // --- Frame ---
    // With draw false the systems' Render pass is left out: a step that the
    // game's logic takes but nobody will see (the page catching up).
    void Step(double unscaledDelta, bool draw = true);
    // Asks the run loop to stop after the current frame with this exit code.
    void Quit(int exitCode) {
        quitRequested_ = true;
        exitCode_ = exitCode;
    }
    bool IsQuitRequested() const { return quitRequested_; }
    // Set by the run loop while the game is in the background (focus lost):
    // no frames run then, and the audio output goes silent.
    void SetPaused(bool paused) { paused_ = paused; }
    bool IsPaused() const { return paused_; }
    int ExitCode() const { return exitCode_; }

    // --- Scenes ---
    void RegisterScene(const std::string& name, SceneBuilder builder);
    // Forgets a scene name (a build without that scene); loading it then fails.
    void UnregisterScene(const std::string& name);
    bool HasScene(const std::string& name) const;
    std::vector<std::string> SceneNames() const;
    // Replaces the active scene at the end of the frame.
    void LoadScene(const std::string& name);
    // A LoadScene waits for the end of this frame.
    bool IsSceneLoadPending() const { return loadRequested_; }
    // Replaces the active scene now (start-up and tests).
    bool LoadSceneNow(const std::string& name);
    Scene* GetActiveScene() const { return active_.get(); }
    Scene& GetPersistentScene() { return persistent_; }
    // Called after each scene load with the new scene's name.
    int AddSceneLoadedListener(std::function<void(const std::string&)> listener);
    void RemoveSceneLoadedListener(int id);

    // --- Objects ---
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DontDestroyOnLoad(GameObject* object);
    // Objects built between these calls wake up together at the end, so that
    // builders can set fields before Awake runs. Calls nest.
    void BeginConstruction();
    void EndConstruction();

    // Walks every object of the loaded scenes, active scene first, depth first.
    void ForEachObject(const std::function<void(GameObject&)>& visit, bool includeInactive);
    // First active object with this tag, or nothing.
    GameObject* FindWithTag(std::string_view tag);
    // First live component of type T on an active object of the loaded scenes.
    template <class T>
    T* FindFirst() {
        T* found = nullptr;
        FindFirstImpl([&](Component& c) {
            if (auto* t = dynamic_cast<T*>(&c)) found = t;
            return found != nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindAll() {
        std::vector<T*> out;
        FindFirstImpl([&](Component& c) {
            if (auto* t = dynamic_cast<T*>(&c)) out.push_back(t);
            return false;
        });
        return out;
    }

    // --- Systems ---
    template <class T>
    T& GetSystem() {
        auto it = systems_.find(typeid(T));
        if (it == systems_.end()) {
            auto owned = std::make_unique<T>();
            T& ref = *owned;
            AddSystem(typeid(T), std::move(owned));
            return ref;
        }
        return static_cast<T&>(*it->second);
    }
    template <class T>
    T* FindSystem() {
        auto it = systems_.find(typeid(T));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // --- Sequences ---
    SequenceHandle StartSequence(Component& owner, Sequence sequence);
    void StopSequence(SequenceHandle handle);
    bool IsRunning(SequenceHandle handle) const;
    void StopSequencesOf(const Component& owner);
    size_t RunningSequenceCount() const;

  private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    void AddSystem(std::type_index type, std::unique_ptr<System> system);
    void ForEachSystem(const std::function<void(System&)>& hook);
    void FindFirstImpl(const std::function<bool(Component&)>& match);
    void PlaceRoot(std::unique_ptr<GameObject> object, Scene& scene, int index = -1);
    std::unique_ptr<GameObject> Detach(GameObject& object);
    void Wake(Component& component);
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void QueueStart(Component& component);
    void RunStarts();
    void RunUpdates(int phase);
    void ResumeSequences(bool endOfFrame);
    void ResumeRecord(SequenceRecord& record);
    void FreeFinishedSequences();
    void ProcessDestroyQueue();
    void DestroyNow(GameObject& object);
    void TearDownObject(GameObject& object);
    void TearDownComponent(Component& component);
    void UnloadActiveScene();

    static World* current_;
    bool quitRequested_ = false;
    bool paused_ = false;
    int exitCode_ = 0;
    double fixedAccumulator_ = 0;

    std::unordered_map<std::string, SceneBuilder> builders_;
    std::unique_ptr<Scene> active_;
    Scene persistent_{"DontDestroyOnLoad"};
    std::string pendingLoad_;
    bool loadRequested_ = false;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> sceneListeners_;
    int nextListener_ = 1;

    int constructionDepth_ = 0;
    std::vector<Ref<GameObject>> constructed_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<Component*> updateBuffer_;

    std::unordered_map<std::type_index, std::unique_ptr<System>> systems_;
    std::vector<System*> orderedSystems_;

    std::vector<std::unique_ptr<SequenceRecord>> sequences_;
    std::unordered_map<uint64_t, SequenceRecord*> sequenceById_;
    uint64_t nextSequenceId_ = 1;
    bool sequencesDirty_ = false;
};

// Shorthands on the current world.
inline GameObject* CreateGameObject(std::string name, Transform* parent = nullptr) {
    return World::Current().CreateGameObject(std::move(name), parent);
}
inline void Destroy(GameObject* object) {
    World::Current().Destroy(object);
}
inline void Destroy(Component* component) {
    World::Current().Destroy(component);
}
inline void DontDestroyOnLoad(GameObject* object) {
    World::Current().DontDestroyOnLoad(object);
}
inline void LoadScene(const std::string& name) {
    World::Current().LoadScene(name);
}
template <class T>
T* FindFirstComponent() {
    return World::Current().FindFirst<T>();
}

// Templates are factories: a prefab is a function that builds an object tree
// under a parent and returns its root. Instantiate wakes the tree up once the
// prefab has set its fields.
using Prefab = std::function<GameObject*(Transform* parent)>;
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);

}  // namespace engine
