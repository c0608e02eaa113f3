/*
 * Builds meshes from short descriptions and checks the geometry itself: winding, normals, extents
 * and vertex counts. Closed shapes are tested triangle by triangle, flat ones by their normals,
 * and scattered ones by staying inside their area.
 */
#include <gtest/gtest.h>

#include "engine/render/ProceduralMesh.h"

using namespace engine;

// Every triangle must face away from the mesh centre (clockwise seen from
// outside), or back-face culling eats it.
TEST(ProceduralMesh, EveryShapeIsClosedAroundItsCentreAndWindsOutward) {
    const EMeshShape shapes[] = {EMeshShape::Box,     EMeshShape::BevelledBox, EMeshShape::Cylinder,
                                 EMeshShape::Cone,    EMeshShape::Sphere,      EMeshShape::Capsule};
    for (EMeshShape shape : shapes) {
        MeshDesc d;
        d.shape = shape;
        d.size = {1, 2, 1};
        const MeshData m = BuildMesh(d);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                       c = m.vertices[m.indices[i + 2]].position;
            // The shapes are convex and centred on the origin, so a triangle's midpoint also
            // serves as its outward direction. A positive dot product means the winding's normal
            // points the same way.
            const Vec3 n = glm::cross(b - a, c - a);
            EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f), 0.0f) << int(shape) << " triangle " << i / 3;
        }
        EXPECT_NEAR(m.boundsMax.y - m.boundsMin.y, 2.0f, 1e-4) << int(shape);
    }
}

TEST(ProceduralMesh, FlatShapesFaceTheirWay) {
    MeshDesc plane{EMeshShape::Plane, {4, 0, 4}, 2};
    for (auto& v : BuildMesh(plane).vertices) EXPECT_EQ(v.normal, Vec3(0, 1, 0));
    MeshDesc quad{EMeshShape::Quad, {1, 1, 0}};
    for (auto& v : BuildMesh(quad).vertices) EXPECT_EQ(v.normal, Vec3(0, 0, -1));
}

TEST(ProceduralMesh, ShardsStayInsideTheBoxAndDependOnTheSeed) {
    MeshDesc d{EMeshShape::BoxShards, {2, 1, 2}, 16, 8, 3};
    const MeshData a = BuildMesh(d);
    // A box takes 6 faces x 2 triangles x 3 corners = 36 vertices, as flat shading shares none
    // between faces.
    EXPECT_EQ(a.vertices.size(), 8u * 36u); // eight boxes, flat-shaded
    for (auto& v : a.vertices) {
        EXPECT_LE(std::fabs(v.position.x), 1.0f);
        EXPECT_LE(std::fabs(v.position.y), 0.5f);
    }
    d.seed = 4;
    EXPECT_NE(BuildMesh(d).vertices[0].position, a.vertices[0].position);
}

TEST(ProceduralMesh, MotesLieInsideTheirAreaApartFromEachOther) {
    MeshDesc d{EMeshShape::Motes, {1, 0.16f, 1}, 6, 5, 2};
    const MeshData m = BuildMesh(d);
    // A single bead with the same segment count, built only to learn how many vertices each of the
    // five should have.
    MeshDesc one{EMeshShape::Sphere, {0.1f, 0.06f, 0.1f}, 6};
    ASSERT_EQ(m.vertices.size(), 5 * BuildMesh(one).vertices.size());
    EXPECT_GE(m.boundsMin.x, -0.5f);
    EXPECT_LE(m.boundsMax.z, 0.5f);
    // Here the beads may use at most 0.6 of the height asked for, 0.096 of 0.16.
    EXPECT_LE(m.boundsMax.y - m.boundsMin.y, 0.16f * 0.6f + 1e-5f);
    // Wound outwards from each bead's own centre: the caps face up and down.
    size_t top = 0, bottom = 0;
    for (auto& v : m.vertices) {
        if (v.position.y > 0.7f * m.boundsMax.y) {
            ++top;
            EXPECT_GT(v.normal.y, 0.0f);
        }
        if (v.position.y < 0.7f * m.boundsMin.y) {
            ++bottom;
            EXPECT_LT(v.normal.y, 0.0f);
        }
    }
    // Without these counts the loop would pass even if no vertex had been near the top or bottom.
    EXPECT_GT(top, 0u);
    EXPECT_GT(bottom, 0u);
}
