// The way-point graph and its A* search: route choice, ties, one-way and
// inversed connections, what a bad id gives.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/workers/AStar.h"
#include "tests/game/workers/PathGraphSupport.h"

using namespace game;
using engine::Vec3;
using workers_test::PathBuilder;

namespace {

struct PathGraphTest : ::testing::Test {
    engine::World world;
    engine::Node* root = world.Scenes().CreateScene("Island").CreateRoot("Path");
    PathBuilder b{*root};

    std::string Route(std::string_view from, std::string_view to) {
        aStar::Graph graph(b.data->GetGraphNavigationNodes());
        std::string ids;
        for (aStar::Node* n : graph.GetShortestPathAstar(from, to)) ids += (ids.empty() ? "" : " ") + n->Id;
        return ids;
    }
};

} // namespace

TEST_F(PathGraphTest, RoutesAndTheirEdgeCases) {
    // 1 - 2 - 3 in a row, 4 a long way round from 1 to 3, 5 reachable from nobody.
    PathNode* n1 = b.Add(1, {0, 0, 0});
    PathNode* n2 = b.Add(2, {2, 0, 0});
    PathNode* n3 = b.Add(3, {4, 0, 0});
    PathNode* n4 = b.Add(4, {2, 0, 6});
    b.Add(5, {9, 0, 9});
    b.TwoWay(n1, n2);
    b.TwoWay(n2, n3);
    b.TwoWay(n1, n4);
    b.TwoWay(n4, n3);

    struct Case {
        const char* from;
        const char* to;
        const char* route;
    };
    const Case cases[] = {
        {"1", "1", "1"},     // a node to itself
        {"1", "3", "1 2 3"}, // the short way, although the long way's first edge is listed too
        {"3", "1", "3 2 1"}, // back along the same curves, inversed
        {"1", "5", "5"},     // unreachable: the end alone, not an empty list
        {"4", "2", "4 1 2"},
    };
    for (const Case& c : cases) EXPECT_EQ(Route(c.from, c.to), c.route) << c.from << " -> " << c.to;
}

TEST_F(PathGraphTest, EqualCostRoutesFollowTheOrderingRules) {
    // A diamond: 1 -> 2 -> 4 and 1 -> 3 -> 4 are the same length and the same
    // straight-line distance from the end; the connection listed first wins.
    PathNode* n1 = b.Add(1, {0, 0, 0});
    PathNode* n2 = b.Add(2, {1, 0, 1});
    PathNode* n3 = b.Add(3, {1, 0, -1});
    PathNode* n4 = b.Add(4, {2, 0, 0});
    b.OneWay(n1, n2);
    b.OneWay(n1, n3);
    b.OneWay(n2, n4);
    b.OneWay(n3, n4);
    EXPECT_EQ(Route("1", "4"), "1 2 4");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Route("1", "4"), "1 2 4") << "the same inputs give the same path";

    std::swap(n1->_connections[0], n1->_connections[1]);
    EXPECT_EQ(Route("1", "4"), "1 3 4");
}

TEST_F(PathGraphTest, OneWayConnectionsAndNeighboursOutsideTheList) {
    PathNode* n1 = b.Add(1, {0, 0, 0});
    PathNode* n2 = b.Add(2, {3, 0, 0});
    PathNode* outside = b.Add(7, {0, 0, 3}, 0, {}, false);
    b.OneWay(n1, n2);
    b.OneWay(n2, outside);
    EXPECT_EQ(Route("1", "2"), "1 2");
    EXPECT_EQ(Route("2", "1"), "1") << "drawn on node 1 only: no way back";

    aStar::NodeList nodes = b.data->GetGraphNavigationNodes();
    ASSERT_EQ(nodes.size(), 3u) << "a neighbour outside the list still becomes a node";
    EXPECT_EQ(nodes[2]->Id, "7");
    EXPECT_TRUE(nodes[2]->Connections.empty());
    EXPECT_EQ(Route("1", "7"), "1 2 7");
}

