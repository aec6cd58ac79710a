// The web page's own pictures, made from the title's art once it is written:
// the home-screen icons (192 and 512 px, and a maskable one whose logo stays
// inside the circle a launcher may cut), the picture the page shows while the
// game downloads (the title's sky and logo, small), and the title's colours
// for the page and its manifest. They go to WebPage/, beside the game's
// assets; the browser build puts them next to index.html, not in the package.
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "generators.h"

namespace artgen {

namespace {

bool LoadPng(const std::string& path, Canvas& out) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) return false;
    out = Canvas(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = data + (static_cast<size_t>(y) * w + x) * 4;
            out.Set(x, y, Color(p[0], p[1], p[2], p[3]) / 255.0f);
        }
    stbi_image_free(data);
    return true;
}

// The middle `share` of the sky's height, as a square `size` wide.
Canvas SkySquare(const Canvas& sky, int size, float top) {
    const int side = std::min(sky.Width(), sky.Height());
    Canvas crop(side, side);
    const int y0 = static_cast<int>((sky.Height() - side) * top);
    const int x0 = (sky.Width() - side) / 2;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) crop.At(x, y) = sky.At(x0 + x, y0 + y);
    return crop.Resized(size, size);
}

// The logo scaled to `width`, centred on the square.
void PutLogo(Canvas& icon, const Canvas& logo, float widthShare) {
    const int w = static_cast<int>(icon.Width() * widthShare);
    const int h = w * logo.Height() / logo.Width();
    icon.Draw(logo.Resized(w, h), (icon.Width() - w) / 2, (icon.Height() - h) / 2);
}

std::string HexOf(Color c) {
    char text[8];
    auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

Color AverageRow(const Canvas& c, int y) {
    Color sum(0.0f);
    for (int x = 0; x < c.Width(); ++x) sum += c.Get(x, y);
    return sum / static_cast<float>(c.Width());
}

bool SaveJpeg(const Canvas& c, const std::string& path, int quality) {
    std::vector<unsigned char> rgb(static_cast<size_t>(c.Width()) * c.Height() * 3);
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const Color p = c.Get(x, y);
            for (int k = 0; k < 3; ++k)
                rgb[(static_cast<size_t>(y) * c.Width() + x) * 3 + k] =
                    static_cast<unsigned char>(std::clamp(p[k], 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    return stbi_write_jpg(path.c_str(), c.Width(), c.Height(), 3, rgb.data(), quality) != 0;
}

}  // namespace

bool GeneratePageArt(ArtWriter& out) {
    const std::filesystem::path root(out.Root());
    Canvas sky, logo;
    if (!LoadPng((root / "Textures/Environment/sky.png").string(), sky) ||
        !LoadPng((root / "Textures/UI/logo.png").string(), logo)) {
        std::fprintf(stderr, "artgen: the title's sky and logo are needed for the page's icons\n");
        return false;
    }
    for (int size : {192, 512}) {
        Canvas icon = SkySquare(sky, size, 0.35f);
        PutLogo(icon, logo, 0.92f);
        out.Save(icon, "WebPage/icon-" + std::to_string(size), "home-screen icon", 3);
    }
    // A launcher may cut a maskable icon to a circle 80 % of its side: the
    // logo's corners stay inside it.
    Canvas maskable = SkySquare(sky, 512, 0.35f);
    PutLogo(maskable, logo, 0.70f);
    out.Save(maskable, "WebPage/icon-maskable-512", "home-screen icon, maskable", 3);

    // While the game downloads the page shows the title's sky and logo: a
    // small sky (it is soft; the page stretches it) and the logo at a phone's size.
    std::filesystem::create_directories(root / "WebPage");
    bool ok = SaveJpeg(sky.Resized(270, 540), (root / "WebPage/splash-sky.jpg").string(), 85);
    out.Save(logo.Resized(480, 300), "WebPage/splash-logo", "the title's logo for the page");

    // The title's colours: the sky at the top (the phone's status bar) and
    // in the middle (the page behind the game).
    std::ofstream colours(root / "WebPage/colours.json");
    colours << "{\"theme\": \"" << HexOf(AverageRow(sky, 0)) << "\", \"background\": \""
            << HexOf(AverageRow(sky, sky.Height() / 2)) << "\"}\n";
    ok = ok && static_cast<bool>(colours);
    if (!ok) std::fprintf(stderr, "artgen: cannot write the page's pictures\n");
    return ok;
}

}  // namespace artgen
