// Big cheerful words: result captions, grade pictures, praise pops and the
// game's logo. Gradient letters in a white rim and a dark outline, with a
// drop shadow and a glossy top.
#include <cmath>
#include <optional>
#include <string>

#include "generators.h"
#include "noise.h"
#include "shapes.h"
#include "style.h"
#include "text.h"
#include "words.h"

namespace artgen {

namespace {

struct Caption {
    std::string path;  // the English picture's; other languages' go beside it
    const char* word;  // id in the text tables
    TextStyle style;
    const char* note;
};

void Sparkles(Canvas& c, Rng& rng, int count, glm::vec2 lo, glm::vec2 hi, float size,
              const Shape& avoid) {
    for (int i = 0, tries = 0; i < count && tries < 200; ++tries) {
        const glm::vec2 p(rng.Range(lo.x, hi.x), rng.Range(lo.y, hi.y));
        if (avoid(p) < size * 1.2f) continue;
        const float s = size * rng.Range(0.6f, 1.0f);
        const Shape star = Star(p, s, s * 0.3f, 4, rng.Range(-20.0f, 20.0f) - 90.0f);
        Fill(c, Offset(star, 3), WithAlpha(Hex("#ffffff"), 0.95f));
        Fill(c, star, i % 2 ? Hex("#fff176") : Hex("#ffffff"));
        ++i;
    }
}

// The word shrinks until its rim, outline, shadow and tilt fit the picture.
std::optional<Shape> FittedWord(const std::string& text, glm::vec2 centre, TextOptions options,
                                const TextStyle& style, float tilt, int width, int height) {
    for (int attempt = 0; attempt < 12; ++attempt) {
        auto shape = Fonts::Get().Text(text, centre, options);
        if (!shape) return std::nullopt;
        Shape word = Rotate(*shape, centre, tilt);
        if (FitsCanvas(word, style, width, height)) return word;
        options.pixelSize *= 0.92f;
        if (options.maxWidth > 0) options.maxWidth *= 0.92f;
        if (options.maxHeight > 0) options.maxHeight *= 0.92f;
    }
    return std::nullopt;
}

void SaveCaption(ArtWriter& out, const Caption& cap, const std::string& text,
                 const std::string& path, int width, int height, float pixelSize, float tilt,
                 int sparkles, uint32_t seed) {
    Canvas c(width, height);
    const glm::vec2 centre(width * 0.5f, height * 0.5f - 4);
    const float rim = cap.style.innerWidth + cap.style.outerWidth;
    TextOptions options;
    options.pixelSize = pixelSize;
    options.maxWidth = width - 2.0f * rim - 40;
    options.maxHeight = height - 2.0f * rim - cap.style.shadow - 24;
    options.padding = rim + cap.style.shadow + 4;
    options.tracking = 0.02f;
    const auto word = FittedWord(text, centre, options, cap.style, tilt, width, height);
    if (!word) return out.Fail(path, "\"" + text + "\" cannot be lettered to fit");
    Rng rng(seed);
    if (sparkles > 0)
        Sparkles(c, rng, sparkles, glm::vec2(height * 0.1f), {width - height * 0.1f, height * 0.9f},
                 height * 0.09f, Offset(*word, rim));
    DrawStyledText(c, *word, cap.style);
    out.Save(c, path, std::string(cap.note) + ": " + text);
}

void SaveLogo(ArtWriter& out, const std::string& first, const std::string& second,
              const std::string& path) {
    constexpr int W = 1024, H = 640;
    Canvas c(W, H);
    Rng rng(77);
    for (int i = 0; i < 22; ++i) {
        const glm::vec2 p(rng.Range(40.0f, 984.0f), rng.Range(40.0f, 600.0f));
        DrawBubble(c, p, rng.Range(12.0f, 38.0f));
    }
    // Two stacked words, each in its half of the picture.
    TextOptions o;
    o.pixelSize = 250;
    o.padding = 48;
    o.maxWidth = 860;
    o.maxHeight = 245;  // room for a descender, as in "Day"
    const TextStyle cool = Styles::Logo(), warm = Styles::LogoWarm();
    const auto top = FittedWord(first, {500, 200}, o, cool, -5, W, H);
    const auto bottom = FittedWord(second, {560, 450}, o, warm, -5, W, H);
    if (!top || !bottom)
        return out.Fail(path, "\"" + first + " " + second + "\" cannot be lettered to fit");
    DrawStyledText(c, *top, cool);
    DrawStyledText(c, *bottom, warm);
    out.Save(c, path, "title logo '" + first + " " + second + "'");
}

}  // namespace

void GenerateCaptions(Tasks& tasks, const Words& words) {
    const TextStyle sunny = Styles::Sunny();
    const TextStyle leaf = Styles::Leaf();
    const TextStyle candy = Styles::Candy();
    const TextStyle sky = Styles::Sky();
    const TextStyle tangerine = Styles::Tangerine();
    const TextStyle grape = Styles::Grape();
    const TextStyle rain = Styles::Rain();

    struct Job {
        Caption caption;
        int width, height;
        float pixelSize, tilt;
        int sparkles;
    };
    const Job jobs[] = {
        // Result captions (games 1, 3 and 5 draw one at random).
        {{"Textures/Captions/great", "picture.caption.great", sunny, "result caption"},
         768,
         256,
         150,
         -4,
         6},
        {{"Textures/Captions/nice", "picture.caption.nice", leaf, "result caption"},
         768,
         256,
         150,
         -4,
         6},
        {{"Textures/Captions/perfect", "picture.caption.perfect", candy, "result caption"},
         768,
         256,
         150,
         -4,
         6},
        {{"Textures/Captions/clear", "picture.caption.clear", sky, "result caption"},
         768,
         256,
         150,
         -4,
         6},
        {{"Textures/Captions/awesome", "picture.caption.awesome", grape, "result caption"},
         768,
         256,
         150,
         -4,
         6},
        {{"Textures/Captions/good", "picture.caption.good", tangerine, "result caption"},
         768,
         256,
         150,
         -4,
         6},
        // Grade pictures of games 2 and 4: A and B cheer, C and D console.
        {{"Textures/Grades/rank_a", "picture.caption.perfect", candy, "grade A picture"},
         768,
         256,
         150,
         -4,
         6},
        {{"Textures/Grades/rank_b", "picture.caption.great", sunny, "grade B picture"},
         768,
         256,
         150,
         -4,
         6},
        {{"Textures/Grades/rank_c", "picture.grade.ok", rain, "grade C picture"},
         768,
         256,
         150,
         3,
         0},
        {{"Textures/Grades/rank_d", "picture.grade.oops", rain, "grade D picture"},
         768,
         256,
         150,
         3,
         0},
        // Praise pops while ironing or scrubbing, one per fifth of the progress.
        {{"Textures/Praise/praise_1", "picture.caption.good", tangerine, "praise step 1"},
         512,
         160,
         96,
         -3,
         3},
        {{"Textures/Praise/praise_2", "picture.caption.nice", leaf, "praise step 2"},
         512,
         160,
         96,
         -3,
         3},
        {{"Textures/Praise/praise_3", "picture.caption.great", sunny, "praise step 3"},
         512,
         160,
         96,
         -3,
         3},
        {{"Textures/Praise/praise_4", "picture.praise.super", sky, "praise step 4"},
         512,
         160,
         96,
         -3,
         3},
        {{"Textures/Praise/praise_5", "picture.praise.amazing", candy, "praise step 5"},
         512,
         160,
         96,
         -3,
         3},
    };
    uint32_t seed = 1;
    for (const Job& j : jobs) {
        // Every language's copy has the same sparkles.
        for (const std::string& code : words.Languages()) {
            const std::string text = words.Get(code, j.caption.word);
            const std::string path = Words::PathFor(j.caption.path, code);
            tasks.push_back([j, seed, text, path](ArtWriter& out) {
                SaveCaption(out, j.caption, text, path, j.width, j.height, j.pixelSize, j.tilt,
                            j.sparkles, seed);
            });
        }
        ++seed;
    }

    for (const std::string& code : words.Languages()) {
        const std::string first = words.Get(code, "picture.logo.first");
        const std::string second = words.Get(code, "picture.logo.second");
        const std::string path = Words::PathFor("Textures/UI/logo", code);
        tasks.push_back(
            [first, second, path](ArtWriter& out) { SaveLogo(out, first, second, path); });
    }
}

}  // namespace artgen
