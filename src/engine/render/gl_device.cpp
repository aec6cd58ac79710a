/*
 * Wraps one GL context: it builds and caches shader programs, keeps a record of the bound state to
 * skip redundant GL calls, and deletes GPU objects. A draw gets its program from GetProgram, makes
 * it current with UseProgram, sets blending and depth through ApplyState, then fills uniforms and
 * textures with ApplyMaterial. The record is right only while GL changes go through these methods;
 * after code that calls GL directly, ForgetState must run. Handles carry the generation of the
 * device they were made on, so those that outlive it are recognised as dead.
 */
#include "engine/render/gl_device.h"

#include <algorithm>
#include <cstring>

#include "engine/core/frame_parts.h"
#include "engine/log/log.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/material.h"
#include "engine/render/metaball.h"
#include "engine/render/texture.h"

// (KHR_parallel_shader_compile: not in every GL header.)
#ifndef GL_COMPLETION_STATUS_KHR
#define GL_COMPLETION_STATUS_KHR 0x91B1
#endif

namespace engine {

namespace {
GlDevice* g_current = nullptr;
// Goes up when a device is made and again when it is destroyed. The first device gets 1, so 0 can
// stand for no device in a handle.
uint64_t g_generation = 0;

void MakeTexture1x1(GLuint& id, const uint8_t rgba[4]) {
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // GL's default minifying filter expects mipmaps. With only one level the texture would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}
}  // namespace

// A handle from a destroyed device may hold a number that a later context has given to something
// else. Comparing generations keeps such a handle from being used or deleted there.
bool GpuHandle::IsLive() const {
    return id != 0 && device != 0 && device == g_generation;
}

GlDevice* GlDevice::Current() {
    return g_current;
}
uint64_t GlDevice::CurrentGeneration() {
    return g_generation;
}

// The context must already be current on this thread, since the body starts querying GL at once.
GlDevice::GlDevice(GraphicsApi api) : api_(api), generation_(++g_generation) {
    g_current = this;
    if (const GLubyte* v = glGetString(GL_VERSION)) version_ = reinterpret_cast<const char*>(v);
    if (const GLubyte* r = glGetString(GL_RENDERER)) renderer_ = reinterpret_cast<const char*>(r);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    GLint viewport[2] = {0, 0}, renderbuffer = 0, texture = 0;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    // A render target has to satisfy all the limits, so the smallest counts: viewport 16384 by
    // 16384, renderbuffer 8192 and texture 16384 give 8192.
    maxDrawableSize_ = std::min({viewport[0], viewport[1], renderbuffer, texture});
    // A driver that builds programs on its own threads and says when one is done.
    GLint extensions = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
    for (GLint i = 0; i < extensions && !parallelCompile_; ++i) {
        // Core profiles have no single extension string, so the names are read one by one until a
        // match is found.
        const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i));
        // (A page's GL names its WebGL extensions with and without "GL_".)
        parallelCompile_ = name && (std::strcmp(name, "GL_KHR_parallel_shader_compile") == 0 ||
                                    std::strcmp(name, "KHR_parallel_shader_compile") == 0);
    }
    const uint8_t white[4] = {255, 255, 255, 255}, black[4] = {0, 0, 0, 255};
    // As a normal map, 128, 128, 255 decodes to about (0, 0, 1), a surface without bumps.
    const uint8_t clear[4] = {0, 0, 0, 0}, flat[4] = {128, 128, 255, 255};
    // DefaultTexture uses the enum value as the index, so the order here has to agree with the
    // enum.
    MakeTexture1x1(defaultTextures_[0], white);
    MakeTexture1x1(defaultTextures_[1], black);
    MakeTexture1x1(defaultTextures_[2], clear);
    MakeTexture1x1(defaultTextures_[3], flat);
    // GL assumes rows padded to four bytes. With 1, tightly packed rows of any width work;
    // otherwise a row of 5 bytes would be read as 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Meshes are wound clockwise as seen from their front.
    glFrontFace(GL_CW);
    // Comes last, because making the default textures changed the bindings.
    ForgetState();
}

// Needs the context still current. Programs that were started but not finished still own their two
// shaders, and finished ones have zeros there.
GlDevice::~GlDevice() {
    for (auto& [id, p] : programs_) {
        if (p->id) glDeleteProgram(p->id);
        if (p->vs) glDeleteShader(p->vs);
        if (p->fs) glDeleteShader(p->fs);
    }
    glDeleteTextures(4, defaultTextures_);
    // A device made later may already have taken over as the current one, so it is left in place.
    if (g_current == this) g_current = nullptr;
    // Every name made on this device is dead from here on.
    ++g_generation;
}

