/*
 * Keeps, for each distinct material name on the renderer, a pair of paintable textures and blends
 * brush dabs into their pixels. Public paint and erase calls reduce their input to a texture
 * coordinate and a sub-mesh, where -1 stands for all materials, then meet in Stroke, which picks
 * the sets and hands each enabled slot to StrokeSlot. Setup is lazy: whichever of Start, Update, a
 * stroke, a texture getter or setter, or ResetPaint comes first builds the sets through
 * EnsureInitialized. The material's own textures are held beside the targets, so resets and erases
 * can go back to them.
 */
#include "engine/paint/paint_canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/raycast_hit.h"
#include "engine/log/log.h"
#include "engine/paint/brush_stamp.h"
#include "engine/paint/mesh_surface.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

namespace {

constexpr int DEFAULT_SIZE = 256;
constexpr Color32 WHITE{255, 255, 255, 255};
constexpr Color32 FLAT_NORMAL{128, 128, 255, 255};

// {0, 0} stands for a missing texture as well as one without pixels; BuildTargets tests for it to
// move on to its next fallback.
glm::ivec2 SizeOf(const std::shared_ptr<Texture>& t) {
    if (!t || t->Width() <= 0 || t->Height() <= 0) return {0, 0};
    return {t->Width(), t->Height()};
}

// A target of the own texture's size (or `fallback`) holding a copy of it.
std::shared_ptr<RenderTexture> MakeTarget(const std::shared_ptr<Texture>& own, glm::ivec2 fallback,
                                          Color32 fill, const std::string& name) {
    const glm::ivec2 size = own ? SizeOf(own) : fallback;
    auto rt = std::make_shared<RenderTexture>(size.x, size.y, 0);
    rt->name = name;
    Image& pixels = rt->EditImage();
    if (own && own->Width() > 0) {
        pixels = own->GetImage();
        // A target gets Point or Bilinear; any other filter mode of the own texture becomes
        // Bilinear.
        rt->filterMode =
            own->filterMode == FilterMode::Point ? FilterMode::Point : FilterMode::Bilinear;
        rt->wrapMode = own->wrapMode;
    } else {
        pixels.Fill(fill);
    }
    return rt;
}

}  // namespace

void PaintCanvas::Start() {
    // Waiting here for a picture still decoding would stall the scene's first frame.
    if (OwnPicturesReady()) EnsureInitialized();
}

void PaintCanvas::Update() {
    // Tried each frame until the pictures are decoded. A failed setup also sets the flag, so it
    // isn't repeated here.
    if (!initialized_ && OwnPicturesReady()) EnsureInitialized();
}

bool PaintCanvas::OwnPicturesReady() const {
    const auto* renderer = gameObject().GetComponent<MeshRenderer>();
    // With no renderer there is nothing to wait for; answering true lets EnsureInitialized run and
    // log its warning.
    if (!renderer) return true;
    for (const auto& m : renderer->sharedMaterials) {
        if (!m) continue;
        for (const std::string* property : {&mainTextureProperty, &normalTextureProperty})
            if (auto t = m->GetTexture(*property); t && t->IsDecoding()) return false;
    }
    return true;
}

bool PaintCanvas::EnsureInitialized() {
    if (initialized_) return !sets_.empty();
    // Set before the work, so a failure is logged once and not retried, and a listener that paints
    // during RaiseInitialized finds the sets ready instead of starting a second setup.
    initialized_ = true;
    renderer_ = gameObject().GetComponent<MeshRenderer>();
    if (!renderer_ || renderer_->sharedMaterials.empty()) {
        Log::Warning("PaintCanvas needs a MeshRenderer with materials: " + gameObject().name);
        return false;
    }
    for (int i = 0; i < static_cast<int>(renderer_->sharedMaterials.size()); ++i) {
        Material* m = renderer_->GetMaterial(i);
        if (!m) continue;
        // Materials with the same name share one set, whose own textures come from the first of
        // them. Names A, B, A give set A with indices 0 and 2, and set B with index 1.
        if (PaintSet* known = Find(m->name)) {
            known->materialIndices.push_back(i);
            continue;
        }
        PaintSet set;
        set.materialName = m->name;
        set.materialIndices = {i};
        set.main.own = m->GetTexture(mainTextureProperty);
        set.normal.own = m->GetTexture(normalTextureProperty);
        sets_.push_back(std::move(set));
    }
    // Runs after the own textures have been collected, because Bind overwrites the very material
    // properties they were read from.
    for (PaintSet& set : sets_) BuildTargets(set);
    RaiseInitialized();
    return !sets_.empty();
}

