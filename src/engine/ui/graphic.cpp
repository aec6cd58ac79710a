/*
 * Builds a graphic's quads in element space, then transforms and submits them. Draw rebuilds the
 * mesh on each call, so colour and layout changes show without a dirty flag; the matrix comes from
 * the element's rect, and clip, alpha and sort order from the canvas pass.
 */
#include "engine/ui/graphic.h"

#include <glm/mat4x4.hpp>

#include "engine/core/game_object.h"
#include "engine/render/batch2d.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void UIMesh::AddQuad(const Rect& r, const Rect& uv, const Color& color) {
    UIQuad q;
    q.corners[0] = {r.x, r.y};
    q.corners[1] = {r.x, r.YMax()};
    q.corners[2] = {r.XMax(), r.YMax()};
    q.corners[3] = {r.XMax(), r.y};
    // Same corner order as above; a mismatch would flip or twist the picture.
    q.uvs[0] = {uv.x, uv.y};
    q.uvs[1] = {uv.x, uv.YMax()};
    q.uvs[2] = {uv.XMax(), uv.YMax()};
    q.uvs[3] = {uv.XMax(), uv.y};
    q.color = color;
    quads.push_back(q);
}

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Of(&gameObject());
}

void Graphic::Awake() {
    RectTransform::Of(&gameObject());
}

void Graphic::BuildMesh(UIMesh& mesh) {
    mesh.Clear();
    OnPopulateMesh(mesh);
}

void Graphic::OnPopulateMesh(UIMesh& mesh) {
    mesh.AddQuad(rectTransform()->LayoutRect(), {0, 0, 1, 1}, DrawColor());
}

void Graphic::Draw(Batch2D& batch, const UIElement& e) {
    BuildMesh(scratch_);
    if (scratch_.Empty()) return;
    const glm::mat4& m = e.rect->worldMatrix;
    const std::shared_ptr<Texture> texture = MainTexture();
    const Rect* clip = e.clipped ? &e.clip : nullptr;
    for (const UIQuad& q : scratch_.quads) {
        glm::vec2 corners[4];
        for (int i = 0; i < 4; ++i) {
            // The fourth component 1 makes the matrix's translation apply.
            const glm::vec4 p = m * glm::vec4(q.corners[i], 0.0f, 1.0f);
            corners[i] = {p.x, p.y};
        }
        Color c = q.color;
        // Fades the copy only: quad alpha 0.5 under group alpha 0.5 draws at 0.25.
        c.a *= e.alpha;
        batch.DrawQuad(corners, q.uvs, texture, c, e.sortingOrder, clip);
    }
}

}  // namespace engine
