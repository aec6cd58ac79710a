#pragma once
// The texture-painting component. Put it on an object with a MeshRenderer:
// for every material of the renderer (keyed by the material's name) it makes
// two paint targets, copies of the material's own main texture and normal
// map, and puts them on the renderer's own copy of that material. Brush
// strokes then edit the targets' CPU pixels under the brush only; the GPU
// copy uploads the changed rectangle once, before the frame draws it.
//
// A stroke lands at a ray hit, a world point (projected onto the mesh), the
// mesh surface point nearest a world point, or a texture coordinate. Erasing
// moves the painted texels back toward the material's own textures. The
// targets are made at Start, or, while the material's own pictures are still
// being decoded in the background, in the first frame after they are (the
// screen keeps its last frame meanwhile, so nothing shows unpainted); a call
// that needs them sooner makes them at once. The initialised event follows,
// and again after each ResetPaint.
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/paint/paint_brush.h"
#include "engine/render/render_texture.h"

namespace engine {

struct RaycastHit;
class MeshRenderer;
struct SurfacePoint;

class PaintCanvas : public Component {
  public:
    // The material properties painted, and which of the two a stroke paints.
    std::string mainTextureProperty = "_MainTex";
    std::string normalTextureProperty = "_BumpMap";
    bool paintMainTexture = true;
    bool paintNormalMap = true;

    // Each returns true when the stroke found its spot on this canvas.
    // At a ray hit on this object: a mesh collider's triangle and texture
    // coordinate are used as they are; any other shape's hit point is taken to
    // the nearest surface point of the rendered mesh.
    bool Paint(const PaintBrush& brush, const RaycastHit& hit);
    bool PaintAtWorldPoint(const PaintBrush& brush, const glm::vec3& worldPoint);
    bool PaintAtNearestSurface(const PaintBrush& brush, const glm::vec3& worldPoint);
    // At (u, v) in 0..1 on every material of the renderer.
    bool PaintAtUV(const PaintBrush& brush, glm::vec2 uv);
    bool Erase(const PaintBrush& brush, const RaycastHit& hit);
    bool EraseAtWorldPoint(const PaintBrush& brush, const glm::vec3& worldPoint);
    bool EraseAtNearestSurface(const PaintBrush& brush, const glm::vec3& worldPoint);
    bool EraseAtUV(const PaintBrush& brush, glm::vec2 uv);

    // Every paint target goes back to a copy of its material's own texture;
    // then the initialised event is raised again.
    void ResetPaint();
    bool IsInitialized() const { return initialized_; }
    std::vector<std::string> MaterialNames() const;

    // The material's own (unpainted) textures; null for an unknown name.
    std::shared_ptr<Texture> GetMainTexture(std::string_view materialName);
    std::shared_ptr<Texture> GetNormalTexture(std::string_view materialName);
    // The paint targets; null for an unknown name. A set replaces the target
    // (also on the material) until the next ResetPaint.
    std::shared_ptr<RenderTexture> GetPaintMainTexture(std::string_view materialName);
    void SetPaintMainTexture(std::string_view materialName, std::shared_ptr<RenderTexture> target);
    std::shared_ptr<RenderTexture> GetPaintNormalTexture(std::string_view materialName);
    void SetPaintNormalTexture(std::string_view materialName,
                               std::shared_ptr<RenderTexture> target);

    // Called with this canvas once its targets exist, and after every reset.
    int AddInitializedListener(std::function<void(PaintCanvas&)> listener);
    void RemoveInitializedListener(int id);

    void Start() override;
    void Update() override;

  private:
    // One picture slot of a material: its own texture, the paint target, and
    // (made on the first erase) the own texture at the target's size.
    struct Slot {
        std::shared_ptr<Texture> own;
        std::shared_ptr<RenderTexture> target;
        Image restore;
    };
    struct PaintSet {
        std::string materialName;
        std::vector<int> materialIndices;  // renderer materials of that name
        Slot main, normal;
    };

    bool EnsureInitialized();
    // No picture of the renderer's materials is still decoding.
    bool OwnPicturesReady() const;
    void BuildTargets(PaintSet& set);
    void Bind(PaintSet& set);
    void RaiseInitialized();
    PaintSet* Find(std::string_view materialName);
    Slot* FindSlot(std::string_view materialName, Slot PaintSet::*slot);
    void Replace(std::string_view materialName, Slot PaintSet::*slot,
                 std::shared_ptr<RenderTexture> target);
    bool Stroke(const PaintBrush& brush, glm::vec2 uv, int subMesh, bool erase);
    void StrokeSlot(Slot& slot, const PaintBrush& brush, glm::vec2 uv, bool erase, bool normal);
    bool AtHit(const PaintBrush& brush, const RaycastHit& hit, bool erase);
    bool AtPoint(const PaintBrush& brush, const glm::vec3& worldPoint, bool nearest, bool erase);

    MeshRenderer* renderer_ = nullptr;
    std::vector<PaintSet> sets_;
    bool initialized_ = false;
    struct Listener {
        int id;
        std::function<void(PaintCanvas&)> call;
    };
    std::vector<Listener> listeners_;
    int nextListenerId_ = 1;
};

}  // namespace engine
