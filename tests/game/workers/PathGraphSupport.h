#pragma once
// Way points built by hand for the graph, walker and bot tests: nodes on a
// scene, straight (or bent) curves between them, one-way or two-way.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "game/workers/LevelPathData.h"
#include "game/workers/PathCurve.h"
#include "game/workers/PathNode.h"

namespace game::workers_test {

class PathBuilder {
public:
    explicit PathBuilder(engine::Node& root) : _root(root) {
        data = _root.AddComponent<LevelPathData>();
    }

    // A node appended to the level's list (or kept out of it with listed = false).
    PathNode* Add(int id, const engine::Vec3& at, int ladderId = 0, std::string label = {}, bool listed = true) {
        engine::Node* n = _root.CreateChild("N" + std::to_string(id));
        n->SetPosition(at);
        auto* p = n->AddComponent<PathNode>();
        p->SetId(id);
        p->_ladderId = ladderId;
        p->visibleId = std::move(label);
        if (listed) data->_nodes.push_back(p);
        return p;
    }

    // A curve through `points` (world space).
    PathCurve* Curve(std::vector<engine::Vec3> points) {
        auto* c = _root.CreateChild("Curve")->AddComponent<PathCurve>();
        c->curve.SetPoints(std::move(points));
        return c;
    }

    // from -> to along a straight curve drawn from -> to (or drawn to -> from, inversed).
    NodeConnectionData& OneWay(PathNode* from, PathNode* to, bool drawnBackwards = false) {
        PathCurve* c = drawnBackwards ? Curve({to->Position(), from->Position()}) : Curve({from->Position(), to->Position()});
        return Link(from, to, c, drawnBackwards);
    }
    // Both directions over one curve drawn a -> b (b walks it inversed).
    PathCurve* TwoWay(PathNode* a, PathNode* b, std::vector<engine::Vec3> via = {}) {
        std::vector<engine::Vec3> pts{a->Position()};
        pts.insert(pts.end(), via.begin(), via.end());
        pts.push_back(b->Position());
        PathCurve* c = Curve(std::move(pts));
        Link(a, b, c, false);
        Link(b, a, c, true);
        return c;
    }
    NodeConnectionData& Link(PathNode* from, PathNode* to, PathCurve* curve, bool inversed) {
        NodeConnectionData c;
        c._node = to;
        c._path = curve;
        c._inversed = inversed;
        from->_connections.push_back(c);
        return from->_connections.back();
    }

    LevelPathData* data = nullptr;

private:
    engine::Node& _root;
};

} // namespace game::workers_test
