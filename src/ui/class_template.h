#pragma once
// Collections of templates keyed by the class of the component at their root,
// as the dialog and overlay services use them. A template is a prefab (a
// factory, see engine::Instantiate) together with that class; a lookup asks
// for the class exactly, a subclass does not match.
#include <algorithm>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/world.h"

struct ClassTemplate {
    std::type_index type = typeid(void);
    engine::Prefab build;  // empty: an unfilled slot, skipped by lookups

    template <class T>
    static ClassTemplate Of(engine::Prefab prefab) {
        return {typeid(T), std::move(prefab)};
    }
    explicit operator bool() const { return static_cast<bool>(build); }
};

struct TemplateContainer {
    std::string ContainerName;  // the collection's identity for Add and Remove
    std::vector<ClassTemplate> Templates;

    // The first template present whose class is exactly `type`, or nothing.
    const ClassTemplate* Find(std::type_index type) const {
        for (const ClassTemplate& t : Templates)
            if (t && t.type == type) return &t;
        return nullptr;
    }
};

namespace template_list {

// Walks the containers in order and takes the first container that has one.
template <class Container>
const ClassTemplate* Find(const std::vector<std::shared_ptr<Container>>& containers,
                          std::type_index type) {
    for (const auto& c : containers)
        if (c)
            if (const ClassTemplate* t = c->Find(type)) return t;
    return nullptr;
}

// Appends unless a container of the same name is registered; true when appended.
template <class Container>
bool Add(std::vector<std::shared_ptr<Container>>& containers, std::shared_ptr<Container> added) {
    if (!added) return false;
    for (const auto& c : containers)
        if (c && c->ContainerName == added->ContainerName) return false;
    containers.push_back(std::move(added));
    return true;
}

// Appends unless this very container is listed already (whatever else shares
// its name); a null one is not listed.
template <class Container>
void AddOnce(std::vector<std::shared_ptr<Container>>& containers,
             const std::shared_ptr<Container>& added) {
    if (added && std::find(containers.begin(), containers.end(), added) == containers.end())
        containers.push_back(added);
}

// Drops the first container of that name (the asset goes once nobody holds it).
template <class Container>
void Remove(std::vector<std::shared_ptr<Container>>& containers, const std::string& name) {
    auto it = std::find_if(containers.begin(), containers.end(),
                           [&](const auto& c) { return c && c->ContainerName == name; });
    if (it != containers.end()) containers.erase(it);
}

}  // namespace template_list
