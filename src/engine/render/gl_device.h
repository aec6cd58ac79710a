#pragma once
// The graphics device: wraps the GL context that the platform made current.
// Engine internal (includes GL through gl_api.h): shader programs with their
// version header, a render-state cache, default textures and object deletion.
// Only one device is current at a time; objects remember the device they were
// made on (GpuHandle), so a new device never sees stale names.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/gl_api.h"
#include "engine/render/gpu_handle.h"
#include "engine/render/shader.h"

namespace engine {

class Material;

enum class GraphicsApi { OpenGL33, OpenGLES30 };

// Fixed vertex input locations shared by every shader.
struct VertexAttrib {
    static constexpr GLuint POSITION = 0;
    static constexpr GLuint NORMAL = 1;
    static constexpr GLuint TANGENT = 2;
    static constexpr GLuint UV = 3;
    static constexpr GLuint COLOR = 4;
    static constexpr GLuint MODEL0 = 5;   // 5..8: model matrix columns
    static constexpr GLuint NORMAL0 = 9;  // 9..11: normal matrix columns
};

// Bits of a shader's program variant: what its source is built with.
struct ProgramVariant {
    static constexpr unsigned ALPHA_TEST = 1;   // cuts pixels by "_Cutoff"
    static constexpr unsigned FLAT_NORMAL = 2;  // reads no normal map
};

struct GlProgram {
    GLuint id = 0;
    bool failed = false;
    // Linked but not yet asked how it went (GlDevice builds programs in two
    // steps); its stages meanwhile.
    bool linking = false;
    GLuint vs = 0, fs = 0;
    struct Uniform {
        std::string name;  // without a trailing "[0]"
        GLint location;
        GLenum type;
        GLint textureUnit;  // samplers only, else -1
    };
    std::vector<Uniform> materialUniforms;  // names starting with '_'
    GLint uViewProj = -1, uCameraPos = -1, uLightDir = -1, uLightColor = -1, uLightCount = -1;
    GLint uAmbientSky = -1, uAmbientGround = -1, uScreenSize = -1, uTime = -1;
    uint64_t globalsStamp = 0;  // the camera pass whose globals were last set
    uint64_t lastMaterial = 0;  // material whose values are set (within one pass)
    uint64_t lastMaterialStamp = 0;
};

class GlDevice {
  public:
    explicit GlDevice(GraphicsApi api);
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    // Texture uploads bind here, away from the units materials sample.
    static constexpr int UPLOAD_UNIT = 15;

    static GlDevice* Current();
    static uint64_t CurrentGeneration();

    GraphicsApi Api() const { return api_; }
    bool IsGles() const { return api_ == GraphicsApi::OpenGLES30; }
    const std::string& VersionString() const { return version_; }
    const std::string& RendererString() const { return renderer_; }
    int MaxSamples() const { return maxSamples_; }
    // The largest width and height this device draws a frame at: the least
    // of its viewport, render-buffer and texture limits.
    int MaxDrawableSize() const { return maxDrawableSize_; }
    uint64_t Generation() const { return generation_; }

    // The version header and precision lines for this device.
    std::string Preamble() const;
    // The shader's program, compiled and linked on first use, in the variant
    // `variant` (ProgramVariant bits; those the shader lacks are dropped).
    GlProgram* GetProgram(const Shader& shader, unsigned variant = 0);
    // Compiles and links every built-in and registered shader's program now
    // (start-up), so that no frame compiles one at its first draw.
    void PrepareAllPrograms();
    // The same a few at a time, without waiting for the driver (a page,
    // whose driver builds programs in another process while the page waits
    // for every answer): QueueAllPrograms lists every program; each
    // PrepareQueuedPrograms (at a frame's start) finishes those it started
    // earlier that the driver says are built, then, once none is left,
    // starts up to `count` more. A driver that can't say so
    // (BuildsProgramsAside) is left alone: each program is built when first
    // drawn with. Returns whether any is left to do here.
    void QueueAllPrograms();
    bool PrepareQueuedPrograms(int count);
    // Whether the driver builds programs on its own threads and says when
    // one is done (KHR_parallel_shader_compile).
    bool BuildsProgramsAside() const { return parallelCompile_; }
    // For tests: as if the driver could (not) say.
    void SetBuildsProgramsAside(bool aside) { parallelCompile_ = aside; }
    // Programs compiled and linked on this device so far (for tests and measurements).
    int ProgramsBuilt() const { return programsBuilt_; }

