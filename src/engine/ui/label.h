#pragma once
// Text labels. `Label` shows plain text in one size and colour; `RichLabel`
// understands inline markup (<size=N>, <color=#RRGGBB>, <br>; see RichText)
// and keeps margins between its rectangle and the text. Both wrap at the
// rectangle's width and align inside it. Sizes are canvas units; the text is
// rasterised at the screen's pixel size, so it stays sharp on every screen.
#include <memory>
#include <string>

#include "engine/render/text_layout.h"
#include "engine/ui/graphic.h"

namespace engine {

class Font;

class TextGraphic : public Graphic {
  public:
    std::string text;
    float fontSize = 40.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;  // multiple of the font's line height
    bool wordWrap = true;
    std::string font;      // font asset; empty for the game's default font
    float outline = 0.0f;  // canvas units
    Color outlineColor = Color::Black();
    // Best fit: a text too large for the rectangle is drawn smaller, down to
    // `minFontSize` (canvas units), until it fits; a wrapping label first
    // wraps, then shrinks, and a word broken inside counts as not fitting.
    // Texts that fit keep `fontSize`.
    bool shrinkToFit = false;
    float minFontSize = 20.0f;

    TextGraphic() { raycastTarget = false; }
    void SetText(std::string value) { text = std::move(value); }
    const std::string& GetText() const { return text; }

    std::shared_ptr<Font> GetFont() const;
    std::shared_ptr<Texture> MainTexture() const override;
    float PreferredWidth() override;
    float PreferredHeight(float width) override;
    void Draw(Batch2D& batch, const UIElement& element) override;
    // The area the laid-out lines take on screen (pixels) as the element is
    // drawn now; empty for an empty text or without a font.
    Rect TextBounds(const UIElement& element);

  protected:
    // Text has no quad mesh of its own: it draws laid-out glyphs.
    void OnPopulateMesh(UIMesh& mesh) override {}
    virtual bool UsesMarkup() const { return false; }
    virtual TextMargins Margins() const { return {}; }

  private:
    std::vector<TextRun> Runs(float scale) const;
    TextLayout& LayoutFor(Font& font, const Rect& pixels, float scale);

    struct Cache {
        std::string text;
        std::string font;
        float fontSize = 0, lineSpacing = 0, outline = 0, scale = 0, minFontSize = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = false, shrink = false;
        TextMargins margins;
        Rect rect;
        Color color, outlineColor;
        uint64_t atlasGeneration = 0;
        TextLayout layout;
        bool valid = false;
    };
    Cache drawCache_, measureCache_;
};

class Label : public TextGraphic {};

class RichLabel : public TextGraphic {
  public:
    TextMargins margin;  // canvas units
    bool richText = true;

    void SetMargin(const TextMargins& m) { margin = m; }
    const TextMargins& GetMargin() const { return margin; }

  protected:
    bool UsesMarkup() const override { return richText; }
    TextMargins Margins() const override { return margin; }
};

}  // namespace engine
