// The ladder grows down the shaft with the digging and stops at its lower end.
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "game/workers/LadderVisual.h"
#include "tests/game/workers/BotFixture.h"

using namespace game;
using workers_test::BotFixture;

namespace {

struct LadderVisualTest : BotFixture {
    LadderVisual* ladder = nullptr;
    engine::Node* rail = nullptr;
    std::vector<engine::Node*> rungs;

    void MakeLadder() {
        engine::Node* node = island->CreateChild("Ladder");
        node->SetActive(false);
        ladder = node->AddComponent<LadderVisual>();
        container->Inject(*ladder);
        ladder->bottom = path->data->_nodes[2]; // the ladder's lower end, y -2.3
        ladder->railTopY = 1.0f;
        rail = node->CreateChild("Rail");
        ladder->rails.push_back(rail);
        for (int i = 0; i < 8; ++i) { // rungs at 0.5, 0, -0.5, ... -3
            engine::Node* rung = node->CreateChild("Rung");
            rung->SetPosition({0, 0.5f - 0.5f * float(i), 0});
            rungs.push_back(rung);
            ladder->rungs.push_back(rung);
        }
        node->SetActive(true);
    }
    int ShownRungs() const {
        int n = 0;
        for (engine::Node* r : rungs) n += r->ActiveSelf() ? 1 : 0;
        return n;
    }
    void ClearLayer() {
        std::vector<Platform*> layer = platforms->GetCurrentLayerPlatforms();
        for (Platform* p : layer) p->Destruct(true);
        Frame();
    }
};

} // namespace

TEST_F(LadderVisualTest, ReachesTheBottomOfTheLayerBeingDugAndNoFurther) {
    MakeIsland();
    MakeLadder();
    Frame();
    // Layer 0 being dug: down to its bottom at -1; rungs at 0.5, 0, -0.5 and -1.
    EXPECT_EQ(ladder->ShownLayer(), 0);
    EXPECT_EQ(ShownRungs(), 4);
    EXPECT_NEAR(rail->LocalScale().y, 2.0f, 1e-5f);
    EXPECT_NEAR(rail->Position().y, 0.0f, 1e-5f);

    ClearLayer();
    EXPECT_EQ(ladder->ShownLayer(), 1);
    EXPECT_EQ(ShownRungs(), 6); // down to -2
    EXPECT_NEAR(rail->LocalScale().y, 3.0f, 1e-5f);

    // Below the modelled layers the ladder stops half a platform under its lower end.
    ClearLayer();
    ClearLayer();
    EXPECT_GE(ladder->ShownLayer(), 3);
    EXPECT_NEAR(rail->LocalScale().y, 1.0f + 2.8f, 1e-4f);
    EXPECT_EQ(ShownRungs(), 7); // -2.5 shown, -3 below the end
}