TEST_F(PathGraphTest, EdgesFollowTheirCurves) {
    PathNode* n1 = b.Add(1, {0, 0, 0});
    PathNode* n2 = b.Add(2, {0, -4, 0}, 1);
    PathNode* n3 = b.Add(3, {4, -4, 0});
    b.OneWay(n1, n2, /*drawnBackwards=*/true); // curve runs 2 -> 1, walked inversed
    PathCurve* bent = b.TwoWay(n2, n3, {{2, -2, 0}});

    aStar::Graph graph(b.data->GetGraphNavigationNodes());
    const aStar::Edge* down = graph.Find("1")->GetNeighbourEdge(graph.Find("2"));
    ASSERT_NE(down, nullptr);
    EXPECT_FLOAT_EQ(down->Length, 4.0f);
    EXPECT_FLOAT_EQ(down->Cost, 4.0f);
    const Vec3 start = down->GetPoint(0);
    EXPECT_NEAR(start.y, 0.0f, 1e-5f) << "an inversed curve is walked from its end";
    EXPECT_NEAR(down->GetPoint(1).y, -4.0f, 1e-5f);

    const aStar::Edge* across = graph.Find("2")->GetNeighbourEdge(graph.Find("3"));
    const aStar::Edge* back = graph.Find("3")->GetNeighbourEdge(graph.Find("2"));
    EXPECT_GT(across->Length, 4.0f) << "the bent curve, not the straight distance";
    EXPECT_FLOAT_EQ(across->Length, back->Length);
    EXPECT_NEAR(glm::distance(across->GetPoint(0.25f), back->GetPoint(0.75f)), 0.0f, 1e-4f);

    // Lengths are cached per connection: a later edit of the curve is not seen
    // until the length is recomputed.
    bent->curve.SetPoints({n2->Position(), n3->Position()});
    EXPECT_GT(n2->_connections[0].CalcCachedLength(), 4.5f);
    EXPECT_FLOAT_EQ(n2->_connections[0].CalcUncachedLength(), 4.0f);
    EXPECT_FLOAT_EQ(n2->GetNeighbourDistance(n3), 4.0f);
    EXPECT_EQ(n2->GetNeighbourDistance(n1), std::numeric_limits<float>::max());
}

TEST_F(PathGraphTest, LadderIdsAndLabels) {
    struct Case {
        int ladderId;
        bool isLadder;
    };
    const Case cases[] = {{0, false}, {-3, false}, {1, true}, {12, true}};
    for (const Case& c : cases) EXPECT_EQ(b.Add(100 + c.ladderId, {0, 0, 0}, c.ladderId)->IsLadder(), c.isLadder) << c.ladderId;
    EXPECT_EQ(b.Add(42, {0, 0, 0}, 0, "Office")->VisibleId(), "Office");
    EXPECT_EQ(b.data->GetPathNodesData().back()->Id(), "42");
}

TEST_F(PathGraphTest, BadIdsAndMissingConnectionsAreReported) {
    PathNode* n1 = b.Add(1, {0, 0, 0});
    PathNode* n2 = b.Add(2, {2, 0, 0});
    b.OneWay(n1, n2);
    b.OneWay(n1, n2); // a second entry to the same neighbour
    engine::LogCapture log;

    aStar::Graph graph(b.data->GetGraphNavigationNodes());
    EXPECT_EQ(graph.Nodes()[0]->Id, "2") << "a neighbour is made before the node that names it";
    const aStar::Node* first = graph.Find("1");
    ASSERT_EQ(first->Connections.size(), 2u);
    EXPECT_EQ(first->Connections[1].ConnectionData(), &n1->_connections[0]) << "both edges use the first entry";

    EXPECT_EQ(Route("1", "99"), "") << "an unknown end: empty, not a read past the list";
    EXPECT_EQ(Route("99", "1"), "");
    EXPECT_EQ(log.Count(engine::ELogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("\"99\""));

    log.Clear();
    EXPECT_EQ(n2->GetNeighbourConnection(n1), nullptr);
    EXPECT_TRUE(log.Contains("NO NEIGHBOUR FOR PATHNODE: N1", engine::ELogLevel::Error));
}
