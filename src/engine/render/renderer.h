#pragma once
// The renderer system (World::GetSystem<Renderer>()). It keeps the enabled
// cameras, lights, renderers and particle systems, advances particles in the
// late-update hook and, when a graphics device exists, draws every camera in
// ascending depth, then the 2D overlay, into its own frame target, which it
// shows on the window. Headless it draws nothing, but everything it keeps
// (and camera maths, meshes, CPU textures) works the same.
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/system.h"
#include "engine/render/batch2d.h"
#include "engine/render/color.h"
#include "engine/render/draw_list.h"
#include "engine/render/gpu_handle.h"
#include "engine/render/image.h"

namespace engine {

class Camera;
class Light;
class RenderComponent;
class ParticleSystem;
class Texture2D;

struct RenderSettings {
    Color ambientSky{0.44f, 0.46f, 0.52f};
    Color ambientGround{0.28f, 0.26f, 0.25f};
    // The key light of a scene that has no Light.
    glm::vec3 defaultLightDirection{0.35f, -0.80f, 0.48f};
    Color defaultLightColor{0.74f, 0.72f, 0.68f};
    int msaaSamples = 4;  // 0 turns multisampling off
    // While pictures a frame draws are still being decoded in the background,
    // the last frame stays on screen (the game runs on) for at most this many
    // frames, so that no frame waits for a decode. 0: always wait.
    int maxFramesHeldForPictures = 30;
    // A frame sends at most this many bytes of new pictures to the GPU (at
    // least one picture), about 4 ms of upload work on a software renderer;
    // while the pictures a frame draws are not all there, the last frame
    // stays on screen, within the same hold as the decodes. 0: no limit.
    size_t pictureUploadBytesPerFrame = size_t{4} << 20;
    // Some drivers build a program variant for each new combination of draw
    // state and texture sampling at its first draw (several milliseconds each
    // on a software renderer). Before a frame draws a material whose
    // combination is new, each new one is drawn once into a single pixel; when
    // that takes longer than this, the last frame stays on screen and the rest
    // waits for the next frame (at least one a frame, within the hold above).
    // Negative: no warm-up, new combinations are built in the frame.
    double newDrawStateMillisecondsPerFrame = 4.0;
    // Where there are no background threads (a browser page that is not
    // cross-origin isolated), a frame decodes pictures for at most this long
    // (at least one picture), within the same hold.
    double pictureDecodeMsPerFrame = 12.0;
    Color screenClearColor = Color::Black();  // when no camera draws to the screen
};

class Renderer : public System {
  public:
    Renderer();
    ~Renderer() override;

    int Order() const override { return 1000; }
    void LateUpdate(float deltaTime) override;
    void Render() override;

    RenderSettings settings;
    // The framebuffer the finished frame is shown in (0: the window's) and its
    // size in pixels (0: the screen size). A frame drawn at a lower resolution
    // (Screen::SetResolution) is scaled up to it.
    unsigned presentFramebuffer = 0;
    int presentWidth = 0;
    int presentHeight = 0;

    // 2D quads and text over everything, this frame.
    Batch2D& Overlay() { return overlay_; }

    bool HasDevice() const;
    // The last frame drawn (screen size, bottom row first); empty headless.
    Image ReadFrame();

    struct FrameStats {
        int cameras = 0;
        int drawItems = 0;
        int drawCalls = 0;
        int instances = 0;
        int particles = 0;
        int overlayQuads = 0;
        int warmUpDraws = 0;  // new draw states drawn out of sight
        bool held = false;    // the last frame was shown again
    };
    const FrameStats& LastFrameStats() const { return stats_; }

    // Registries, in the order things were enabled.
    const std::vector<Camera*>& Cameras() const { return cameras_; }
    const std::vector<Light*>& Lights() const { return lights_; }
    const std::vector<RenderComponent*>& Renderers() const { return renderers_; }
    const std::vector<ParticleSystem*>& ParticleSystems() const { return particleSystems_; }
    void AddCamera(Camera* c);
    void RemoveCamera(Camera* c);
    void AddLight(Light* l);
    void RemoveLight(Light* l);
    void AddRenderer(RenderComponent* r);
    void RemoveRenderer(RenderComponent* r);
    void AddParticleSystem(ParticleSystem* p);
    void RemoveParticleSystem(ParticleSystem* p);

  private:
    struct Gpu;
    void EnsureTargets(int width, int height);
    // Every picture a draw this frame may sample.
    void ForEachPicture(const std::function<void(Texture2D&)>& fn) const;
    bool HoldForPictures(int width, int height, bool targetsKept);
    // Draws new draw states out of sight within this frame's budget; true
    // when the frame should be held because some are left or the budget ran out.
    bool WarmUpNewDrawStates(const std::vector<Camera*>& cameras, int width, int height);
    // Shows the last frame again (the clear colour before there was one).
    void HoldLastFrame(int width, int height, bool targetsKept);
    // Sends decoded pictures that are not on the GPU yet up, within this
    // frame's budget; true while some are still decoding or left for later.
    bool UploadPicturesWithinBudget();
    struct WarmUp;
    // Marks `key` drawn; true (and counted as drawn in this warm-up) when it was new.
    bool IsNewDrawState(WarmUp& warmUp, uint64_t key);
    // Draws what the camera sees. With `warmUp`, only batches whose draw state
    // is new are drawn, into one pixel, every renderer counting as visible,
    // until the deadline passes; false when it stopped early.
    bool DrawCamera(Camera& camera, unsigned framebuffer, int targetWidth, int targetHeight,
                    WarmUp* warmUp = nullptr);
    // The pieces of a camera's pass: what it sees into `list_` (every
    // renderer counts as visible in a warm-up), the instanced batches of the
    // sorted items, their upload, and one batch of mesh instances drawn
    // (false when the mesh has nothing on the GPU).
    CameraView CollectVisible(Camera& camera, bool warmUp);
    void BuildBatches();
    void UploadPassGeometry();
    bool DrawMeshBatch(const DrawItem& item, uint32_t firstInstance, uint32_t count, bool warmUp);
    // Draws the 2D overlay; with `warmUp`, as DrawCamera does.
    bool DrawOverlay(int width, int height, WarmUp* warmUp = nullptr);
    void PresentFrame(int width, int height);
    void ReleaseGpu();

    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<RenderComponent*> renderers_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<ParticleSystem*> particleScratch_;
    Batch2D overlay_;
    DrawList list_;
    FrameStats stats_;
    std::unique_ptr<Gpu> gpu_;
    uint64_t passStamp_ = 0;
    bool frameDrawn_ = false;
    int heldFrames_ = 0;
    // Draw states this device has drawn (and materials whose states are all
    // drawn), so a frame can tell new ones cheaply.
    std::unordered_set<uint64_t> warmDraws_;
    std::unordered_set<uint64_t> warmMaterials_;
    std::vector<uint64_t> newMaterials_;
};

}  // namespace engine