// GLSL wants the version line before anything else, so this text goes first in Compile and shader
// sources must not bring a version line of their own.
std::string GlDevice::Preamble() const {
    if (IsGles())
        return "#version 300 es\nprecision highp float;\nprecision highp int;\n#define GLES 1\n";
    return "#version 330 core\n";
}

// Doesn't ask whether compiling worked, since that would wait for the driver. Errors surface in
// FinishProgram.
GLuint GlDevice::Compile(GLenum stage, const std::string& source, unsigned variant) {
    GLuint s = glCreateShader(stage);
    std::string full =
        Preamble() + (variant & ProgramVariant::ALPHA_TEST ? "#define ALPHA_TEST 1\n" : "") +
        (variant & ProgramVariant::FLAT_NORMAL ? "#define FLAT_NORMAL 1\n" : "") + source;
    const char* text = full.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    return s;
}

namespace {
// Why a program did not link: the stage that failed to compile, with the
// compiler's words, or else the linker's.
void LogProgramFailure(GLuint program, GLuint vs, GLuint fs, const std::string& name) {
    for (GLuint s : {vs, fs}) {
        GLint compiled = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &compiled);
        if (compiled) continue;
        // Zero-filled and passed one byte short, so the text stays terminated even if GL writes
        // nothing.
        char log[4096] = {};
        glGetShaderInfoLog(s, sizeof(log) - 1, nullptr, log);
        Log::Error("Shader " + name + (s == vs ? " (vertex)" : " (fragment)") +
                   " failed to compile: " + log);
        return;
    }
    char log[4096] = {};
    glGetProgramInfoLog(program, sizeof(log) - 1, nullptr, log);
    Log::Error("Shader " + name + " failed to link: " + log);
}
}  // namespace

// Returns a program ready to draw with, or null if it failed to build. May block while the driver
// finishes linking.
GlProgram* GlDevice::GetProgram(const Shader& shader, unsigned variant) {
    // Drops flags the shader doesn't support, so such requests share one program instead of
    // building identical copies.
    variant &= shader.Variants();
    auto& slot = programs_[ProgramKey(shader, variant)];
    if (!slot) StartProgram(slot, shader, variant);
    if (slot->linking) FinishProgram(*slot, shader.Name());
    // A failed program keeps its slot, so it is not compiled and logged again on each draw.
    return slot->failed ? nullptr : slot.get();
}

uint64_t GlDevice::ProgramKey(const Shader& shader, unsigned variant) {
    // Leaves room for four variants per shader: id 5 with variant 3 gives 23 and id 6 with variant
    // 0 gives 24. A variant of 4 or more would run into the next shader's keys.
    return shader.GetInstanceId() * 4 + variant;
}

// Hands the work to the driver and asks nothing back. The program can't be used until
// FinishProgram has run.
void GlDevice::StartProgram(std::unique_ptr<GlProgram>& slot, const Shader& shader,
                            unsigned variant) {
    FramePart part("program build");
    slot = std::make_unique<GlProgram>();
    GlProgram& p = *slot;
    ++programsBuilt_;
    p.vs = Compile(GL_VERTEX_SHADER, shader.VertexSource());
    p.fs = Compile(GL_FRAGMENT_SHADER, shader.FragmentSource(), variant);
    p.id = glCreateProgram();
    glAttachShader(p.id, p.vs);
    glAttachShader(p.id, p.fs);
    glLinkProgram(p.id);
    p.linking = true;
}

