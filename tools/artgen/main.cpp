// Writes the game's pictures under <asset-output-dir>/Textures at build time.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "generators.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: artgen <asset-output-dir>\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    artgen::Tasks tasks;
    artgen::GenerateGarments(tasks);
    artgen::GenerateCaptions(tasks);
    artgen::GenerateEnvironment(tasks);
    artgen::GenerateBrushes(tasks);
    artgen::GenerateUi(tasks);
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
