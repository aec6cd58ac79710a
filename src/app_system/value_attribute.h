#pragma once
// Numbers attached to enumeration values: an int or a float per value.
//
// As with labels (label_attribute.h), each enumeration that carries numbers
// gets a table by specialising EnumValues:
//
//   enum class Speed { Slow, Fast };
//   template <>
//   struct app_system::EnumValues<Speed> {
//       static constexpr app_system::EnumValue<Speed> table[] = {
//           {Speed::Slow, app_system::ValueAttribute(0.5f)},
//           {Speed::Fast, app_system::ValueAttribute(2.0f)},
//       };
//   };
//
//   ValueAttributeExtensions::GetFloatValue(Speed::Fast)  // 2.0f
//
// An attribute holds one of the two numbers; the other reads 0.
#include <fmt/format.h>

#include <type_traits>

#include "engine/log/log.h"

namespace app_system {

struct ValueAttributeBase {
    int IntValue = 0;
    float FloatValue = 0.0f;
};

struct ValueAttribute : ValueAttributeBase {
    constexpr explicit ValueAttribute(int value) : ValueAttributeBase{value, 0.0f} {}
    constexpr explicit ValueAttribute(float value) : ValueAttributeBase{0, value} {}
};

template <typename Enum>
struct EnumValue {
    Enum value;
    ValueAttribute attribute;
};

// Specialised per enumeration (see above); deliberately left undefined.
template <typename Enum>
struct EnumValues;

class ValueAttributeExtensions {
  public:
    ValueAttributeExtensions() = delete;

    // A value missing from its table is a data fault: logged as an error, 0.
    template <typename Enum>
    requires std::is_enum_v<Enum>
    static int GetIntValue(Enum enumValue) {
        const ValueAttribute* attribute = Find(enumValue);
        return attribute ? attribute->IntValue : 0;
    }

    template <typename Enum>
    requires std::is_enum_v<Enum>
    static float GetFloatValue(Enum enumValue) {
        const ValueAttribute* attribute = Find(enumValue);
        return attribute ? attribute->FloatValue : 0.0f;
    }

  private:
    template <typename Enum>
    static const ValueAttribute* Find(Enum enumValue) {
        for (const auto& entry : EnumValues<Enum>::table) {
            if (entry.value == enumValue) return &entry.attribute;
        }
        engine::Log::Error(fmt::format("ValueAttributeExtensions No value on value {}",
                                       static_cast<long long>(enumValue)));
        return nullptr;
    }
};

}  // namespace app_system