void PaintCanvas::BuildTargets(PaintSet& set) {
    // A missing picture is made at the size of the other one.
    glm::ivec2 fallback = SizeOf(set.main.own);
    // With no main texture and a 512 × 512 normal map, the main target becomes 512 × 512 white;
    // the default size serves when neither has a size.
    if (fallback.x == 0) fallback = SizeOf(set.normal.own);
    if (fallback.x == 0) fallback = {DEFAULT_SIZE, DEFAULT_SIZE};
    set.main.target = MakeTarget(set.main.own, fallback, WHITE, set.materialName + "_PaintMain");
    set.normal.target =
        MakeTarget(set.normal.own, fallback, FLAT_NORMAL, set.materialName + "_PaintNormal");
    // Dropping the erase sources makes the next erase rebuild them to fit the new targets.
    set.main.restore = {};
    set.normal.restore = {};
    Bind(set);
}

void PaintCanvas::Bind(PaintSet& set) {
    if (!renderer_) return;
    for (int i : set.materialIndices)
        if (Material* m = renderer_->GetMaterial(i)) {
            m->SetTexture(mainTextureProperty, set.main.target);
            m->SetTexture(normalTextureProperty, set.normal.target);
        }
}

void PaintCanvas::ResetPaint() {
    // A first setup already makes fresh targets and raises the event, so going on would do both
    // twice.
    if (!initialized_) {
        EnsureInitialized();
        return;
    }
    // These are new texture objects: a target fetched earlier through a getter is no longer the
    // one on the material.
    for (PaintSet& set : sets_) BuildTargets(set);
    RaiseInitialized();
}

void PaintCanvas::RaiseInitialized() {
    // A listener may unsubscribe (itself or others) while the event runs.
    const std::vector<Listener> current = listeners_;
    for (const Listener& l : current) {
        // Looks the id up in the live list, so a listener removed by an earlier one is skipped.
        // One added during the run is absent from the copy and waits for the next event.
        const bool stillListening = std::any_of(listeners_.begin(), listeners_.end(),
                                                [&](const Listener& o) { return o.id == l.id; });
        if (stillListening && l.call) l.call(*this);
    }
}

