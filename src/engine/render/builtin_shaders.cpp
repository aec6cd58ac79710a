#include "engine/render/builtin_shaders.h"

#include <string>

namespace engine {

namespace {

// Vertex inputs have fixed locations so any mesh or dynamic geometry can feed
// any shader; attributes a draw does not supply read constants (white colour,
// identity model matrix).
const char* MESH_VERTEX = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_tangent;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in vec4 a_color;
layout(location = 5) in vec4 a_model0;
layout(location = 6) in vec4 a_model1;
layout(location = 7) in vec4 a_model2;
layout(location = 8) in vec4 a_model3;
layout(location = 9) in vec3 a_nrm0;
layout(location = 10) in vec3 a_nrm1;
layout(location = 11) in vec3 a_nrm2;
uniform mat4 u_viewProj;
uniform vec4 _MainTex_ST;
out vec3 v_worldPos;
out vec3 v_normal;
out vec4 v_tangent;
out vec2 v_uv;
out vec4 v_color;
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    mat3 nrm = mat3(a_nrm0, a_nrm1, a_nrm2);
    vec4 wp = model * vec4(a_position, 1.0);
    v_worldPos = wp.xyz;
    v_normal = nrm * a_normal;
    float mirror = determinant(mat3(model)) < 0.0 ? -1.0 : 1.0;
    v_tangent = vec4(mat3(model) * a_tangent.xyz, a_tangent.w * mirror);
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_color = a_color;
    gl_Position = u_viewProj * wp;
}
)";

// Soft, toy-like lighting: wrapped diffuse, a sky/ground ambient, a gentle
// highlight and a rim so shapes read well on small screens.
const char* LIGHTING = R"(
uniform vec3 u_cameraPos;
uniform vec3 u_lightDir[2];
uniform vec3 u_lightColor[2];
uniform int u_lightCount;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
vec3 Shade(vec3 n, vec3 albedo, vec3 worldPos, float gloss, float wrap) {
    vec3 v = normalize(u_cameraPos - worldPos);
    vec3 color = albedo * mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
    for (int i = 0; i < 2; ++i) {
        if (i >= u_lightCount) break;
        vec3 l = -u_lightDir[i];
        float ndl = dot(n, l);
        float diffuse = max((ndl + wrap) / (1.0 + wrap), 0.0);
        vec3 h = normalize(l + v);
        float spec = pow(max(dot(n, h), 0.0), exp2(gloss * 9.0 + 2.0)) * gloss * 0.6;
        color += u_lightColor[i] * (albedo * diffuse + vec3(spec) * step(0.0, ndl));
    }
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);
    color += rim * 0.18 * u_ambientSky;
    return color;
}
vec3 NormalFromMap(vec3 n, vec4 tangent, vec4 texel, float scale) {
    vec3 t = tangent.xyz - n * dot(n, tangent.xyz);
    if (dot(t, t) < 1e-8) return n;
    t = normalize(t);
    vec3 b = cross(n, t) * (tangent.w < 0.0 ? -1.0 : 1.0);
    vec3 m = texel.xyz * 2.0 - 1.0;
    m.xy *= scale;
    return normalize(t * m.x + b * m.y + n * max(m.z, 0.001));
}
)";

const char* FRAGMENT_IO = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec4 v_tangent;
in vec2 v_uv;
in vec4 v_color;
layout(location = 0) out vec4 o_color;
)";

const char* STANDARD_FRAGMENT = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform sampler2D _BumpMap;
uniform float _BumpScale;
uniform vec4 _EmissionColor;
uniform float _Glossiness;
uniform float _Cutoff;
void main() {
    vec4 albedo = texture(_MainTex, v_uv) * _Color * v_color;
#ifdef ALPHA_TEST
    if (albedo.a < _Cutoff) discard;
#endif
    vec3 n = normalize(v_normal);
#ifndef FLAT_NORMAL
    n = NormalFromMap(n, v_tangent, texture(_BumpMap, v_uv), _BumpScale);
#endif
    vec3 c = Shade(n, albedo.rgb, v_worldPos, _Glossiness, 0.2);
    o_color = vec4(c + _EmissionColor.rgb, albedo.a);
}
)";

// A garment: the base picture's alpha cuts the outline and the overlay is laid
// over it by its alpha. "Cloth" draws the garment's picture (_MainTex) with
// _SubTex over it; "Cloth/Stained" draws the cloth from _SubTex with the main
// texture (a stain layer) over it.
std::string ClothFragment(const char* base, const char* over) {
    return std::string(R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform sampler2D _SubTex;
uniform sampler2D _BumpMap;
uniform float _BumpScale;
uniform vec4 _EmissionColor;
uniform float _Glossiness;
uniform float _Cutoff;
void main() {
    vec4 base = texture()") +
           base + R"(, v_uv) * _Color * v_color;
    if (base.a < _Cutoff) discard;
    vec4 over = texture()" +
           over + R"(, v_uv);
    vec3 albedo = mix(base.rgb, over.rgb, over.a);
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    n = NormalFromMap(n, v_tangent, texture(_BumpMap, v_uv), _BumpScale);
    vec3 c = Shade(n, albedo, v_worldPos, _Glossiness, 0.45);
    // The glow lifts the cloth toward white by half its strength, as a
    // screen does: a flash that keeps the garment's outline and prints.
    o_color = vec4(c + (1.0 - clamp(c, 0.0, 1.0)) * _EmissionColor.rgb * 0.5, base.a);
}
)";
}

const char* UNLIT_FRAGMENT = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Cutoff;
void main() {
    vec4 c = texture(_MainTex, v_uv) * _Color * v_color;
#ifdef ALPHA_TEST
    if (c.a < _Cutoff) discard;
#endif
    o_color = c;
}
)";

