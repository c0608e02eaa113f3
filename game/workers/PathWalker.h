#pragma once
// Walks a virtual point along a path of the bot's graph, edge by edge along the
// connection curves at a constant speed. It moves nothing in the scene: the bot
// chases Position() with its body and pauses the walker when it lags.
//
//   PathWalker walker(graph, "1", 16);
//   walker.TryChangePathTo("9");          // refused while walking
//   bool reached = walker.UpdatePath(dt); // true when a node was just reached
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/workers/AStar.h"

namespace game {

// A table of node ids and their neighbours that a walker may carry; nothing
// in the game fills or reads it.
struct MapNodeLevelData {
    std::string _nodeId;
    std::vector<std::string> _neighbours;

    const std::string& id() const { return _nodeId; }
    const std::vector<std::string>& neighbours() const { return _neighbours; }
};

class PathWalker {
public:
    PathWalker(aStar::Graph& graph, const std::vector<MapNodeLevelData>* mapLevels, std::string currentNodeId,
               float speed);
    PathWalker(aStar::Graph& graph, std::string currentNodeId, float speed);

    // Starts over at a node, as a new walker on the same graph at the same
    // speed would, keeping the path's storage (a bot walks many routes).
    void StartAt(const std::string& currentNodeId);
    // Plans from the current node; false, changing nothing, while walking.
    bool TryChangePathTo(const std::string& targetNodeId);
    // One frame. True when a node was just reached or there is nothing to walk.
    bool UpdatePath(float deltaTime);
    const MapNodeLevelData* GetNodeLevelData(const std::string& nodeId) const;

    const std::string& currentNode() const { return _currentNodeId; }
    const std::string& nextNode() const { return _nextNodeId; }
    const std::string& targetNode() const { return _targetNodeId; }
    bool isInUpdate() const { return _isMoving; }
    const engine::Vec3& Position() const { return _currentPosition; }
    float Speed() const { return _speed; }
    // The nodes being walked (empty once finished, and before any request).
    const std::vector<aStar::Node*>& Path() const { return _path; }

    bool isPaused = false;

private:
    aStar::Graph* _graph;
    std::string _currentNodeId;
    std::string _targetNodeId;
    std::string _nextNodeId;
    bool _isMoving = false;
    float _speed = 0;
    // Null until the first request is told apart from an empty, finished path.
    bool _hasPath = false;
    std::vector<aStar::Node*> _path;
    int _currentPathNodeIndex = 0;
    float _currentPathDelta = 0;
    engine::Vec3 _currentPosition{0, 0, 0};
    const std::vector<MapNodeLevelData>* _mapLevels = nullptr;
};

} // namespace game
