#pragma once
// Each bot's own copy of the island's way-point graph and the A* search over
// it. Graphs are a few dozen nodes, so the open list is a plain vector that is
// re-sorted (stably) before every pop and node look-ups are linear: equal-cost
// routes then always come out the same, in an order a designer can predict
// (open-list insertion order first, then connection order).
//
//   aStar::Graph graph(pathData.GetGraphNavigationNodes());
//   graph.GetShortestPathAstar("3", "17", path); // path: node 3 ... node 17
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace game {

struct NodeConnectionData;

namespace aStar {

class Node;

class Edge {
public:
    // Cost = curve length x costFactor.
    Edge(float costFactor, Node* connectedNode, const NodeConnectionData* connectionData);

    float Length = 0;
    float Cost = 0;
    Node* ConnectedNode = nullptr;

    // The point `delta` (0 at this edge's start node, 1 at ConnectedNode) along
    // the connection, walking an inversed curve from its end.
    engine::Vec3 GetPoint(float delta) const;
    const NodeConnectionData* ConnectionData() const { return _connectionData; }

private:
    const NodeConnectionData* _connectionData = nullptr;
};

class Node {
public:
    Node(std::string id, const engine::Vec3& position) : Id(std::move(id)), Position(position) {}

    std::string Id;
    engine::Vec3 Position{0, 0, 0};
    // Search scratch, reset at the start of every search.
    float StraightLineDistanceToEnd = 0;
    bool Visited = false;
    Node* NearestToStart = nullptr;
    std::optional<float> MinCostToStart;
    std::vector<Edge> Connections;

    // Kept for the data layout; the search uses edge costs only.
    float Cost() const { return 1.0f; }
    float StraightLineDistanceTo(const Node& end) const { return glm::distance(Position, end.Position); }
    // The first edge leading to that very node, or null.
    const Edge* GetNeighbourEdge(const Node* neighbour) const;

    // Connections in ascending cost, equal costs in connection order. Filled by
    // the graph when it takes the node (connections do not change afterwards).
    const std::vector<const Edge*>& EdgesByCost() const { return _edgesByCost; }
    void SortEdges();

private:
    std::vector<const Edge*> _edgesByCost;
};

using NodeList = std::vector<std::unique_ptr<Node>>;

class Graph {
public:
    explicit Graph(NodeList nodes);
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    // Start to end inclusive into `path` (its storage reused). An unreachable end,
    // or an end equal to the start, gives [end]. An id that names no node gives
    // an empty path and an error: asking for one is a caller's mistake.
    void GetShortestPathAstar(std::string_view startId, std::string_view endId, std::vector<Node*>& path);
    std::vector<Node*> GetShortestPathAstar(std::string_view startId, std::string_view endId);

    // The first node with that id, or null.
    Node* Find(std::string_view id) const;
    const NodeList& Nodes() const { return _nodes; }

private:
    void AstarSearch(Node* start, Node* end);

    NodeList _nodes;
    std::vector<Node*> _openList; // reused by every search
};

} // namespace aStar
} // namespace game
