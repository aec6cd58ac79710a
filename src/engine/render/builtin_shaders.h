#pragma once
// The engine's own shaders (see shader.h for the list).
#include <memory>
#include <vector>

#include "engine/render/shader.h"

namespace engine {

std::vector<std::shared_ptr<Shader>> CreateBuiltinShaders();

// Internal passes of the renderer, not looked up by name.
std::shared_ptr<Shader> UiShader();
std::shared_ptr<Shader> PresentShader();

}  // namespace engine
