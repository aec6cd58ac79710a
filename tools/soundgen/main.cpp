// soundgen <asset-output-dir>: synthesises every sound of the game and writes
// them as 16-bit WAV files under <dir>/Sound/, levelled to matching loudness.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "mastering.h"
#include "sounds.h"

namespace {

// Music sits a little under the effects so that taps stay clear over it.
constexpr float MUSIC_LUFS = -18.0f;
constexpr float EFFECT_LUFS = -16.0f;
constexpr float CEILING = 0.89f;  // -1 dBFS

struct Sound {
    const char* name;
    std::function<soundgen::Buffer()> make;
    bool music;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen <asset-output-dir>\n");
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "Sound";
    const Sound sounds[] = {
        {"BGM_001", soundgen::TitleTune, true},
        {"SE_001", soundgen::ButtonClick, false},
        {"01_catch", soundgen::CatchPop, false},
        {"02_pour", soundgen::PourGlug, false},
        {"03_iron", soundgen::SteamHiss, false},
        {"04_cheer", soundgen::CheerFanfare, false},
        {"05_hanger_throw", soundgen::ThrowWhoosh, false},
        {"06_hanger_miss", soundgen::MissClang, false},
        {"07_wash", soundgen::WashBubbles, false},
    };
    const auto begin = std::chrono::steady_clock::now();
    for (const Sound& s : sounds) {
        const auto t0 = std::chrono::steady_clock::now();
        soundgen::Buffer buffer = s.make();
        soundgen::Loudness l =
            soundgen::Level(buffer, s.music ? MUSIC_LUFS : EFFECT_LUFS, s.music, CEILING);
        if (!soundgen::WriteWav(dir / (std::string(s.name) + ".wav"), buffer)) return 1;
        const double took =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        std::printf(
            "soundgen: %-16s %6.2f s %s  integrated %6.1f LUFS  loudest %6.1f LUFS  peak %4.2f  "
            "%4.0f ms\n",
            s.name, buffer.Frames() / double(soundgen::SAMPLE_RATE),
            buffer.channels == 2 ? "stereo" : "mono  ", l.integrated, l.maxMomentary, l.peak, took);
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    std::printf("soundgen: wrote %zu sounds to %s in %.0f ms\n", std::size(sounds),
                dir.string().c_str(), ms);
    return 0;
}
