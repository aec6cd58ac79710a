// The liquid's two shaders. The blob pass writes, per pixel, a field value
// in alpha (each blob's falloff, merged with "over" blending, so the field
// is 1 - the product of (1 - w) and never saturates) and the blobs' colours
// premultiplied by it. The composite divides the colour back out, cuts the
// field at a threshold with an anti-aliased edge, and lights the surface
// with a normal taken from the field's slope: soft merged liquid, not balls.
#include "engine/render/metaball.h"
#include "engine/render/shader.h"

namespace engine {

namespace {

const char* BLOB_VERTEX = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_viewProj;
out vec2 v_uv;
void main() {
    v_uv = a_uv;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

const char* BLOB_FRAGMENT = R"(
uniform vec4 _Color;
uniform float _Peak;
in vec2 v_uv;
layout(location = 0) out vec4 o_color;
void main() {
    // Outside the circle w is 0, which the blend leaves unchanged: no
    // discard, which costs the software rasteriser more than it saves.
    float q = max(1.0 - dot(v_uv, v_uv), 0.0);
    float w = _Peak * q * q * q;
    o_color = vec4(_Color.rgb * w, w);
}
)";

// Drawn over the whole view by MetaballComposite; samples the field target
// at the pixel's place on screen.
const char* COMPOSITE_VERTEX = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_viewProj;
void main() { gl_Position = u_viewProj * vec4(a_position, 1.0); }
)";

const char* COMPOSITE_FRAGMENT = R"(
uniform sampler2D _MainTex;
uniform vec4 _SlopeStep;
uniform vec2 u_screenSize;
uniform float _Threshold;
uniform float _Opacity;
uniform vec4 _HighlightColor;
layout(location = 0) out vec4 o_color;
void main() {
    vec2 uv = gl_FragCoord.xy / u_screenSize;
    vec4 f = textureLod(_MainTex, uv, 0.0);
    float a = f.a;
    float aa = max(fwidth(a), 0.01);
    float edge = smoothstep(_Threshold - aa, _Threshold + aa, a);
    if (edge <= 0.0) discard;
    vec3 color = f.rgb / max(a, 0.004);
    // The slope of the field gives the surface a normal: bright on the
    // upper left, a little darker where it curves away at the edges.
    // (Forward differences over _SlopeStep, a fixed span of screen pixels
    // whatever the field's size: two more reads a pixel. Screen-pixel
    // derivatives would save them but speckle the surface.)
    vec2 t = _SlopeStep.xy;
    float dx = (textureLod(_MainTex, uv + vec2(t.x, 0.0), 0.0).a - a) * 2.0;
    float dy = (textureLod(_MainTex, uv + vec2(0.0, t.y), 0.0).a - a) * 2.0;
    vec3 n = normalize(vec3(-dx * 3.0, -dy * 3.0, 1.0));
    vec3 l = normalize(vec3(-0.45, 0.6, 0.9));
    float diffuse = 0.78 + 0.22 * max(dot(n, l), 0.0);
    float depth = smoothstep(_Threshold, min(_Threshold + 0.35, 1.0), a);
    color *= diffuse * mix(0.82, 1.0, depth);
    // The highlight's power of 18 by squarings (pow is an exp and a log).
    float s2 = max(dot(reflect(-l, n), vec3(0.0, 0.0, 1.0)), 0.0);
    s2 *= s2;
    float s16 = s2 * s2;
    s16 *= s16;
    s16 *= s16;
    float spec = s16 * s2;
    color += _HighlightColor.rgb * spec * _HighlightColor.a;
    float rim = (1.0 - depth) * 0.25;
    color += vec3(rim);
    o_color = vec4(color, edge * mix(_Opacity, 1.0, rim + spec * 0.5));
}
)";

}  // namespace

std::shared_ptr<Shader> MetaballBlobShader() {
    static auto s = Shader::Register(std::make_shared<Shader>(
        "Metaball/Blob", BLOB_VERTEX, BLOB_FRAGMENT,
        RenderState{BlendMode::Premultiplied, false, false, CullMode::Off,
                    RenderQueue::TRANSPARENT},
        std::vector<ShaderProperty>{{"_Color", Color::White()}, {"_Peak", 0.9f}}));
    return s;
}

std::shared_ptr<Shader> MetaballCompositeShader() {
    static auto s = Shader::Register(std::make_shared<Shader>(
        "Metaball/Composite", COMPOSITE_VERTEX, COMPOSITE_FRAGMENT,
        RenderState{BlendMode::AlphaBlend, false, false, CullMode::Off,
                    RenderQueue::TRANSPARENT - 10},
        std::vector<ShaderProperty>{{"_MainTex", DefaultTexture::Clear},
                                    {"_SlopeStep", glm::vec4(1.5f / 256, 1.5f / 256, 0, 0)},
                                    {"_Threshold", 0.45f},
                                    {"_Opacity", 0.86f},
                                    {"_HighlightColor", Color(1, 1, 1, 0.55f)}}));
    return s;
}

}  // namespace engine
