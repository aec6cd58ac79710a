#pragma once
// Display labels attached to enumeration values.
//
// C++ has no annotations on enumerators, so each labelled enumeration gets a
// table: specialise EnumLabels for it with a static `table` of value/label
// pairs, next to the enumeration:
//
//   enum class ButtonType { YES, NO, NA };
//   template <>
//   struct app_system::EnumLabels<ButtonType> {
//       static constexpr app_system::EnumLabel<ButtonType> table[] = {
//           {ButtonType::YES, app_system::LabelAttribute("Yes")},
//           {ButtonType::NO, app_system::LabelAttribute("No")},
//           {ButtonType::NA, app_system::LabelAttribute("N/A")},
//       };
//   };
//
//   LabelAttributeExtensions::GetLabel(ButtonType::NO)  // "No"
//
// Asking for the label of an enumeration without a table does not compile.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/log/log.h"

namespace app_system {

struct LabelAttributeBase {
    std::string_view Label;
};

struct LabelAttribute : LabelAttributeBase {
    constexpr explicit LabelAttribute(std::string_view label) : LabelAttributeBase{label} {}
};

template <typename Enum>
struct EnumLabel {
    Enum value;
    LabelAttribute attribute;
};

// Specialised per labelled enumeration (see above); deliberately left undefined.
template <typename Enum>
struct EnumLabels;

class LabelAttributeExtensions {
  public:
    LabelAttributeExtensions() = delete;

    // The label attached to value. A value missing from its table is a data
    // fault: it is logged as an error and gives an empty text.
    template <typename Enum>
    requires std::is_enum_v<Enum>
    static std::string GetLabel(Enum value) {
        for (const auto& entry : EnumLabels<Enum>::table) {
            if (entry.value == value) return std::string(entry.attribute.Label);
        }
        engine::Log::Error(fmt::format("LabelAttributeExtensions.GetLabel() No label on value {}",
                                       static_cast<long long>(value)));
        return {};
    }
};

}  // namespace app_system
