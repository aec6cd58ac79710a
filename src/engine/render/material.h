#pragma once
// A material: a shader, its render state and named properties (colours,
// floats, vectors, textures). Unset properties read the shader's defaults.
// Common names: "_MainTex", "_Color", "_BumpMap", "_EmissionColor", "_SubTex".
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine {

class Material {
  public:
    explicit Material(std::shared_ptr<Shader> shader, std::string name = "");
    // Built-in shader by name ("Standard" when the name is unknown).
    explicit Material(std::string_view shaderName, std::string name = "");
    // A copy has its own properties (and a new identity); the name is kept.
    Material(const Material& other);
    Material& operator=(const Material& other);
    ~Material();

    // Every material alive now, in no order (the renderer warms up what a
    // scene's templates may draw before they are copied in).
    static void ForEachLive(const std::function<void(const Material&)>& visit);

    std::string name;
    RenderState state;  // starts as the shader's default

    const std::shared_ptr<Shader>& GetShader() const { return shader_; }
    // Changes the shader and resets the render state to its default.
    void SetShader(std::shared_ptr<Shader> shader);
    int RenderQueue() const { return state.queue; }
    void SetRenderQueue(int queue) { state.queue = queue; }

    void SetColor(std::string_view property, const Color& color);
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetVector(std::string_view property, const glm::vec4& value);
    glm::vec4 GetVector(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    // Tiling and offset of a texture ("<name>_ST" = scale.xy, offset.xy).
    void SetTextureScale(std::string_view property, glm::vec2 scale);
    void SetTextureOffset(std::string_view property, glm::vec2 offset);
    // The shader reads it, or it was set on this material.
    bool HasProperty(std::string_view property) const;

    // Shorthands for "_Color" and "_MainTex".
    Color GetMainColor() const { return GetColor("_Color"); }
    void SetMainColor(const Color& c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> GetMainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

    uint64_t GetInstanceId() const { return id_; }

    using Value = std::variant<float, glm::vec4, Color, std::shared_ptr<Texture>>;
    struct Property {
        std::string name;
        Value value;
    };
    // Properties set on this material (not the shader defaults).
    const std::vector<Property>& SetProperties() const { return properties_; }
    const Value* FindValue(std::string_view property) const;

  private:
    void Set(std::string_view property, Value value);

    std::shared_ptr<Shader> shader_;
    std::vector<Property> properties_;
    uint64_t id_;
};

}  // namespace engine
