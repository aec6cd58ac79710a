#include "engine/render/shader.h"

#include <atomic>
#include <map>
#include <mutex>

#include "engine/render/builtin_shaders.h"
#include "engine/render/gl_device.h"

namespace engine {

namespace {
std::atomic<uint64_t> g_nextShaderId{1};

struct Registry {
    std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
    bool builtinsAdded = false;
};
Registry& Reg() {
    static Registry r;
    if (!r.builtinsAdded) {
        r.builtinsAdded = true;
        for (auto& s : CreateBuiltinShaders()) r.shaders[s->Name()] = s;
    }
    return r;
}
}  // namespace

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource,
               RenderState state, std::vector<ShaderProperty> properties)
    : name_(std::move(name)),
      vertex_(std::move(vertexSource)),
      fragment_(std::move(fragmentSource)),
      state_(state),
      properties_(std::move(properties)),
      id_(g_nextShaderId++) {}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    auto& r = Reg();
    auto it = r.shaders.find(name);
    return it == r.shaders.end() ? nullptr : it->second;
}

std::shared_ptr<Shader> Shader::Register(std::shared_ptr<Shader> shader) {
    if (!shader) return nullptr;
    Reg().shaders[shader->Name()] = shader;
    if (GlDevice* device = GlDevice::Current()) {
        for (unsigned v = 0; v < 4; ++v)
            if ((v & shader->Variants()) == v) device->GetProgram(*shader, v);
    }
    return shader;
}

std::vector<std::shared_ptr<Shader>> Shader::All() {
    std::vector<std::shared_ptr<Shader>> out;
    for (const auto& [name, shader] : Reg().shaders) out.push_back(shader);
    return out;
}

const ShaderProperty* Shader::FindProperty(std::string_view name) const {
    for (const auto& p : properties_)
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace engine
