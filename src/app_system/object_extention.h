#pragma once
// Null tests. Scene objects are held through engine::Ref, which also reads
// empty once its object has been destroyed; everything else is a plain null test.
#include <cstddef>

#include "engine/core/handle.h"

class ObjectExtention {
  public:
    ObjectExtention() = delete;

    // Scene objects and components: null, or destroyed.
    template <typename T>
    static bool IsNull(const engine::Ref<T>& obj) {
        return obj.Get() == nullptr;
    }
    template <typename T>
    static bool IsNotNull(const engine::Ref<T>& obj) {
        return !IsNull(obj);
    }

    // Plain pointers, smart pointers and function objects.
    template <typename T>
    requires requires(const T& o) { o == nullptr; }
    static bool IsNull(const T& obj) { return obj == nullptr; }
    template <typename T>
    requires requires(const T& o) { o == nullptr; }
    static bool IsNotNull(const T& obj) { return !IsNull(obj); }
};
