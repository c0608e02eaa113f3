#pragma once
// Where the sun's shadow can fall, worked out on the CPU from the shadow
// casters the frame draws into the shadow map: a coarse grid over the map's
// square holding, per cell, how near to the sun the casters over it come. A
// mesh whose every cell lies behind it (seen from the sun) can never be in
// shadow, so it is drawn by a program without the shadow-map lookup, the
// dearest part of a lit pixel on a software rasteriser (water and sea-floor
// tiles away from the island, trees out of the others' reach).
//
// Conservative by construction: a mesh said to be in the sun reads "lit" from
// every shadow-map texel its pixels' lookups could filter, so drawing it
// without the lookup leaves the picture as it was.
//
//   reach.Reset(frame.lighting);
//   reach.AddFaces(frame.shadowFaces);
//   reach.AddMeshes(frame.shadowMeshes, frame.shadowBatches, meshes);
//   if (reach.MeshInSun(instance, mesh)) ... // draw without the lookup
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderFrame.h"

namespace engine {

struct MeshData;
class MeshLibrary;

class ShadowReach {
public:
    static constexpr int kCells = 64; // a side

    // An empty grid over the shadow map the lighting describes (no caster: all in the sun).
    void Reset(const RenderLighting& lighting);
    // Box faces as the shadow pass draws them.
    void AddFaces(const std::vector<GpuInstance>& faces);
    // Mesh casters, by their meshes' bounds.
    void AddMeshes(const std::vector<GpuInstance>& instances, const std::vector<MeshBatch>& batches,
                   const MeshLibrary& meshes);
    // A mesh (by its bounds) that no caster can shade, its own shadow included.
    bool MeshInSun(const GpuInstance& instance, const MeshData& mesh) const;
    // The texels [lo, hi] the casters added inside the drawn region cover; false when there are none.
    bool CastersCover(Vec2& lo, Vec2& hi) const {
        lo = _coverLo;
        hi = _coverHi;
        return _any;
    }

private:
    // A face or a box in map space: texels on x and y, depth in [0, 1] on z.
    struct Footprint {
        Vec2 lo{0}, hi{0};
        float zMin = 0, zMax = 0;
        bool quad = false; // a face: its depth over a part of the map follows from its corners
        Vec3 corners[4];
        // Its nearest and deepest depth over the texels [lo, hi]; false where it has none.
        bool DepthsOver(Vec2 lo, Vec2 hi, float& nearest, float& deepest) const;
        // Grows it to take in point p of map space (the first point sets it).
        void Include(const Vec3& p, bool first);
    };

    Vec3 ToMap(const Vec3& world) const;
    Footprint BoundsFootprint(const Mat4& model, const Vec3& lo, const Vec3& hi) const;
    void Add(const Footprint& f);
    // Cells [x0, x1] x [y0, y1] a texel rectangle meets; false when it meets none.
    bool CellRange(Vec2 lo, Vec2 hi, int& x0, int& y0, int& x1, int& y1) const;

    Mat4 _toMap{1.0f};    // world to map space
    Vec3 _offsetReach{0}; // how far the shaders' normal offset moves a lookup, per axis of map space
    Vec2 _region{0};      // texels that can hold casters, from the map's corner
    Vec2 _cell{1};        // a cell's size in texels
    bool _any = false;    // some caster was added
    Vec2 _coverLo{0}, _coverHi{0}; // the texels the casters added cover
    IVec2 _usedLo{0}, _usedHi{kCells - 1}; // the cells casters touched
    std::vector<float> _nearest;           // per cell: the nearest depth of a caster over it (2: none)
};

// The still casters' grid, kept while they stay, and one of the moving casters
// drawn each frame: what a backend asks which meshes are in the sun.
class SunlitReceivers {
public:
    // The casters of this frame.
    void Begin(const RenderFrame& frame, const MeshLibrary& meshes);
    // The texels this frame's moving casters cover in the map; false when none does.
    bool MovingCastersCover(Vec2& lo, Vec2& hi) const { return _moving.CastersCover(lo, hi); }
    // Both grids must leave it in the sun: that is the test against all casters at once.
    bool MeshInSun(const GpuInstance& instance, const MeshData& mesh) const {
        return _still.MeshInSun(instance, mesh) && _moving.MeshInSun(instance, mesh);
    }

private:
    ShadowReach _still, _moving;
    uint64_t _stillVersion = ~uint64_t(0);
    bool _stillValid = false;
};

} // namespace engine
