#pragma once
// Gives an overlay class a static accessor that shows it on demand:
//
//   class Banner : public ResidentOverlayObject<Banner> { ... };
//   Banner::Instance();   // the live one, shown on the overlay canvas if needed
//   Banner::Dismiss();
#include "engine/core/handle.h"
#include "ui/overlay_group.h"
#include "ui/overlay_object.h"

template <class T>
class ResidentOverlayObject : public OverlayObject {
  public:
    static T* Instance() {
        if (!instance_) {
            OverlayGroup* group = OverlayGroup::Instance();
            if (!group) return nullptr;
            instance_ = group->Get<T>();
            if (!instance_) instance_ = group->Show<T>(nullptr);
        }
        return instance_.Get();
    }
    static bool Exists() { return static_cast<bool>(instance_); }
    static void Dismiss() {
        if (!Exists()) return;
        if (OverlayGroup* group = OverlayGroup::Instance()) group->Dismiss<T>(0.0f);
        instance_.Reset();
    }

  private:
    static inline engine::Ref<T> instance_;
};
