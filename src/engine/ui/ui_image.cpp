#include "engine/ui/ui_image.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"

namespace engine {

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
    return sprite ? sprite->Width() : -1.0f;
}

float UIImage::PreferredHeight(float) {
    return sprite ? sprite->Height() : -1.0f;
}

void UIImage::OnPopulateMesh(UIMesh& mesh) {
    Rect r = rectTransform()->LayoutRect();
    Rect uv = sprite ? sprite->UvRect() : Rect{0, 0, 1, 1};
    if (preserveAspect && sprite && sprite->Width() > 0 && sprite->Height() > 0 && r.width > 0 &&
        r.height > 0) {
        const float aspect = sprite->Width() / sprite->Height();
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
