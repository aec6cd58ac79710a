#pragma once
// The single live instance of a scene component type. The instance is found
// lazily in the loaded scenes and forgotten when any component of the type is
// destroyed, so a service that is re-created is found again.
#include "engine/core/world.h"

namespace app_system {

template <class T>
class ComponentSingleton : public engine::Component {
  public:
    static T* Instance() {
        if (!instance_) {
            engine::World* world = engine::World::TryCurrent();
            if (!world) return nullptr;
            instance_ = world->FindFirst<T>();
        }
        return instance_.Get();
    }

    void Awake() override { ClaimInstance(); }
    void OnDestroy() override { instance_.Reset(); }

  protected:
    // The single-instance check run at creation: a newcomer destroys itself
    // when another instance is already the one. Returns whether this is it.
    bool ClaimInstance() {
        if (Instance() != static_cast<T*>(this)) {
            engine::Destroy(this);
            return false;
        }
        return true;
    }

  private:
    static inline engine::Ref<T> instance_;
};

}  // namespace app_system
