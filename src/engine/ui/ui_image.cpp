/*
 * Turns a sprite, or flat colour, into quads for the canvas mesh. OnPopulateMesh sends sliced
 * images with a border through ComputeSlices, which yields four edges per axis in element space
 * and in texture space, and draws up to nine quads from them. Other images become a single quad,
 * first fitted to the sprite's aspect and then cut to the fill amount. InnerRect uses the same
 * edges, so content can be placed inside the drawn border.
 */
#include "engine/ui/ui_image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// The four edges of three slices from `low` to `high`, inset by `a` and `b`.
void Edges(float low, float high, float a, float b, float out[4]) {
    // From 0 to 200 with insets of 64 the edges are 0, 64, 136 and 200.
    out[0] = low;
    out[1] = low + a;
    out[2] = high - b;
    out[3] = high;
}
}  // namespace

void UIImage::SetTexture(std::shared_ptr<Texture2D> texture) {
    sprite = Sprite::Create(std::move(texture));
}

bool UIImage::SetTexture(const std::string& assetPath) {
    std::shared_ptr<Sprite> loaded = Sprite::Load(assetPath);
    if (!loaded) {
        Log::Warning("Image '" + gameObject().name + "': picture '" + assetPath +
                     "' couldn't be loaded");
        return false;
    }
    sprite = std::move(loaded);
    return true;
}

void UIImage::SetFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

std::shared_ptr<Texture> UIImage::MainTexture() const {
    return sprite ? sprite->texture : nullptr;
}

float UIImage::PreferredWidth() {
    if (!sprite) return -1.0f;
    // A sprite 128 wide with a multiplier of 2 prefers 64 units; the small floor keeps a zero
    // multiplier from dividing by zero.
    return type == Type::Sliced ? sprite->Width() / std::max(pixelsPerUnitMultiplier, 1e-4f)
                                : sprite->Width();
}

float UIImage::PreferredHeight(float) {
    if (!sprite) return -1.0f;
    return type == Type::Sliced ? sprite->Height() / std::max(pixelsPerUnitMultiplier, 1e-4f)
                                : sprite->Height();
}

// Needs a sprite, which callers ensure by checking HasBorder first. Returns false, with the slices
// unset, when the element is scaled to nothing along an axis.
bool UIImage::ComputeSlices(Slices& s) {
    const Rect r = rectTransform()->LayoutRect();
    const Rect uv = sprite->UvRect();
    const SpriteBorder& b = sprite->border;
    // Pixels per element unit along each axis; the border of the less scaled
    // axis grows to match the other, so the corners stay square on screen.
    const glm::mat4& m = rectTransform()->worldMatrix;
    // The first two matrix columns are the element's x and y axes in the world, so their lengths
    // are the scales, even when it is rotated.
    const float sx = std::hypot(m[0][0], m[0][1]), sy = std::hypot(m[1][0], m[1][1]);
    if (sx <= 1e-6f || sy <= 1e-6f) return false;
    const float unit = 1.0f / std::max(pixelsPerUnitMultiplier, 1e-4f);
    // With sx = 0.5 and sy = 1, kx is 2 and ky is 1: a 64 pixel inset becomes 128 units across,
    // which the scale brings back to 64, equal to the vertical one.
    const float kx = unit * std::max(sx, sy) / sx, ky = unit * std::max(sx, sy) / sy;
    float left = b.left * kx, right = b.right * kx, bottom = b.bottom * ky, top = b.top * ky;
    // Too small for its borders: all of them shrink by one factor.
    float fit = 1.0f;
    // Two insets of 64 in a width of 100 give 100 / 128 = 0.78125, so each becomes 50 and the
    // middle column vanishes.
    if (left + right > r.width) fit = std::min(fit, r.width / (left + right));
    if (bottom + top > r.height) fit = std::min(fit, r.height / (bottom + top));
    // A rectangle of negative size would give a negative factor; zero collapses the insets
    // instead.
    fit = std::max(fit, 0.0f);
    Edges(r.x, r.XMax(), left * fit, right * fit, s.x);
    Edges(r.y, r.YMax(), bottom * fit, top * fit, s.y);
    // Texture coordinates of the insets (the sprite's rectangle starts bottom-left).
    const float du = sprite->Width() > 0 ? uv.width / sprite->Width() : 0.0f;
    const float dv = sprite->Height() > 0 ? uv.height / sprite->Height() : 0.0f;
    // These insets ignore the scale and the fit factor, so a shrunken corner still shows its whole
    // part of the picture.
    Edges(uv.x, uv.XMax(), b.left * du, b.right * du, s.u);
    Edges(uv.y, uv.YMax(), b.bottom * dv, b.top * dv, s.v);
    return true;
}

Rect UIImage::InnerRect() {
    const Rect r = rectTransform()->rect();
    Slices s;
    if (type != Type::Sliced || !HasBorder() || !ComputeSlices(s)) return r;
    return {s.x[1], s.y[1], s.x[2] - s.x[1], s.y[2] - s.y[1]};
}

void UIImage::PopulateSliced(UIMesh& mesh) {
    Slices s;
    if (!ComputeSlices(s)) return;
    const Color color = DrawColor();
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter) continue;
            const Rect r{s.x[col], s.y[row], s.x[col + 1] - s.x[col], s.y[row + 1] - s.y[row]};
            // A side without an inset, or a middle squeezed out by the borders, leaves empty cells
            // that need no quad.
            if (r.width <= 0 || r.height <= 0) continue;
            mesh.AddQuad(r, {s.u[col], s.v[row], s.u[col + 1] - s.u[col], s.v[row + 1] - s.v[row]},
                         color);
        }
}

void UIImage::OnPopulateMesh(UIMesh& mesh) {
    if (type == Type::Sliced && HasBorder()) {
        PopulateSliced(mesh);
        return;
    }
    Rect r = rectTransform()->LayoutRect();
    Rect uv = sprite ? sprite->UvRect() : Rect{0, 0, 1, 1};
    if (preserveAspect && sprite && sprite->Width() > 0 && sprite->Height() > 0 && r.width > 0 &&
        r.height > 0) {
        const float aspect = sprite->Width() / sprite->Height();
        // A square sprite in a 200 by 100 rectangle takes the first branch: the width becomes 100
        // and x moves by 50 to centre it.
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    if (type == Type::Filled) {
        // The quad and its texture range are cut by the same share, so the picture is uncovered
        // rather than squashed. For a quarter fill from the right of a width of 200, x moves by
        // 150 and the width becomes 50, while the texture range keeps its last quarter. Cutting
        // after the aspect fit measures the fill against the visible picture.
        const float f = std::clamp(fillAmount, 0.0f, 1.0f);
        if (f <= 0.0f) return;
        if (fillMethod == FillMethod::Horizontal) {
            if (fillOrigin == 1) {
                r.x += r.width * (1.0f - f);
                uv.x += uv.width * (1.0f - f);
            }
            r.width *= f;
            uv.width *= f;
        } else {
            if (fillOrigin == 1) {
                r.y += r.height * (1.0f - f);
                uv.y += uv.height * (1.0f - f);
            }
            r.height *= f;
            uv.height *= f;
        }
    }
    mesh.AddQuad(r, uv, DrawColor());
}

}  // namespace engine
