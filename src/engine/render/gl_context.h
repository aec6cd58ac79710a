#pragma once
// An OpenGL context on an SDL window, with the graphics device made on it.
// Desktop builds ask for OpenGL 3.3 core, phones for OpenGL ES 3.0; both run
// the same shaders. Engine internal (includes SDL).
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/render/gl_device.h"

namespace engine {

class GlContext {
  public:
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // Sets the SDL attributes for `api`; call before the window is created.
    static void PrepareAttributes(GraphicsApi api);
    // The context for a window made with SDL_WINDOW_OPENGL after PrepareAttributes.
    // Null (and an error logged) when the driver cannot give one.
    static std::unique_ptr<GlContext> Create(SDL_Window* window, GraphicsApi api);
    // A hidden window of its own with a context (tests, tools). Starts SDL video.
    static std::unique_ptr<GlContext> CreateHidden(int width, int height, GraphicsApi api);

    GlDevice& Device() { return *device_; }
    SDL_Window* Window() const { return window_; }
    GraphicsApi Api() const { return api_; }
    void MakeCurrent();
    void Swap();

  private:
    GlContext() = default;
    SDL_Window* window_ = nullptr;
    bool ownsWindow_ = false;
    bool ownsVideo_ = false;
    SDL_GLContext context_ = nullptr;
    GraphicsApi api_ = GraphicsApi::OpenGL33;
    std::unique_ptr<GlDevice> device_;
};

}  // namespace engine
