/*
 * Creates an OpenGL context on an SDL window, builds the graphics device on it and takes both down
 * again. The order is fixed: attributes first, then the window, then Create, because SDL reads the
 * attributes while making the window and the context. CreateHidden runs that whole chain itself
 * and marks the window and the video subsystem as owned, so the destructor releases them as well.
 */
#include "engine/render/gl_context.h"

#include "engine/log/log.h"

namespace engine {

void GlContext::PrepareAttributes(GraphicsApi api) {
    // Clears attributes left from an earlier window, so the settings depend on `api` alone.
    SDL_GL_ResetAttributes();
    if (api == GraphicsApi::OpenGLES30) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The renderer draws into its own targets; the window only shows them.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

// The window stays the caller's: a failure leaves it open, and the destructor closes it only if
// CreateHidden marked it as owned.
std::unique_ptr<GlContext> GlContext::Create(SDL_Window* window, GraphicsApi api) {
    SDL_GLContext ctx = SDL_GL_CreateContext(window);
    if (!ctx) {
        Log::Error(std::string("OpenGL context could not be created: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<GlContext> c(new GlContext());
    c->window_ = window;
    c->context_ = ctx;
    c->api_ = api;
    // GlDevice makes OpenGL calls in its constructor, so the context must be current first.
    SDL_GL_MakeCurrent(window, ctx);
#if !defined(__EMSCRIPTEN__)
    // The game paces its own frames; vertical sync would fight the target rate.
    // (A browser page shows a frame per animation frame: nothing to set there.)
    SDL_GL_SetSwapInterval(0);
#endif
    c->device_ = std::make_unique<GlDevice>(api);
    return c;
}

std::unique_ptr<GlContext> GlContext::CreateHidden(int width, int height, GraphicsApi api) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("SDL video could not start: ") + SDL_GetError());
        return nullptr;
    }
    PrepareAttributes(api);
    SDL_Window* w = SDL_CreateWindow("offscreen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                     width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w) {
        Log::Error(std::string("Window could not be created: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    auto c = Create(w, api);
    if (!c) {
        // The ownership flags aren't set yet, so the window and SDL video are released by hand.
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    c->ownsWindow_ = true;
    c->ownsVideo_ = true;
    return c;
}

GlContext::~GlContext() {
    // The device deletes its textures and programs in whichever context is current, so this one is
    // selected first. After that each thing goes before what it was made on: device, context,
    // window, video.
    if (context_) SDL_GL_MakeCurrent(window_, context_);
    device_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (ownsWindow_ && window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlContext::MakeCurrent() {
    SDL_GL_MakeCurrent(window_, context_);
}
void GlContext::Swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace engine
