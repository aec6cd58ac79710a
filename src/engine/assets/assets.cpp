#include "engine/assets/assets.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/frame_parts.h"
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
                                       ".wav", ".ogg", ".ttf", ".otf",  ".obj", ".bin"};

// The files of each asset folder, listed at its first lookup: one listing
// instead of a file-system probe per extension at every load (the browser's
// file system makes each probe dear). A name missing from a listing is
// looked for again only once the folder has changed since it was listed, so
// files added while the game runs are still found.
struct Folder {
    std::unordered_set<std::string> files;
    fs::file_time_type listedAt;
    bool exists = false;
};
struct Listings {
    std::mutex lock;
    std::unordered_map<std::string, Folder> folders;
};
Listings& ListingsRef() {
    static Listings listings;
    return listings;
}

void List(const fs::path& dir, Folder& folder) {
    std::error_code ec;
    folder.files.clear();
    folder.listedAt = fs::last_write_time(dir, ec);
    folder.exists = !ec && fs::is_directory(dir, ec);
    if (!folder.exists) return;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) folder.files.insert(it->path().filename().string());
}

std::optional<fs::path> Find(const Folder& folder, const fs::path& dir, const std::string& name) {
    for (const char* ext : kExtensions)
        if (folder.files.count(name + ext)) return dir / (name + ext);
    return std::nullopt;
}

bool ChangedSince(const fs::path& dir, const Folder& folder) {
    std::error_code ec;
    fs::file_time_type now = fs::last_write_time(dir, ec);
    if (ec) return folder.exists;
    return !folder.exists || now != folder.listedAt;
}

// Drops the listing a path was found in (its file went missing since).
void Forget(std::string_view path) {
    fs::path dir = (RootRef() / fs::path(path)).parent_path();
    Listings& l = ListingsRef();
    std::lock_guard<std::mutex> hold(l.lock);
    l.folders.erase(dir.string());
}
}  // namespace

void Assets::SetRoot(fs::path root) {
    Listings& l = ListingsRef();
    std::lock_guard<std::mutex> hold(l.lock);
    RootRef() = std::move(root);
    l.folders.clear();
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
    fs::path full = RootRef() / rel;
    fs::path dir = full.parent_path();
    std::string name = full.filename().string();
    if (name.empty()) return std::nullopt;
    Listings& l = ListingsRef();
    std::lock_guard<std::mutex> hold(l.lock);
    auto [it, added] = l.folders.try_emplace(dir.string());
    if (added) List(dir, it->second);
    if (auto found = Find(it->second, dir, name)) return found;
    if (added || !ChangedSince(dir, it->second)) return std::nullopt;
    List(dir, it->second);
    return Find(it->second, dir, name);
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
        // Gone since its folder was listed: look once more.
        Forget(path);
        file = Resolve(path);
        if (file) in.open(*file, std::ios::binary | std::ios::ate);
    }
    if (!file) {
        Log::Warning("Asset not found: " + std::string(path));
        return std::nullopt;
    }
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
    FramePart part("text load");
    auto bytes = LoadBytes(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool Assets::Exists(std::string_view path) {
    auto file = Resolve(path);
    if (!file) return false;
    std::error_code ec;
    if (fs::is_regular_file(*file, ec)) return true;
    Forget(path);  // gone since its folder was listed
    return Resolve(path).has_value();
}

}  // namespace engine
