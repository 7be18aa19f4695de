#include "platform/gfx/shader_source.h"

namespace gfx {

// Vertex stage: pre-transformed vertices go straight to the viewport (never lit); others are
// transformed, then lit per vertex in eye space with the four material colours taken from the vertex
// colours or the material as the material-source states say.
const char* const kFixedFunctionVertexShader = R"(#version 330 core
layout(location = 0) in vec4 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_diffuse;
layout(location = 3) in vec4 a_specular;
layout(location = 4) in vec2 a_tex0;
layout(location = 5) in vec2 a_tex1;

uniform int u_pretransformed;
uniform vec4 u_viewport;        // x, y, width, height in pixels
uniform vec2 u_depthRange;      // min z, max z
uniform vec2 u_pixelOffset;     // clip units of the shift below
uniform mat4 u_worldView;
uniform mat4 u_projection;
uniform mat3 u_normalMatrix;
uniform int u_lighting;
uniform int u_normalize;
uniform int u_localViewer;
uniform ivec4 u_hasAttribute;   // normal, diffuse, specular, unused
uniform ivec4 u_materialSource; // diffuse, ambient, specular, emissive: 0 material, 1 colour 1, 2 colour 2
uniform vec4 u_material[4];     // diffuse, ambient, specular, emissive
uniform float u_power;
uniform vec4 u_globalAmbient;
uniform int u_lightCount;
uniform vec4 u_lights[56];      // 7 per light: pos+type, dir+range, diffuse, specular, ambient, atten+falloff, cone
uniform ivec2 u_texCoordIndex;

out vec4 v_diffuse;
out vec4 v_specular;
out vec2 v_tex0;
out vec2 v_tex1;

// Pixel centres sit on integer coordinates, so positions move half a pixel right and down. Downward
// slightly less than half, so an edge through a row of centres keeps the row below it (top-left fill
// rule on a top-down screen) and not the row above, as GL's bottom-up rule would.
const float kRowShift = 0.5 - 1.0 / 64.0;

vec4 MaterialColor(int which) {
    int source = u_materialSource[which];
    if (source == 1 && u_hasAttribute.y != 0) return a_diffuse;
    if (source == 2 && u_hasAttribute.z != 0) return a_specular;
    return u_material[which];
}

void main() {
    vec2 tex[2] = vec2[2](a_tex0, a_tex1);
    v_tex0 = tex[clamp(u_texCoordIndex.x, 0, 1)];
    v_tex1 = tex[clamp(u_texCoordIndex.y, 0, 1)];
    vec4 vertexDiffuse = u_hasAttribute.y != 0 ? a_diffuse : vec4(1.0);
    vec4 vertexSpecular = u_hasAttribute.z != 0 ? a_specular : vec4(0.0);

    if (u_pretransformed != 0) {
        float w = a_position.w > 0.0 ? 1.0 / a_position.w : 1.0;
        float x = ((a_position.x + 0.5 - u_viewport.x) / u_viewport.z) * 2.0 - 1.0;
        float y = 1.0 - ((a_position.y + kRowShift - u_viewport.y) / u_viewport.w) * 2.0;
        float span = u_depthRange.y - u_depthRange.x;
        float z = span != 0.0 ? ((a_position.z - u_depthRange.x) / span) * 2.0 - 1.0 : -1.0;
        gl_Position = vec4(x * w, y * w, z * w, w);
        v_diffuse = vertexDiffuse;
        v_specular = vertexSpecular;
        return;
    }

    vec4 eye = u_worldView * vec4(a_position.xyz, 1.0);
    vec4 clip = u_projection * eye;
    clip.z = 2.0 * clip.z - clip.w;             // 0..w depth to GL's -w..w
    clip.xy += u_pixelOffset * clip.w;
    gl_Position = clip;

    if (u_lighting == 0) {
        v_diffuse = vertexDiffuse;
        v_specular = vertexSpecular;
        return;
    }

    vec4 cd = MaterialColor(0);
    vec4 ca = MaterialColor(1);
    vec4 cs = MaterialColor(2);
    vec4 ce = MaterialColor(3);
    vec3 n = u_hasAttribute.x != 0 ? u_normalMatrix * a_normal : vec3(0.0);
    if (u_normalize != 0 && dot(n, n) > 0.0) n = normalize(n);
    vec3 toEye = u_localViewer != 0 ? normalize(-eye.xyz) : vec3(0.0, 0.0, -1.0);

    vec3 ambient = vec3(0.0), diffuse = vec3(0.0), specular = vec3(0.0);
    for (int i = 0; i < u_lightCount; ++i) {
        vec4 posType = u_lights[i * 7];
        vec4 dirRange = u_lights[i * 7 + 1];
        vec4 attenFalloff = u_lights[i * 7 + 5];
        vec4 cone = u_lights[i * 7 + 6];
        int type = int(posType.w + 0.5);
        vec3 l;
        float atten = 1.0;
        if (type == 3) {
            l = normalize(-dirRange.xyz);
        } else {
            vec3 d = posType.xyz - eye.xyz;
            float dist = length(d);
            if (dist > dirRange.w) continue;
            l = dist > 0.0 ? d / dist : vec3(0.0, 0.0, -1.0);
            float q = attenFalloff.x + attenFalloff.y * dist + attenFalloff.z * dist * dist;
            atten = q > 0.0 ? 1.0 / q : 1.0;
            if (type == 2) {
                float rho = dot(-l, normalize(dirRange.xyz));
                if (rho <= cone.y) continue;
                if (rho < cone.x) atten *= pow((rho - cone.y) / max(cone.x - cone.y, 1e-6), attenFalloff.w);
            }
        }
        ambient += atten * u_lights[i * 7 + 4].rgb;
        float nl = dot(n, l);
        if (nl > 0.0) {
            diffuse += atten * nl * u_lights[i * 7 + 2].rgb;
            float nh = max(dot(n, normalize(l + toEye)), 0.0);
            float highlight = u_power > 0.0 ? pow(nh, u_power) : 1.0;
            specular += atten * highlight * u_lights[i * 7 + 3].rgb;
        }
    }
    vec3 color = ce.rgb + ca.rgb * (u_globalAmbient.rgb + ambient) + cd.rgb * diffuse;
    v_diffuse = vec4(clamp(color, 0.0, 1.0), cd.a);
    v_specular = vec4(clamp(cs.rgb * specular, 0.0, 1.0), 0.0);
}
)";

