#pragma once
// The designer's way points. Each island places PathNodes as scene objects,
// gives each a numeric id, an optional label ("Office", "Fabric") and a ladder
// id, and lists its outgoing connections, each drawn as a PathCurve. A two-way
// passage needs a connection on both nodes; the far one may walk the same
// curve backwards.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Component.h"

namespace game {

class PathCurve;
class PathNode;

struct NodeConnectionData {
    PathNode* _node = nullptr;
    PathCurve* _path = nullptr;
    bool _inversed = false; // the curve is drawn from the neighbour towards this node

    PathNode* node() const { return _node; }
    const PathCurve* path() const { return _path; }
    bool isInversed() const { return _inversed; }

    // The curve's length, computed once and shared by every bot of the island.
    float CalcCachedLength() const;
    float CalcUncachedLength() const;
    // Point of the curve at t in [0, 1] from its start, ignoring the direction.
    engine::Vec3 CurvePoint(float t) const;

    void DescribeFields(engine::FieldVisitor& f);

private:
    mutable std::optional<float> _cachedLength;
};

class PathNode : public engine::Component {
public:
    int32_t id = 0;
    std::string visibleId; // "Office", "Fabric" or empty
    std::vector<NodeConnectionData> _connections;
    int32_t _ladderId = 0; // N > 0: an end of ladder N

    // The decimal text of `id`, the node id everywhere else.
    const std::string& Id() const { return _idText; }
    const std::string& VisibleId() const { return visibleId; }
    int32_t LadderId() const { return _ladderId; }
    bool IsLadder() const { return _ladderId > 0; }
    const std::vector<NodeConnectionData>& Connections() const { return _connections; }
    engine::Vec3 Position() const;

    // The neighbour of every connection, in order, duplicates kept.
    std::vector<PathNode*> GetNeighbours() const;
    // The first connection to `neighbour`; null with the error
    // "NO NEIGHBOUR FOR PATHNODE: <name>" when there is none.
    const NodeConnectionData* GetNeighbourConnection(const PathNode* neighbour) const;
    // Cached length of the first connection to `neighbour`; the largest float when none.
    float GetNeighbourDistance(const PathNode* neighbour) const;

    // Sets the id and its text together (tools and tests).
    void SetId(int32_t value);

    void DescribeFields(engine::FieldVisitor& f) override;

private:
    std::string _idText = "0";
};

} // namespace game
