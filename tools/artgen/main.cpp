// Writes the game's pictures under <asset-output-dir>/Textures at build time.
// The words lettered into pictures come from the text tables in <text-dir>
// (the game's assets/Text), one copy of each such picture per language.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "generators.h"
#include "text.h"

namespace {

const std::vector<std::string> LANGUAGES = {"en", "ja", "es"};

// `artgen --check-words <text-dir>`: letters every picture word of every
// language without drawing a picture; fails naming each character no font has.
int CheckWords(const artgen::Words& words) {
    int missing = 0;
    for (const std::string& code : words.Languages())
        for (const std::string& id : words.Ids()) {
            artgen::TextOptions o;
            o.pixelSize = 64;
            if (!artgen::Fonts::Get().Text(words.Get(code, id), {0, 0}, o)) ++missing;
        }
    return missing == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--check-words") {
        const auto words = artgen::Words::Load(argv[2], LANGUAGES);
        return words ? CheckWords(*words) : 1;
    }
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: artgen <asset-output-dir> <text-dir>\n"
                     "       artgen --check-words <text-dir>\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const auto words = artgen::Words::Load(argv[2], LANGUAGES);
    if (!words) return 1;  // the loader has said why
    artgen::Tasks tasks;
    artgen::GenerateGarments(tasks);
    try {
        artgen::GenerateCaptions(tasks, *words);
        artgen::GenerateUi(tasks, *words);
    } catch (const std::out_of_range& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    artgen::GenerateEnvironment(tasks);
    artgen::GenerateBrushes(tasks);
    artgen::GenerateDetergents(tasks);
    artgen::GenerateEffects(tasks);
    artgen::GenerateEmoji(tasks);
    artgen::GenerateIroning(tasks);
    artgen::GenerateHangerCourse(tasks);
    artgen::GenerateLaundryRoom(tasks);
    artgen::GenerateWashing(tasks);

    // The pictures are independent: a few threads share the list.
    artgen::ArtWriter out(argv[1]);
    std::atomic<size_t> next{0};
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (size_t i = next++; i < tasks.size(); i = next++) tasks[i](out);
        });
    for (auto& t : pool) t.join();
    const bool pageArt = artgen::GeneratePageArt(out);

    if (!out.WriteManifest()) {
        std::fprintf(stderr, "artgen: cannot write the manifest\n");
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("artgen: %zu pictures in %.2f s\n", out.Count(), seconds);
    return out.Failures() == 0 && pageArt ? 0 : 1;
}
