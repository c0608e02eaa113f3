/*
 * Finds the cheapest route between two way points by A* and hands it back as node pointers. The
 * constructor sorts each node's edges by cost; a search then resets the scratch fields in the
 * nodes, lets AstarSearch fill in costs and predecessor links, and walks those links back from the
 * end. Because that scratch and the open list belong to the graph, one graph can run only one
 * search at a time.
 */
#include "game/workers/AStar.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/workers/PathNode.h"

namespace game::aStar {

Edge::Edge(float costFactor, Node* connectedNode, const NodeConnectionData* connectionData)
    : ConnectedNode(connectedNode), _connectionData(connectionData) {
    Length = connectionData ? connectionData->CalcCachedLength() : 0.0f;
    Cost = Length * costFactor;
}

engine::Vec3 Edge::GetPoint(float delta) const {
    if (!_connectionData) return ConnectedNode ? ConnectedNode->Position : engine::Vec3{0, 0, 0};
    // For an inversed connection, delta 0.25 reads the curve at 0.75, so callers can count from
    // this edge's own start node.
    return _connectionData->CurvePoint(_connectionData->isInversed() ? 1.0f - delta : delta);
}

const Edge* Node::GetNeighbourEdge(const Node* neighbour) const {
    for (const Edge& e : Connections)
        if (e.ConnectedNode == neighbour) return &e;
    return nullptr;
}

void Node::SortEdges() {
    _edgesByCost.clear();
    for (const Edge& e : Connections) _edgesByCost.push_back(&e);
    std::stable_sort(_edgesByCost.begin(), _edgesByCost.end(),
                     [](const Edge* a, const Edge* b) { return a->Cost < b->Cost; });
}

Graph::Graph(NodeList nodes) : _nodes(std::move(nodes)) {
    // SortEdges stores pointers into Connections, so adding or removing a connection after this
    // leaves them dangling until the node is sorted again.
    for (auto& node : _nodes) node->SortEdges();
    _openList.reserve(_nodes.size());
}

Node* Graph::Find(std::string_view id) const {
    for (const auto& node : _nodes)
        if (node->Id == id) return node.get();
    return nullptr;
}

std::vector<Node*> Graph::GetShortestPathAstar(std::string_view startId, std::string_view endId) {
    std::vector<Node*> path;
    GetShortestPathAstar(startId, endId, path);
    return path;
}

void Graph::GetShortestPathAstar(std::string_view startId, std::string_view endId, std::vector<Node*>& path) {
    path.clear();
    Node* start = Find(startId);
    Node* end = Find(endId);
    if (!start || !end) {
        engine::Log::Error("Graph: no path from \"" + std::string(startId) + "\" to \"" + std::string(endId) +
                           "\": " + (start ? "the end" : "the start") + " names no node of the graph");
        return;
    }
    for (auto& node : _nodes) {
        node->StraightLineDistanceToEnd = node->StraightLineDistanceTo(*end);
        node->NearestToStart = nullptr;
        node->Visited = false;
        node->MinCostToStart.reset();
    }
    AstarSearch(start, end);
    // A path visits each node at most once: one allocation the first time, none after.
    path.reserve(_nodes.size() + 1);
    // The links run from end to start, hence the reverse below. The start's link stays null and
    // ends the walk.
    for (Node* n = end; n; n = n->NearestToStart) {
        path.push_back(n);
        if (path.size() > _nodes.size()) break; // predecessor links never loop; guard anyway
    }
    std::reverse(path.begin(), path.end());
}

void Graph::AstarSearch(Node* start, Node* end) {
    start->MinCostToStart = 0.0f;
    _openList.clear();
    _openList.push_back(start);
    // Dereferencing the optional is valid because a node gets its cost before it enters the open
    // list.
    const auto key = [](const Node* n) { return *n->MinCostToStart + n->StraightLineDistanceToEnd; };
    while (!_openList.empty()) {
        // Stable insertion sort: the list is short and nearly sorted, and it
        // needs no buffer (std::stable_sort may allocate one per call).
        for (size_t i = 1; i < _openList.size(); ++i) {
            Node* moving = _openList[i];
            const float k = key(moving);
            size_t j = i;
            // The strict comparison leaves nodes with equal keys in the order they were inserted.
            for (; j > 0 && key(_openList[j - 1]) > k; --j) _openList[j] = _openList[j - 1];
            _openList[j] = moving;
        }
        Node* current = _openList.front();
        _openList.erase(_openList.begin());
        for (const Edge* edge : current->EdgesByCost()) {
            Node* child = edge->ConnectedNode;
            if (!child || child->Visited) continue;
            const float cost = *current->MinCostToStart + edge->Cost;
            if (!child->MinCostToStart || cost < *child->MinCostToStart) {
                child->MinCostToStart = cost;
                child->NearestToStart = current;
                // A child already waiting just gets its lower cost; the sort before the next pop
                // moves it forward.
                if (std::find(_openList.begin(), _openList.end(), child) == _openList.end())
                    _openList.push_back(child);
            }
        }
        current->Visited = true;
        // The search stops when the end is popped, not when it is first reached, since a node
        // still waiting may offer a cheaper way in.
        if (current == end) return;
    }
}

} // namespace game::aStar
