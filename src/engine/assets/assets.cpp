#include "engine/assets/assets.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "engine/log/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
fs::path DefaultRoot() {
    if (const char* env = std::getenv("WASHDAY_ASSETS"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Installed: assets beside the executable; in a build tree: one level up.
        for (fs::path dir :
             {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets"})
            if (fs::is_directory(dir, ec)) return dir;
    }
    return "assets";
}
fs::path& RootRef() {
    static fs::path root = DefaultRoot();
    return root;
}
// ".jpg" after ".png": the browser's package ships some pictures as JPEG.
constexpr const char* kExtensions[] = {"",     ".csv", ".txt", ".json", ".png", ".jpg",
                                       ".wav", ".ogg", ".ttf", ".obj",  ".bin"};
}  // namespace

void Assets::SetRoot(fs::path root) {
    RootRef() = std::move(root);
}
const fs::path& Assets::Root() {
    return RootRef();
}

std::optional<fs::path> Assets::Resolve(std::string_view path) {
    // Asset names are relative and never climb out of the root.
    fs::path rel(path);
    if (path.empty() || rel.is_absolute()) return std::nullopt;
    for (auto& part : rel)
        if (part == "..") return std::nullopt;
    std::error_code ec;
    for (const char* ext : kExtensions) {
        fs::path p = RootRef() / (std::string(path) + ext);
        if (fs::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> Assets::LoadBytes(std::string_view path) {
    return LoadBytes(path, SIZE_MAX);
}

std::optional<std::vector<uint8_t>> Assets::LoadBytes(std::string_view path, size_t maxBytes) {
    auto file = Resolve(path);
    if (!file) {
        Log::Warning("Asset not found: " + std::string(path));
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary | std::ios::ate);
    if (!in) {
        Log::Warning("Asset not readable: " + std::string(path));
        return std::nullopt;
    }
    // One read of the whole file (or of its head): sounds and pictures run to megabytes.
    std::vector<uint8_t> bytes(std::min(static_cast<size_t>(in.tellg()), maxBytes));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()))) {
        Log::Warning("Asset not readable: " + std::string(path));
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> Assets::LoadText(std::string_view path) {
    auto bytes = LoadBytes(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool Assets::Exists(std::string_view path) {
    return Resolve(path).has_value();
}

}  // namespace engine
