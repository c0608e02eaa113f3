/*
 * Turns a mesh description into triangles on the CPU. BuildMesh clamps the counts and picks a
 * shape function, which works out corner points and hands them to a Builder; there everything ends
 * in Tri, which sets normal and winding. Corners are not shared between triangles, so each face
 * keeps its own flat normal. Bounds are computed last, from the finished vertices. The two
 * scattered shapes draw their random numbers from a generator seeded by the description, so the
 * order of those draws is part of the result.
 */
#include "engine/render/ProceduralMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace engine {

namespace {

// Flat-shaded triangle soup; every shape here is convex around a known centre,
// so the outward side (and so the winding) follows from that centre.
struct Builder {
    MeshData mesh;

    // Corners may come in either order: if the normal points against `outward`, b and c are
    // swapped and the normal negated, which keeps the winding the same for the whole mesh.
    void Tri(Vec3 a, Vec3 b, Vec3 c, const Vec3& outward) {
        Vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // A triangle without area has no normal, and dividing by its length would put NaN into the
        // vertices.
        if (len < 1e-9f) return;
        n /= len;
        if (glm::dot(n, outward) < 0) {
            std::swap(b, c);
            n = -n;
        }
        const uint32_t base = uint32_t(mesh.vertices.size());
        mesh.vertices.push_back({a, n});
        mesh.vertices.push_back({b, n});
        mesh.vertices.push_back({c, n});
        mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
    }
    // Takes the direction from `centre` to the triangle's middle as outward, which holds only
    // while `centre` lies inside the convex shape.
    void ConvexTri(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& centre) {
        Tri(a, b, c, (a + b + c) / 3.0f - centre);
    }
    // Corners must run round the edge, in either direction, since both triangles share the
    // diagonal a to c.
    void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& outward) {
        Tri(a, b, c, outward);
        Tri(a, c, d, outward);
    }
    void Box(const Vec3& centre, const Vec3& half) {
        static const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int axis = 0; axis < 3; ++axis)
            for (float side : {1.0f, -1.0f}) {
                const Vec3 n = axes[axis] * side;
                // The other two axes span the face. For axis 0, u runs along y and v along z, each
                // as long as the half size there.
                const Vec3 u = axes[(axis + 1) % 3] * half[(axis + 1) % 3];
                const Vec3 v = axes[(axis + 2) % 3] * half[(axis + 2) % 3];
                const Vec3 c = centre + n * half[axis];
                Quad(c - u - v, c + u - v, c + u + v, c - u + v, n);
            }
    }
};

Vec3 Ring(float angle, float rx, float rz, float y) { return {std::cos(angle) * rx, y, std::sin(angle) * rz}; }

// Each step adds a bottom triangle and either one side triangle to the tip or two sides and a top:
// 16 segments give 32 triangles for a cone, 64 for a cylinder.
void Cylinder(Builder& b, const Vec3& size, int seg, bool cone) {
    const float rx = size.x * 0.5f, rz = size.z * 0.5f, h = size.y * 0.5f;
    const Vec3 centre{0, 0, 0};
    for (int i = 0; i < seg; ++i) {
        const float a0 = 2 * math::Pi * float(i) / float(seg), a1 = 2 * math::Pi * float(i + 1) / float(seg);
        const Vec3 b0 = Ring(a0, rx, rz, -h), b1 = Ring(a1, rx, rz, -h);
        if (cone) {
            b.ConvexTri(b0, b1, {0, h, 0}, centre);
        } else {
            const Vec3 t0 = Ring(a0, rx, rz, h), t1 = Ring(a1, rx, rz, h);
            b.ConvexTri(b0, b1, t1, centre);
            b.ConvexTri(b0, t1, t0, centre);
            b.Tri({0, h, 0}, t0, t1, {0, 1, 0});
        }
        b.Tri({0, -h, 0}, b0, b1, {0, -1, 0});
    }
}

