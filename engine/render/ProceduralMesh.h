#pragma once
// Builds the procedural meshes on the CPU. Flat-shaded where the shape has
// corners, smooth where it is round: the low-poly look.
#include <cstdint>
#include <vector>

#include "engine/render/MeshShape.h"

namespace engine {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices; // triangles, clockwise seen from outside (left-handed)
    Vec3 boundsMin{0, 0, 0};
    Vec3 boundsMax{0, 0, 0};

    void ComputeBounds();
};

MeshData BuildMesh(const MeshDesc& desc);

} // namespace engine