    // Cached state.
    void UseProgram(GLuint program);
    void ApplyState(const RenderState& state, bool mirrored = false);
    void SetScissor(bool enabled, int x = 0, int y = 0, int w = 0, int h = 0);
    void BindTexture(int unit, GLuint texture);
    void BindFramebuffer(GLuint framebuffer);
    GLuint BoundFramebuffer() const { return boundFramebuffer_; }
    // Whether the bound framebuffer, of the attachment layout `layout` (its
    // formats and samples, as FramebufferLayout makes it), is complete. The
    // driver's answer makes the CPU wait for the GPU (in a browser, for all
    // work queued so far): a layout found complete once is taken as complete
    // at any size, so only a device's first target of each layout is asked.
    bool FramebufferComplete(uint64_t layout);
    static uint64_t FramebufferLayout(GLenum color, bool colorTexture, GLenum depth, int samples);
    // How often the driver was asked so far (for tests and measurements).
    int FramebufferChecks() const { return framebufferChecks_; }
    void ForgetState();  // after foreign GL code ran
    GLuint DefaultTexture(engine::DefaultTexture kind);

    // Sets the material's values on the bound program (textures included).
    void ApplyMaterial(GlProgram& program, const Material& material, uint64_t passStamp);

    // Deletes an object if it belongs to this device; always resets the handle.
    static void DeleteTexture(GpuHandle& handle);
    static void DeleteBuffer(GpuHandle& handle);
    static void DeleteFramebuffer(GpuHandle& handle);
    static void DeleteRenderbuffer(GpuHandle& handle);
    static void DeleteVertexArray(GpuHandle& handle);

    // Draw statistics of the frame being drawn.
    struct Stats {
        int drawCalls = 0;
        int instances = 0;
        int textureUploads = 0;
        size_t uploadedBytes = 0;
    };
    Stats& FrameStats() { return stats_; }

  private:
    static uint64_t ProgramKey(const Shader& shader, unsigned variant);
    // Compiles and links without asking how it went (which would wait for the driver).
    void StartProgram(std::unique_ptr<GlProgram>& slot, const Shader& shader, unsigned variant);
    // Asks how the link went and reads the program's uniforms.
    void FinishProgram(GlProgram& program, const std::string& name);
    // Whether the driver is done building a started program.
    bool ProgramReady(const GlProgram& program) const;
    GLuint Compile(GLenum stage, const std::string& source, unsigned variant = 0);

    GraphicsApi api_;
    uint64_t generation_;
    std::string version_, renderer_;
    int maxSamples_ = 0;
    int maxDrawableSize_ = 0;
    std::unordered_map<uint64_t, std::unique_ptr<GlProgram>> programs_;
    int programsBuilt_ = 0;
    std::vector<std::pair<std::shared_ptr<Shader>, unsigned>> queuedPrograms_, startedPrograms_;
    bool parallelCompile_ = false;  // GL_KHR_parallel_shader_compile
    std::unordered_set<uint64_t> completeLayouts_;
    int framebufferChecks_ = 0;
    GLuint defaultTextures_[4] = {0, 0, 0, 0};

    GLuint currentProgram_ = 0;
    bool stateKnown_ = false;
    RenderState state_;
    bool mirrored_ = false;
    bool scissor_ = false;
    GLuint boundTextures_[16] = {};
    GLuint boundFramebuffer_ = 0;
    Stats stats_;
};

}  // namespace engine