void GlDevice::FinishProgram(GlProgram& p, const std::string& name) {
    FramePart part("program build");
    // The compile status is asked only when the link failed: every question
    // makes the CPU wait for the driver (in a browser, for the GPU process to
    // catch up), and a program links only if both stages compiled.
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    // Must come before the shaders are deleted, because the log is read from them.
    if (!ok) LogProgramFailure(p.id, p.vs, p.fs, name);
    // A shader attached to a program is only marked here; GL frees it along with the program.
    glDeleteShader(p.vs);
    glDeleteShader(p.fs);
    p.vs = p.fs = 0;
    p.linking = false;
    if (!ok) {
        glDeleteProgram(p.id);
        p.id = 0;
        p.failed = true;
        return;
    }
    // Gives -1 for a uniform the program lacks or the compiler removed, and GL ignores writes to
    // location -1.
    auto loc = [&](const char* n) { return glGetUniformLocation(p.id, n); };
    p.uViewProj = loc("u_viewProj");
    p.uCameraPos = loc("u_cameraPos");
    p.uLightDir = loc("u_lightDir");
    p.uLightColor = loc("u_lightColor");
    p.uLightCount = loc("u_lightCount");
    p.uAmbientSky = loc("u_ambientSky");
    p.uAmbientGround = loc("u_ambientGround");
    p.uScreenSize = loc("u_screenSize");
    p.uTime = loc("u_time");

    GLint count = 0;
    glGetProgramiv(p.id, GL_ACTIVE_UNIFORMS, &count);
    GLint unit = 0;
    // glUniform1i below writes to the current program. The record is updated as well, or
    // UseProgram could wrongly skip a later switch.
    glUseProgram(p.id);
    currentProgram_ = p.id;
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(p.id, static_cast<GLuint>(i), sizeof(name), &len, &size, &type, name);
        std::string n(name, static_cast<size_t>(len));
        // GL reports an array under its first element, so "_Points[0]" becomes "_Points", the form
        // used for lookups by name.
        if (n.size() > 3 && n.compare(n.size() - 3, 3, "[0]") == 0) n.resize(n.size() - 3);
        // A leading underscore marks a material property. The u_ uniforms above are kept apart and
        // not filled by ApplyMaterial.
        if (n.empty() || n[0] != '_') continue;
        GlProgram::Uniform u{n, glGetUniformLocation(p.id, n.c_str()), type, -1};
        if (type == GL_SAMPLER_2D) {
            // Samplers get units 0, 1, 2 and so on in the order GL lists them. The unit is stored
            // in the program, so setting it once is enough.
            u.textureUnit = unit++;
            glUniform1i(u.location, u.textureUnit);
        }
        p.materialUniforms.push_back(std::move(u));
    }
}

namespace {
// Every program the game draws with: the built-in and registered shaders,
// in each variant they have, and the one that presents a scaled frame.
std::vector<std::pair<std::shared_ptr<Shader>, unsigned>> EveryProgram() {
    // The liquid's shaders register on first use, which would be the frame a
    // scene with liquid loads: they join the built-in ones here.
    MetaballBlobShader();
    MetaballCompositeShader();
    std::vector<std::pair<std::shared_ptr<Shader>, unsigned>> all;
    // A variant is taken if all its bits are supported: support of 1 gives variants 0 and 1,
    // support of 3 gives 0 to 3.
    for (const auto& shader : Shader::All())
        for (unsigned v = 0; v < 4; ++v)
            if ((v & shader->Variants()) == v) all.emplace_back(shader, v);
    all.emplace_back(PresentShader(), 0u);
    return all;
}
}  // namespace

// Blocks until everything is built, because GetProgram finishes each program before the next is
// started.
void GlDevice::PrepareAllPrograms() {
    for (const auto& [shader, variant] : EveryProgram()) GetProgram(*shader, variant);
}

// Builds nothing itself; PrepareQueuedPrograms works the list off. The entries share ownership of
// their shaders, so these stay alive while they wait.
void GlDevice::QueueAllPrograms() {
    queuedPrograms_ = EveryProgram();
    // Taken from the back: the list's own order.
    std::reverse(queuedPrograms_.begin(), queuedPrograms_.end());
}

// Unlike the link status, this query doesn't wait. It is valid only with the extension, so
// parallelCompile_ must be checked first.
bool GlDevice::ProgramReady(const GlProgram& program) const {
    GLint done = 0;
    glGetProgramiv(program.id, GL_COMPLETION_STATUS_KHR, &done);
    return done != 0;
}

// Call repeatedly while it returns true. With 10 unbuilt programs and a count of 4, batches of 4,
// 4 and 2 are started, each once the one before is done. The count must be positive for the queue
// to move on.
bool GlDevice::PrepareQueuedPrograms(int count) {
    // A driver that can't say when a program is built makes every question
    // wait for it (on a software renderer in another process, for tens of
    // milliseconds a program): the queued programs are then built when first
    // drawn with (a scene's load draws what it can draw out of sight).
    if (!parallelCompile_) return false;
    // Those started earlier that the driver is done with.
    std::erase_if(startedPrograms_, [this](const auto& entry) {
        GlProgram* p = programs_[ProgramKey(*entry.first, entry.second)].get();
        // A draw may have finished this program in the meantime; then linking is false and the
        // entry is simply dropped.
        if (p->linking && !ProgramReady(*p)) return false;
        GetProgram(*entry.first, entry.second);
        return true;
    });
    if (!startedPrograms_.empty()) return true;
    // The next batch, once the driver has caught up.
    while (count > 0 && !queuedPrograms_.empty()) {
        auto entry = std::move(queuedPrograms_.back());
        queuedPrograms_.pop_back();
        auto& slot = programs_[ProgramKey(*entry.first, entry.second)];
        // Skipped without using up the count, so a batch still starts as many programs as asked
        // for while the queue lasts.
        if (slot) continue;  // drawn with already
        StartProgram(slot, *entry.first, entry.second);
        startedPrograms_.push_back(std::move(entry));
        --count;
    }
    return !startedPrograms_.empty() || !queuedPrograms_.empty();
}

