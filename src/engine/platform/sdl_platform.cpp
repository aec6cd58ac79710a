#include "engine/platform/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/platform/browser_page.h"
#include "engine/render/gl_context.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {
using Clock = std::chrono::steady_clock;

bool EnvFlag(const char* name) {
    const char* v = std::getenv(name);
    return v && *v && std::string(v) != "0";
}
}  // namespace

SdlPlatform::SdlPlatform() : SdlPlatform(SdlPlatformOptions{}) {}

SdlPlatform::SdlPlatform(SdlPlatformOptions options) : options_(std::move(options)) {
    if (EnvFlag("WASHDAY_GLES")) options_.gles = true;
    if (InBrowser()) {
        // WebGL 2 is ES 3.0; the page, not the player, sizes the canvas; a
        // visible tab keeps playing when another window has the focus.
        options_.gles = true;
        options_.resizable = false;
        options_.pauseOnBlur = false;
        const PageArea area = GameArea();
        options_.width = area.width;
        options_.height = area.height;
    }
}

SdlPlatform::~SdlPlatform() {
    context_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

SDL_Window* SdlPlatform::Window() const {
    return window_;
}

std::string SdlPlatform::GraphicsDescription() const {
    if (!context_) return {};
    GlDevice& d = context_->Device();
    const char* api = d.IsGles() ? "OpenGL ES 3.0 context: " : "OpenGL 3.3 core context: ";
    return api + d.VersionString() + " / " + d.RendererString();
}

bool SdlPlatform::OpenWindow(int width, int height, uint32_t flags, std::string& error) {
    GraphicsApi api = options_.gles ? GraphicsApi::OpenGLES30 : GraphicsApi::OpenGL33;
    for (int attempt = 0; attempt < 2 && !context_; ++attempt) {
        GlContext::PrepareAttributes(api);
        window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!window_) {
            error = std::string("Window could not be created: ") + SDL_GetError();
            return false;
        }
        context_ = GlContext::Create(window_, api);
        if (!context_) {
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            error = "No OpenGL context could be made for the window";
            // Some drivers only offer the other flavour.
            api = api == GraphicsApi::OpenGL33 ? GraphicsApi::OpenGLES30 : GraphicsApi::OpenGL33;
        }
    }
    return context_ != nullptr;
}

void SdlPlatform::CloseWindow() {
    context_.reset();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
}

void SdlPlatform::TooLarge(int maxDrawableSize) {
    std::string display;
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(0, &bounds) == 0)
        display = " (" + std::to_string(bounds.w) + " x " + std::to_string(bounds.h) + ")";
    sizeProblem_ = "is too large for this display" + display;
    if (maxDrawableSize > 0)
        sizeProblem_ += "; its graphics draw at most " + std::to_string(maxDrawableSize) + " x " +
                        std::to_string(maxDrawableSize) + " pixels";
}

