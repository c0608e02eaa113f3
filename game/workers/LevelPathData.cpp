/*
 * Turns the authored way points into a graph that one caller owns. Each listed PathNode has its
 * connections turned into edges, and AddOrCreateNode makes sure one id yields one graph node,
 * whether it is first met as a neighbour or in the list itself.
 */
#include "game/workers/LevelPathData.h"

#include "engine/core/Log.h"
#include "game/workers/PathNode.h"

namespace game {

namespace {

// Returns a plain pointer that edges may keep: the list holds unique_ptrs, so its growth moves the
// owners but not the nodes.
aStar::Node* AddOrCreateNode(aStar::NodeList& result, const PathNode& p) {
    for (auto& node : result)
        if (node->Id == p.Id()) return node.get();
    result.push_back(std::make_unique<aStar::Node>(p.Id(), p.Position()));
    return result.back().get();
}

} // namespace

aStar::NodeList LevelPathData::GetGraphNavigationNodes() const {
    aStar::NodeList result;
    result.reserve(_nodes.size());
    for (const PathNode* v : _nodes) {
        if (!v) continue; // a dangling reference was reported when the scene loaded
        std::vector<aStar::Edge> edges;
        edges.reserve(v->Connections().size());
        for (const PathNode* n : v->GetNeighbours()) {
            if (!n) {
                engine::Log::Error("LevelPathData: a connection of node " + v->Id() + " (" + v->GetNode().Name() +
                                       ") names no node; skipped",
                                   this);
                continue;
            }
            const NodeConnectionData* connection = v->GetNeighbourConnection(n);
            if (!connection) continue;
            aStar::Node* target = AddOrCreateNode(result, *n);
            edges.emplace_back(1.0f, target, connection);
        }
        // The node may already exist as an earlier node's target, still without edges; this fills
        // it in. For 1 and 2 linked both ways, handling 1 creates 2 first, and 2 gets its own
        // edges on its turn.
        AddOrCreateNode(result, *v)->Connections = std::move(edges);
    }
    return result;
}

void LevelPathData::DescribeFields(engine::FieldVisitor& f) { f("nodes", _nodes); }

} // namespace game
