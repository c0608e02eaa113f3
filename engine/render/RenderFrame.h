#pragma once
// What the render system hands a backend each frame: plain arrays, already
// culled, so a backend only uploads and draws.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

// One instance as the shaders read it (per-instance vertex attributes).
struct GpuInstance {
    Mat4 model;
    Vec4 color;        // base colour rgb, alpha
    Vec4 emissionFill; // emission rgb, fill level as an object-space height
    Vec4 params;       // face index (boxes), bevel width, shader kind, fragment variant
};

// Which fragment program shades an instance; each carries only its own work.
// LitInShade and BevelInShade are Lit and Bevel on a box face turned from the
// sun: its own box shadows all of it, so it skips the shadow map. The InSun
// ones are what the backend draws a mesh with where no shadow caster can reach
// (it works that out each frame from the casters): the lit look with no
// shadow-map lookup.
enum class ESceneVariant : int32_t {
    Lit = 0,
    Bevel = 1,
    Unlit = 2,
    Water = 3,
    Fill = 4,
    LitInShade = 5,
    BevelInShade = 6,
    LitInSun = 7,
    BevelInSun = 8,
    WaterInSun = 9,
    FillInSun = 10
};
constexpr int kSceneVariantCount = 11;

// The variant that draws `v` where no shadow falls; `v` itself when it reads no shadow map.
constexpr ESceneVariant SunlitVariant(ESceneVariant v) {
    switch (v) {
    case ESceneVariant::Lit: return ESceneVariant::LitInSun;
    case ESceneVariant::Bevel: return ESceneVariant::BevelInSun;
    case ESceneVariant::Water: return ESceneVariant::WaterInSun;
    case ESceneVariant::Fill: return ESceneVariant::FillInSun;
    default: return v;
    }
}

// The programs a world's renderers draw with, so a backend can build them
// before the first frame that shows them (behind the loading window) instead
// of in it. Bit v of faces or meshes: ESceneVariant v on box faces or meshes.
struct RenderPrograms {
    uint32_t faces = 0;
    uint32_t meshes = 0;  // see-through boxes draw as meshes too
    bool shadows = false; // the shadow pass
    bool text = false;    // world-space text
    bool operator==(const RenderPrograms&) const = default;
};

struct MeshBatch {
    int32_t meshId = -1; // -1: box faces
    uint32_t first = 0;  // range in the instance array
    uint32_t count = 0;
    ESceneVariant variant = ESceneVariant::Lit;
};

// World-space text: textured quads, drawn blended after the see-through meshes.
struct WorldTextVertex {
    Vec3 position;
    Vec2 uv;
    Vec4 color;
};
struct WorldTextBatch {
    TextureId texture = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct RenderView {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 cameraPosition{0, 0, 0};
    Vec3 cameraForward{0, 0, 1};
    IVec2 size{540, 960};
};

struct RenderLighting {
    Vec3 toLight = glm::normalize(Vec3{-0.4f, 0.8f, -0.45f}); // unit, towards the sun
    Vec3 lightColor{1, 1, 1};
    float shadowStrength = 0.55f;
    Mat4 shadowViewProjection{1.0f};
    bool shadows = true;
    int shadowMapSize = 1024;
    IVec2 shadowRegion{1024, 1024}; // texels from the map's corner that hold casters (the rest stays clear)
    Vec3 skyTop{0.3f, 0.65f, 0.95f};
    Vec3 skyHorizon{0.8f, 0.92f, 1.0f};
    Vec3 ground{0.55f, 0.48f, 0.4f};
    float ambient = 0.55f;
    float fogStart = 45.0f;
    float fogEnd = 140.0f;
    float time = 0.0f; // seconds of game time, for water ripples
};

struct RenderFrame {
    RenderView view;
    RenderLighting lighting;
    // Visible faces of opaque boxes, one instance per face: grouped by variant,
    // near to far inside a group.
    std::vector<GpuInstance> faces;
    std::vector<MeshBatch> faceBatches;
    // Opaque meshes, grouped by variant and mesh.
    std::vector<GpuInstance> meshes;
    std::vector<MeshBatch> meshBatches;
    // Shadow casters that moved lately (or appeared): drawn into the shadow map
    // every frame, over the still ones.
    std::vector<GpuInstance> shadowFaces;
    std::vector<GpuInstance> shadowMeshes;
    std::vector<MeshBatch> shadowBatches;
    // Shadow casters that have stood still for a while. The backend keeps them
    // drawn in a map of their own and redraws it only when `stillShadowVersion`
    // changes (a still caster moved, came or went, or the map's frame moved);
    // these lists are kept as they are from frame to frame.
    std::vector<GpuInstance> stillShadowFaces;
    std::vector<GpuInstance> stillShadowMeshes;
    std::vector<MeshBatch> stillShadowBatches;
    uint64_t stillShadowVersion = 0;
    // Transparent meshes, back to front; runs of one mesh share a batch.
    std::vector<GpuInstance> transparent;
    std::vector<MeshBatch> transparentBatches;
    std::vector<WorldTextVertex> textVertices;
    std::vector<uint32_t> textIndices;
    std::vector<WorldTextBatch> textBatches;

    void Clear();
};

} // namespace engine
