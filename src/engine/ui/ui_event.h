#pragma once
// Events of UI controls, with two listener lists:
//  - persistent listeners, wired by scene builders and prefabs (what a scene
//    file would store); they stay for the life of the control;
//  - run-time listeners added by code; RemoveAllListeners drops only these.
// Invoke calls the persistent listeners, then the run-time ones, each list in
// the order added. Listeners added or removed during an Invoke take effect
// from the next one.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UIEvent {
  public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        runtime_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    bool RemoveListener(int id) {
        for (auto it = runtime_.begin(); it != runtime_.end(); ++it) {
            if (it->id == id) {
                runtime_.erase(it);
                return true;
            }
        }
        return false;
    }
    void RemoveAllListeners() { runtime_.clear(); }

    int AddPersistentListener(Listener listener) {
        persistent_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
    int GetRuntimeListenerCount() const { return static_cast<int>(runtime_.size()); }

    void Invoke(Args... args) const {
        const auto persistent = persistent_;
        const auto runtime = runtime_;
        for (const auto& e : persistent)
            if (e.fn) e.fn(args...);
        for (const auto& e : runtime)
            if (e.fn) e.fn(args...);
    }

  private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> persistent_;
    std::vector<Entry> runtime_;
    int nextId_ = 1;
};

}  // namespace engine