int PaintCanvas::AddInitializedListener(std::function<void(PaintCanvas&)> listener) {
    // Ids count up and aren't handed out again, which lets RaiseInitialized recognise a listener
    // by id alone.
    const int id = nextListenerId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void PaintCanvas::RemoveInitializedListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

std::vector<std::string> PaintCanvas::MaterialNames() const {
    std::vector<std::string> names;
    for (const PaintSet& s : sets_) names.push_back(s.materialName);
    return names;
}

// The pointer goes into sets_, so it holds until that vector grows, which happens during setup.
PaintCanvas::PaintSet* PaintCanvas::Find(std::string_view materialName) {
    for (PaintSet& s : sets_)
        if (s.materialName == materialName) return &s;
    return nullptr;
}

// The member pointer chooses the main or the normal slot. Setup comes first, so a getter called
// before Start still finds its set.
PaintCanvas::Slot* PaintCanvas::FindSlot(std::string_view materialName, Slot PaintSet::*slot) {
    EnsureInitialized();
    PaintSet* s = Find(materialName);
    return s ? &(s->*slot) : nullptr;
}

void PaintCanvas::Replace(std::string_view materialName, Slot PaintSet::*slot,
                          std::shared_ptr<RenderTexture> target) {
    EnsureInitialized();
    PaintSet* s = Find(materialName);
    // A null target is refused like an unknown name, and the current target stays in place.
    if (!s || !target) {
        Log::Warning("PaintCanvas: no paint texture set for material " + std::string(materialName));
        return;
    }
    (s->*slot).target = std::move(target);
    (s->*slot).restore = {};
    Bind(*s);
}

std::shared_ptr<Texture> PaintCanvas::GetMainTexture(std::string_view materialName) {
    Slot* s = FindSlot(materialName, &PaintSet::main);
    return s ? s->own : nullptr;
}

std::shared_ptr<Texture> PaintCanvas::GetNormalTexture(std::string_view materialName) {
    Slot* s = FindSlot(materialName, &PaintSet::normal);
    return s ? s->own : nullptr;
}

std::shared_ptr<RenderTexture> PaintCanvas::GetPaintMainTexture(std::string_view materialName) {
    Slot* s = FindSlot(materialName, &PaintSet::main);
    return s ? s->target : nullptr;
}

std::shared_ptr<RenderTexture> PaintCanvas::GetPaintNormalTexture(std::string_view materialName) {
    Slot* s = FindSlot(materialName, &PaintSet::normal);
    return s ? s->target : nullptr;
}

void PaintCanvas::SetPaintMainTexture(std::string_view materialName,
                                      std::shared_ptr<RenderTexture> target) {
    Replace(materialName, &PaintSet::main, std::move(target));
}

void PaintCanvas::SetPaintNormalTexture(std::string_view materialName,
                                        std::shared_ptr<RenderTexture> target) {
    Replace(materialName, &PaintSet::normal, std::move(target));
}

// ---------------------------------------------------------------- strokes

bool PaintCanvas::Paint(const PaintBrush& brush, const RaycastHit& hit) {
    return AtHit(brush, hit, false);
}
bool PaintCanvas::PaintAtWorldPoint(const PaintBrush& brush, const glm::vec3& p) {
    return AtPoint(brush, p, false, false);
}
bool PaintCanvas::PaintAtNearestSurface(const PaintBrush& brush, const glm::vec3& p) {
    return AtPoint(brush, p, true, false);
}
bool PaintCanvas::PaintAtUV(const PaintBrush& brush, glm::vec2 uv) {
    return Stroke(brush, uv, -1, false);
}
bool PaintCanvas::Erase(const PaintBrush& brush, const RaycastHit& hit) {
    return AtHit(brush, hit, true);
}
bool PaintCanvas::EraseAtWorldPoint(const PaintBrush& brush, const glm::vec3& p) {
    return AtPoint(brush, p, false, true);
}
bool PaintCanvas::EraseAtNearestSurface(const PaintBrush& brush, const glm::vec3& p) {
    return AtPoint(brush, p, true, true);
}
bool PaintCanvas::EraseAtUV(const PaintBrush& brush, glm::vec2 uv) {
    return Stroke(brush, uv, -1, true);
}

bool PaintCanvas::AtHit(const PaintBrush& brush, const RaycastHit& hit, bool erase) {
    if (hit.gameObject != &gameObject()) return false;
    if (!EnsureInitialized()) return false;
    if (hit.triangleIndex >= 0) {
        // The index is looked up in the rendered mesh, so the collider's triangles must be in the
        // same order as that mesh's.
        const int subMesh =
            renderer_->mesh ? SubMeshOfTriangle(*renderer_->mesh, hit.triangleIndex) : -1;
        return Stroke(brush, hit.textureCoord, subMesh, erase);
    }
    // A box or sphere collider needn't follow the mesh, so its hit point may lie over no triangle;
    // the nearest-point search still finds a spot.
    return AtPoint(brush, hit.point, true, erase);
}

bool PaintCanvas::AtPoint(const PaintBrush& brush, const glm::vec3& worldPoint, bool nearest,
                          bool erase) {
    // Success here means at least one set exists, which takes a renderer, so renderer_ is non-null
    // from this point.
    if (!EnsureInitialized() || !renderer_->mesh) return false;
    const glm::vec3 local = transform().InverseTransformPoint(worldPoint);
    const auto spot =
        nearest ? NearestOnMesh(*renderer_->mesh, local) : ProjectOntoMesh(*renderer_->mesh, local);
    if (!spot) return false;
    return Stroke(brush, spot->uv, spot->subMesh, erase);
}

bool PaintCanvas::Stroke(const PaintBrush& brush, glm::vec2 uv, int subMesh, bool erase) {
    if (!EnsureInitialized()) return false;
    if (!std::isfinite(uv.x) || !std::isfinite(uv.y)) return false;
    bool any = false;
    for (PaintSet& set : sets_) {
        // Sub-mesh numbers are matched against material indices: a hit on sub-mesh 2 paints the
        // set holding indices 0 and 2 and passes over the one holding 1.
        if (subMesh >= 0 && std::find(set.materialIndices.begin(), set.materialIndices.end(),
                                      subMesh) == set.materialIndices.end())
            continue;
        // Reports that a set matched, not that pixels changed: it is true even with both paint
        // flags off or the dab outside the image.
        any = true;
        if (paintMainTexture) StrokeSlot(set.main, brush, uv, erase, false);
        if (paintNormalMap) StrokeSlot(set.normal, brush, uv, erase, true);
    }
    return any;
}

void PaintCanvas::StrokeSlot(Slot& slot, const PaintBrush& brush, glm::vec2 uv, bool erase,
                             bool normal) {
    if (!slot.target) return;
    const int w = slot.target->Width(), h = slot.target->Height();
    // Scale 0.1 on a 512-wide target gives 51.2 texels, so a 256-wide picture kept at 256, 128, 64
    // and 32 is sampled at 64.
    const float across = brush.Scale() * static_cast<float>(w);
    const Image* picture = normal ? brush.NormalShapeFor(across) : brush.ShapeFor(across);
    // Applies to erasing too: a brush without a normal picture leaves the normal map as it is.
    if (!picture) return;
    const Image& shape = *picture;
    const StampPlacement placement =
        PlaceStamp(uv, brush.Scale(), brush.rotateAngle, {shape.Width(), shape.Height()}, w, h);
    const RectInt bounds = StampBounds(placement, w, h);
    // Leaves before an erase source is built or the target is opened for editing.
    if (bounds.IsEmpty()) return;

    StampParams params;
    // Erasing is weighted the same way: colour alpha 0.5 with normal blend 0.4 moves the normal
    // map at strength 0.2.
    params.strength = brush.color.a * (normal ? brush.NormalBlend() : 1.0f);
    if (erase) {
        // An empty restore image fails this size test, so the first erase after BuildTargets or
        // Replace fills it.
        if (slot.restore.Width() != w || slot.restore.Height() != h) {
            // Made once per target: the own picture at the target's size.
            if (slot.own && slot.own->Width() > 0)
                slot.restore = slot.own->GetImage().Scaled(w, h);
            else
                slot.restore = Image(w, h, normal ? FLAT_NORMAL : WHITE);
        }
        params.mode = StampMode::Restore;
        params.original = &slot.restore;
    } else if (normal) {
        // The tint keeps its white default, so the brush colour doesn't alter the normals laid
        // down.
        params.mode = StampMode::Over;  // the brush's normal as it is
    } else {
        params.tint = Color32::From(brush.color);
        switch (brush.colorBlend) {
            case PaintBrush::ColorBlend::Add:
                params.mode = StampMode::Add;
                break;
            case PaintBrush::ColorBlend::Multiply:
                params.mode = StampMode::Multiply;
                break;
            default:
                params.mode = StampMode::Over;
        }
    }
    // The bounds come from the same placement and target size that Stamp works with, so the
    // rectangle opened for editing covers the texels it can touch.
    Stamp(slot.target->EditImage(bounds), shape, placement, params);
}

}  // namespace engine
