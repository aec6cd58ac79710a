#include "core/command_line.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

#include "engine/assets/language.h"
#include "engine/core/world.h"

namespace {
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}
// Whether `dir` holds the game's data: a stage table of one of the mini-games
// (every build ships at least one; the rest of the folder comes with them).
bool HasGameData(const std::filesystem::path& dir) {
    std::error_code ec;
    for (int game = 1; game <= 5; ++game)
        if (std::filesystem::is_regular_file(
                dir / "MasterData" / ("Game" + std::to_string(game) + "Stage.csv"), ec))
            return true;
    return false;
}
}  // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult r;
    CommandLine& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            // An empty value would quietly mean the default (for --data-dir,
            // the player's real records).
            if (out.empty()) {
                r.error = "option " + a + " needs a value, not an empty one";
                return false;
            }
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frame-stats") {
            o.frameStats = true;
        } else if (a == "--frames" || a == "--autoplay") {
            if (!value(v)) return r;
            int n = 0;
            if (!ParseNumber(v, n) || n < 0) {
                r.error = "option " + a + " needs a whole number, not '" + v + "'";
                return r;
            }
            (a == "--frames" ? o.frames : o.autoplay) = n;
        } else if (a == "--seed") {
            if (!value(v)) return r;
            uint64_t s = 0;
            if (!ParseNumber(v, s)) {
                r.error = "option --seed needs a whole number, not '" + v + "'";
                return r;
            }
            o.seed = s;
        } else if (a == "--scene") {
            if (!value(o.scene)) return r;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return r;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return r;
        } else if (a == "--window-size") {
            if (!value(v)) return r;
            const size_t x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
                !ParseNumber(v.substr(x + 1), h) || w <= 0 || h <= 0) {
                r.error = "option --window-size needs WIDTHxHEIGHT in pixels, not '" + v + "'";
                return r;
            }
            o.windowWidth = w;
            o.windowHeight = h;
        } else if (a == "--log-level") {
            if (!value(o.logLevel)) return r;
            if (o.logLevel != "info" && o.logLevel != "warning" && o.logLevel != "error") {
                r.error =
                    "option --log-level takes info, warning or error, not '" + o.logLevel + "'";
                return r;
            }
        } else if (a == "--lang") {
            if (!value(o.language)) return r;
            if (!engine::Language::IsSupported(o.language)) {
                r.error = "option --lang takes en, ja or es, not '" + o.language + "'";
                return r;
            }
        } else {
            r.error = "unknown option: " + a + " (washday --help lists the options)";
            return r;
        }
    }
    return r;
}

const char* CommandLineUsage() {
    return "usage: washday [options]\n"
           "  --headless            no window, sound device or GPU; fixed 1/60 s frames\n"
           "  --frames N            run N frames, then exit\n"
           "  --scene NAME          the scene to show after \"Main\" instead of \"Title\"\n"
           "  --seed S              repeatable random draws\n"
           "  --data-dir DIR        keep the records (save.db) in DIR\n"
           "  --assets DIR          the game's assets folder\n"
           "  --log-level LEVEL     info, warning or error\n"
           "  --screenshot PATH     write a PNG of the last frame (with --frames N)\n"
           "  --autoplay N          let the built-in player play N visits\n"
           "  --window-size WxH     the window's (or headless screen's) size in pixels\n"
           "  --frame-stats         print frame times at exit\n"
           "  --lang en|ja|es       the language to show (default: the system's, else en)\n"
           "  --help                print this and exit\n";
}

CommandLineProblem CheckCommandLine(const CommandLine& o) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (o.scene == "Main")
        return {
            "--scene Main: \"Main\" is the boot scene and always runs first; name the "
            "scene to show after it, or leave --scene out for the title",
            2};
    if (!o.assetsDir.empty() && !fs::is_directory(o.assetsDir, ec))
        return {"--assets " + o.assetsDir + ": " +
                    (fs::exists(o.assetsDir, ec) ? "not a folder" : "no such folder"),
                2};
    if (!o.assetsDir.empty() && !HasGameData(o.assetsDir))
        return {"--assets " + o.assetsDir +
                    ": no game data there (no stage table MasterData/Game1Stage.csv .. "
                    "Game5Stage.csv); name the game's assets folder, e.g. build/release/assets",
                2};
    if (!o.screenshot.empty()) {
        const fs::path path(o.screenshot);
        fs::path folder = path.parent_path();
        if (folder.empty()) folder = ".";
        std::string reason;
        if (fs::is_directory(path, ec))
            reason = "it is a folder";
        else if (!fs::is_directory(folder, ec))
            reason = "the folder " + folder.string() + " does not exist";
        else if (::access(folder.c_str(), W_OK) != 0)
            reason = "the folder " + folder.string() + " can't be written: " + std::strerror(errno);
        else if (o.headless)
            reason = "a headless run draws no frame (run with a window, e.g. under xvfb-run)";
        if (!reason.empty()) return {"--screenshot " + o.screenshot + ": " + reason, 1};
    }
    return {};
}

StartSceneChoice ChooseStartScene(const engine::World& world, const std::string& scene,
                                  const std::vector<std::string>& developerScenes, bool fromPage) {
    if (scene.empty() || world.HasScene(scene)) return {scene, {}, {}};
    const bool developer =
        std::find(developerScenes.begin(), developerScenes.end(), scene) != developerScenes.end();
    if (!developer) return {{}, {"unknown scene: " + scene, 2}, {}};
    if (fromPage)
        return {{},
                {},
                "The page's scene=" + scene + " is ignored: this build has no developer scenes"};
    return {
        {},
        {"--scene " + scene + ": this build has no developer scenes (they come with debug builds)",
         2},
        {}};
}