bool SdlPlatform::Init(World& world) {
    sizeProblem_.clear();
    // Touches must not come again as mouse events, nor the mouse as touches:
    // both already drive the one pointer.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("SDL video could not start: ") + SDL_GetError());
        return false;
    }
    videoStarted_ = true;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.resizable) flags |= SDL_WINDOW_RESIZABLE;
    const Uint32 shown = options_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

    std::string error;
    if (!OpenWindow(options_.width, options_.height, flags | shown, error)) {
        // Where a window of the usual size opens, the size asked for is the fault.
        const SdlPlatformOptions usual;
        std::string probeError;
        if ((options_.width > usual.width || options_.height > usual.height) &&
            OpenWindow(usual.width, usual.height, flags | SDL_WINDOW_HIDDEN, probeError)) {
            TooLarge(context_->Device().MaxDrawableSize());
            CloseWindow();
            return false;
        }
        Log::Error(error);
        return false;
    }
    // A window the driver made but can't draw a whole frame in is too large as well.
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
    const int maxDrawable = context_->Device().MaxDrawableSize();
    if (maxDrawable > 0 && (drawableWidth > maxDrawable || drawableHeight > maxDrawable)) {
        TooLarge(maxDrawable);
        CloseWindow();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    Log::Info("Graphics: " + GraphicsDescription());
    // Every program is ready before the first frame: none compiles during play.
    // A page builds only what its first frames draw before it shows them, the
    // rest over the frames after (the browser must get its turn while the
    // game starts, and its driver builds programs one after another).
    if (InBrowser())
        context_->Device().QueueAllPrograms();
    else
        context_->Device().PrepareAllPrograms();

    RenderSettings& render = world.GetSystem<Renderer>().settings;
    render.msaaSamples = options_.msaaSamples;
    if (InBrowser()) {
        // A phone's canvas at its pixel ratio is more than its GPU fills at
        // the display's pace: the scene (not the 2D overlay) is drawn at
        // most at a million pixels, and less while frames run long.
        render.dynamicResolution.enabled = true;
        render.dynamicResolution.maxPixels = 1.0e6;
        render.multisampleCappedScene = false;
    } else {
        // The page spreads a new scene's warm-up over held frames, so the
        // browser gets its turn; the desktop does it all in the load's frame,
        // which the player never sees drawn anyway.
        render.maxFramesHeldForSceneWarmUp = 0;
    }
    world.input.touchSupported = SDL_GetNumTouchDevices() > 0;
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (SDL_GetDisplayDPI(display < 0 ? 0 : display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        world.screen.dpi = ddpi;
    else
        world.screen.dpi = 96.0f;
    focused_ = true;
    minimised_ = hidden_ = background_ = paused_ = false;
    UpdateScreen(world);
    UpdatePause(world);
    clockStarted_ = false;
    return true;
}

void SdlPlatform::UpdateScreen(World& world) {
    if (!window_) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w > 0 && h > 0) {
        world.screen.width = w;
        world.screen.height = h;
    }
    world.screen.fullScreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlPlatform::FitToPage(World& world) {
    if (!window_ || !InBrowser()) return;
    if (const bool sideways = HeldSideways(); sideways != sideways_) {
        sideways_ = sideways;
        UpdatePause(world);
    }
    const PageArea area = GameArea();
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (area.width != w || area.height != h) {
        SDL_SetWindowSize(window_, area.width, area.height);
        UpdateScreen(world);
        w = area.width;
        h = area.height;
    }
    // The device's safe area, from CSS pixels of the page to the screen's
    // pixels (origin bottom-left). The canvas is the page's full height and
    // sits in the middle of its width.
    const PageInsets in = SafeInsets();
    const float margin = std::max(0.0f, (area.pageWidth - w) * 0.5f);
    const float left = std::max(0.0f, in.left - margin), right = std::max(0.0f, in.right - margin);
    ScreenRect safe;
    if (w > 0 && h > 0 && (left > 0 || right > 0 || in.top > 0 || in.bottom > 0)) {
        const float sx = static_cast<float>(world.screen.width) / w;
        const float sy = static_cast<float>(world.screen.height) / h;
        safe = {left * sx, in.bottom * sy, world.screen.width - (left + right) * sx,
                world.screen.height - (in.top + in.bottom) * sy};
        if (safe.width <= 0 || safe.height <= 0) safe = {};
    }
    world.screen.safeArea = safe;
}

void SdlPlatform::UpdatePause(World& world) {
    const bool blurred = !focused_ && options_.pauseOnBlur;
    bool background = blurred || minimised_ || hidden_ || background_ || sideways_;
    world.screen.focused = !background;
    bool paused = options_.pauseOnFocusLoss && background;
    if (paused == paused_) return;
    paused_ = paused;
    world.SetPaused(paused);
    // Music and effects stand still with the game.
    if (auto* audio = world.FindSystem<AudioSystem>()) audio->SetPaused(paused);
    if (paused && mouseDown_) {
        // A press that was held when the game left ends there.
        PushPointer(world, static_cast<int>(PointerEvent::Type::Up), world.input.position.x,
                    world.input.position.y);
        mouseDown_ = false;
        activeFinger_ = -1;
    }
    // Time resumes where it stopped: the first frame back is a normal one.
    if (!paused) clockStarted_ = false;
    const bool onlySideways = sideways_ && !(blurred || minimised_ || hidden_ || background_);
    Log::Info(!paused        ? "Resumed"
              : onlySideways ? "Paused (held sideways)"
                             : "Paused (in the background)");
    auto listeners = pauseListeners_;
    for (auto& [id, fn] : listeners) fn(paused);
}

void SdlPlatform::PushPointer(World& world, int type, float x, float y) {
    world.input.pending.push_back({static_cast<PointerEvent::Type>(type), {x, y}});
}

void SdlPlatform::HandleEvent(World& world, const SDL_Event& e) {
    auto toPixels = [&](int x, int y) {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        float sx = ww > 0 ? static_cast<float>(world.screen.width) / ww : 1.0f;
        float sy = wh > 0 ? static_cast<float>(world.screen.height) / wh : 1.0f;
        // Bottom-left origin: the top row of pixels is height - 1.
        return glm::vec2(x * sx, world.screen.height - 1 - y * sy);
    };
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            background_ = true;
            UpdatePause(world);
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            background_ = false;
            UpdatePause(world);
            break;
        case SDL_WINDOWEVENT:
            if (window_ && e.window.windowID != SDL_GetWindowID(window_)) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    quit_ = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    UpdateScreen(world);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimised_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimised_ = false;
                    break;
                case SDL_WINDOWEVENT_HIDDEN:
                    hidden_ = true;
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                    hidden_ = false;
                    break;
                default:
                    break;
            }
            UpdatePause(world);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (paused_ || activeFinger_ >= 0) break;
            {
                glm::vec2 p = toPixels(e.button.x, e.button.y);
                mouseDown_ = true;
                PushPointer(world, static_cast<int>(PointerEvent::Type::Down), p.x, p.y);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (!mouseDown_) break;
            {
                glm::vec2 p = toPixels(e.button.x, e.button.y);
                mouseDown_ = false;
                PushPointer(world, static_cast<int>(PointerEvent::Type::Up), p.x, p.y);
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || activeFinger_ >= 0 || paused_) break;
            {
                glm::vec2 p = toPixels(e.motion.x, e.motion.y);
                PushPointer(world, static_cast<int>(PointerEvent::Type::Move), p.x, p.y);
            }
            break;
        case SDL_FINGERDOWN:
            world.input.touchSupported = true;
            // Only the first finger drives the pointer.
            if (activeFinger_ >= 0 || mouseDown_ || paused_) break;
            activeFinger_ = static_cast<int64_t>(e.tfinger.fingerId);
            mouseDown_ = true;
            PushPointer(world, static_cast<int>(PointerEvent::Type::Down),
                        e.tfinger.x * world.screen.width,
                        (1.0f - e.tfinger.y) * world.screen.height - 1.0f);
            break;
        case SDL_FINGERMOTION:
            if (static_cast<int64_t>(e.tfinger.fingerId) != activeFinger_) break;
            PushPointer(world, static_cast<int>(PointerEvent::Type::Move),
                        e.tfinger.x * world.screen.width,
                        (1.0f - e.tfinger.y) * world.screen.height - 1.0f);
            break;
        case SDL_FINGERUP:
            if (static_cast<int64_t>(e.tfinger.fingerId) != activeFinger_) break;
            activeFinger_ = -1;
            mouseDown_ = false;
            PushPointer(world, static_cast<int>(PointerEvent::Type::Up),
                        e.tfinger.x * world.screen.width,
                        (1.0f - e.tfinger.y) * world.screen.height - 1.0f);
            break;
        default:
            break;
    }
}

bool SdlPlatform::PumpEvents(World& world) {
    if (!window_) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(world, e);
    FitToPage(world);
    // The game may ask for another drawing resolution (Screen::SetResolution):
    // frames are then drawn at that size and scaled to the window, until the
    // window itself is resized.
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (Renderer* r = world.FindSystem<Renderer>()) {
        r->presentWidth = w;
        r->presentHeight = h;
    }
    return !quit_;
}

double SdlPlatform::NextFrameDelta(World& world) {
    const double paced = PacedFrameDelta(world);
    return options_.fixedStep > 0 ? options_.fixedStep : paced;
}

double SdlPlatform::PacedFrameDelta(World& world) {
    // The game normally turns vertical sync off and sets a frame rate; with it
    // on, the swap waits for the display and no sleeping is needed here. In
    // the browser the page's animation frames are the display's pace and
    // nothing may sleep: the frame's length is the time since the last.
    const int vsync = std::max(0, world.time.vSyncCount);
    if (vsync != appliedVSync_ && context_ && !InBrowser()) {
        if (SDL_GL_SetSwapInterval(vsync) == 0 || vsync == 0) appliedVSync_ = vsync;
    }
    if (appliedVSync_ > 0 || InBrowser()) {
        auto now = Clock::now();
        double delta =
            clockStarted_ ? std::chrono::duration<double>(now - frameStart_).count() : 1.0 / 60;
        clockStarted_ = true;
        frameStart_ = now;
        return delta;
    }
    int fps = world.time.targetFrameRate;
    // No rate set: a phone's usual 60 rather than as fast as possible.
    if (fps <= 0) fps = 60;
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    auto now = Clock::now();
    if (!clockStarted_) {
        clockStarted_ = true;
        frameStart_ = lastWake_ = now;
        return 1.0 / fps;
    }
    const auto next = frameStart_ + period;
    if (now < next) {
        // Sleep, never spin: the coarse part with SDL_Delay, the rest with a
        // precise sleep until the frame is due.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - now);
        if (left.count() > 2) SDL_Delay(static_cast<Uint32>(left.count() - 1));
        std::this_thread::sleep_until(next);
        now = Clock::now();
    }
    // The time since the last frame began: a late wake lengthens this frame
    // and shortens the next (which stays due on the cadence), so the deltas
    // add up to the time that passed.
    const double delta = std::chrono::duration<double>(now - lastWake_).count();
    lastWake_ = now;
    // On time: keep the cadence; far behind (a stall): start counting afresh.
    frameStart_ = now - next > period ? now : next;
    return delta;
}

void SdlPlatform::Present(World& world) {
    if (!context_) return;
    // A held frame left the window as it was: showing it again would show
    // whatever the back buffer holds.
    const Renderer* r = world.FindSystem<Renderer>();
    if (r && r->LastFrameStats().held && !r->LastFrameStats().presented) return;
    context_->Swap();
    if (r && r->LastFrameStats().presented && r->LastFrameStats().cameras > 0) TellPageFrameShown();
}

bool SdlPlatform::SaveScreenshot(World& world, const std::string& path) {
    Renderer* renderer = world.FindSystem<Renderer>();
    if (!renderer || !context_) return false;
    Image frame = renderer->ReadFrame();
    if (frame.IsEmpty()) {
        Log::Warning("No frame has been drawn yet; no screenshot written");
        return false;
    }
    if (!frame.SavePng(path)) {
        Log::Error("The screenshot could not be written: " + path);
        return false;
    }
    Log::Info("Screenshot written: " + path);
    return true;
}

int SdlPlatform::AddPauseListener(std::function<void(bool)> listener) {
    int id = nextListener_++;
    pauseListeners_.push_back({id, std::move(listener)});
    return id;
}

void SdlPlatform::RemovePauseListener(int id) {
    std::erase_if(pauseListeners_, [id](const auto& p) { return p.first == id; });
}

}  // namespace engine
