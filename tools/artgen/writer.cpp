#include "writer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace artgen {

void ArtWriter::Save(const Canvas& canvas, const std::string& assetPath, const std::string& note,
                     int channels) {
    const std::filesystem::path file = std::filesystem::path(root_) / (assetPath + ".png");
    {
        std::lock_guard lock(mutex_);
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    const bool ok = canvas.SavePng(file.string(), channels);
    std::lock_guard lock(mutex_);
    if (!ok) {
        std::fprintf(stderr, "artgen: cannot write %s\n", file.string().c_str());
        ++failures_;
        return;
    }
    entries_.push_back({assetPath, canvas.Width(), canvas.Height(), channels, note});
}

void ArtWriter::SaveSliced(const Canvas& canvas, const std::string& assetPath,
                           const std::string& note, SliceInsets insets) {
    char text[128];
    std::snprintf(text, sizeof text, "left=%d top=%d right=%d bottom=%d", insets.left, insets.top,
                  insets.right, insets.bottom);
    if (!WriteText(assetPath + ".slice", std::string(text) + "\n")) return;
    Save(canvas, assetPath, note + "; sliced " + text);
}

bool ArtWriter::WriteText(const std::string& assetPath, const std::string& text) {
    const std::filesystem::path file = std::filesystem::path(root_) / assetPath;
    std::lock_guard lock(mutex_);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file);
    out << text;
    if (out) return true;
    std::fprintf(stderr, "artgen: cannot write %s\n", file.string().c_str());
    ++failures_;
    return false;
}

void ArtWriter::Fail(const std::string& assetPath, const std::string& why) {
    std::lock_guard lock(mutex_);
    std::fprintf(stderr, "artgen: %s: %s\n", assetPath.c_str(), why.c_str());
    ++failures_;
}

int ArtWriter::Failures() const {
    std::lock_guard lock(mutex_);
    return failures_;
}

size_t ArtWriter::Count() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

bool ArtWriter::WriteManifest() const {
    std::lock_guard lock(mutex_);
    // Sorted: the threads finish in any order, the manifest stays stable.
    auto sorted = entries_;
    std::sort(sorted.begin(), sorted.end(),
              [](const Entry& a, const Entry& b) { return a.path < b.path; });
    const std::filesystem::path file = std::filesystem::path(root_) / "Textures" / "manifest.txt";
    std::ofstream out(file);
    if (!out) return false;
    out << "# Pictures written by artgen at build time.\n"
        << "# asset path (no extension)\twidth\theight\tchannels\tnote\n";
    for (const auto& e : sorted)
        out << e.path << '\t' << e.width << '\t' << e.height << '\t' << e.channels << '\t' << e.note
            << '\n';
    return static_cast<bool>(out);
}

}  // namespace artgen
