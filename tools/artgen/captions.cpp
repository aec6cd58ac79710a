// Big cheerful words: result captions, grade pictures, praise pops and the
// game's logo. Gradient letters in a white rim and a dark outline, with a
// drop shadow and a glossy top.
#include <cmath>

#include "generators.h"
#include "noise.h"
#include "shapes.h"
#include "style.h"
#include "text.h"

namespace artgen {

namespace {

struct Caption {
    const char* path;
    const char* text;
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

Canvas CaptionPicture(const Caption& cap, int width, int height, float pixelSize, float tilt,
                      int sparkles, uint32_t seed) {
    Canvas c(width, height);
    const glm::vec2 centre(width * 0.5f, height * 0.5f - 4);
    TextOptions options;
    options.pixelSize = pixelSize;
    options.maxWidth = width - 2.0f * (cap.style.innerWidth + cap.style.outerWidth) - 40;
    options.padding = cap.style.innerWidth + cap.style.outerWidth + cap.style.shadow + 4;
    options.tracking = 0.02f;
    auto text = Fonts::Get().Text(cap.text, centre, options);
    if (!text) return c;
    const Shape word = Rotate(*text, centre, tilt);
    Rng rng(seed);
    if (sparkles > 0)
        Sparkles(c, rng, sparkles, glm::vec2(height * 0.1f), {width - height * 0.1f, height * 0.9f},
                 height * 0.09f, Offset(word, cap.style.innerWidth + cap.style.outerWidth));
    DrawStyledText(c, word, cap.style);
    return c;
}

}  // namespace

void GenerateCaptions(Tasks& tasks) {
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
        {{"Textures/Captions/great", "GREAT!", sunny, "result caption"}, 768, 256, 150, -4, 6},
        {{"Textures/Captions/nice", "NICE!", leaf, "result caption"}, 768, 256, 150, -4, 6},
        {{"Textures/Captions/perfect", "PERFECT!", candy, "result caption"}, 768, 256, 150, -4, 6},
        {{"Textures/Captions/clear", "CLEAR!", sky, "result caption"}, 768, 256, 150, -4, 6},
        {{"Textures/Captions/awesome", "AWESOME!", grape, "result caption"}, 768, 256, 150, -4, 6},
        {{"Textures/Captions/good", "GOOD!", tangerine, "result caption"}, 768, 256, 150, -4, 6},
        // Grade pictures of games 2 and 4: A and B cheer, C and D console.
        {{"Textures/Grades/rank_a", "PERFECT!", candy, "grade A picture"}, 768, 256, 150, -4, 6},
        {{"Textures/Grades/rank_b", "GREAT!", sunny, "grade B picture"}, 768, 256, 150, -4, 6},
        {{"Textures/Grades/rank_c", "OK...", rain, "grade C picture"}, 768, 256, 150, 3, 0},
        {{"Textures/Grades/rank_d", "OOPS!", rain, "grade D picture"}, 768, 256, 150, 3, 0},
        // Praise pops while ironing or scrubbing, one per fifth of the progress.
        {{"Textures/Praise/praise_1", "GOOD!", tangerine, "praise step 1"}, 512, 160, 96, -3, 3},
        {{"Textures/Praise/praise_2", "NICE!", leaf, "praise step 2"}, 512, 160, 96, -3, 3},
        {{"Textures/Praise/praise_3", "GREAT!", sunny, "praise step 3"}, 512, 160, 96, -3, 3},
        {{"Textures/Praise/praise_4", "SUPER!", sky, "praise step 4"}, 512, 160, 96, -3, 3},
        {{"Textures/Praise/praise_5", "AMAZING!", candy, "praise step 5"}, 512, 160, 96, -3, 3},
    };
    uint32_t seed = 1;
    for (const Job& j : jobs) {
        tasks.push_back([j, seed](ArtWriter& out) {
            out.Save(
                CaptionPicture(j.caption, j.width, j.height, j.pixelSize, j.tilt, j.sparkles, seed),
                j.caption.path, j.caption.note);
        });
        ++seed;
    }

    // The logo: two stacked words, bubbles drifting around them.
    tasks.push_back([](ArtWriter& out) {
        Canvas c(1024, 640);
        Rng rng(77);
        for (int i = 0; i < 22; ++i) {
            const glm::vec2 p(rng.Range(40.0f, 984.0f), rng.Range(40.0f, 600.0f));
            DrawBubble(c, p, rng.Range(12.0f, 38.0f));
        }
        TextOptions o;
        o.pixelSize = 250;
        o.padding = 48;
        auto wash = Fonts::Get().Text("Wash", {500, 200}, o);
        auto day = Fonts::Get().Text("Day", {560, 450}, o);
        if (wash && day) {
            DrawStyledText(c, Rotate(*wash, {500, 200}, -5), Styles::Logo());
            DrawStyledText(c, Rotate(*day, {560, 450}, -5), Styles::LogoWarm());
        }
        out.Save(c, "Textures/UI/logo", "title logo 'Wash Day'");
    });
}

}  // namespace artgen