// Packs what completeness depends on into one number: colour format from bit 32, depth format from
// bit 8, samples in bits 1 to 7, and whether colour is a texture in bit 0. With 4 samples and a
// colour texture the low byte is 9.
uint64_t GlDevice::FramebufferLayout(GLenum color, bool colorTexture, GLenum depth, int samples) {
    return (static_cast<uint64_t>(color) << 32) ^ (static_cast<uint64_t>(depth) << 8) ^
           (static_cast<uint64_t>(samples & 0x7f) << 1) ^ (colorTexture ? 1u : 0u);
}

// Checks the framebuffer bound now, so the caller binds it first and passes the layout that
// describes it. Only successes are remembered; a layout that failed is checked again.
bool GlDevice::FramebufferComplete(uint64_t layout) {
    if (completeLayouts_.count(layout)) return true;
    ++framebufferChecks_;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    completeLayouts_.insert(layout);
    return true;
}

void GlDevice::UseProgram(GLuint program) {
    if (program == currentProgram_) return;
    glUseProgram(program);
    currentProgram_ = program;
}

// Sends GL just the differences from the last call, or the whole state when stateKnown_ is false.
void GlDevice::ApplyState(const RenderState& s, bool mirrored) {
    if (!stateKnown_ || s.blend != state_.blend) {
        switch (s.blend) {
            case BlendMode::Opaque:
                glDisable(GL_BLEND);
                break;
            case BlendMode::AlphaBlend:
                glEnable(GL_BLEND);
                // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5
                // * 0.5 = 0.75. Using the colour factors for alpha would give 0.5.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                    GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BlendMode::Premultiplied:
                glEnable(GL_BLEND);
                glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BlendMode::Additive:
                glEnable(GL_BLEND);
                // Adds colour weighted by its alpha and leaves the target's alpha as it was.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                break;
            case BlendMode::Multiply:
                glEnable(GL_BLEND);
                // The result is source times target colour, with the target's alpha kept.
                glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
                break;
        }
    }
    // This mask also governs glClear, so depth can't be cleared while it is off.
    if (!stateKnown_ || s.zWrite != state_.zWrite) glDepthMask(s.zWrite ? GL_TRUE : GL_FALSE);
    if (!stateKnown_ || s.zTest != state_.zTest) {
        if (s.zTest) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
    }
    if (!stateKnown_ || s.cull != state_.cull) {
        if (s.cull == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(s.cull == CullMode::Back ? GL_BACK : GL_FRONT);
        }
    }
    // A mirroring transform reverses the winding of triangles. Swapping the front face too keeps
    // culling on the right side.
    if (!stateKnown_ || mirrored != mirrored_) glFrontFace(mirrored ? GL_CCW : GL_CW);
    state_ = s;
    mirrored_ = mirrored;
    stateKnown_ = true;
}

// The rectangle is sent on each enabled call, but the test is switched only on a change. GL counts
// x and y from the bottom left.
void GlDevice::SetScissor(bool enabled, int x, int y, int w, int h) {
    if (enabled) {
        if (!scissor_) glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
    } else if (scissor_) {
        glDisable(GL_SCISSOR_TEST);
    }
    scissor_ = enabled;
}

void GlDevice::BindTexture(int unit, GLuint texture) {
    if (unit < 0 || unit >= 16) return;
    // Returns before the active unit is touched, so callers can't rely on this unit being active
    // afterwards.
    if (boundTextures_[unit] == texture) return;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
    boundTextures_[unit] = texture;
}

void GlDevice::BindFramebuffer(GLuint framebuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Recorded so that DeleteFramebuffer can tell when the bound one goes away; the bind itself is
    // not skipped.
    boundFramebuffer_ = framebuffer;
}

// Call after outside code has used the context. Program and scissor are reset in GL as well as in
// the record, and the next ApplyState sends everything.
void GlDevice::ForgetState() {
    stateKnown_ = false;
    currentProgram_ = 0;
    glUseProgram(0);
    std::memset(boundTextures_, 0, sizeof(boundTextures_));
    glActiveTexture(GL_TEXTURE0);
    scissor_ = false;
    glDisable(GL_SCISSOR_TEST);
}

