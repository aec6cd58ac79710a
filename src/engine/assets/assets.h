#pragma once
// The asset store: assets are loaded by path without extension, as the game
// names them ("MasterData/Game1Stage"); the store finds the file under its root
// folder. A missing asset returns nothing and logs a warning.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Assets {
  public:
    // Root folder of the assets (--assets DIR). Defaults to the WASHDAY_ASSETS
    // environment variable when set, else "assets" beside the executable or in
    // its parent folder (the build tree).
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    // Finds "<root>/<path>" or "<root>/<path>.<ext>" for the known extensions
    // (csv, txt, json, png, wav, ogg, ttf, obj, bin). Empty when missing.
    static std::optional<std::filesystem::path> Resolve(std::string_view path);
    static std::optional<std::string> LoadText(std::string_view path);
    static std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path);
    // At most the first `maxBytes` of the file (a header), without a warning
    // for a short file.
    static std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path, size_t maxBytes);
    static bool Exists(std::string_view path);
};

}  // namespace engine
