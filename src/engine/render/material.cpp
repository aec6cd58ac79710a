#include "engine/render/material.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_set>

#include "engine/log/log.h"

namespace engine {

namespace {
std::atomic<uint64_t> g_nextMaterialId{1};

// Materials may be made off the main thread (asset loads), so the set locks.
struct LiveMaterials {
    std::mutex lock;
    std::unordered_set<const Material*> all;
};
LiveMaterials& Live() {
    static auto* live = new LiveMaterials();  // outlives static materials
    return *live;
}
void AddLive(const Material* m) {
    std::lock_guard guard(Live().lock);
    Live().all.insert(m);
}

std::shared_ptr<Shader> ShaderOrStandard(std::string_view name) {
    if (auto s = Shader::Find(name)) return s;
    Log::Warning("Shader not found: " + std::string(name));
    return Shader::Find("Standard");
}
}  // namespace

Material::Material(std::shared_ptr<Shader> shader, std::string n)
    : name(std::move(n)), id_(g_nextMaterialId++) {
    SetShader(shader ? std::move(shader) : Shader::Find("Standard"));
    AddLive(this);
}

Material::Material(std::string_view shaderName, std::string n)
    : Material(ShaderOrStandard(shaderName), std::move(n)) {}

Material::Material(const Material& other)
    : name(other.name),
      state(other.state),
      shader_(other.shader_),
      properties_(other.properties_),
      id_(g_nextMaterialId++) {
    AddLive(this);
}

Material::~Material() {
    std::lock_guard guard(Live().lock);
    Live().all.erase(this);
}

void Material::ForEachLive(const std::function<void(const Material&)>& visit) {
    std::vector<const Material*> all;
    {
        std::lock_guard guard(Live().lock);
        all.assign(Live().all.begin(), Live().all.end());
    }
    // Sorted by identity, so that the order (and so a warm-up) repeats.
    std::sort(all.begin(), all.end(), [](const Material* a, const Material* b) {
        return a->GetInstanceId() < b->GetInstanceId();
    });
    for (const Material* m : all) visit(*m);
}

Material& Material::operator=(const Material& other) {
    if (this != &other) {
        name = other.name;
        state = other.state;
        shader_ = other.shader_;
        properties_ = other.properties_;
    }
    return *this;
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    if (!shader) return;
    shader_ = std::move(shader);
    state = shader_->DefaultState();
}

const Material::Value* Material::FindValue(std::string_view property) const {
    for (const auto& p : properties_)
        if (p.name == property) return &p.value;
    return nullptr;
}

void Material::Set(std::string_view property, Value value) {
    for (auto& p : properties_)
        if (p.name == property) {
            p.value = std::move(value);
            return;
        }
    properties_.push_back({std::string(property), std::move(value)});
}

void Material::SetColor(std::string_view property, const Color& color) {
    Set(property, color);
}

Color Material::GetColor(std::string_view property) const {
    if (const Value* v = FindValue(property)) {
        if (auto* c = std::get_if<Color>(v)) return *c;
        if (auto* f = std::get_if<glm::vec4>(v)) return Color(*f);
    }
    if (const ShaderProperty* p = shader_->FindProperty(property)) {
        if (auto* c = std::get_if<Color>(&p->defaultValue)) return *c;
        if (auto* f = std::get_if<glm::vec4>(&p->defaultValue)) return Color(*f);
    }
    return Color::Black().WithAlpha(0);
}

void Material::SetFloat(std::string_view property, float value) {
    Set(property, value);
}

float Material::GetFloat(std::string_view property) const {
    if (const Value* v = FindValue(property))
        if (auto* f = std::get_if<float>(v)) return *f;
    if (const ShaderProperty* p = shader_->FindProperty(property))
        if (auto* f = std::get_if<float>(&p->defaultValue)) return *f;
    return 0.0f;
}

void Material::SetVector(std::string_view property, const glm::vec4& value) {
    Set(property, value);
}

glm::vec4 Material::GetVector(std::string_view property) const {
    if (const Value* v = FindValue(property)) {
        if (auto* f = std::get_if<glm::vec4>(v)) return *f;
        if (auto* c = std::get_if<Color>(v)) return c->ToVec4();
    }
    if (const ShaderProperty* p = shader_->FindProperty(property)) {
        if (auto* f = std::get_if<glm::vec4>(&p->defaultValue)) return *f;
        if (auto* c = std::get_if<Color>(&p->defaultValue)) return c->ToVec4();
    }
    return glm::vec4(0.0f);
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    Set(property, std::move(texture));
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    if (const Value* v = FindValue(property))
        if (auto* t = std::get_if<std::shared_ptr<Texture>>(v)) return *t;
    return nullptr;
}

void Material::SetTextureScale(std::string_view property, glm::vec2 scale) {
    std::string st = std::string(property) + "_ST";
    glm::vec4 v = GetVector(st);
    if (!HasProperty(st)) v = {1, 1, 0, 0};
    SetVector(st, {scale.x, scale.y, v.z, v.w});
}

void Material::SetTextureOffset(std::string_view property, glm::vec2 offset) {
    std::string st = std::string(property) + "_ST";
    glm::vec4 v = GetVector(st);
    if (!HasProperty(st)) v = {1, 1, 0, 0};
    SetVector(st, {v.x, v.y, offset.x, offset.y});
}

bool Material::HasProperty(std::string_view property) const {
    return FindValue(property) != nullptr || shader_->FindProperty(property) != nullptr;
}

}  // namespace engine
