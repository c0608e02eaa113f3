#pragma once
// Which procedural mesh a renderer draws, and its parameters. The mesh is built
// once per distinct description and shared.
//
//   { "type": "MeshRenderer", "mesh": { "shape": "BevelledBox", "size": [2, 1, 2] },
//     "materials": ["platform-grass"] }
#include <cstdint>

#include "engine/content/FieldVisitor.h"
#include "engine/core/Math.h"

namespace engine {

enum class EMeshShape : int32_t {
    None = 0,
    Box = 1,         // size
    BevelledBox = 2, // size; edges shaded as rounded by the material's bevel
    Cylinder = 3,    // size (x, z diameters, y height), segments; axis Y
    Cone = 4,        // as the cylinder, tip up
    Sphere = 5,      // size (diameters), segments
    Capsule = 6,     // size.x diameter, size.y total height, segments
    Plane = 7,       // size.x by size.z, facing +Y, segments per side
    Quad = 8,        // size.x by size.y, facing -Z (towards an unrotated camera)
    BoxShards = 9,   // the box of `size` broken into `pieces` chunks, by `seed`
    Motes = 10,      // `pieces` flattened beads strewn over size.x by size.z, the largest size.y across, by `seed`
};
template <> struct EnumInfo<EMeshShape> {
    static constexpr const char* names[] = {"None", "Box", "BevelledBox", "Cylinder", "Cone",
                                            "Sphere", "Capsule", "Plane", "Quad", "BoxShards", "Motes"};
    static constexpr int32_t values[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
};

struct MeshDesc {
    EMeshShape shape = EMeshShape::Box;
    Vec3 size{1, 1, 1};
    int32_t segments = 16;
    int32_t pieces = 6;
    int32_t seed = 1;

    void DescribeFields(FieldVisitor& f) {
        f("shape", shape);
        f("size", size);
        f("segments", segments);
        f("pieces", pieces);
        f("seed", seed);
    }
    // Boxes go through the renderer's face-culling path.
    bool IsBox() const { return shape == EMeshShape::Box || shape == EMeshShape::BevelledBox; }
    bool operator==(const MeshDesc&) const = default;
};

} // namespace engine
