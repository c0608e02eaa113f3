#pragma once
// World-space curve through authored points: the bots' connection paths and the
// flight paths of tweens. Point(t) is parameterised by arc length, so walking t
// at a constant rate moves at a constant speed.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class ESplineMode : int32_t {
    CatmullRom = 0, // passes through every point
    Bezier = 1,     // cubic segments: p0, c0, c1, p1, c2, c3, p2, ... (3n + 1 points)
};

// Lets content spell the mode by name (the primary template lives with FieldVisitor).
template <class T> struct EnumInfo;
template <> struct EnumInfo<ESplineMode> {
    static constexpr const char* names[] = {"CatmullRom", "Bezier"};
    static constexpr int32_t values[] = {0, 1};
};

class Spline {
public:
    // Samples per segment for the length table; more is smoother and slower to build.
    static constexpr int kDefaultResolution = 16;

    Spline() = default;
    explicit Spline(std::vector<Vec3> points, ESplineMode mode = ESplineMode::CatmullRom,
                    int resolution = kDefaultResolution);

    void SetPoints(std::vector<Vec3> points);
    // The same, copied into the points held already: no allocation once they have grown.
    void AssignPoints(std::span<const Vec3> points);
    void SetMode(ESplineMode mode);
    void SetResolution(int samplesPerSegment);
    const std::vector<Vec3>& Points() const { return _points; }
    ESplineMode Mode() const { return _mode; }
    int SegmentCount() const;

    // Total length in world units (the polyline through the resolution samples).
    float Length() const;
    // Point at normalised arc length t in [0, 1] (clamped): 0 is the first point, 1 the last.
    Vec3 Point(float t) const;
    // Unit direction of travel at t (zero for a degenerate curve).
    Vec3 Direction(float t) const;
    // Point at the curve's own parameter: segment index + fraction, not arc length.
    Vec3 PointOnSegment(int segment, float s) const;

    // Uniform Catmull-Rom between p1 and p2 (p0 and p3 shape the tangents).
    static Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float s);
    static Vec3 Bezier(const Vec3& p0, const Vec3& c0, const Vec3& c1, const Vec3& p1, float s);

    // Authored as { "mode": "CatmullRom" | "Bezier", "points": [[x,y,z], ...], "resolution": 16 }.
    template <class Visitor> void DescribeFields(Visitor& f) {
        f("mode", _mode);
        f("points", _points);
        f("resolution", _resolution);
        if (f.IsReading()) {
            if (_resolution < 1) {
                f.Fail("resolution must be at least 1");
                _resolution = 1;
            }
            if (_mode == ESplineMode::Bezier && !_points.empty() && (_points.size() - 1) % 3 != 0)
                f.Fail("a Bezier spline needs 3n + 1 points (point, control, control, point, ...)");
            _dirty = true;
        }
    }

private:
    void Rebuild() const;

    std::vector<Vec3> _points;
    ESplineMode _mode = ESplineMode::CatmullRom;
    int _resolution = kDefaultResolution;
    // Arc-length table: cumulative length at each sample, rebuilt lazily after edits.
    mutable std::vector<float> _cumulative;
    mutable bool _dirty = true;
};

} // namespace engine

