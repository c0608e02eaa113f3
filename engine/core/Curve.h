#pragma once
// Keyframed float curve (the drill heat curve, authored easing shapes). Between
// keys the value follows a cubic Hermite segment built from the keys' tangents;
// outside the first and last key it holds their values.
#include <string_view>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;  // slope (value per unit time) arriving at the key
    float outTangent = 0; // slope leaving the key

    template <class Visitor> void DescribeFields(Visitor& f) {
        f("time", time);
        f("value", value);
        f("inTangent", inTangent);
        f("outTangent", outTangent);
    }
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);

    // Straight line between two keys (tangents set to the slope).
    static Curve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // S-shaped curve between two keys (flat tangents at both ends).
    static Curve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static Curve Constant(float value);

    float Evaluate(float time) const;

    // Inserts keeping the keys sorted by time; a key at an existing time replaces it.
    void AddKey(const Keyframe& key);
    const std::vector<Keyframe>& Keys() const { return _keys; }
    bool Empty() const { return _keys.empty(); }

    // Authored as { "keys": [ { "time": 0, "value": 0, "inTangent": 0, "outTangent": 1 }, ... ] }.
    // Keys out of time order are sorted after reading, so the author's order does not matter.
    template <class Visitor> void DescribeFields(Visitor& f) {
        f("keys", _keys);
        if (f.IsReading()) SortKeys();
    }

private:
    void SortKeys();
    std::vector<Keyframe> _keys;
};

} // namespace engine
