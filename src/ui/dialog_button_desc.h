#pragma once
// The kinds of dialog button and the settings-asset description of one kind.
#include <string>

enum class ButtonType { YES = 0, NO = 1, NA = 2 };

struct ButtonDesc {
    ::ButtonType ButtonType = ::ButtonType::YES;
    std::string LocalTextKey;   // kept in the asset, read by nothing
    std::string LocalTexLabel;  // not stored in the asset; empty unless code fills it
    std::string SoundName;      // sound requested on click; empty for none
};
