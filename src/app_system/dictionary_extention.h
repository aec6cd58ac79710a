#pragma once
// Map read that tolerates a missing key.

namespace app_system {

class DictionaryExtention {
  public:
    DictionaryExtention() = delete;

    // The value stored under key, or the value type's empty value.
    template <typename Map>
    static typename Map::mapped_type Get(const Map& self, int key) {
        const auto it = self.find(key);
        if (it == self.end()) return {};
        return it->second;
    }
};

}  // namespace app_system
