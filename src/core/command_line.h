#pragma once
// The game's command line:
//   washday [--headless] [--frames N] [--scene NAME] [--seed S] [--data-dir DIR]
//           [--assets DIR] [--log-level info|warning|error] [--screenshot PATH]
//           [--autoplay N] [--window-size WxH] [--frame-stats] [--lang en|ja|es]
//   washday --help
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
}

struct CommandLine {
    bool headless = false;
    int frames = 0;  // 0: run until the game is closed
    std::string scene;
    std::optional<uint64_t> seed;
    std::string dataDir;
    std::string assetsDir;
    std::string logLevel;
    std::string screenshot;
    int autoplay = 0;
    // Screen size in pixels ("443x960"); 0 keeps the platform's own (540 x 960).
    int windowWidth = 0;
    int windowHeight = 0;
    bool frameStats = false;  // print frame CPU times at exit
    // The language to show ("en", "ja", "es"); empty: the system's.
    std::string language;
    bool help = false;  // print the usage and exit
};

// What `washday --help` prints: the options, one line each.
const char* CommandLineUsage();

struct CommandLineResult {
    CommandLine options;
    std::string error;  // one line naming the faulty option; empty when fine
};

// An option given an empty value ("--data-dir ''") is refused: it would
// quietly mean the default.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args);

// Checks what the parser can't see: the boot scene asked for as the first
// scene, a screenshot that can't be written (its folder, or a headless run
// that draws no frame), an assets folder that isn't there or holds no game
// data (no stage table). The error names the
// path and the reason; exitCode is 2 for a bad option, 1 for a screenshot that
// can't be taken. Empty error when fine.
struct CommandLineProblem {
    std::string error;
    int exitCode = 0;
};
CommandLineProblem CheckCommandLine(const CommandLine& options);

// Where the game goes after "Main" for `--scene NAME`, checked against the
// scenes this build registered in `world`. A name this build doesn't have is
// refused (exit code 2); a developer scene (one of `developerScenes`) in a
// build without them is refused with that reason, except when the browser
// page's address asked for it (`fromPage`): the page then ignores it, with a
// warning, and shows the title.
struct StartSceneChoice {
    std::string scene;  // empty: the title
    CommandLineProblem problem;
    std::string warning;
};
StartSceneChoice ChooseStartScene(const engine::World& world, const std::string& scene,
                                  const std::vector<std::string>& developerScenes, bool fromPage);