// Fragment stage: two texture stages with the usual operations and arguments, specular add, alpha test.
const char* const kFixedFunctionFragmentShader = R"(#version 330 core
in vec4 v_diffuse;
in vec4 v_specular;
in vec2 v_tex0;
in vec2 v_tex1;

uniform sampler2D u_texture0;
uniform sampler2D u_texture1;
uniform ivec4 u_stageColor[2];  // op, arg 1, arg 2, texture bound
uniform ivec4 u_stageAlpha[2];  // op, arg 1, arg 2, unused
uniform vec4 u_textureFactor;
uniform int u_specularEnable;
uniform int u_alphaTest;
uniform int u_alphaFunc;
uniform float u_alphaRef;

out vec4 o_color;

vec4 Argument(int arg, vec4 current, vec4 texel) {
    vec4 v;
    int source = arg & 15;
    if (source == 0) v = v_diffuse;
    else if (source == 1) v = current;
    else if (source == 2) v = texel;
    else if (source == 3) v = u_textureFactor;
    else if (source == 4) v = v_specular;
    else v = vec4(0.0);
    if ((arg & 16) != 0) v = vec4(1.0) - v;
    if ((arg & 32) != 0) v = v.aaaa;
    return v;
}

vec4 Operate(int op, vec4 a1, vec4 a2, vec4 current, vec4 texel) {
    if (op == 2) return a1;
    if (op == 3) return a2;
    if (op == 4) return a1 * a2;
    if (op == 5) return a1 * a2 * 2.0;
    if (op == 6) return a1 * a2 * 4.0;
    if (op == 7) return a1 + a2;
    if (op == 8) return a1 + a2 - 0.5;
    if (op == 9) return (a1 + a2 - 0.5) * 2.0;
    if (op == 10) return a1 - a2;
    if (op == 11) return a1 + a2 - a1 * a2;
    if (op == 12) return mix(a2, a1, v_diffuse.a);
    if (op == 13) return mix(a2, a1, texel.a);
    if (op == 14) return mix(a2, a1, u_textureFactor.a);
    if (op == 15) return a1 + a2 * (1.0 - texel.a);
    if (op == 16) return mix(a2, a1, current.a);
    if (op == 18) return vec4(clamp(4.0 * dot(a1.rgb - 0.5, a2.rgb - 0.5), 0.0, 1.0));
    return current;  // bump mapping and anything unknown pass the current colour on
}

bool AlphaPasses(float alpha) {
    float a = floor(alpha * 255.0 + 0.5);
    if (u_alphaFunc == 1) return false;
    if (u_alphaFunc == 2) return a < u_alphaRef;
    if (u_alphaFunc == 3) return a == u_alphaRef;
    if (u_alphaFunc == 4) return a <= u_alphaRef;
    if (u_alphaFunc == 5) return a > u_alphaRef;
    if (u_alphaFunc == 6) return a != u_alphaRef;
    if (u_alphaFunc == 7) return a >= u_alphaRef;
    return true;
}

void main() {
    vec4 current = v_diffuse;
    for (int stage = 0; stage < 2; ++stage) {
        ivec4 c = u_stageColor[stage];
        ivec4 a = u_stageAlpha[stage];
        if (c.x == 1) break;
        vec4 texel = vec4(1.0);
        if (c.w != 0) texel = stage == 0 ? texture(u_texture0, v_tex0) : texture(u_texture1, v_tex1);
        vec3 rgb = Operate(c.x, Argument(c.y, current, texel), Argument(c.z, current, texel), current, texel).rgb;
        float alpha = current.a;
        if (a.x != 1) alpha = Operate(a.x, Argument(a.y, current, texel), Argument(a.z, current, texel), current, texel).a;
        current = clamp(vec4(rgb, alpha), 0.0, 1.0);
    }
    if (u_specularEnable != 0) current.rgb = min(current.rgb + v_specular.rgb, vec3(1.0));
    if (u_alphaTest != 0 && !AlphaPasses(current.a)) discard;
    o_color = current;
}
)";

}  // namespace gfx
