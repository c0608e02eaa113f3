/*
 * Holds the GLSL text for the shadow, scene, sky, text and overlay draws, each vertex source tied
 * to its fragment source by matching varying names. The scene pair is shaped by preprocessor
 * defines, so both stages of one program need the same variant defines, or an input is left
 * without its output. The scene's vertex stage builds a model matrix from instance attributes,
 * moves the point to world space and works out colours and fog depth; the fragment stage then adds
 * light, shadow and fog. The shadow pass runs the same vertex source through uShadowViewProj, the
 * matrix that later gives scene fragments their lookup position.
 */
#include "engine/render/GlShaders.h"

namespace engine::gl_shaders {

// Fragment variants (one program each, chosen per instance by the render
// system): LIT (default), BEVEL, UNLIT, WATER, FILL; LIT and BEVEL with
// IN_SHADE for box faces turned from the sun, which their own box shadows
// whole, so they skip the shadow map; and every one but UNLIT with IN_SUN for
// meshes no shadow caster can reach (the backend works that out per frame),
// lit all over without the lookup. A lit box face in shade is one colour
// all over, so it is drawn by the UNLIT face program with its colour worked
// out per vertex. Every program costs the driver memory for its code, so where
// the fragments are the same for box faces and meshes (the shadow pass, UNLIT,
// FILL: nothing in them follows a face's flatness) one program draws both,
// EITHER_SHAPE, and a uniform tells the vertices which they are. A software rasteriser runs
// both sides of a branch for every pixel and pays for every interpolated value,
// so each variant carries only its own work, and what can be is worked out per
// vertex: the ambient and lit colours, the shadow-map position. Fog stays per
// pixel because big planes span the fog range; it goes by depth along the view,
// which interpolates exactly, so a pixel pays for one value and no square root.
const char* const kSceneVertex = R"GLSL(
#ifdef SHADOW_PASS
#define EITHER_SHAPE 1
#endif
#ifdef FACES
#define FACE_FLAT flat // a box face is flat: what follows its normal is one value over it
#else
#define FACE_FLAT
#endif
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
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uGround;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
uniform float uAmbient;
#ifdef EITHER_SHAPE
uniform bool uFaces; // box faces, else meshes
#endif
#if defined(UNLIT)
uniform float uShadowStrength;
#endif

#ifndef SHADOW_PASS
out float vDepth;            // along the view, for the fog
flat out float vAlpha;
#if defined(UNLIT)
flat out vec3 vFlatColor;
#elif !defined(IN_SHADE) && !defined(IN_SUN)
out vec3 vShadowCoord;       // in [0, 1]^3 of the shadow map
#endif
#if defined(LIT) || defined(BEVEL) || defined(WATER)
FACE_FLAT out vec3 vAmbientColor; // base * ambient + emission
#endif
#if defined(LIT)
FACE_FLAT out vec3 vLitColor;     // base * light * diffuse
#endif
#if defined(BEVEL) || defined(WATER)
flat out vec3 vKeyColor;     // base * light
#endif
#if defined(BEVEL)
out vec2 vFace;
flat out vec3 vNormal;
flat out vec3 vTanU;
flat out vec3 vTanV;
flat out vec2 vHalfOverBevel;
#endif
#if defined(WATER)
flat out vec3 vNormal;
out vec3 vView;              // surface minus camera
#endif
#if defined(FILL)
out vec3 vAmbient;
out float vDiffuse;
out float vLocalY;
flat out vec3 vBase;
flat out vec3 vEmission;
flat out float vFill;
#endif
#endif

#if defined(FACES) || defined(EITHER_SHAPE)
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
#if defined(EITHER_SHAPE)
    vec3 n = aNormal;
    vec3 local = aPosition;
    if (uFaces) {
        int f = int(iParams.x + 0.5);
        n = kN[f];
        local = 0.5 * (n + kU[f] * aPosition.x + kV[f] * aPosition.y);
    }
#elif defined(FACES)
    int f = int(iParams.x + 0.5);
    vec3 n = kN[f];
    vec3 local = 0.5 * (n + kU[f] * aPosition.x + kV[f] * aPosition.y);
#else
    vec3 n = aNormal;
    vec3 local = aPosition;
#endif
    vec4 world = model * vec4(local, 1.0);
#ifdef SHADOW_PASS
    gl_Position = uShadowViewProj * world;
#else
    mat3 m3 = mat3(model);
    // Normals under non-uniform scale: M^-T n equals M (n / s^2) for rotation times scale.
    vec3 s2 = vec3(dot(m3[0], m3[0]), dot(m3[1], m3[1]), dot(m3[2], m3[2]));
    vec3 wn = normalize(m3 * (n / s2));
    vec3 base = iColor.rgb;
    vDepth = dot(world.xyz - uCameraPos, uCameraForward);
    vAlpha = iColor.a;
    // Ambient from the pale horizon rather than the deep sky blue keeps colours true.
    vec3 ambient = mix(uGround, mix(uSkyHorizon, uSkyTop, 0.25), wn.y * 0.5 + 0.5) * uAmbient;
    float diffuse = clamp((dot(wn, uToLight) + 0.2) / 1.2, 0.0, 1.0) * 0.85;
#if defined(UNLIT)
    // A lit face in shade (variant 5) as the lit faces' program would shade it.
    vec3 ambientColor = base * ambient + iEmissionFill.rgb;
    vec3 litColor = base * uLightColor * diffuse;
    vFlatColor = iParams.w > 4.5 ? ambientColor + litColor * (1.0 - uShadowStrength) : base + iEmissionFill.rgb;
#elif !defined(IN_SHADE) && !defined(IN_SUN)
    // Offset along the normal so lit surfaces do not shadow themselves.
    vec4 sp = uShadowViewProj * vec4(world.xyz + wn * 0.06, 1.0);
    vShadowCoord = vec3(sp.xy * 0.5 + 0.5, min(sp.z * 0.5 + 0.5, 1.0));
#endif
#if defined(LIT) || defined(BEVEL) || defined(WATER)
    vAmbientColor = base * ambient + iEmissionFill.rgb;
#endif
#if defined(LIT)
    vLitColor = base * uLightColor * diffuse;
#endif
#if defined(BEVEL) || defined(WATER)
    vKeyColor = base * uLightColor * 0.85;
#endif
#if defined(BEVEL)
#ifdef FACES
    vFace = aPosition.xy;
    vec3 wu = m3 * kU[f];
    vec3 wv = m3 * kV[f];
    vHalfOverBevel = 0.5 * vec2(length(wu), length(wv)) / max(iParams.y, 1e-4);
    vTanU = normalize(wu);
    vTanV = normalize(wv);
#else
    vFace = vec2(0.0);
    vHalfOverBevel = vec2(1e4);
    vTanU = vec3(1.0, 0.0, 0.0);
    vTanV = vec3(0.0, 0.0, 1.0);
#endif
    vNormal = wn;
#endif
#if defined(WATER)
    vNormal = wn;
    vView = world.xyz - uCameraPos;
#endif
#if defined(FILL)
    vAmbient = ambient;
    vDiffuse = diffuse;
    vLocalY = local.y;
    vBase = base;
    vEmission = iEmissionFill.rgb;
    vFill = iEmissionFill.w;
#endif
    gl_Position = uViewProj * world;
#endif
}
)GLSL";

