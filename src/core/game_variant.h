#pragma once
// A type-keyed store of per-user values, one value per type.
#include <map>
#include <memory>
#include <typeindex>

#include "app_system/component_singleton.h"
#include "core/base/i_game_registry.h"

class UserVariant {
  public:
    virtual ~UserVariant() = default;
};

class InGameVariant : public UserVariant {};

class GameVariant : public app_system::ComponentSingleton<GameVariant>, public IGameRegistry {
  public:
    std::map<std::type_index, std::shared_ptr<UserVariant>> userVariants;

    template <class T>
    std::shared_ptr<T> Get() {
        auto it = userVariants.find(typeid(T));
        if (it == userVariants.end())
            it = userVariants.emplace(typeid(T), std::make_shared<T>()).first;
        return std::static_pointer_cast<T>(it->second);
    }
    template <class T>
    bool Store(std::shared_ptr<T> userVariant) {
        Get<T>();
        userVariants[typeid(T)] = std::move(userVariant);
        return true;
    }
    template <class T>
    void Remove() {
        userVariants.erase(typeid(T));
    }

    void SetupGameSetting(GameSetting*) override {}
    void Shutdown() override { userVariants.clear(); }
};
