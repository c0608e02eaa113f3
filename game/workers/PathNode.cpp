/*
 * Implements the way points and their outgoing connections. A graph builder takes GetNeighbours
 * and looks each one up with GetNeighbourConnection, while lengths come from a cache kept in the
 * connection itself.
 */
#include "game/workers/PathNode.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "game/workers/PathCurve.h"

namespace game {

// An empty optional means "not measured yet", so a length of 0 is cached like any other. A curve
// changed later is not noticed until CalcUncachedLength runs, which measures again and refreshes
// the cache.
float NodeConnectionData::CalcCachedLength() const {
    if (!_cachedLength) return CalcUncachedLength();
    return *_cachedLength;
}

float NodeConnectionData::CalcUncachedLength() const {
    _cachedLength = _path ? _path->Length() : 0.0f;
    return *_cachedLength;
}

engine::Vec3 NodeConnectionData::CurvePoint(float t) const {
    if (_path) return _path->Point(t);
    // No curve drawn: a straight run between the two nodes is the only sensible reading.
    return _node ? _node->Position() : engine::Vec3{0, 0, 0};
}

void NodeConnectionData::DescribeFields(engine::FieldVisitor& f) {
    f("node", _node);
    f("path", _path);
    f("inversed", _inversed);
}

engine::Vec3 PathNode::Position() const { return GetNode().Position(); }

std::vector<PathNode*> PathNode::GetNeighbours() const {
    std::vector<PathNode*> result;
    result.reserve(_connections.size());
    // A connection without a node puts a null in the result, so callers must test the entries.
    for (const NodeConnectionData& c : _connections) result.push_back(c._node);
    return result;
}

// The result points into _connections and is valid only while that list is unchanged.
const NodeConnectionData* PathNode::GetNeighbourConnection(const PathNode* neighbour) const {
    for (const NodeConnectionData& c : _connections)
        if (c._node == neighbour) return &c;
    engine::Log::Error("NO NEIGHBOUR FOR PATHNODE: " + (neighbour ? neighbour->GetNode().Name() : std::string("null")),
                       this);
    return nullptr;
}

// Unlike GetNeighbourConnection, a missing neighbour is not logged here.
float PathNode::GetNeighbourDistance(const PathNode* neighbour) const {
    for (const NodeConnectionData& c : _connections)
        if (c._node == neighbour) return c.CalcCachedLength();
    return std::numeric_limits<float>::max();
}

void PathNode::SetId(int32_t value) {
    id = value;
    _idText = std::to_string(value);
}

void PathNode::DescribeFields(engine::FieldVisitor& f) {
    f("id", id);
    f("visibleId", visibleId);
    f("connections", _connections);
    f("ladderId", _ladderId);
    // Id() returns the stored text, so loading a new number must rebuild it, as SetId does.
    if (f.IsReading()) _idText = std::to_string(id);
}

} // namespace game
