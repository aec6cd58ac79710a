#pragma once
// Single-instance helpers for plain classes (not scene components).
//   Singleton<T>            made once on first use, never released
//   DisposableSingleton<T>  made on first Instance(), released by Dispose()
//   ServiceProvider<T>      like DisposableSingleton, and registered with
//                           ServiceProviderManager so DisposeAll can release it
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/log/log.h"

namespace app_system {

class IDisposable {
  public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

template <class T>
class Singleton {
  public:
    static T& Instance() {
        static T instance;
        return instance;
    }
};

template <class T>
class DisposableSingleton {
  public:
    static T& Instance() {
        if (!instance_) instance_ = std::make_unique<T>();
        return *instance_;
    }
    static bool IsExist() { return instance_ != nullptr; }
    static void Dispose() { instance_.reset(); }

  private:
    static inline std::unique_ptr<T> instance_;
};

class ServiceProviderManager {
  public:
    static int Count() { return static_cast<int>(Disposers().size()); }
    static bool IsExist(std::type_index type) { return Disposers().count(type) > 0; }
    // A type that is already registered keeps its first entry; the second
    // registration is reported as an error.
    static void Add(std::type_index type, IDisposable* disposable) {
        if (!Disposers().emplace(type, disposable).second)
            engine::Log::Error("ServiceProviderManager: the type is already registered");
    }
    static void Remove(std::type_index type) { Disposers().erase(type); }
    static void DisposeAll() {
        std::vector<std::type_index> keys;
        for (auto& [type, d] : Disposers()) keys.push_back(type);
        for (auto& type : keys) {
            auto it = Disposers().find(type);
            if (it != Disposers().end()) it->second->Dispose();
        }
    }

  private:
    static std::map<std::type_index, IDisposable*>& Disposers() {
        static std::map<std::type_index, IDisposable*> disposers;
        return disposers;
    }
};

// CRTP base: class Store : public ServiceProvider<Store> { ... };
template <class T>
class ServiceProvider : public IDisposable {
  public:
    static T& Instance() {
        if (!instance_) {
            instance_ = std::make_unique<T>();
            if (!ServiceProviderManager::IsExist(typeid(T)))
                ServiceProviderManager::Add(typeid(T), instance_.get());
        }
        return *instance_;
    }
    static bool IsExist() { return instance_ != nullptr; }
    void Dispose() override {
        if (!instance_) return;
        ServiceProviderManager::Remove(typeid(T));
        instance_.reset();  // destroys this object: nothing may follow
    }

  private:
    static inline std::unique_ptr<T> instance_;
};

}  // namespace app_system