// Latitude rows from the south pole to the north pole; with `stretch` the two
// halves are pulled apart by a straight band (a capsule).
void Sphere(Builder& b, const Vec3& radii, int seg, float stretch, const Vec3& centre = {0, 0, 0}) {
    // At least two rings, or 3 segments would leave only the two poles and no body.
    const int rings = std::max(2, seg / 2);
    struct Row {
        float lat, yOffset;
    };
    std::vector<Row> rows;
    for (int r = 0; r <= rings; ++r) {
        const float lat = -math::Pi / 2 + math::Pi * float(r) / float(rings);
        // An odd ring count has no row on the equator: 3 rings lie at -90, -30, 30 and 90 degrees.
        // The band's two rows then go in between -30 and 30.
        const bool crossesEquator = !rows.empty() && rows.back().lat < 0 && lat > 1e-6f;
        if (stretch > 0 && (std::fabs(lat) < 1e-6f || crossesEquator)) {
            rows.push_back({0, -stretch});
            rows.push_back({0, stretch});
            if (std::fabs(lat) < 1e-6f) continue;
        }
        rows.push_back({lat, lat < 0 ? -stretch : stretch});
    }
    auto point = [&](const Row& row, int i) {
        const float lon = 2 * math::Pi * float(i) / float(seg);
        return centre + Vec3{std::cos(row.lat) * std::cos(lon) * radii.x, std::sin(row.lat) * radii.y + row.yOffset,
                             std::cos(row.lat) * std::sin(lon) * radii.z};
    };
    for (size_t r = 0; r + 1 < rows.size(); ++r)
        for (int i = 0; i < seg; ++i) {
            const Vec3 a = point(rows[r], i), c = point(rows[r], i + 1);
            const Vec3 d = point(rows[r + 1], i + 1), e = point(rows[r + 1], i);
            b.ConvexTri(a, c, d, centre);
            b.ConvexTri(a, d, e, centre);
        }
}

// Beads of 55-100 % of the largest size, 0.6 as tall as wide, their centres on
// one plane, kept apart so that none hides inside another. One mesh for what
// would otherwise be a node and a draw per bead.
void Motes(Builder& b, const Vec3& size, int pieces, int seed, int seg) {
    Random rng(uint64_t(seed) * 104729u + 31u);
    struct Bead {
        Vec3 centre;
        float radius;
    };
    std::vector<Bead> placed;
    for (int i = 0; i < pieces; ++i) {
        const float radius = size.y * 0.5f * (0.55f + 0.45f * rng.Value());
        Vec3 centre{0, 0, 0};
        // Rejection sampling; a crowded area takes the last try as it is.
        for (int attempt = 0; attempt < 24; ++attempt) {
            // The range is narrowed by the bead's width so it stays inside the area; a bead wider
            // than the area sits at the middle.
            centre = {(rng.Value() - 0.5f) * std::max(0.0f, size.x - 2 * radius), 0,
                      (rng.Value() - 0.5f) * std::max(0.0f, size.z - 2 * radius)};
            bool clear = true;
            // Centres must be 1.6 times the summed radii apart: two beads of radius 0.1 need 0.32.
            for (const Bead& o : placed)
                if (glm::length(Vec3{centre.x - o.centre.x, 0, centre.z - o.centre.z}) < (radius + o.radius) * 1.6f) clear = false;
            if (clear) break;
        }
        placed.push_back({centre, radius});
        Sphere(b, {radius, radius * 0.6f, radius}, seg, 0.0f, centre);
    }
}

