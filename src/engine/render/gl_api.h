#pragma once
// The OpenGL ES 3.0 / OpenGL 3.3 entry points the renderer calls: libepoxy's
// loader on the desktop, the GLES 3 headers (WebGL 2) in the browser.
// Engine internal.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
