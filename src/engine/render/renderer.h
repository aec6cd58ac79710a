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
#include <utility>
#include <vector>

#include "engine/core/system.h"
#include "engine/render/batch2d.h"
#include "engine/render/color.h"
#include "engine/render/draw_list.h"
#include "engine/render/dynamic_resolution.h"
#include "engine/render/gpu_handle.h"
#include "engine/render/image.h"

namespace engine {

class Camera;
struct GlProgram;
class Shader;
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
    // Whether a scene the dynamic resolution's pixel cap draws below the
    // screen's size (a dense phone screen) is multisampled too. Scaling it
    // up already softens its edges, which are a fraction of a dense screen's
    // point, and a software GPU pays several times the fill for the samples.
    // Decided by the cap alone, so that frames running long never switch it.
    bool multisampleCappedScene = true;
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
    // What a newly loaded scene can draw is drawn out of sight over its first
    // frames within the same budget a frame, the last frame staying on screen
    // meanwhile, for at most this many frames (then the rest in one frame).
    // 0: all of it in the load's own frame (the desktop, where one program
    // variant can take a software driver 100 ms, which no budget splits).
    int maxFramesHeldForSceneWarmUp = 120;
    // Where there are no background threads (a browser page that is not
    // cross-origin isolated), a frame decodes pictures for at most this long
    // (at least one picture), within the same hold.
    double pictureDecodeMsPerFrame = 12.0;
    Color screenClearColor = Color::Black();  // when no camera draws to the screen
    // The 3D scene at a resolution the device keeps up with (off by
    // default; the browser page turns it on); the 2D overlay stays at the
    // screen's own resolution.
    DynamicResolutionSettings dynamicResolution;
};

class Renderer : public System {
  public:
    Renderer();  // in the current world, whose scene loads it warms up after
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
        // Draws of a state nothing warmed (the driver may build a variant
        // in the frame): none is expected once a scene has loaded.
        int coldDraws = 0;
        // Meshes' vertex arrays whose instance attributes were pointed (once
        // per array: a driver may build a new vertex program variant when an
        // array's pointers change, so a mesh drawn before shows none).
        int vertexArraysPointed = 0;
        bool held = false;  // the last frame stays on screen
        // The window has a new picture to show (false in a held frame that
        // leaves the window as it was: nothing to swap).
        bool presented = false;
        float sceneScale = 1.0f;  // the 3D scene's resolution against the screen's
        int sceneSamples = 0;     // its samples a pixel (0: not multisampled)
    };
    const FrameStats& LastFrameStats() const { return stats_; }
    // How often the frame's targets were made (at start, and at each new
    // size): each time costs the GPU a whole screen's buffers.
    int FrameTargetsMade() const { return frameTargetsMade_; }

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
    struct WarmUp;
    // Lists every state the loaded scene can draw (when a scene has loaded,
    // at the end of that frame), to be drawn out of sight by WarmUpSceneQueue.
    void WarmUpScene();
    // Draws listed states within this frame's budget; true when the frame
    // should be held because some are left.
    bool WarmUpSceneQueue();
    // Draws new draw states out of sight within this frame's budget; true
    // when the frame should be held because some are left or the budget ran out.
    bool WarmUpNewDrawStates(const std::vector<Camera*>& cameras);
    // What a draw's variant depends on beside its state: the target's
    // sample count and whether it has depth.
    struct WarmTarget {
        int samples = 0;
        bool depth = true;
    };
    static uint64_t WarmKey(uint64_t drawStateKey, const WarmTarget& target);
    WarmTarget ScreenTarget() const;
    WarmTarget TargetOf(const Camera& camera) const;
    unsigned WarmFramebuffer(const WarmTarget& target);
    unsigned StandInTexture(uint64_t samplingKey);
    void BindWarmTextures(const GlProgram& program, const Material* material, bool useOwn);
    void DrawWarmGeometry(bool meshGeometry);
    // Binds the tiny target and the program for a warm-up draw of `key`;
    // null when it is warm already or the time is up.
    GlProgram* BeginWarmDraw(uint64_t key, const Shader& shader, unsigned variant,
                             const WarmTarget& target, bool clipped, WarmUp* warm);
    // Draws the state once out of sight unless it is warm; true when drawn.
    // With `warm`, nothing more once its time is up.
    bool WarmDraw(const Material& material, bool meshGeometry, const WarmTarget& target,
                  WarmUp* warm = nullptr);
    // Lists a state for WarmUpSceneQueue unless it is warm or listed.
    void QueueWarmDraw(const Material& material, bool meshGeometry, const WarmTarget& target);
    bool WarmOverlayDraw(uint64_t samplingKey, bool textured, bool clipped, WarmUp* warm = nullptr);
    void FinishWarmDraws();
    // Counts a draw whose state was not warm (and marks it warm).
    bool IsColdDraw(uint64_t drawStateKey, const WarmTarget& target);
    // Shows the last frame again (the clear colour before there was one).
    void HoldLastFrame(int width, int height, bool targetsKept);
    // Sends decoded pictures that are not on the GPU yet up, within this
    // frame's budget; true while some are still decoding or left for later.
    bool UploadPicturesWithinBudget();
    // Draws what the camera sees.
    void DrawCamera(Camera& camera, unsigned framebuffer, int targetWidth, int targetHeight);
    // The pieces of a camera's pass: what it sees into `list_`, the
    // instanced batches of the sorted items, their upload, and one batch of
    // mesh instances drawn (false when the mesh has nothing on the GPU).
    CameraView CollectVisible(Camera& camera);
    void BuildBatches();
    void UploadPassGeometry();
    bool DrawMeshBatch(const DrawItem& item, uint32_t firstInstance, uint32_t count);
    // Draws the 2D overlay.
    // Draws the 2D overlay into `framebuffer` (`vw` x `vh` pixels) from
    // screen coordinates (`width` x `height`).
    void DrawOverlay(unsigned framebuffer, int vw, int vh, int width, int height);
    void ClearScene(int sceneWidth, int sceneHeight);
    // The multisampled scene into the texture the present pass draws.
    void ResolveScene();
    // Draws the resolved scene (`width` x `height`) scaled to the window.
    void PresentFrame(int width, int height);
    // This frame's scene scale, and the frame's interval fed to it.
    float SceneScale();
    // The size the 3D scene is drawn at now (the screen's, scaled).
    std::pair<int, int> SceneSize();
    void RecordFrameForScale();
    void ReleaseGpu();
    // Prints the GPU times of the scene drawn so far (when they are asked
    // for) and starts timing `nextScene`'s.
    void ReportGpuTimes(const std::string& nextScene);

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
    int frameTargetsMade_ = 0;
    struct QueuedWarmDraw {
        std::shared_ptr<const Material> material;  // a copy: the scene's may go
        bool meshGeometry = true;
        WarmTarget target;
    };
    std::vector<QueuedWarmDraw> sceneWarmQueue_;
    std::unordered_set<uint64_t> sceneWarmQueued_;
    std::unordered_set<uint64_t> warmDraws_;
    std::unordered_set<uint64_t> warmMaterials_;
    std::vector<uint64_t> newMaterials_;
    DynamicResolution scale_;
};

}  // namespace engine
