#include "engine/render/text_layout.h"

#include <linebreak.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/assets/language.h"
#include "engine/render/font.h"

namespace engine {

namespace {
struct Char {
    char32_t cp;
    float size;  // pixels, as laid out (the run's, scaled)
    Color color;
    float runSize;
};

// The newline or space a line was broken at lies outside its range. The descender is zero or
// negative, measured from the baseline with y pointing up.
struct Line {
    size_t begin, end;  // chars [begin, end)
    float width = 0;
    float ascender = 0, descender = 0, height = 0;
};

// Glyphs are looked up at whole pixel sizes and scaled by size / px to make up the difference:
// 18.4 uses the 18 pixel glyph scaled by about 1.022. The minimum of 1 also keeps that division
// from being by zero.
int PixelSize(float size) {
    return std::max(1, static_cast<int>(std::lround(size)));
}

// Distance the pen moves for c, including kerning against prev. Kerning applies only between
// characters of equal size, since the pair is looked up at a single pixel size. A missing glyph
// adds no advance of its own.
float Advance(Font& font, const Char& c, const Char* prev) {
    int px = PixelSize(c.size);
    float scale = c.size / px;
    float a = 0;
    if (const Font::Glyph* g = font.GetGlyph(c.cp, px)) a = g->advance * scale;
    if (prev && prev->size == c.size) a += font.Kerning(prev->cp, c.cp, px) * scale;
    return a;
}

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

// Small kana and the prolonged sound mark (line-break class CJ): Japanese
// lines never start with them (strict line breaking). Line-break libraries
// may treat them as ideographs, which may start a line; here they may not.
bool IsConditionalJapaneseStarter(char32_t c) {
    // Small hiragana and katakana, the prolonged sound mark (U+30FC).
    static constexpr char32_t SMALL_KANA[] = {
        0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087,
        0x308E, 0x3095, 0x3096, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3,
        0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x30FC};
    return std::binary_search(std::begin(SMALL_KANA), std::end(SMALL_KANA), c) ||
           (c >= 0x31F0 && c <= 0x31FF) ||  // katakana phonetic extensions
           (c >= 0xFF67 && c <= 0xFF70);    // half-width small katakana and long mark
}

// Where a line may end: after chars[i] when breaks[i] is true. Unicode's line
// breaking rules (UAX #14, libunibreak): between words after their spaces,
// after hyphens, between Japanese characters except before closing
// punctuation and small kana, never inside a Latin word.
std::vector<bool> BreakOpportunities(const std::vector<Char>& chars, const std::string& language) {
    static const bool ready = [] {
        init_linebreak();
        return true;
    }();
    (void)ready;
    std::vector<utf32_t> text(chars.size());
    for (size_t i = 0; i < chars.size(); ++i) text[i] = chars[i].cp;
    std::vector<char> brks(chars.size());
    if (!chars.empty())
        set_linebreaks_utf32(text.data(), text.size(), language.c_str(), brks.data());
    std::vector<bool> out(chars.size());
    for (size_t i = 0; i + 1 < chars.size(); ++i)
        out[i] = brks[i] == LINEBREAK_ALLOWBREAK && !IsConditionalJapaneseStarter(chars[i + 1].cp);
    return out;
}

float Width(Font& font, const std::vector<Char>& chars, size_t begin, size_t end) {
    float x = 0;
    for (size_t k = begin; k < end; ++k)
        x += Advance(font, chars[k], k > begin ? &chars[k - 1] : nullptr);
    return x;
}

// Greedy: each line takes as much as fits and ends at the last break
// opportunity. A word wider than a whole line is broken where it overflows
// (and `splitWord` says so). Spaces at a line's end hang: they may pass the
// edge and do not count towards its width.
std::vector<Line> BreakLines(Font& font, const std::vector<Char>& chars,
                             const std::vector<bool>& breaks, float maxWidth, bool wrap,
                             bool& splitWord) {
    std::vector<Line> lines;
    Line cur{0, 0};
    float x = 0;
    size_t lastBreak = std::string::npos;  // the line may end after this char
    for (size_t i = 0; i < chars.size(); ++i) {
        const Char& c = chars[i];
        if (c.cp == '\n') {
            cur.end = i;
            lines.push_back(cur);
            cur = {i + 1, i + 1};
            x = 0;
            lastBreak = std::string::npos;
            continue;
        }
        float adv = Advance(font, c, i > cur.begin ? &chars[i - 1] : nullptr);
        while (wrap && maxWidth > 0 && x + adv > maxWidth && !IsSpace(c.cp) && i > cur.begin) {
            if (lastBreak != std::string::npos) {
                cur.end = lastBreak + 1;
                lines.push_back(cur);
                cur = {lastBreak + 1, lastBreak + 1};
                x = Width(font, chars, cur.begin, i);  // what moved to the new line
            } else {
                cur.end = i;
                lines.push_back(cur);
                cur = {i, i};
                x = 0;
                splitWord = true;
            }
            adv = Advance(font, c, i > cur.begin ? &chars[i - 1] : nullptr);
            lastBreak = std::string::npos;
        }
        if (breaks[i]) lastBreak = i;
        x += adv;
    }
    cur.end = chars.size();
    lines.push_back(cur);
    for (Line& l : lines) {
        size_t e = l.end;
        while (e > l.begin && IsSpace(chars[e - 1].cp)) --e;
        l.width = Width(font, chars, l.begin, e);
    }
    return lines;
}

// A line is as tall as its largest character. Spacing stretches only the height, the step to the
// next line, and leaves ascender and descender alone.
void Measure(Font& font, const std::vector<Char>& chars, std::vector<Line>& lines, float baseSize,
             float spacing) {
    for (Line& l : lines) {
        float asc = 0, desc = 0, lh = 0;
        for (size_t i = l.begin; i < l.end; ++i) {
            int px = PixelSize(chars[i].size);
            float scale = chars[i].size / px;
            Font::Metrics m = font.GetMetrics(px);
            asc = std::max(asc, m.ascender * scale);
            desc = std::min(desc, m.descender * scale);
            lh = std::max(lh, m.lineHeight * scale);
        }
        if (lh == 0) {  // empty line: the size of the text before it
            // The character before an empty line is normally the newline that ended the previous
            // one, and it carries the size of its run. At the very start of the text there is
            // none, so the base size is used.
            size_t k = std::min(l.begin, chars.size());
            float size = k > 0 ? chars[k - 1].size : baseSize;
            int px = PixelSize(size);
            Font::Metrics m = font.GetMetrics(px);
            float scale = size / px;
            asc = m.ascender * scale;
            desc = m.descender * scale;
            lh = m.lineHeight * scale;
        }
        l.ascender = asc;
        l.descender = desc;
        l.height = lh * spacing;
    }
}
}  // namespace

TextLayout TextLayout::Build(Font& font, std::string_view text, float size, const Color& color,
                             const TextSettings& settings) {
    TextRun run{std::string(text), size, color};
    return Build(font, std::span<const TextRun>(&run, 1), settings);
}

TextLayout TextLayout::Build(Font& font, std::span<const TextRun> runs,
                             const TextSettings& settings) {
    TextLayout out;
    out.atlas = font.Atlas();
    const Rect& r = settings.rect;
    const float innerW = r.width - settings.margins.left - settings.margins.right;
    const float innerH = r.height - settings.margins.top - settings.margins.bottom;
    float baseSize = runs.empty() ? 32.0f : runs.front().size;

    std::vector<Char> chars;
    for (const TextRun& run : runs)
        for (char32_t c : DecodeUtf8(run.text))
            if (c != '\r') chars.push_back({c == '\t' ? U' ' : c, run.size, run.color, run.size});
    // Over all runs at once: a word in two colours is still one word.
    const std::vector<bool> breaks = BreakOpportunities(
        chars, settings.language.empty() ? Language::Current() : settings.language);
    std::vector<Line> lines;
    float scale = 1.0f;
    bool splitWord = false;
    for (int attempt = 0; attempt < 24; ++attempt) {
        for (Char& c : chars) c.size = c.runSize * scale;
        splitWord = false;
        lines = BreakLines(font, chars, breaks, innerW, settings.wrap, splitWord);
        Measure(font, chars, lines, baseSize * scale, settings.lineSpacing);
        if (!settings.shrinkToFit) break;
        float w = 0, h = 0;
        for (const Line& l : lines) {
            w = std::max(w, l.width);
            h += l.height;
        }
        // Wrapped text also must not break inside words to count as fitting.
        bool fits = h <= innerH + 0.5f && (settings.wrap ? !splitWord : w <= innerW + 0.5f);
        if (fits) break;
        float minScale = baseSize > 0 ? settings.minSize / baseSize : 1.0f;
        if (scale <= minScale) break;
        scale = std::max(minScale, scale * 0.92f);
    }
    out.scale = scale;
    out.splitWord = splitWord;

    float total = 0, widest = 0;
    for (const Line& l : lines) {
        total += l.height;
        widest = std::max(widest, l.width);
    }
    // The last line's spacing below the baseline does not count.
    if (!lines.empty())
        total -= lines.back().height - (lines.back().ascender - lines.back().descender);
    const int row = static_cast<int>(settings.alignment) / 3;  // 0 upper, 1 middle, 2 lower
    const int col = static_cast<int>(settings.alignment) % 3;  // 0 left, 1 centre, 2 right
    const float left = r.x + settings.margins.left;
    const float top = r.YMax() - settings.margins.top;
    float y = row == 0 ? top : row == 1 ? top - (innerH - total) * 0.5f : top - (innerH - total);

    // Looking a glyph up may empty a full atlas, which makes the uvs of quads
    // placed before it stale. Glyph data is copied at once (the atlas's own
    // entries die with it); when the atlas was emptied the lines are placed once
    // more, and quads still stale after that (a text larger than the atlas)
    // are left out rather than drawn from someone else's pixels.
    struct Placed {
        LaidGlyph quad;
        uint64_t generation;  // the atlas's, right after the quad's glyph was looked up
    };
    std::vector<Placed> fills, outlines;
    const int outlinePx = static_cast<int>(std::lround(settings.outline));
    float minX = 1e30f, maxX = -1e30f;
    const float topY = y;
    for (int pass = 0; pass < 2; ++pass) {
        const uint64_t startGeneration = font.AtlasGeneration();
        fills.clear();
        outlines.clear();
        minX = 1e30f;
        maxX = -1e30f;
        y = topY;
        for (const Line& l : lines) {
            float baseline = y - l.ascender;
            float x = col == 0   ? left
                      : col == 1 ? left + (innerW - l.width) * 0.5f
                                 : left + innerW - l.width;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x + l.width);
            for (size_t i = l.begin; i < l.end; ++i) {
                const Char& c = chars[i];
                int px = PixelSize(c.size);
                float s = c.size / px;
                if (i > l.begin && chars[i - 1].size == c.size)
                    x += font.Kerning(chars[i - 1].cp, c.cp, px) * s;
                const Font::Glyph* found = font.GetGlyph(c.cp, px);
                if (!found) continue;
                const Font::Glyph g = *found;
                if (g.size.x > 0) {
                    glm::vec2 mn{x + g.offset.x * s, baseline + g.offset.y * s};
                    fills.push_back({{mn, mn + g.size * s, g.uv, c.color}, font.AtlasGeneration()});
                    if (outlinePx > 0)
                        if (const Font::Glyph* o = font.GetGlyph(c.cp, px, outlinePx);
                            o && o->size.x > 0) {
                            glm::vec2 omn{x + o->offset.x * s, baseline + o->offset.y * s};
                            Color oc = settings.outlineColor;
                            oc.a *= c.color.a;
                            outlines.push_back(
                                {{omn, omn + o->size * s, o->uv, oc}, font.AtlasGeneration()});
                        }
                }
                x += g.advance * s;
            }
            y -= l.height;
        }
        if (font.AtlasGeneration() == startGeneration) break;
    }
    const uint64_t generation = font.AtlasGeneration();
    for (const Placed& p : outlines)
        if (p.generation == generation) out.glyphs.push_back(p.quad);
    for (const Placed& p : fills)
        if (p.generation == generation) out.glyphs.push_back(p.quad);
    out.lineCount = static_cast<int>(lines.size());
    for (size_t i = 1; i < lines.size(); ++i) out.lineStarts.push_back(lines[i].begin);
    out.bounds = lines.empty() ? Rect{left, top, 0, 0}
                               : Rect{minX, topY - total, std::max(0.0f, maxX - minX), total};
    out.atlasGeneration = generation;
    return out;
}

