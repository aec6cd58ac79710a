#pragma once
// A shader: GLSL sources written once for desktop GL 3.3 and GLES 3.0 (the
// device puts the version header in front), the default render state, and the
// material properties it reads with their defaults. Built-in shaders:
//   "Standard"          lit, _MainTex, _Color, _BumpMap, _BumpScale, _EmissionColor,
//                       _Glossiness, _Cutoff (alpha test when > 0)
//   "Cloth"             Standard plus the overlay _SubTex laid over by its alpha;
//                       the main texture's alpha cuts the garment's outline; two-sided
//   "Cloth/Stained"     the other way round: the cloth from _SubTex (its alpha cuts the
//                       outline) under the main texture laid over by its alpha
//   "Unlit/Color", "Unlit/Texture", "Unlit/Transparent"
//   "Particles/Alpha", "Particles/Additive"   vertex colour × _MainTex × _TintColor
//   "Lines"             vertex colour × _MainTex × _Color
//   "UI"                screen-space quads of the 2D batch
// Game code may register its own (e.g. a screen-space liquid pass); names of
// material uniforms start with '_' and are fed from the material by name.
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/render/color.h"

namespace engine {

enum class BlendMode { Opaque, AlphaBlend, Premultiplied, Additive, Multiply };
enum class CullMode { Off, Back, Front };

// Draw order: lower queues draw first; queues from 2500 up draw back to front.
struct RenderQueue {
    static constexpr int BACKGROUND = 1000;
    static constexpr int GEOMETRY = 2000;
    static constexpr int ALPHA_TEST = 2450;
    static constexpr int TRANSPARENT = 3000;
    static constexpr int OVERLAY = 4000;
    static constexpr int FIRST_TRANSPARENT = 2500;
};

struct RenderState {
    BlendMode blend = BlendMode::Opaque;
    bool zWrite = true;
    bool zTest = true;
    CullMode cull = CullMode::Back;
    int queue = RenderQueue::GEOMETRY;
    bool operator==(const RenderState&) const = default;
};

// What an unset texture property samples.
enum class DefaultTexture { White, Black, Clear, FlatNormal };

struct ShaderProperty {
    std::string name;
    std::variant<float, glm::vec4, Color, DefaultTexture> defaultValue;
};

class Shader {
  public:
    Shader(std::string name, std::string vertexSource, std::string fragmentSource,
           RenderState state, std::vector<ShaderProperty> properties);

    // A built-in or registered shader; null when none has that name.
    static std::shared_ptr<Shader> Find(std::string_view name);
    // Adds (or replaces) a shader under its name. With a graphics device its
    // program is compiled at once, so no frame compiles it at its first draw.
    static std::shared_ptr<Shader> Register(std::shared_ptr<Shader> shader);
    // Every built-in and registered shader, by name.
    static std::vector<std::shared_ptr<Shader>> All();

    const std::string& Name() const { return name_; }
    const std::string& VertexSource() const { return vertex_; }
    const std::string& FragmentSource() const { return fragment_; }
    // Its fragment source cuts pixels by "_Cutoff" only when built with
    // ALPHA_TEST defined: without it, drivers can test depth before shading.
    bool HasAlphaTestVariant() const { return fragment_.find("ALPHA_TEST") != std::string::npos; }
    // Its fragment source reads no normal map when built with FLAT_NORMAL
    // defined (for materials that set none: a texture read less a pixel).
    bool HasFlatNormalVariant() const { return fragment_.find("FLAT_NORMAL") != std::string::npos; }
    // The program variants (ProgramVariant bits) its source has.
    unsigned Variants() const {
        return (HasAlphaTestVariant() ? 1u : 0u) | (HasFlatNormalVariant() ? 2u : 0u);
    }
    const RenderState& DefaultState() const { return state_; }
    const std::vector<ShaderProperty>& Properties() const { return properties_; }
    const ShaderProperty* FindProperty(std::string_view name) const;
    uint64_t GetInstanceId() const { return id_; }

  private:
    std::string name_;
    std::string vertex_;
    std::string fragment_;
    RenderState state_;
    std::vector<ShaderProperty> properties_;
    uint64_t id_;
};

}  // namespace engine
