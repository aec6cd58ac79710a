#pragma once
// Names of the music and effects that the framework knows by constant.
namespace template_ {

struct BGMName {
    static constexpr const char* BGM_001 = "BGM_001";
    static constexpr const char* BGM_002 = "BGM_002";
    static constexpr const char* SW_BGM_001 = "SW_BGM_001";
    static constexpr const char* SW_BGM_002 = "SW_BGM_002";
};

struct SEName {
    static constexpr const char* SE_001 = "SE_001";
    static constexpr const char* SE_002 = "SE_002";
};

// Kept for the framework's layout; it has no paths of its own.
struct ResourcesPath {};

}  // namespace template_
