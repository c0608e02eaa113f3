#pragma once
// GLSL sources of the OpenGL backend. Written in the common subset of GLSL
// 3.30 core and GLSL ES 3.00; the backend prepends the version line (and the
// precision lines on ES), so a phone build takes them unchanged.
namespace engine::gl_shaders {

extern const char* const kSceneVertex;   // meshes and box faces; FACES, SHADOW_PASS defines
extern const char* const kSceneFragment;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kTextVertex;    // world-space text quads
extern const char* const kTextFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

} // namespace engine::gl_shaders
