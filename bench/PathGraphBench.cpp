// One A* search on an island-sized graph (60 way points), the search a bot
// runs whenever a route starts; and one bot's walk along the found path.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "game/workers/AStar.h"
#include "game/workers/LevelPathData.h"
#include "game/workers/PathCurve.h"
#include "game/workers/PathNode.h"
#include "game/workers/PathWalker.h"

namespace {

// 60 nodes: a surface path of 12 points and four ladders of 12 points each
// down a shaft, every neighbour pair joined both ways by one slightly bent curve,
// the ladders joined at every third rung so several routes compete.
struct IslandGraph {
    engine::World world;
    engine::Node* root = world.Scenes().CreateScene("Island").CreateRoot("Path");
    game::LevelPathData* data = root->AddComponent<game::LevelPathData>();
    std::vector<game::PathNode*> nodes;

    game::PathNode* Add(const engine::Vec3& at, int ladder) {
        engine::Node* n = root->CreateChild("N");
        n->SetPosition(at);
        auto* p = n->AddComponent<game::PathNode>();
        p->SetId(static_cast<int>(nodes.size()) + 1);
        p->_ladderId = ladder;
        nodes.push_back(p);
        data->_nodes.push_back(p);
        return p;
    }
    void Join(game::PathNode* a, game::PathNode* b) {
        auto* curve = root->CreateChild("C")->AddComponent<game::PathCurve>();
        const engine::Vec3 mid = (a->Position() + b->Position()) * 0.5f + engine::Vec3{0.1f, 0, 0.1f};
        curve->curve.SetPoints({a->Position(), mid, b->Position()});
        a->_connections.push_back({});
        a->_connections.back()._node = b;
        a->_connections.back()._path = curve;
        b->_connections.push_back({});
        b->_connections.back()._node = a;
        b->_connections.back()._path = curve;
        b->_connections.back()._inversed = true;
    }

    IslandGraph() {
        std::vector<game::PathNode*> surface;
        for (int i = 0; i < 12; ++i) surface.push_back(Add({-6.0f + i, 0.5f, -8.0f + 2.0f * float(i % 3)}, 0));
        for (int i = 1; i < 12; ++i) Join(surface[size_t(i - 1)], surface[size_t(i)]);
        std::vector<std::vector<game::PathNode*>> ladders(4);
        for (int l = 0; l < 4; ++l) {
            const float x = (l % 2 ? 2.5f : -2.5f), z = (l < 2 ? 2.5f : -2.5f);
            for (int r = 0; r < 12; ++r) ladders[size_t(l)].push_back(Add({x, 0.5f - float(r), z}, l + 1));
            for (int r = 1; r < 12; ++r) Join(ladders[size_t(l)][size_t(r - 1)], ladders[size_t(l)][size_t(r)]);
            Join(surface[size_t(2 + 3 * l)], ladders[size_t(l)][0]);
        }
        for (int l = 1; l < 4; ++l)
            for (int r = 2; r < 12; r += 3) Join(ladders[size_t(l - 1)][size_t(r)], ladders[size_t(l)][size_t(r)]);
    }
};

void BM_SearchOn60Nodes(benchmark::State& state) {
    IslandGraph island;
    game::aStar::Graph graph(island.data->GetGraphNavigationNodes());
    std::vector<game::aStar::Node*> path;
    const std::string from = "1", to = "60"; // the surface's far end to the last ladder's bottom
    graph.GetShortestPathAstar(from, to, path); // warm: the open list and the path reach their size
    const long before = bench::Allocations();
    long searches = 0;
    for (auto _ : state) {
        graph.GetShortestPathAstar(from, to, path);
        benchmark::DoNotOptimize(path.data());
        ++searches;
    }
    state.counters["path_nodes"] = static_cast<double>(path.size());
    state.counters["allocs_per_search"] =
        searches ? static_cast<double>(bench::Allocations() - before) / static_cast<double>(searches) : 0.0;
}

void BM_WalkerRequestAndWalk(benchmark::State& state) {
    IslandGraph island;
    game::aStar::Graph graph(island.data->GetGraphNavigationNodes());
    game::PathWalker walker(graph, "1", 16);
    const std::string targets[2] = {"60", "1"};
    int leg = 0;
    auto walk = [&] {
        walker.TryChangePathTo(targets[leg]);
        leg ^= 1;
        while (walker.UpdatePath(1.0f / 60.0f) || walker.isInUpdate())
            if (walker.Path().empty()) break;
    };
    walk();
    walk();
    const long before = bench::Allocations();
    long walks = 0;
    for (auto _ : state) {
        walk();
        ++walks;
    }
    state.counters["allocs_per_walk"] =
        walks ? static_cast<double>(bench::Allocations() - before) / static_cast<double>(walks) : 0.0;
}

} // namespace

BENCHMARK(BM_SearchOn60Nodes);
BENCHMARK(BM_WalkerRequestAndWalk);
BENCHMARK_MAIN();
