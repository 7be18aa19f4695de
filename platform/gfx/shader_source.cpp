/*
 * Writes the GLSL 3.30 text of a vertex and a fragment shader by joining snippets that a ShaderKey
 * selects. The vertex text places the vertex, picks texture coordinates and, for lit keys, sums
 * the lights into v_diffuse and v_specular. The fragment text carries one colour, current, through
 * up to two texture stages, then adds specular and tests alpha. The text depends on the key alone;
 * values such as matrices and colours arrive as uniforms. The out names of one text must match the
 * in names of the other.
 */
#include "platform/gfx/shader_source.h"

#include "platform/gfx/gfx_types.h"

namespace gfx {

static_assert(kColumnShift == 0.5f && kRowShift == 0.484375f, "the vertex shader's header writes the shifts out");

namespace {

// Ends inside main: VertexShaderSource appends the body and the closing brace. LightCode reads
// slots 0 to 6 of each light, so eight lights of seven vec4s fill u_lights[56] exactly.
const char* const kVertexHead = R"(#version 330 core
layout(location = 0) in vec4 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_diffuse;
layout(location = 3) in vec4 a_specular;
layout(location = 4) in vec2 a_tex0;
layout(location = 5) in vec2 a_tex1;

uniform vec4 u_viewport;        // x, y, width, height in pixels
uniform vec2 u_depthRange;      // min z, max z
uniform vec2 u_pixelOffset;     // clip units of the shift below
uniform mat4 u_worldView;
uniform mat4 u_projection;
uniform mat3 u_normalMatrix;
uniform vec4 u_material[4];     // diffuse, ambient, specular, emissive
uniform float u_power;
uniform vec4 u_globalAmbient;
uniform vec4 u_lights[56];

out vec4 v_diffuse;
out vec4 v_specular;
out vec2 v_tex0;
out vec2 v_tex1;

// The shifts of screen-space positions (see shader_source.h).
const float kColumnShift = 0.5;
const float kRowShift = 0.484375;

void main() {
)";

std::string Num(int i) { return std::to_string(i); }

// The lighting of one enabled light of a known type, adding to ambient, diffuse and specular.
std::string LightCode(const ShaderKey& key, int i) {
    // Slots as read below: 0 position, 1 direction with the range in w, 2 diffuse, 3 specular, 4
    // ambient, 5 attenuation factors with the spot falloff exponent in w, 6 cone cosines (x inner,
    // y outer). Code filling the uniform must keep this layout.
    auto slot = [&](int k) { return "u_lights[" + Num(i * kLightVec4s + k) + "]"; };
    std::string s = "    {\n";
    const LightType type = LightType(key.lightTypes[size_t(i)]);
    if (type == LightType::Directional) {
        s += "        vec3 l = normalize(-" + slot(1) + ".xyz);\n";
        s += "        float atten = 1.0;\n";
        // A bare block stands in for the "if (lit)" of the other types, so the shared tail closes
        // the same number of braces.
        s += "        {\n";
    } else {
        s += "        vec3 d = " + slot(0) + ".xyz - eye.xyz;\n";
        s += "        float dist = length(d);\n";
        // A light exactly at the vertex has no direction; facing the viewer instead avoids
        // dividing by zero.
        s += "        vec3 l = dist > 0.0 ? d / dist : vec3(0.0, 0.0, -1.0);\n";
        s += "        vec4 af = " + slot(5) + ";\n";
        // With factors 1, 0, 0.01 and distance 10, q is 2 and the light arrives at half strength.
        s += "        float q = af.x + af.y * dist + af.z * dist * dist;\n";
        s += "        float atten = q > 0.0 ? 1.0 / q : 1.0;\n";
        s += "        bool lit = dist <= " + slot(1) + ".w;\n";
        if (type == LightType::Spot) {
            s += "        vec4 cone = " + slot(6) + ";\n";
            // rho is the cosine between the spot's axis and the ray to the vertex, so larger means
            // nearer the axis. With cone 0.9 and 0.7, rho 0.8 gives (0.8 - 0.7) / 0.2 = 0.5,
            // raised to the falloff exponent. The 1e-6 keeps equal cones from dividing by zero.
            s += "        float rho = dot(-l, normalize(" + slot(1) + ".xyz));\n";
            s += "        lit = lit && rho > cone.y;\n";
            s += "        if (rho < cone.x) atten *= pow(max((rho - cone.y) / max(cone.x - cone.y, 1e-6), 0.0), af.w);\n";
        }
        s += "        if (lit) {\n";
    }
    // Ambient is added before the facing test, so surfaces turned away from the light still
    // receive it.
    s += "            ambient += atten * " + slot(4) + ".rgb;\n";
    s += "            float nl = dot(n, l);\n";
    s += "            if (nl > 0.0) {\n";
    s += "                diffuse += atten * nl * " + slot(2) + ".rgb;\n";
    if (key.litSpecular) {
        // Uses toEye, which VertexShaderSource declares only under the same litSpecular flag. The
        // power test avoids pow(0, 0), which GLSL leaves undefined.
        s += "                float nh = max(dot(n, normalize(l + toEye)), 0.0);\n";
        s += "                specular += atten * (u_power > 0.0 ? pow(nh, u_power) : 1.0) * " + slot(3) + ".rgb;\n";
    }
    s += "            }\n        }\n    }\n";
    return s;
}

const char* MaterialColour(const ShaderKey& key, int which) {
    static const char* const kMaterial[4] = {"u_material[0]", "u_material[1]", "u_material[2]", "u_material[3]"};
    switch (key.materialSource[size_t(which)]) {
        case 1: return "a_diffuse";
        case 2: return "a_specular";
        default: return kMaterial[which];
    }
}

// The value of a stage argument: its source, then the complement and alpha-replicate modifiers.
std::string Argument(uint32_t arg, int stage) {
    // The result is always a name, a call, a parenthesised term or a swizzle, so Operation can
    // join it without adding parentheses. Complement comes first: a texture argument with both
    // modifiers becomes (vec4(1.0) - texel0).aaaa, one minus alpha in every channel.
    std::string v;
    switch (arg & 15) {
        case stage_arg::Diffuse: v = "v_diffuse"; break;
        case stage_arg::Current: v = "current"; break;
        case stage_arg::Texture: v = "texel" + Num(stage); break;
        case stage_arg::Factor: v = "u_textureFactor"; break;
        case stage_arg::Specular: v = "v_specular"; break;
        default: v = "vec4(0.0)"; break;
    }
    if (arg & stage_arg::Complement) v = "(vec4(1.0) - " + v + ")";
    if (arg & stage_arg::AlphaReplicate) v = v + ".aaaa";
    return v;
}

// Returns a bare, unclamped expression: the caller must parenthesise it before taking .rgb or .a,
// and clamp the result.
std::string Operation(uint32_t op, uint32_t arg1, uint32_t arg2, int stage) {
    const std::string a1 = Argument(arg1, stage), a2 = Argument(arg2, stage), texel = "texel" + Num(stage);
    switch (StageOp(op)) {
        case StageOp::SelectArg1: return a1;
        case StageOp::SelectArg2: return a2;
        case StageOp::Modulate: return a1 + " * " + a2;
        case StageOp::Modulate2x: return a1 + " * " + a2 + " * 2.0";
        case StageOp::Modulate4x: return a1 + " * " + a2 + " * 4.0";
        case StageOp::Add: return a1 + " + " + a2;
        case StageOp::AddSigned: return a1 + " + " + a2 + " - 0.5";
        case StageOp::AddSigned2x: return "(" + a1 + " + " + a2 + " - 0.5) * 2.0";
        case StageOp::Subtract: return a1 + " - " + a2;
        // Two halves give 0.5 + 0.5 - 0.25 = 0.75; inputs within 0 to 1 never exceed 1.
        case StageOp::AddSmooth: return a1 + " + " + a2 + " - " + a1 + " * " + a2;
        // mix returns its second operand at weight 1, so the arguments are swapped to make full
        // alpha select arg1.
        case StageOp::BlendDiffuseAlpha: return "mix(" + a2 + ", " + a1 + ", v_diffuse.a)";
        case StageOp::BlendTextureAlpha: return "mix(" + a2 + ", " + a1 + ", " + texel + ".a)";
        case StageOp::BlendFactorAlpha: return "mix(" + a2 + ", " + a1 + ", u_textureFactor.a)";
        case StageOp::BlendTextureAlphaPm: return a1 + " + " + a2 + " * (1.0 - " + texel + ".a)";
        case StageOp::BlendCurrentAlpha: return "mix(" + a2 + ", " + a1 + ", current.a)";
        case StageOp::DotProduct3:
            // Channels store signed components as 0.5 + n / 2, so the dot product comes out at a
            // quarter and the 4 restores it: (0.5, 0.5, 1) with itself gives 4 * 0.25 = 1.
            return "vec4(clamp(4.0 * dot(" + a1 + ".rgb - 0.5, " + a2 + ".rgb - 0.5), 0.0, 1.0))";
        default: return "current";  // bump mapping and anything unknown pass the current colour on
    }
}

// The condition under which a pixel is kept. Here a is alpha rounded to 0..255, so u_alphaRef must
// be on that scale too.
const char* AlphaCondition(uint32_t func) {
    switch (CompareFunc(func)) {
        case CompareFunc::Never: return "false";
        case CompareFunc::Less: return "a < u_alphaRef";
        case CompareFunc::Equal: return "a == u_alphaRef";
        case CompareFunc::LessEqual: return "a <= u_alphaRef";
        case CompareFunc::Greater: return "a > u_alphaRef";
        case CompareFunc::NotEqual: return "a != u_alphaRef";
        case CompareFunc::GreaterEqual: return "a >= u_alphaRef";
        default: return "true";
    }
}

// Selects the current colour and alpha, unchanged.
bool PassesCurrentOn(const ShaderStageKey& st) {
    // Arguments are compared whole: Current with a complement or replicate bit changes the colour
    // and does not match.
    const auto selectsCurrent = [](uint8_t op, uint8_t arg1, uint8_t arg2) {
        return (StageOp(op) == StageOp::SelectArg1 && arg1 == stage_arg::Current) ||
               (StageOp(op) == StageOp::SelectArg2 && arg2 == stage_arg::Current);
    };
    return selectsCurrent(st.colorOp, st.colorArg1, st.colorArg2) &&
           (st.alphaOp == 0 || selectsCurrent(st.alphaOp, st.alphaArg1, st.alphaArg2));
}

}  // namespace

std::string VertexShaderSource(const ShaderKey& key) {
    std::string s = kVertexHead;
    s += key.stages[0].texCoord ? "    v_tex0 = a_tex1;\n" : "    v_tex0 = a_tex0;\n";
    s += key.stages[1].texCoord ? "    v_tex1 = a_tex1;\n" : "    v_tex1 = a_tex0;\n";
    const char* vertexDiffuse = key.hasDiffuse ? "a_diffuse" : "vec4(1.0)";
    const char* vertexSpecular = key.hasSpecular ? "a_specular" : "vec4(0.0)";
    // a_position.w is taken as 1/w; multiplying by the recovered w cancels GL's divide while
    // keeping interpolation perspective-correct. In a 640 wide viewport at 0, x = 319.5 maps to
    // (320 / 640) * 2 - 1 = 0, the centre. An empty depth range puts everything at the near end.
    if (key.pretransformed) {
        // Pre-transformed vertices go straight to the viewport and are never lit.
        s += R"(    float w = a_position.w > 0.0 ? 1.0 / a_position.w : 1.0;
    float x = ((a_position.x + kColumnShift - u_viewport.x) / u_viewport.z) * 2.0 - 1.0;
    float y = 1.0 - ((a_position.y + kRowShift - u_viewport.y) / u_viewport.w) * 2.0;
    float span = u_depthRange.y - u_depthRange.x;
    float z = span != 0.0 ? ((a_position.z - u_depthRange.x) / span) * 2.0 - 1.0 : -1.0;
    gl_Position = vec4(x * w, y * w, z * w, w);
)";
    } else {
        // The pixel offset is scaled by clip.w so that it remains a constant screen shift after
        // the divide.
        s += R"(    vec4 eye = u_worldView * vec4(a_position.xyz, 1.0);
    vec4 clip = u_projection * eye;
    clip.z = 2.0 * clip.z - clip.w;             // 0..w depth to GL's -w..w
    clip.xy += u_pixelOffset * clip.w;
    gl_Position = clip;
)";
    }
    if (key.pretransformed || !key.lighting) {
        s += std::string("    v_diffuse = ") + vertexDiffuse + ";\n";
        s += std::string("    v_specular = ") + vertexSpecular + ";\n}\n";
        return s;
    }
    s += std::string("    vec4 cd = ") + MaterialColour(key, 0) + ";\n";
    s += std::string("    vec4 ca = ") + MaterialColour(key, 1) + ";\n";
    s += std::string("    vec4 ce = ") + MaterialColour(key, 3) + ";\n";
    // Without normals n stays zero, so every nl is 0 and only ambient and emissive light remain.
    // The length test below keeps normalize from turning that zero into NaNs.
    s += key.hasNormal ? "    vec3 n = u_normalMatrix * a_normal;\n" : "    vec3 n = vec3(0.0);\n";
    if (key.normalize) s += "    if (dot(n, n) > 0.0) n = normalize(n);\n";
    if (key.litSpecular)
        s += key.localViewer ? "    vec3 toEye = normalize(-eye.xyz);\n" : "    vec3 toEye = vec3(0.0, 0.0, -1.0);\n";
    s += "    vec3 ambient = vec3(0.0), diffuse = vec3(0.0), specular = vec3(0.0);\n";
    for (int i = 0; i < key.lightCount && i < ShaderKey::kMaxLights; ++i) s += LightCode(key, i);
    // Lights may sum past 1, hence the clamp; alpha comes from the diffuse source alone and is not
    // lit.
    s += "    vec3 color = ce.rgb + ca.rgb * (u_globalAmbient.rgb + ambient) + cd.rgb * diffuse;\n";
    s += "    v_diffuse = vec4(clamp(color, 0.0, 1.0), cd.a);\n";
    if (key.litSpecular) {
        s += std::string("    vec4 cs = ") + MaterialColour(key, 2) + ";\n";
        s += "    v_specular = vec4(clamp(cs.rgb * specular, 0.0, 1.0), 0.0);\n}\n";
    } else {
        s += "    v_specular = vec4(0.0);\n}\n";
    }
    return s;
}

