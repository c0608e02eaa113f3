// The path walker: one node reached per frame at most, the point along the
// curve for the distance walked before the frame, pausing, refusing while walking.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "game/workers/PathWalker.h"
#include "tests/game/workers/PathGraphSupport.h"

using namespace game;
using engine::Vec3;
using workers_test::PathBuilder;

namespace {

void ExpectAt(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// 1 -16- 2 -16- 3 along x; 4 unreachable.
struct PathWalkerTest : ::testing::Test {
    engine::World world;
    engine::Node* root = world.Scenes().CreateScene("Island").CreateRoot("Path");
    PathBuilder b{*root};
    std::unique_ptr<aStar::Graph> graph;

    void SetUp() override {
        PathNode* n1 = b.Add(1, {0, 0, 0});
        PathNode* n2 = b.Add(2, {16, 0, 0});
        PathNode* n3 = b.Add(3, {32, 0, 0});
        b.Add(4, {0, 0, 50});
        b.TwoWay(n1, n2);
        b.TwoWay(n2, n3);
        graph = std::make_unique<aStar::Graph>(b.data->GetGraphNavigationNodes());
    }
};

} // namespace

TEST_F(PathWalkerTest, WalksEdgeByEdgeAndFinishesOnce) {
    PathWalker walker(*graph, "1", 16);
    EXPECT_TRUE(walker.UpdatePath(0.5f)) << "nothing to walk before any request";
    EXPECT_FALSE(walker.isInUpdate());

    ASSERT_TRUE(walker.TryChangePathTo("3"));
    EXPECT_EQ(walker.nextNode(), "2");
    // Each row: what one 0.5 s step returns and where the point then is.
    struct Step {
        bool reached;
        float x;
        const char* current;
        const char* next;
    };
    const Step steps[] = {
        {false, 0, "1", "2"},   // the point for the distance before the step: t = 0
        {false, 8, "1", "2"},   // t = 0.5
        {true, 16, "2", "3"},   // 16 walked: exactly on node 2
        {false, 16, "2", "3"},  // the next edge starts from its node
        {false, 24, "2", "3"},
        {true, 32, "3", "3"},   // arrival at the target
        {false, 32, "3", "3"},  // finishing: once
        {true, 32, "3", "3"},   // then nothing to walk, for ever
        {true, 32, "3", "3"},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        EXPECT_EQ(walker.UpdatePath(0.5f), s.reached) << "step " << i;
        ExpectAt(walker.Position(), {s.x, 0, 0});
        EXPECT_EQ(walker.currentNode(), s.current) << "step " << i;
        EXPECT_EQ(walker.nextNode(), s.next) << "step " << i;
    }
    EXPECT_FALSE(walker.isInUpdate());
    EXPECT_TRUE(walker.Path().empty());
}

TEST_F(PathWalkerTest, PausingFreezesThePointAndRefusalKeepsThePath) {
    PathWalker walker(*graph, "1", 16);
    ASSERT_TRUE(walker.TryChangePathTo("3"));
    walker.UpdatePath(0.25f);
    walker.UpdatePath(0.25f); // at 4, 8 walked
    EXPECT_TRUE(walker.isInUpdate());
    EXPECT_FALSE(walker.TryChangePathTo("1")) << "refused while walking";
    EXPECT_EQ(walker.targetNode(), "3");

    const Vec3 before = walker.Position();
    EXPECT_NEAR(before.x, 4.0f, 0.02f);
    walker.isPaused = true;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(walker.UpdatePath(0.25f));
    ExpectAt(walker.Position(), before);
    EXPECT_FALSE(walker.isInUpdate()) << "a paused walker takes requests again";

    walker.isPaused = false;
    walker.UpdatePath(0.25f);
    ExpectAt(walker.Position(), {8, 0, 0}); // continues from the same distance
}

TEST_F(PathWalkerTest, OneNodePathsCountAsReachedAtOnce) {
    struct Case {
        const char* target;
        float x, z;
    };
    // To itself, and to an unreachable node: the point jumps to the target.
    const Case cases[] = {{"1", 0, 0}, {"4", 0, 50}};
    for (const Case& c : cases) {
        PathWalker walker(*graph, "1", 16);
        ASSERT_TRUE(walker.TryChangePathTo(c.target));
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(walker.UpdatePath(0.1f)) << c.target;
        EXPECT_EQ(walker.currentNode(), c.target);
        EXPECT_EQ(walker.nextNode(), c.target);
        ExpectAt(walker.Position(), {c.x, 0, c.z});
        EXPECT_FALSE(walker.isInUpdate());
    }
}

TEST_F(PathWalkerTest, AnUnknownTargetLeavesTheWalkerStanding) {
    PathWalker walker(*graph, "2", 16);
    ASSERT_TRUE(walker.TryChangePathTo("1"));
    walker.UpdatePath(0.5f);
    engine::LogCapture log;
    walker.isPaused = true;
    walker.UpdatePath(0.5f);
    walker.isPaused = false;
    ASSERT_TRUE(walker.TryChangePathTo("nowhere"));
    EXPECT_TRUE(walker.UpdatePath(0.5f));
    EXPECT_EQ(log.Count(engine::ELogLevel::Error), 1);
}

TEST_F(PathWalkerTest, StartingOverWalksLikeANewWalker) {
    // A walker part-way along a route, paused, started over at node 3...
    PathWalker used(*graph, "1", 16);
    ASSERT_TRUE(used.TryChangePathTo("3"));
    used.UpdatePath(0.5f);
    used.UpdatePath(0.5f);
    used.isPaused = true;
    used.StartAt("3");
    // ...is the walker a fresh one at node 3 would be, step for step.
    PathWalker fresh(*graph, "3", 16);
    EXPECT_FALSE(used.isPaused);
    EXPECT_FALSE(used.isInUpdate());
    EXPECT_TRUE(used.Path().empty());
    EXPECT_EQ(used.UpdatePath(0.5f), fresh.UpdatePath(0.5f));
    ASSERT_TRUE(used.TryChangePathTo("1"));
    ASSERT_TRUE(fresh.TryChangePathTo("1"));
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(used.UpdatePath(0.5f), fresh.UpdatePath(0.5f)) << "step " << i;
        ExpectAt(used.Position(), fresh.Position());
        EXPECT_EQ(used.currentNode(), fresh.currentNode()) << "step " << i;
        EXPECT_EQ(used.nextNode(), fresh.nextNode()) << "step " << i;
        EXPECT_EQ(used.targetNode(), fresh.targetNode());
    }
}