// ---------------------------------------------------------------- RichText

namespace {
// Only s is lowered, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}
}  // namespace

// Scans once, collecting plain text and turning it into a run whenever the style changes. Sizes
// and colours have separate stacks, so their tags may overlap without being properly nested.
std::vector<TextRun> RichText::Parse(std::string_view markup, float baseSize,
                                     const Color& baseColor) {
    std::vector<TextRun> runs;
    std::vector<float> sizes{baseSize};
    std::vector<Color> colors{baseColor};
    std::string text;
    // Must run before a stack changes, since the pending text takes the style now on top. Text in
    // the same style as the previous run joins it, so tags that change nothing do not split runs.
    auto flush = [&] {
        if (text.empty()) return;
        if (!runs.empty() && runs.back().size == sizes.back() && runs.back().color == colors.back())
            runs.back().text += text;
        else
            runs.push_back({text, sizes.back(), colors.back()});
        text.clear();
    };
    size_t i = 0;
    while (i < markup.size()) {
        char c = markup[i];
        if (c == '<') {
            size_t close = markup.find('>', i + 1);
            if (close != std::string_view::npos) {
                std::string_view tag = markup.substr(i + 1, close - i - 1);
                bool handled = true;
                if (StartsWithNoCase(tag, "size=")) {
                    std::string v(Unquote(tag.substr(5)));
                    char* end = nullptr;
                    float n = std::strtof(v.c_str(), &end);
                    bool percent = end && *end == '%';
                    // The number must fill the whole value apart from one final percent sign: 50%
                    // is accepted, while 12px leaves the tag as text.
                    if (end == v.c_str() || (*end != '\0' && !(percent && end[1] == '\0')) ||
                        n <= 0) {
                        handled = false;
                    } else {
                        flush();
                        // Percentages refer to the base size, not the enclosing tag: with a base
                        // of 32, 50% gives 16 even inside a size of 64.
                        sizes.push_back(percent ? baseSize * n / 100.0f : n);
                    }
                } else if (StartsWithNoCase(tag, "color=")) {
                    auto col = Color::Parse(Unquote(tag.substr(6)));
                    if (!col) {
                        handled = false;
                    } else {
                        flush();
                        colors.push_back(*col);
                    }
                } else if (StartsWithNoCase(tag, "/size") && tag.size() == 5) {
                    flush();
                    // The base entry stays, so a surplus closing tag is swallowed without effect
                    // and back() has something to return.
                    if (sizes.size() > 1) sizes.pop_back();
                } else if (StartsWithNoCase(tag, "/color") && tag.size() == 6) {
                    flush();
                    if (colors.size() > 1) colors.pop_back();
                } else if (StartsWithNoCase(tag, "br") &&
                           (tag.size() == 2 || tag == "br/" || tag == "br /")) {
                    text += '\n';
                } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "B" ||
                           tag == "/B" || tag == "I" || tag == "/I") {
                } else {
                    handled = false;
                }
                if (handled) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // For an unrecognised tag only the '<' is copied and scanning goes on right after it, so a
        // real tag further on is still found: in "a < b <br>" the first '<' stays as text and the
        // break works.
        text += c;
        ++i;
    }
    flush();
    return runs;
}

std::string RichText::StripTags(std::string_view markup) {
    std::string out;
    // The size and colour given here affect only the styles, which are thrown away. Line break
    // tags come out as newlines.
    for (const TextRun& r : Parse(markup, 1.0f, Color::White())) out += r.text;
    return out;
}

}  // namespace engine
