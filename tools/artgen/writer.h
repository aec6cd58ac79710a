#pragma once
// Writes the pictures and collects them for the manifest; safe to share
// between the generator threads.
#include <mutex>
#include <string>
#include <vector>

#include "canvas.h"

namespace artgen {

// Border insets of a picture drawn as a sliced image (pixels from each edge):
// the corners keep their size, the edges and the middle stretch.
struct SliceInsets {
    int left = 0, top = 0, right = 0, bottom = 0;
};

class ArtWriter {
  public:
    explicit ArtWriter(std::string root) : root_(std::move(root)) {}

    // assetPath: "Textures/Garments/shirt" (no extension). note: one line
    // about the picture, e.g. "9-slice 64,64,64,64".
    void Save(const Canvas& canvas, const std::string& assetPath, const std::string& note,
              int channels = 4);
    // A picture for sliced drawing: its insets go beside it in
    // "<assetPath>.slice" ("left=.. top=.. right=.. bottom=..").
    void SaveSliced(const Canvas& canvas, const std::string& assetPath, const std::string& note,
                    SliceInsets insets);
    // A picture that could not be made as asked (a missing glyph, lettering
    // that does not fit): reported, and the tool fails at the end.
    void Fail(const std::string& assetPath, const std::string& why);
    bool WriteManifest() const;
    int Failures() const;
    size_t Count() const;
    // The asset folder, for generators that write other files (meshes).
    const std::string& Root() const { return root_; }

  private:
    struct Entry {
        std::string path;
        int width, height, channels;
        std::string note;
    };
    bool WriteText(const std::string& assetPath, const std::string& text);

    std::string root_;
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    int failures_ = 0;
};

}  // namespace artgen
