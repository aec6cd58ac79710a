// soundgen <asset-output-dir>: synthesises every sound of the game and writes
// them under <dir>/Sound/, levelled to matching loudness: the music as Ogg
// Vorbis (the game streams it), the effects as 16-bit WAV (bit-exact attacks,
// nothing to set up when one first plays).
// soundgen --web <asset-output-dir>: the same, with the effects as Ogg Vorbis
// too and the music at a lower rate: the browser build's data package, which
// every player downloads, is a sixth of the size so (the game decodes a short
// Ogg whole on its first play).
// soundgen --test-clips <dir>: writes the Ogg Vorbis clips the audio tests read.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "mastering.h"
#include "ogg_writer.h"
#include "sounds.h"
#include "test_clips.h"

namespace {

// Music sits a little under the effects so that taps stay clear over it.
constexpr float MUSIC_LUFS = -18.0f;
constexpr float EFFECT_LUFS = -16.0f;
constexpr float CEILING = 0.89f;  // -1 dBFS
// About 160 kbit/s for the stereo music: the bells stay clear.
constexpr float MUSIC_QUALITY = 0.5f;
// The effects in the browser build: about 64 kbit/s for mono, attacks intact
// to the ear through a phone's speaker or earphones.
constexpr float WEB_EFFECT_QUALITY = 0.3f;
// The music in the browser build, which every player downloads and most hear
// through a phone's speaker: about 64 kbit/s.
constexpr float WEB_MUSIC_QUALITY = 0.0f;

struct Sound {
    const char* name;
    std::function<soundgen::Buffer()> make;
    bool music;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--test-clips")
        return soundgen::WriteTestClips(argv[2]) ? 0 : 1;
    const bool web = argc == 3 && std::string(argv[1]) == "--web";
    if (argc != 2 && !web) {
        std::fprintf(stderr,
                     "usage: soundgen <asset-output-dir> | --web <asset-output-dir> | "
                     "--test-clips <dir>\n");
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::path(argv[web ? 2 : 1]) / "Sound";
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
        const bool ogg = s.music || web;
        // A file of the other format left by an older build would shadow this one.
        std::error_code ec;
        std::filesystem::remove(dir / (std::string(s.name) + (ogg ? ".wav" : ".ogg")), ec);
        const bool written =
            ogg ? soundgen::WriteOgg(
                      dir / (std::string(s.name) + ".ogg"), buffer, soundgen::SAMPLE_RATE,
                      s.music ? (web ? WEB_MUSIC_QUALITY : MUSIC_QUALITY) : WEB_EFFECT_QUALITY)
                : soundgen::WriteWav(dir / (std::string(s.name) + ".wav"), buffer);
        if (!written) return 1;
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
