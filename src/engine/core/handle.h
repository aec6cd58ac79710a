#pragma once
// Weak handles. Every engine object (scene object, component) takes a slot in
// one table; a Ref<T> keeps the slot and its generation and reads empty once
// the object has been destroyed, which is how game code asks "does it still
// exist?". Main thread only.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

struct Handle {
    uint32_t index = 0;  // 0 is never a live slot
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

class HandleTable {
  public:
    static Handle Acquire();
    static void Release(Handle handle);
    static bool IsAlive(Handle handle) {
        auto& gens = Generations();
        return handle.index != 0 && handle.index < gens.size() &&
               gens[handle.index] == handle.generation;
    }

  private:
    static std::vector<uint32_t>& Generations();
};

// Base of everything a Ref can point at.
class Object {
  public:
    Object() : handle_(HandleTable::Acquire()) {}
    virtual ~Object() { HandleTable::Release(handle_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle GetHandle() const { return handle_; }
    // A number unique to this object for the life of the process.
    uint64_t GetInstanceId() const {
        return (static_cast<uint64_t>(handle_.generation) << 32) | handle_.index;
    }

  private:
    Handle handle_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) handle_ = static_cast<const Object*>(target)->GetHandle();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return HandleTable::IsAlive(handle_) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { *this = Ref(); }

  private:
    Handle handle_{};
    T* ptr_ = nullptr;
};

}  // namespace engine