// Pairs with kSceneVertex under SHADOW_PASS, which declares no varyings, so this stage has no
// inputs to match. What the pass yields is the depth that follows from gl_Position; the white is a
// constant that carries no shading. Alpha is not looked at and nothing is discarded, so an
// instance drawn here casts a full shadow however transparent its colour is.
const char* const kShadowFragment = R"GLSL(
out vec4 oColor;
void main() { oColor = vec4(1.0); }
)GLSL";

// Light() runs from 1 - uShadowStrength in full shadow up to 1: at strength 0.4 a half-covered
// pixel gets 0.6 + 0.4 * 0.5 = 0.8. WATER also calls Shadow() for its highlight, so it cannot be
// combined with IN_SHADE, which defines only Light(). BEVEL turns closeness to an edge into a
// tilt: a side 2 units long with bevel 0.1 has vHalfOverBevel 10, so vFace.x = 0.95 gives t = 1 -
// 0.05 * 10 = 0.5, squared 0.25, a tilt of 0.35 along vTanU. Meshes arrive with vFace 0 and a
// factor of 10000, so t clamps to 0 and their normal stays.
const char* const kSceneFragment = R"GLSL(
#ifdef FACES
#define FACE_FLAT flat
#else
#define FACE_FLAT
#endif
in float vDepth;
flat in float vAlpha;
#if defined(UNLIT)
flat in vec3 vFlatColor;
#elif !defined(IN_SHADE) && !defined(IN_SUN)
in vec3 vShadowCoord;
#endif
#if defined(LIT) || defined(BEVEL) || defined(WATER)
FACE_FLAT in vec3 vAmbientColor;
#endif
#if defined(LIT)
FACE_FLAT in vec3 vLitColor;
#endif
#if defined(BEVEL) || defined(WATER)
flat in vec3 vKeyColor;
#endif
#if defined(BEVEL)
in vec2 vFace;
flat in vec3 vNormal;
flat in vec3 vTanU;
flat in vec3 vTanV;
flat in vec2 vHalfOverBevel;
#endif
#if defined(WATER)
flat in vec3 vNormal;
in vec3 vView;
#endif
#if defined(FILL)
in vec3 vAmbient;
in float vDiffuse;
in float vLocalY;
flat in vec3 vBase;
flat in vec3 vEmission;
flat in float vFill;
#endif

uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyHorizon;
uniform vec3 uCameraPos;
uniform float uShadowStrength;
uniform float uTime;
uniform vec2 uFog;
uniform highp sampler2DShadow uShadowMap;

out vec4 oColor;

#if defined(IN_SHADE)
float Light() { return 1.0 - uShadowStrength; }
#elif defined(IN_SUN)
// No caster reaches these pixels: the map would read lit.
float Shadow() { return 1.0; }
float Light() { return 1.0; }
#elif !defined(UNLIT)
// One bilinear comparison: 2 x 2 texels filtered, soft enough at this map
// density. The map's outermost texels stay clear, so outside reads as lit.
float Shadow() { return texture(uShadowMap, vShadowCoord); }
float Light() { return 1.0 - uShadowStrength + uShadowStrength * Shadow(); }
#endif

#if defined(WATER)
// sin() of four angles at once, as a parabola per half wave (within 0.06 of
// it): the ripple's normal does not tell them apart, and a software
// rasteriser pays a long polynomial for every true sine.
vec4 Wave(vec4 x) {
    vec4 u = fract(x * 0.15915494 + 0.5) * 2.0 - 1.0;
    return 4.0 * u * (1.0 - abs(u));
}
#endif

void main() {
#if defined(UNLIT)
    vec3 color = vFlatColor;
#elif defined(LIT)
    vec3 color = vAmbientColor + vLitColor * Light();
#elif defined(FILL)
    // Above the fill level the surface shows as an empty grey.
    vec3 base = vLocalY > vFill ? vec3(dot(vBase, vec3(0.3, 0.59, 0.11)) * 0.45 + 0.2) : vBase;
    vec3 color = base * (vAmbient + uLightColor * (vDiffuse * Light())) + vEmission;
#elif defined(BEVEL)
    // Shade the last `bevel` units towards each edge as if it were rounded:
    // stacked blocks then read as separate blocks even in one colour.
    vec2 t = clamp(vec2(1.0) - (vec2(1.0) - abs(vFace)) * vHalfOverBevel, 0.0, 1.0);
    t = t * t;
    vec3 n = normalize(vNormal + vTanU * (sign(vFace.x) * t.x * 1.4) + vTanV * (sign(vFace.y) * t.y * 1.4));
    float wrap = clamp((dot(n, uToLight) + 0.2) / 1.2, 0.0, 1.0);
    vec3 color = (vAmbientColor + vKeyColor * (wrap * Light())) * (1.0 - max(t.x, t.y) * 0.08);
#elif defined(WATER)
    vec3 worldPos = uCameraPos + vView;
    vec3 viewDir = normalize(-vView);
    // A gentle procedural ripple on the normal.
    vec2 p = worldPos.xz;
    vec4 w = Wave(vec4(p.x * 1.7 + uTime * 1.3, (p.x + p.y) * 1.1 - uTime * 0.9, p.y * 1.9 - uTime * 1.1,
                       (p.x - p.y) * 0.8 + uTime * 0.7));
    float rx = w.x + w.y;
    float rz = w.z + w.w;
    vec3 n = normalize(vNormal + vec3(rx, 0.0, rz) * 0.05);
    float wrap = clamp((dot(n, uToLight) + 0.2) / 1.2, 0.0, 1.0);
    float shadow = Shadow();
    vec3 color = vAmbientColor + vKeyColor * (wrap * (1.0 - uShadowStrength + uShadowStrength * shadow));
    // Whole powers by multiplication: pow() costs a log and an exp per pixel.
    float rim = 1.0 - clamp(dot(n, viewDir), 0.0, 1.0);
    color = mix(color, uSkyHorizon, rim * rim * rim * 0.6);
    float r1 = max(dot(reflect(-uToLight, n), viewDir), 0.0);
    float r2 = r1 * r1, r4 = r2 * r2, r8 = r4 * r4, r16 = r8 * r8, r64 = r16 * r16 * r16 * r16;
    float spec = r64 * r16; // ^80
    color += uLightColor * (spec * 0.7 * shadow);
#endif
    float fog = clamp((vDepth - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    oColor = vec4(mix(color, uSkyHorizon, fog * fog), vAlpha);
}
)GLSL";

// Takes no vertex attributes: a draw of three vertices gets its corners from gl_VertexID. Ids 0, 1
// and 2 give p = (-1, -1), (3, -1) and (-1, 3), a triangle whose inside holds the whole clip
// square. Each corner is taken back to world space on the far plane, which needs the division by
// far.w, and the camera position is subtracted to leave a direction. That direction is not unit
// length, so the fragment stage normalizes it. Depth comes out as exactly 1, so a depth test
// against a buffer cleared to 1 has to let equal values pass.
const char* const kSkyVertex = R"GLSL(
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec3 vDir;
void main() {
    // One triangle that covers the screen; the view direction is linear across it.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = far.xyz / far.w - uCameraPos;
    gl_Position = vec4(p, 1.0, 1.0); // on the far plane
}
)GLSL";

