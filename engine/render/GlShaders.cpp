#include "engine/render/GlShaders.h"

namespace engine::gl_shaders {

const char* const kSceneVertex = R"GLSL(
layout(location = 0) in vec3 aPosition; // meshes: position; box faces: corner in [-1, 1]^2
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmissionFill;
layout(location = 8) in vec4 iParams;

uniform mat4 uViewProj;
uniform mat4 uShadowViewProj;

out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmission;
out vec4 vShadowPos;
out vec2 vFace;
out vec2 vHalf;
out vec3 vTanU;
out vec3 vTanV;
out float vLocalY;
flat out vec3 vParams; // bevel, shader kind, fill height

#ifdef FACES
// Face f of the unit box: outward normal and the two in-plane axes, with
// cross(u, v) = n so that every face winds the same way.
const vec3 kN[6] = vec3[6](vec3(1.0, 0.0, 0.0), vec3(-1.0, 0.0, 0.0), vec3(0.0, 1.0, 0.0),
                           vec3(0.0, -1.0, 0.0), vec3(0.0, 0.0, 1.0), vec3(0.0, 0.0, -1.0));
const vec3 kU[6] = vec3[6](vec3(0.0, 1.0, 0.0), vec3(0.0, 0.0, 1.0), vec3(0.0, 0.0, 1.0),
                           vec3(1.0, 0.0, 0.0), vec3(1.0, 0.0, 0.0), vec3(0.0, 1.0, 0.0));
const vec3 kV[6] = vec3[6](vec3(0.0, 0.0, 1.0), vec3(0.0, 1.0, 0.0), vec3(1.0, 0.0, 0.0),
                           vec3(0.0, 0.0, 1.0), vec3(0.0, 1.0, 0.0), vec3(1.0, 0.0, 0.0));
#endif

void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    mat3 m3 = mat3(model);
#ifdef FACES
    int f = int(iParams.x + 0.5);
    vec3 n = kN[f];
    vec3 u = kU[f];
    vec3 v = kV[f];
    vec3 local = 0.5 * (n + u * aPosition.x + v * aPosition.y);
    vFace = aPosition.xy;
    vec3 wu = m3 * u;
    vec3 wv = m3 * v;
    vHalf = 0.5 * vec2(length(wu), length(wv));
    vTanU = normalize(wu);
    vTanV = normalize(wv);
#else
    vec3 n = aNormal;
    vec3 local = aPosition;
    vFace = vec2(0.0);
    vHalf = vec2(1.0);
    vTanU = vec3(1.0, 0.0, 0.0);
    vTanV = vec3(0.0, 0.0, 1.0);
#endif
    vec4 world = model * vec4(local, 1.0);
    // Normals under non-uniform scale: M^-T n equals M (n / s^2) for rotation times scale.
    vec3 s2 = vec3(dot(m3[0], m3[0]), dot(m3[1], m3[1]), dot(m3[2], m3[2]));
    vec3 wn = normalize(m3 * (n / s2));
    vWorldPos = world.xyz;
    vNormal = wn;
    vColor = iColor;
    vEmission = iEmissionFill.rgb;
    vLocalY = local.y;
    vParams = vec3(iParams.y, iParams.z, iEmissionFill.w);
#ifdef SHADOW_PASS
    gl_Position = uShadowViewProj * world;
    vShadowPos = vec4(0.0);
#else
    // Offset along the normal so lit surfaces do not shadow themselves.
    vShadowPos = uShadowViewProj * vec4(world.xyz + wn * 0.06, 1.0);
    gl_Position = uViewProj * world;
#endif
}
)GLSL";

const char* const kShadowFragment = R"GLSL(
out vec4 oColor;
void main() { oColor = vec4(1.0); }
)GLSL";

const char* const kSceneFragment = R"GLSL(
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
in vec3 vEmission;
in vec4 vShadowPos;
in vec2 vFace;
in vec2 vHalf;
in vec3 vTanU;
in vec3 vTanV;
in float vLocalY;
flat in vec3 vParams;

uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uGround;
uniform vec3 uCameraPos;
uniform float uAmbient;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform float uTime;
uniform vec2 uFog;
uniform int uShadows;
uniform highp sampler2DShadow uShadowMap;

out vec4 oColor;

