/*
 * Advances a point along a planned path, one UpdatePath call a frame. TryChangePathTo fills _path
 * from the graph, and the index and delta then say which edge is being walked and how far along it
 * the point is. Reaching the last node returns true; one more call is needed to end the walk,
 * clear the path and allow a new request.
 */
#include "game/workers/PathWalker.h"

#include <algorithm>

namespace game {

// The graph and the table are kept as pointers, so both must outlive the walker.
PathWalker::PathWalker(aStar::Graph& graph, const std::vector<MapNodeLevelData>* mapLevels, std::string currentNodeId,
                       float speed)
    : _graph(&graph), _currentNodeId(std::move(currentNodeId)), _speed(speed), _mapLevels(mapLevels) {}

PathWalker::PathWalker(aStar::Graph& graph, std::string currentNodeId, float speed)
    : PathWalker(graph, nullptr, std::move(currentNodeId), speed) {}

void PathWalker::StartAt(const std::string& currentNodeId) {
    // Copied before the other ids are cleared, so a caller may pass nextNode() itself.
    _currentNodeId = currentNodeId;
    _targetNodeId.clear();
    _nextNodeId.clear();
    _isMoving = false;
    _hasPath = false;
    _path.clear();
    _currentPathNodeIndex = 0;
    _currentPathDelta = 0;
    _currentPosition = {0, 0, 0};
    isPaused = false;
}

bool PathWalker::TryChangePathTo(const std::string& targetNodeId) {
    if (_isMoving) return false;
    _targetNodeId = targetNodeId;
    _graph->GetShortestPathAstar(_currentNodeId, targetNodeId, _path);
    _hasPath = true;
    _currentPathNodeIndex = 0;
    _currentPathDelta = 0;
    // An id that names no node leaves the path empty (the graph said why); the
    // walker then stays where it is and reports "nothing to walk".
    if (_path.empty()) return true;
    _currentPosition = _path[0]->Position;
    _currentNodeId = _path[0]->Id;
    // On a one-node path the next node is that same node.
    _nextNodeId = _path[std::min<size_t>(1, _path.size() - 1)]->Id;
    return true;
}

bool PathWalker::UpdatePath(float deltaTime) {
    if (isPaused) {
        // Pausing also clears the moving flag, so TryChangePathTo is accepted during a pause.
        _isMoving = false;
        return false;
    }
    _isMoving = true;
    if (!_hasPath || _path.empty()) {
        _isMoving = false;
        return true;
    }
    const int count = static_cast<int>(_path.size());
    if (count == 1) {
        _currentNodeId = _nextNodeId = _path[0]->Id;
        _currentPosition = _path[0]->Position;
        _isMoving = false;
        return true;
    }
    const int i = _currentPathNodeIndex;
    if (i < count - 1) {
        const aStar::Node* node = _path[static_cast<size_t>(i)];
        const aStar::Node* neighbour = _path[static_cast<size_t>(i + 1)];
        _currentNodeId = node->Id;
        _currentPosition = node->Position;
        const aStar::Edge* edge = node->GetNeighbourEdge(neighbour);
        // The position is set before the step is added. On an edge of length 10 with steps of 4,
        // frames show 0, 4 and 8; the fourth finds 12 and arrives. A missing edge or one of length
        // 0 is crossed at once.
        if (edge && edge->Length > _currentPathDelta) {
            _currentPosition = edge->GetPoint(_currentPathDelta / edge->Length);
            _currentPathDelta += _speed * deltaTime;
            return false;
        }
        // Distance beyond the node is dropped, so the next edge starts at its beginning.
        _currentPathDelta = 0;
        _currentNodeId = neighbour->Id;
        _nextNodeId = _path[static_cast<size_t>(std::min(i + 2, count - 1))]->Id;
        _currentPosition = neighbour->Position;
        _currentPathNodeIndex = i + 1;
        return true;
    }
    const aStar::Node* last = _path.back();
    _currentNodeId = _nextNodeId = last->Id;
    _currentPosition = last->Position;
    _isMoving = false;
    _path.clear(); // keeps its storage for the next request
    // False here, since the arrival was already reported; the call after this finds an empty path
    // and returns true.
    return false;
}

const MapNodeLevelData* PathWalker::GetNodeLevelData(const std::string& nodeId) const {
    if (!_mapLevels) return nullptr;
    for (const MapNodeLevelData& entry : *_mapLevels)
        if (entry._nodeId == nodeId) return &entry;
    return nullptr;
}

} // namespace game
