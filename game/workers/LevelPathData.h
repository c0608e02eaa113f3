#pragma once
// An island's way points, in designer order. The order matters: each ladder's
// bottom and top stand next to each other in the list, which is how the bots
// find the ladder segment at a height.
#include <vector>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "game/workers/AStar.h"

namespace game {

class PathNode;

class LevelPathData : public engine::Component {
public:
    std::vector<PathNode*> _nodes;

    const std::vector<PathNode*>& GetPathNodesData() const { return _nodes; }

    // A fresh graph copy for one caller: a node per PathNode of the list (and
    // per neighbour outside it, without outgoing edges), a directed edge per
    // connection, costing its curve length.
    aStar::NodeList GetGraphNavigationNodes() const;

    void DescribeFields(engine::FieldVisitor& f) override;
};

} // namespace game
