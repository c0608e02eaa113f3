/*
 * Turns authored points into a curve that can be walked at constant speed. PointOnSegment
 * evaluates the raw curve, Rebuild samples it into a table of cumulative lengths, and Point
 * searches that table to turn a fraction of the length into a segment and local parameter. Length
 * and Direction rely on the same table. Setters only mark it dirty, so the first const read that
 * needs it after an edit pays for the rebuild and writes the mutable members.
 */
#include "engine/core/Spline.h"

#include <algorithm>

namespace engine {

Spline::Spline(std::vector<Vec3> points, ESplineMode mode, int resolution)
    : _points(std::move(points)), _mode(mode), _resolution(std::max(1, resolution)) {}

void Spline::SetPoints(std::vector<Vec3> points) {
    _points = std::move(points);
    _dirty = true;
}
void Spline::AssignPoints(std::span<const Vec3> points) {
    // The span must not view _points itself: vector::assign forbids iterators into its own
    // storage.
    _points.assign(points.begin(), points.end());
    _dirty = true;
}
void Spline::SetMode(ESplineMode mode) {
    _mode = mode;
    _dirty = true;
}
void Spline::SetResolution(int samplesPerSegment) {
    _resolution = std::max(1, samplesPerSegment);
    _dirty = true;
}

int Spline::SegmentCount() const {
    if (_points.size() < 2) return 0;
    // Neighbouring segments share a point, so 7 points make 2 segments. Points beyond the last
    // whole segment are ignored: 6 points make 1.
    if (_mode == ESplineMode::Bezier) return int((_points.size() - 1) / 3);
    return int(_points.size() - 1);
}

Vec3 Spline::CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float s) {
    const float s2 = s * s, s3 = s2 * s;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * s + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * s2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * s3);
}

Vec3 Spline::Bezier(const Vec3& p0, const Vec3& c0, const Vec3& c1, const Vec3& p1, float s) {
    const float u = 1 - s;
    return u * u * u * p0 + 3 * u * u * s * c0 + 3 * u * s * s * c1 + s * s * s * p1;
}

Vec3 Spline::PointOnSegment(int segment, float s) const {
    if (_points.empty()) return Vec3{0};
    const int count = SegmentCount();
    if (count == 0) return _points.front();
    segment = std::clamp(segment, 0, count - 1);
    s = math::Clamp01(s);
    if (_mode == ESplineMode::Bezier) {
        const size_t i = size_t(segment) * 3;
        return Bezier(_points[i], _points[i + 1], _points[i + 2], _points[i + 3], s);
    }
    // The end points repeat themselves as outer controls, so the curve starts and
    // ends exactly on them without overshooting.
    const size_t i = size_t(segment);
    const Vec3& p1 = _points[i];
    const Vec3& p2 = _points[i + 1];
    const Vec3& p0 = i == 0 ? p1 : _points[i - 1];
    const Vec3& p3 = i + 2 < _points.size() ? _points[i + 2] : p2;
    return CatmullRom(p0, p1, p2, p3, s);
}

void Spline::Rebuild() const {
    _dirty = false;
    _cumulative.clear();
    const int count = SegmentCount();
    if (count == 0) return;
    // After the leading 0, sample k of segment seg lands at index seg * _resolution + k, which
    // Point relies on. Two segments at resolution 16 give 33 entries.
    _cumulative.reserve(size_t(count * _resolution + 1));
    _cumulative.push_back(0);
    Vec3 prev = PointOnSegment(0, 0);
    float total = 0;
    for (int seg = 0; seg < count; ++seg)
        for (int k = 1; k <= _resolution; ++k) {
            const Vec3 p = PointOnSegment(seg, float(k) / float(_resolution));
            total += glm::length(p - prev);
            _cumulative.push_back(total);
            prev = p;
        }
}

float Spline::Length() const {
    if (_dirty) Rebuild();
    return _cumulative.empty() ? 0.0f : _cumulative.back();
}

Vec3 Spline::Point(float t) const {
    if (_dirty) Rebuild();
    if (_points.empty()) return Vec3{0};
    // With no segment, or all samples in one place, there is no length to search.
    if (_cumulative.size() < 2 || _cumulative.back() <= 0) return _points.front();
    const float target = math::Clamp01(t) * _cumulative.back();
    // Finds the first sample at or past target. With resolution 2 and lengths 0, 1, 2, 4, 6, a t
    // of 0.5 gives target 3 and hi 3; frac is 0.5 and sample 2.5, which is segment 1 at s 0.25.
    auto it = std::lower_bound(_cumulative.begin(), _cumulative.end(), target);
    size_t hi = size_t(it - _cumulative.begin());
    if (hi == 0) return PointOnSegment(0, 0);
    if (hi >= _cumulative.size()) hi = _cumulative.size() - 1;
    const float a = _cumulative[hi - 1], b = _cumulative[hi];
    const float frac = b > a ? (target - a) / (b - a) : 0.0f;
    // Sample index -> segment and local parameter.
    const float sample = float(hi - 1) + frac;
    // At t 1 the division lands one past the last segment; the min pulls it back and s comes out
    // as 1.
    const int seg = std::min(int(sample / float(_resolution)), SegmentCount() - 1);
    const float s = (sample - float(seg * _resolution)) / float(_resolution);
    return PointOnSegment(seg, s);
}

Vec3 Spline::Direction(float t) const {
    const float len = Length();
    if (len <= 0) return Vec3{0};
    const float h = 0.001f;
    // The difference is taken on both sides of t but becomes one-sided at the ends: t 0 compares 0
    // with 0.001.
    const float a = std::max(0.0f, t - h), b = std::min(1.0f, t + h);
    const Vec3 d = Point(b) - Point(a);
    const float l = glm::length(d);
    return l > 0 ? d / l : Vec3{0};
}

} // namespace engine
