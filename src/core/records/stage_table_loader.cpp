#include "core/records/stage_table_loader.h"

#include <set>

#include "engine/assets/assets.h"
#include "engine/log/log.h"

namespace {

// Asset root and path of each table that failed this run.
std::set<std::string, std::less<>>& FailedTables() {
    static std::set<std::string, std::less<>> failed;
    return failed;
}

std::string Key(std::string_view asset) {
    return engine::Assets::Root().string() + "|" + std::string(asset);
}

}  // namespace

void StageTableLoader::ForgetFailures() {
    FailedTables().clear();
}

std::string StageTableLoader::FileName(std::string_view asset) {
    const auto file = engine::Assets::Resolve(asset);
    if (!file) return std::string(asset);
    return file->lexically_relative(engine::Assets::Root()).string();
}

void StageTableLoader::Failed(std::string_view asset, const std::string& why) {
    engine::Log::Error("Stage table " + FileName(asset) + " " + why +
                       "; its mini-game is left out of the draw");
    FailedTables().insert(Key(asset));
}

std::optional<std::string> StageTableLoader::ReadText(std::string_view asset, bool shipped) {
    if (FailedTables().contains(Key(asset))) return std::nullopt;
    if (!engine::Assets::Exists(asset)) {
        // A table of a mini-game this build doesn't have is simply absent.
        if (shipped)
            Failed(asset, "is missing");
        else
            FailedTables().insert(Key(asset));
        return std::nullopt;
    }
    auto text = engine::Assets::LoadText(asset);
    if (!text) {
        Failed(asset, "can't be read");
        return std::nullopt;
    }
    return text;
}