// Looks up the sky by the height of the view direction, h from -1 to 1. Both branches give
// uSkyHorizon at h = 0, so there is no seam; straight down it is dimmed to 0.75. The max() before
// sqrt() matters because `up` is worked out below the horizon too, where the root of a negative
// number is undefined. The max() on s1 matters as well: the powers are even, so a negative dot
// product would draw a second sun opposite the first. uToLight has to be unit length, since it is
// not normalized here. At the sun's centre both powers are 1 and 0.72 of uLightColor is added.
const char* const kSkyFragment = R"GLSL(
in vec3 vDir;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uToLight;
uniform vec3 uLightColor;
out vec4 oColor;
void main() {
    vec3 dir = normalize(vDir);
    float h = dir.y;
    // h^0.55 as a cubic in sqrt(h) (within 0.0015 of it): pow() costs a log and
    // an exp per pixel, a square root is one instruction.
    float r = sqrt(max(h, 0.0));
    float up = r * (0.73077652 + r * (0.70534627 + r * (-0.74833867 + r * 0.31365379)));
    vec3 color = h > 0.0 ? mix(uSkyHorizon, uSkyTop, up) : uSkyHorizon * (1.0 + h * 0.25);
    // Whole powers by multiplication: pow() costs a log and an exp per pixel.
    float s1 = max(dot(dir, uToLight), 0.0);
    float s2 = s1 * s1, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s128 = s16 * s16 * s16 * s16 * s16 * s16 * s16 * s16;
    float glow = s8 * s4;                // ^12
    float disc = s128 * s128 * s128 * s16; // ^400
    color += uLightColor * (disc * 0.6 + glow * 0.12);
    oColor = vec4(color, 1.0);
}
)GLSL";

// Positions are already in world space, so there is no model matrix and whoever fills the buffer
// places and turns the quads. vDepth uses the same formula as kSceneVertex, and the two must stay
// alike or text would fade at another distance than the object beside it. uCameraForward has to be
// unit length for this to be a distance: a point 30 units ahead and 40 to the side has depth 30,
// not 50.
const char* const kTextVertex = R"GLSL(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
out vec2 vUv;
out vec4 vColor;
out float vDepth; // fogged as the scene is, by depth along the view
void main() {
    vUv = aUv;
    vColor = aColor;
    vDepth = dot(aPosition - uCameraPos, uCameraForward);
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)GLSL";

// Fog goes into the colour and leaves alpha alone, so the gaps around a glyph stay as transparent
// as the texture makes them. The colour is not multiplied by alpha here, so blending has to do
// that weighting. With uFog = (20, 100), a depth of 60 gives 0.5, and squaring it mixes in 0.25 of
// the horizon colour, the same curve as in kSceneFragment. The 0.001 floor keeps the division
// defined when both fog distances are equal.
const char* const kTextFragment = R"GLSL(
in vec2 vUv;
in vec4 vColor;
in float vDepth;
uniform sampler2D uTexture;
uniform vec3 uSkyHorizon;
uniform vec2 uFog;
out vec4 oColor;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    float fog = clamp((vDepth - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    oColor = vec4(mix(c.rgb, uSkyHorizon, fog * fog), c.a);
}
)GLSL";

// Maps positions with the origin at the top left and y downwards to clip space, where y points up,
// hence the flipped sign on y. On a 1920 x 1080 screen the point (960, 270) becomes (0, 0.5).
// uScreen has to be in the same units as aPosition and must not be zero. Every vertex gets depth
// 0, so overlay parts cannot be sorted by depth and their draw order decides what lies on top.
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

// Multiplies texture and vertex colour with no fog or light, so overlay colours reach the target
// as given. A plain coloured shape needs a texture that reads white where it is sampled, because
// there is no untextured path.
const char* const kOverlayFragment = R"GLSL(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() { oColor = texture(uTexture, vUv) * vColor; }
)GLSL";

} // namespace engine::gl_shaders