const char* UNLIT_COLOR_FRAGMENT = R"(
uniform vec4 _Color;
void main() { o_color = _Color * v_color; }
)";

// Particles and lines come as world-space vertices with colour and uv.
const char* PARTICLE_FRAGMENT = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
void main() {
    vec4 c = texture(_MainTex, v_uv) * _Color * v_color;
    if (c.a < 0.004) discard;
    o_color = c;
}
)";

const char* UI_VERTEX = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in vec4 a_color;
uniform vec2 u_screenSize;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position.xy / u_screenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* UI_FRAGMENT = R"(
uniform sampler2D _MainTex;
in vec2 v_uv;
in vec4 v_color;
layout(location = 0) out vec4 o_color;
void main() { o_color = texture(_MainTex, v_uv) * v_color; }
)";

const char* PRESENT_VERTEX = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* PRESENT_FRAGMENT = R"(
uniform sampler2D _MainTex;
in vec2 v_uv;
layout(location = 0) out vec4 o_color;
void main() { o_color = vec4(texture(_MainTex, v_uv).rgb, 1.0); }
)";

std::vector<ShaderProperty> LitProperties(bool cloth) {
    std::vector<ShaderProperty> p = {
        {"_MainTex", DefaultTexture::White},
        {"_MainTex_ST", glm::vec4(1, 1, 0, 0)},
        {"_Color", Color::White()},
        {"_BumpMap", DefaultTexture::FlatNormal},
        {"_BumpScale", 1.0f},
        {"_EmissionColor", Color::Black()},
        {"_Glossiness", cloth ? 0.15f : 0.35f},
        {"_Cutoff", cloth ? 0.02f : 0.0f},
    };
    if (cloth) p.push_back({"_SubTex", DefaultTexture::Clear});
    return p;
}

std::shared_ptr<Shader> Make(const char* name, const std::string& vs, const std::string& fs,
                             RenderState state, std::vector<ShaderProperty> props) {
    return std::make_shared<Shader>(name, vs, fs, state, std::move(props));
}

}  // namespace

std::vector<std::shared_ptr<Shader>> CreateBuiltinShaders() {
    const std::string lit = std::string(FRAGMENT_IO) + LIGHTING;
    const std::vector<ShaderProperty> unlitProps = {
        {"_MainTex", DefaultTexture::White},
        {"_MainTex_ST", glm::vec4(1, 1, 0, 0)},
        {"_Color", Color::White()},
        {"_Cutoff", 0.0f},
    };
    RenderState opaque;
    RenderState transparent{BlendMode::AlphaBlend, false, true, CullMode::Back,
                            RenderQueue::TRANSPARENT};
    RenderState cloth{BlendMode::AlphaBlend, true, true, CullMode::Off, RenderQueue::TRANSPARENT};
    RenderState particles{BlendMode::AlphaBlend, false, true, CullMode::Off,
                          RenderQueue::TRANSPARENT};
    RenderState additive = particles;
    additive.blend = BlendMode::Additive;

    std::vector<std::shared_ptr<Shader>> out;
    out.push_back(
        Make("Standard", MESH_VERTEX, lit + STANDARD_FRAGMENT, opaque, LitProperties(false)));
    out.push_back(Make("Cloth", MESH_VERTEX, lit + ClothFragment("_MainTex", "_SubTex"), cloth,
                       LitProperties(true)));
    out.push_back(Make("Cloth/Stained", MESH_VERTEX, lit + ClothFragment("_SubTex", "_MainTex"),
                       cloth, LitProperties(true)));
    out.push_back(Make("Unlit/Color", MESH_VERTEX, std::string(FRAGMENT_IO) + UNLIT_COLOR_FRAGMENT,
                       opaque, {{"_Color", Color::White()}}));
    out.push_back(Make("Unlit/Texture", MESH_VERTEX, std::string(FRAGMENT_IO) + UNLIT_FRAGMENT,
                       opaque, unlitProps));
    out.push_back(Make("Unlit/Transparent", MESH_VERTEX, std::string(FRAGMENT_IO) + UNLIT_FRAGMENT,
                       transparent, unlitProps));
    const std::vector<ShaderProperty> particleProps = {
        {"_MainTex", DefaultTexture::White},
        {"_MainTex_ST", glm::vec4(1, 1, 0, 0)},
        {"_Color", Color::White()},
    };
    out.push_back(Make("Particles/Alpha", MESH_VERTEX, std::string(FRAGMENT_IO) + PARTICLE_FRAGMENT,
                       particles, particleProps));
    out.push_back(Make("Particles/Additive", MESH_VERTEX,
                       std::string(FRAGMENT_IO) + PARTICLE_FRAGMENT, additive, particleProps));
    out.push_back(Make("Lines", MESH_VERTEX, std::string(FRAGMENT_IO) + PARTICLE_FRAGMENT,
                       particles, particleProps));
    out.push_back(UiShader());
    return out;
}

std::shared_ptr<Shader> UiShader() {
    static auto s = Make("UI", UI_VERTEX, UI_FRAGMENT,
                         {BlendMode::AlphaBlend, false, false, CullMode::Off, RenderQueue::OVERLAY},
                         {{"_MainTex", DefaultTexture::White}});
    return s;
}

std::shared_ptr<Shader> PresentShader() {
    static auto s = Make("Hidden/Present", PRESENT_VERTEX, PRESENT_FRAGMENT,
                         {BlendMode::Opaque, false, false, CullMode::Off, RenderQueue::OVERLAY},
                         {{"_MainTex", DefaultTexture::Black}});
    return s;
}

}  // namespace engine