float ShadowTerm() {
    if (uShadows == 0) return 1.0;
    vec3 c = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    // Two bilinear comparisons half a texel apart: soft edges at a quarter of
    // the cost of a full 3x3 filter (the software rasteriser pays per fetch).
    float d = uShadowTexel * 0.5;
    float s = texture(uShadowMap, vec3(c.xy + vec2(-d, d), c.z));
    s += texture(uShadowMap, vec3(c.xy + vec2(d, -d), c.z));
    return s * 0.5;
}

void main() {
    vec3 n = normalize(vNormal);
    float bevel = vParams.x;
    int shader = int(vParams.y + 0.5);
    float edge = 0.0;
    if (bevel > 0.0) {
        // Shade the last `bevel` units towards each edge as if it were rounded:
        // stacked blocks then read as separate blocks even in one colour.
        vec2 d = (vec2(1.0) - abs(vFace)) * vHalf;
        vec2 t = clamp(vec2(1.0) - d / bevel, 0.0, 1.0);
        t = t * t;
        n = normalize(n + vTanU * sign(vFace.x) * t.x * 1.4 + vTanV * sign(vFace.y) * t.y * 1.4);
        edge = max(t.x, t.y);
    }
    vec3 base = vColor.rgb;
    if (shader == 2 && vLocalY > vParams.z) {
        float grey = dot(base, vec3(0.3, 0.59, 0.11));
        base = vec3(grey * 0.45 + 0.2);
    }
    vec3 color;
    if (shader == 1) {
        color = base;
    } else {
        vec3 viewDir = normalize(uCameraPos - vWorldPos);
        if (shader == 3) {
            // Water: a gentle procedural ripple on the normal.
            vec2 p = vWorldPos.xz;
            float rx = sin(p.x * 1.7 + uTime * 1.3) + sin((p.x + p.y) * 1.1 - uTime * 0.9);
            float rz = sin(p.y * 1.9 - uTime * 1.1) + sin((p.x - p.y) * 0.8 + uTime * 0.7);
            n = normalize(n + vec3(rx, 0.0, rz) * 0.05);
        }
        float ndl = dot(n, uToLight);
        float wrap = clamp((ndl + 0.2) / 1.2, 0.0, 1.0);
        float shadow = ShadowTerm();
        float direct = wrap * (1.0 - uShadowStrength * (1.0 - shadow));
        // Ambient from the pale horizon rather than the deep sky blue keeps colours true.
        vec3 ambient = mix(uGround, mix(uSkyHorizon, uSkyTop, 0.25), n.y * 0.5 + 0.5) * uAmbient;
        color = base * (ambient + uLightColor * direct * 0.85);
        if (shader == 3) {
            float fresnel = pow(1.0 - clamp(dot(n, viewDir), 0.0, 1.0), 3.0);
            color = mix(color, uSkyHorizon, fresnel * 0.6);
            float spec = pow(max(dot(reflect(-uToLight, n), viewDir), 0.0), 80.0);
            color += uLightColor * spec * 0.7 * shadow;
        }
        color *= 1.0 - edge * 0.08;
    }
    color += vEmission;
    float dist = length(vWorldPos - uCameraPos);
    float fog = clamp((dist - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    color = mix(color, uSkyHorizon, fog * fog);
    oColor = vec4(color, vColor.a);
}
)GLSL";

const char* const kSkyVertex = R"GLSL(
out vec2 vNdc;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0); // on the far plane
}
)GLSL";

const char* const kSkyFragment = R"GLSL(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uToLight;
uniform vec3 uLightColor;
out vec4 oColor;
void main() {
    vec4 p = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(p.xyz / p.w - uCameraPos);
    float h = dir.y;
    vec3 color = h > 0.0 ? mix(uSkyHorizon, uSkyTop, pow(h, 0.55)) : uSkyHorizon * (1.0 + h * 0.25);
    float sun = max(dot(dir, uToLight), 0.0);
    color += uLightColor * (pow(sun, 400.0) * 0.6 + pow(sun, 12.0) * 0.12);
    oColor = vec4(color, 1.0);
}
)GLSL";

const char* const kOverlayVertex = R"GLSL(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)GLSL";

const char* const kOverlayFragment = R"GLSL(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() { oColor = texture(uTexture, vUv) * vColor; }
)GLSL";

} // namespace engine::gl_shaders