GLuint GlDevice::DefaultTexture(engine::DefaultTexture kind) {
    return defaultTextures_[static_cast<int>(kind)];
}

// The program must be current, as glUniform writes to that one, and the material must have a
// shader. A value comes from the material, else from the shader's default, else it is zero.
void GlDevice::ApplyMaterial(GlProgram& program, const Material& material, uint64_t passStamp) {
    const Shader& shader = *material.GetShader();
    // Uniform values stay in the program, so a second draw with the same material and stamp can
    // skip them. Textures are still bound, since other programs use the same units.
    bool valuesSet =
        program.lastMaterial == material.GetInstanceId() && program.lastMaterialStamp == passStamp;
    for (const auto& u : program.materialUniforms) {
        const Material::Value* v = material.FindValue(u.name);
        const ShaderProperty* def = shader.FindProperty(u.name);
        if (u.type == GL_SAMPLER_2D) {
            GLuint tex = 0;
            if (v)
                if (auto* t = std::get_if<std::shared_ptr<Texture>>(v); t && *t)
                    tex = (*t)->PrepareGpu();
            // Covers an unset texture, a null one and one whose PrepareGpu gave 0, so the sampler
            // doesn't keep a texture from an earlier draw.
            if (!tex) {
                engine::DefaultTexture kind = engine::DefaultTexture::White;
                if (def)
                    if (auto* d = std::get_if<engine::DefaultTexture>(&def->defaultValue))
                        kind = *d;
                tex = DefaultTexture(kind);
            }
            BindTexture(u.textureUnit, tex);
            continue;
        }
        if (valuesSet) continue;
        glm::vec4 value(0.0f);
        auto fromVariant = [&](const auto& var) {
            // A single number fills x alone: 2 sent to a vec4 uniform arrives as (2, 0, 0, 0).
            if (auto* f = std::get_if<float>(&var)) value = glm::vec4(*f, 0, 0, 0);
            if (auto* c = std::get_if<Color>(&var)) value = c->ToVec4();
            if (auto* g = std::get_if<glm::vec4>(&var)) value = *g;
        };
        if (v)
            fromVariant(*v);
        else if (def)
            fromVariant(def->defaultValue);
        switch (u.type) {
            case GL_FLOAT:
                glUniform1f(u.location, value.x);
                break;
            case GL_FLOAT_VEC2:
                glUniform2f(u.location, value.x, value.y);
                break;
            case GL_FLOAT_VEC3:
                glUniform3f(u.location, value.x, value.y, value.z);
                break;
            case GL_FLOAT_VEC4:
                glUniform4f(u.location, value.x, value.y, value.z, value.w);
                break;
            case GL_INT:
                // Drops the fraction, so 2.9 becomes 2.
                glUniform1i(u.location, static_cast<int>(value.x));
                break;
            default:
                break;
        }
    }
    program.lastMaterial = material.GetInstanceId();
    program.lastMaterialStamp = passStamp;
}

// GL may give a deleted name to the next new texture. If the record still held it, BindTexture
// would take the new texture for bound and skip it.
void GlDevice::DeleteTexture(GpuHandle& h) {
    if (h.IsLive()) {
        GlDevice* d = Current();
        for (GLuint& b : d->boundTextures_)
            if (b == h.id) b = 0;
        glDeleteTextures(1, &h.id);
    }
    h.Reset();
}

// A handle from an earlier device gets no GL call and is only reset; its buffer went with that
// device's context.
void GlDevice::DeleteBuffer(GpuHandle& h) {
    if (h.IsLive()) glDeleteBuffers(1, &h.id);
    h.Reset();
}

void GlDevice::DeleteFramebuffer(GpuHandle& h) {
    if (h.IsLive()) {
        // Goes back to the default framebuffer first, so the record never names a deleted one.
        if (Current()->boundFramebuffer_ == h.id) Current()->BindFramebuffer(0);
        glDeleteFramebuffers(1, &h.id);
    }
    h.Reset();
}

// The handle is reset whether or not it was live, so deleting twice does nothing the second time.
void GlDevice::DeleteRenderbuffer(GpuHandle& h) {
    if (h.IsLive()) glDeleteRenderbuffers(1, &h.id);
    h.Reset();
}

void GlDevice::DeleteVertexArray(GpuHandle& h) {
    if (h.IsLive()) glDeleteVertexArrays(1, &h.id);
    h.Reset();
}

}  // namespace engine
