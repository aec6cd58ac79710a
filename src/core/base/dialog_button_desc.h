#pragma once
// The kinds of dialog button and the settings-asset description of one kind.
#include <string>

#include "app_system/label_attribute.h"

enum class ButtonType { YES = 0, NO = 1, NA = 2 };

template <>
struct app_system::EnumLabels<ButtonType> {
    static constexpr app_system::EnumLabel<ButtonType> table[] = {
        {ButtonType::YES, app_system::LabelAttribute("Yes")},
        {ButtonType::NO, app_system::LabelAttribute("No")},
        {ButtonType::NA, app_system::LabelAttribute("N/A")},
    };
};

struct ButtonDesc {
    ::ButtonType ButtonType = ::ButtonType::YES;
    std::string LocalTextKey;   // kept in the asset, read by nothing
    std::string LocalTexLabel;  // not stored in the asset; empty unless code fills it
    std::string SoundName;      // sound requested on click; empty for none
};
