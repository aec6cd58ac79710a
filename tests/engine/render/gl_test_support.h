#pragma once
// For tests that open GL contexts: picks the offscreen video driver when none
// is set, and keeps the GL driver loaded for the rest of the process. Mesa
// unloads its driver when the last display closes or at exit, before the leak
// check runs; the memory its globals held would then read as leaked, with
// stacks in a library that is no longer there.
#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/core/world.h"
#include "engine/render/gl_context.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"

namespace engine_test {

inline void KeepGlLoaded() {
    static bool done = [] {
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        // A context of its own that is never closed brings the driver in.
        static SDL_Window* window =
            SDL_CreateWindow("keep", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        static SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
        (void)context;
        SDL_GL_ResetAttributes();
        // Pin every graphics library now loaded so that nothing unloads it.
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void*) {
                const char* n = info->dlpi_name;
                if (n && *n &&
                    (std::strstr(n, "/dri/") || std::strstr(n, "mesa") ||
                     std::strstr(n, "gallium") || std::strstr(n, "LLVM") ||
                     std::strstr(n, "libGL") || std::strstr(n, "libEGL") ||
                     std::strstr(n, "glapi")))
                    dlopen(n, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
                return 0;
            },
            nullptr);
        return true;
    }();
    (void)done;
}

// A hidden 64 x 64 OpenGL 3.3 context for a test (null where there is none),
// with the world's screen set to the same size.
inline std::unique_ptr<engine::GlContext> OpenTestContext(engine::World& world) {
    KeepGlLoaded();
    auto context = engine::GlContext::CreateHidden(64, 64, engine::GraphicsApi::OpenGL33);
    world.screen.width = world.screen.height = 64;
    return context;
}

// Steps frames until one is drawn and returns it: frames that keep the last
// one on screen (pictures going up, new draw states built out of sight) are
// stepped past, within the renderer's hold.
inline engine::Image StepToDrawnFrame(engine::World& world) {
    engine::Renderer& renderer = world.GetSystem<engine::Renderer>();
    for (int i = 0; i <= renderer.settings.maxFramesHeldForPictures; ++i) {
        world.Step(1.0 / 60);
        if (!renderer.LastFrameStats().held) break;
    }
    return renderer.ReadFrame();
}

}  // namespace engine_test