std::string FragmentShaderSource(const ShaderKey& key) {
    std::string s = R"(#version 330 core
in vec4 v_diffuse;
in vec4 v_specular;
in vec2 v_tex0;
in vec2 v_tex1;

uniform sampler2D u_texture0;
uniform sampler2D u_texture1;
uniform vec4 u_textureFactor;
uniform float u_alphaRef;

out vec4 o_color;

void main() {
    vec4 current = v_diffuse;
)";
    // With no stages the diffuse colour goes straight on. Stage 0 is never skipped, since its
    // clamp may be the first applied to v_diffuse.
    for (int i = 0; i < key.stageCount && i < 2; ++i) {
        const ShaderStageKey& st = key.stages[size_t(i)];
        // A later stage that passes the current colour on would only clamp what is already clamped.
        if (i > 0 && PassesCurrentOn(st)) continue;
        const std::string texel = "texel" + Num(i);
        s += "    {\n";
        // An untextured stage reads white, so a modulate by its texture leaves the other argument
        // unchanged.
        s += st.textured ? "        vec4 " + texel + " = texture(u_texture" + Num(i) + ", v_tex" + Num(i) + ");\n"
                         : "        vec4 " + texel + " = vec4(1.0);\n";
        // Both rgb and alpha are computed before current is replaced, so the alpha operation still
        // sees the previous stage's result.
        s += "        vec3 rgb = (" + Operation(st.colorOp, st.colorArg1, st.colorArg2, i) + ").rgb;\n";
        s += st.alphaOp ? "        float alpha = (" + Operation(st.alphaOp, st.alphaArg1, st.alphaArg2, i) + ").a;\n"
                        : "        float alpha = current.a;\n";
        s += "        current = clamp(vec4(rgb, alpha), 0.0, 1.0);\n    }\n";
    }
    // Added after the stages, so textures do not tint the highlights.
    if (key.specularAdd) s += "    current.rgb = min(current.rgb + v_specular.rgb, vec3(1.0));\n";
    if (key.alphaFunc) {
        // Rounding to whole steps makes the equality tests meaningful: alpha 0.5 becomes
        // floor(127.5 + 0.5) = 128.
        s += "    float a = floor(current.a * 255.0 + 0.5);\n";
        s += std::string("    if (!(") + AlphaCondition(key.alphaFunc) + ")) discard;\n";
    }
    s += "    o_color = current;\n}\n";
    return s;
}

}  // namespace gfx