void Shards(Builder& b, const Vec3& size, int pieces, int seed) {
    Random rng(uint64_t(seed) * 7919u + 17u);
    // Split the box into a jittered grid of cells, close to `pieces` in number.
    const int nx = pieces >= 4 ? 2 : 1;
    const int nz = pieces >= 2 ? 2 : 1;
    // Rounds up, so there may be more chunks than asked: 6 pieces give 2 x 2 x 2 = 8, and 3 give 1
    // x 2 x 2 = 4.
    const int ny = std::max(1, (pieces + nx * nz - 1) / (nx * nz));
    auto cuts = [&](int n, float extent) {
        std::vector<float> c{-extent * 0.5f};
        // A cut moves at most a quarter cell either way, so neighbouring cuts cannot cross. With n
        // = 2 and extent 2 the cut falls between -0.25 and 0.25.
        for (int i = 1; i < n; ++i) c.push_back(-extent * 0.5f + extent * (float(i) + (rng.Value() - 0.5f) * 0.5f) / float(n));
        c.push_back(extent * 0.5f);
        return c;
    };
    // Drawn in the order x, y, z from one generator; reordering them changes the chunks a seed
    // gives.
    const auto xs = cuts(nx, size.x), ys = cuts(ny, size.y), zs = cuts(nz, size.z);
    for (int y = 0; y < ny; ++y)
        for (int x = 0; x < nx; ++x)
            for (int z = 0; z < nz; ++z) {
                const Vec3 lo{xs[x], ys[y], zs[z]}, hi{xs[x + 1], ys[y + 1], zs[z + 1]};
                const Vec3 centre = (lo + hi) * 0.5f;
                // Each chunk is shrunk to 90 % about its centre, which leaves gaps between them.
                b.Box(centre, (hi - lo) * 0.5f * 0.9f);
            }
}

} // namespace

void MeshData::ComputeBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = Vec3{0, 0, 0};
        return;
    }
    // Starts from a real vertex, not zero, so a mesh away from the origin does not stretch its
    // bounds to it.
    boundsMin = boundsMax = vertices[0].position;
    for (auto& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

MeshData BuildMesh(const MeshDesc& desc) {
    Builder b;
    const Vec3 s = desc.size;
    // Fewer than 3 segments cannot enclose a volume.
    const int seg = std::clamp(desc.segments, 3, 128);
    switch (desc.shape) {
    case EMeshShape::None: break;
    case EMeshShape::Box:
    case EMeshShape::BevelledBox: b.Box({0, 0, 0}, s * 0.5f); break;
    case EMeshShape::Cylinder: Cylinder(b, s, seg, false); break;
    case EMeshShape::Cone: Cylinder(b, s, seg, true); break;
    case EMeshShape::Sphere: Sphere(b, s * 0.5f, seg, 0.0f); break;
    case EMeshShape::Capsule: {
        const float r = s.x * 0.5f;
        // Size (1, 2, 1) gives radius 0.5 and stretch 0.5, so a height of 2. When y is below x the
        // stretch is 0 and a sphere of diameter x remains.
        Sphere(b, {r, r, r}, seg, std::max(0.0f, s.y * 0.5f - r));
        break;
    }
    case EMeshShape::Plane: {
        // A plane needs only one segment per side, so it has its own limits.
        const int n = std::clamp(desc.segments, 1, 64);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                auto p = [&](int a, int c) {
                    return Vec3{(float(a) / float(n) - 0.5f) * s.x, 0, (float(c) / float(n) - 0.5f) * s.z};
                };
                b.Quad(p(i, j), p(i + 1, j), p(i + 1, j + 1), p(i, j + 1), {0, 1, 0});
            }
        break;
    }
    case EMeshShape::Quad: {
        const float hx = s.x * 0.5f, hy = s.y * 0.5f;
        b.Quad({-hx, -hy, 0}, {hx, -hy, 0}, {hx, hy, 0}, {-hx, hy, 0}, {0, 0, -1});
        break;
    }
    case EMeshShape::BoxShards: Shards(b, s, std::clamp(desc.pieces, 1, 32), desc.seed); break;
    case EMeshShape::Motes: Motes(b, s, std::clamp(desc.pieces, 1, 32), desc.seed, seg); break;
    }
    b.mesh.ComputeBounds();
    // A member of a local is not moved on return by itself; without std::move the arrays would be
    // copied.
    return std::move(b.mesh);
}

} // namespace engine
