/*
 * Follows a platform through its life: waiting as solid ground, active as a trigger, broken into
 * pieces, and back in the pool for the next use. The fixture generates a small dig with a grass
 * layer that is active and a gold layer that waits below it, and the tests drive one platform of
 * either by Init, Activate and Destruct while they advance the world's time. Since platforms are
 * reused, many checks make sure that a fade, a delayed switch-off or moved pieces from one life do
 * not show in the next.
 */
#include "game/world/Platform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/PlatformsController.h"
#include "game/world/PlatformsLayer.h"
#include "game/world/drop/BaseDropItem.h"
#include "tests/game/world/WorldFixture.h"

namespace game::world_test {
namespace {

// Every material drops a crystal, so every platform carries an item.
constexpr const char* kCrystalsEverywhere = R"({ "type": "PlatformsDropConfig", "dropItemsDatas": [
  { "PlatformMaterialType": "Grass", "ItemsWeights": [ { "DropItemType": "Crystal", "Weight": 1 } ] },
  { "PlatformMaterialType": "Gold",  "ItemsWeights": [ { "DropItemType": "Crystal", "Weight": 1 } ] } ] })";

// Layer 0 grass, layer 1 gold.
constexpr const char* kGrassThenGold = R"({
  "type": "LevelPlatformsConfig",
  "dropTypeMaterial": [
    { "MaterialType": "Grass", "ActiveMaterial": "world-platform-grass-active",
      "InactiveMaterial": "world-platform-grass-inactive",
      "ActiveDropMaterial": "world-drop-sleep-grass-active", "InactiveDropMaterial": "world-drop-sleep-grass-inactive" },
    { "MaterialType": "Gold", "ActiveMaterial": "world-platform-gold-active",
      "InactiveMaterial": "world-platform-gold-inactive",
      "ActiveDropMaterial": "world-drop-sleep-gold-active", "InactiveDropMaterial": "world-drop-sleep-gold-inactive" }
  ],
  "layerMaterials": ["Grass", "Gold"],
  "tiersData": [ { "StartLayerIdx": 0, "Tier": 0 } ]
})";

// Records the events of one platform in order.
struct EventLog {
    // The strings stand in the order the callbacks ran, so a comparison checks the order of events
    // as well as their number.
    std::vector<std::string> entries;
    void Destructed(Platform*) { entries.push_back("destructed"); }
    void TriggerDisabled(Platform*) { entries.push_back("trigger off"); }
};

class PlatformTest : public WorldFixture {
protected:
    void SetUp() override {
        AddAsset<LevelPlatformsConfig>("test-grass-then-gold", kGrassThenGold);
        const auto& crystals = AddAsset<PlatformsDropConfig>("test-crystals", kCrystalsEverywhere);
        // The bound is 2 high around y = -1, so it reaches from ground height down to -2. The
        // tests need both a first and a second layer from it.
        controller = &MakeController({{{2, 2, 2}, {0, -1, 0}}}, "test-grass-then-gold");
        // The pool and the drop table have to be in place before generation, because the platforms
        // already carry their items when it returns.
        controller->SetServices(&bus, pool, &crystals);
        controller->StartGeneration(0);
        // These pointers stay usable after a break, as the platform goes back to the pool and is
        // not deleted.
        active = controller->Layers()[0]->Platforms()[0];
        waiting = controller->Layers()[1]->Platforms()[0];
    }

    // Only events after this call are recorded, so a test can prepare a platform first and then
    // watch what follows.
    void Watch(Platform& p) {
        p.OnDestructed.Subscribe<&EventLog::Destructed>(&events);
        p.OnTriggerDisabled.Subscribe<&EventLog::TriggerDisabled>(&events);
    }

    // Asks the renderer for the colour it ends up with, because during the fade this differs from
    // the base colour of the material.
    static engine::Color BlockColor(const Platform& p) {
        return p.solidCubeMeshRenderer->ResolvedColor(engine::MaterialProperty::BaseColor);
    }
    const engine::Material& MaterialOf(const std::string& key) { return catalogue->Get<engine::Material>(key); }

    PlatformsController* controller = nullptr;
    Platform* active = nullptr;
    Platform* waiting = nullptr;
    EventLog events;
};

// Colours that come out of a fade carry rounding errors, so each channel is compared with a small
// tolerance.
void ExpectColor(const engine::Color& a, const engine::Color& b) {
    EXPECT_NEAR(a.r, b.r, 1e-4f);
    EXPECT_NEAR(a.g, b.g, 1e-4f);
    EXPECT_NEAR(a.b, b.b, 1e-4f);
    EXPECT_NEAR(a.a, b.a, 1e-4f);
}

TEST_F(PlatformTest, WaitingPlatformIsSolidGroundAndActiveOneIsATrigger) {
    EXPECT_FALSE(waiting->IsActive());
    EXPECT_FALSE(waiting->TriggerIsActive());
    EXPECT_FALSE(waiting->TriggerIsTrulyActive());
    EXPECT_TRUE(waiting->landCollider->Enabled());
    ExpectColor(BlockColor(*waiting), MaterialOf("world-platform-gold-inactive").baseColor);

    EXPECT_TRUE(active->IsActive());
    EXPECT_TRUE(active->TriggerIsTrulyActive());
    // The two colliders swap roles: the land collider carries things while the platform waits, and
    // once active the platform is only felt through its trigger.
    EXPECT_FALSE(active->landCollider->Enabled());
}

TEST_F(PlatformTest, ActiveBlockFadesFromWhiteIntoItsColourWhilePiecesTakeItAtOnce) {
    const engine::Color target = MaterialOf("world-platform-grass-active").baseColor;
    ExpectColor(BlockColor(*active), engine::Color::White());
    // A platform holds several sets of pieces, and FractureVariant is the index of the one this
    // life will show.
    const auto& pieces = active->_fracturedObjects[static_cast<size_t>(active->FractureVariant())].pieceMeshRenderers;
    ASSERT_FALSE(pieces.empty());
    ExpectColor(pieces[0]->ResolvedColor(engine::MaterialProperty::BaseColor), target);
    EXPECT_EQ(pieces[0]->SharedMaterial(), &MaterialOf("world-platform-grass-active"));

    // After 0.1 seconds the colour lies between white and the target. At 0.6 seconds in total the
    // fade is over.
    world.Advance(0.1f);
    const engine::Color mid = BlockColor(*active);
    EXPECT_LT(mid.g, 1.0f);
    EXPECT_GT(mid.r, target.r);
    world.Advance(0.5f);
    ExpectColor(BlockColor(*active), target);
}

TEST_F(PlatformTest, FadeFromAShortEarlierLifeDoesNotPaintOverTheNextLook) {
    active->Destruct(true); // back in the pool at once, its fade still running
    active->Init(EPlatformMaterialType::Gold, EDropItemType::None, 1, {});
    // The wait is as long as a full fade, so a grass fade left running would have painted over the
    // gold by now.
    world.Advance(0.6f);
    ExpectColor(BlockColor(*active), MaterialOf("world-platform-gold-inactive").baseColor);
}

TEST_F(PlatformTest, DustShowsForGoldAndCrystalOnly) {
    EXPECT_FALSE(active->dustFX->ActiveSelf()); // grass
    EXPECT_TRUE(waiting->dustFX->ActiveSelf()); // gold
    waiting->Init(EPlatformMaterialType::Crystal, EDropItemType::None, 1, {});
    EXPECT_TRUE(waiting->dustFX->ActiveSelf());
    // Init runs again on a platform whose dust is already showing, so it has to switch the dust
    // off as well as on.
    waiting->Init(EPlatformMaterialType::Rock, EDropItemType::None, 1, {});
    EXPECT_FALSE(waiting->dustFX->ActiveSelf());
}

TEST_F(PlatformTest, ImmediateDestructionRaisesBothEventsInOneCall) {
    Watch(*active);
    active->Destruct(true);
    EXPECT_EQ(events.entries, (std::vector<std::string>{"destructed", "trigger off"}));
    EXPECT_FALSE(active->IsActive());
    EXPECT_FALSE(active->TriggerIsActive());
    EXPECT_TRUE(active->isFreeInPool); // the layer handed it straight back
}

TEST_F(PlatformTest, DelayedSwitchOffRunsInRealTimeEvenWhenTheGameIsPaused) {
    Watch(*active);
    // At time scale 0 the game time stands still, yet Advance still moves real time, which is what
    // the switch-off counts.
    world.GetTime().SetTimeScale(0);
    active->Destruct(false);
    EXPECT_EQ(events.entries, (std::vector<std::string>{"destructed"}));
    EXPECT_TRUE(active->TriggerIsTrulyActive()); // still felt by whatever touches it
    // The two steps bracket the delay: nothing has happened at 0.65 seconds, and the trigger is
    // off by 0.70.
    world.Advance(0.65f);
    EXPECT_EQ(events.entries.size(), 1u);
    world.Advance(0.05f);
    EXPECT_EQ(events.entries, (std::vector<std::string>{"destructed", "trigger off"}));
    EXPECT_TRUE(active->isFreeInPool);
}

TEST_F(PlatformTest, BreakingShowsOnePieceVariantAndSetsDestructed) {
    active->Destruct(false);
    EXPECT_FALSE(active->solidCubeMeshRenderer->GetNode().ActiveSelf());
    for (size_t i = 0; i < active->_fracturedObjects.size(); ++i) {
        const PlatformFracturedData& v = active->_fracturedObjects[i];
        const bool chosen = static_cast<int>(i) == active->FractureVariant();
        // The loop visits all variants, so one left visible or animated beside the chosen one
        // would fail here.
        EXPECT_EQ(v.parent->ActiveSelf(), chosen);
        ASSERT_NE(v.animator, nullptr);
        EXPECT_EQ(v.animator->GetBool(PlatformFracturedData::DESTRUCTED_ANIM), chosen);
    }
}

TEST_F(PlatformTest, SwitchOffFromAnEarlierLifeNeverReachesTheNextOne) {
    // A second break replaces the stored handle; re-initialising and activating
    // kills only that one, so the first would land in the new life.
    Platform* p = controller->Layers()[0]->Platforms()[1];
    p->Destruct(false);
    p->Destruct(false);
    p->Init(EPlatformMaterialType::Grass, EDropItemType::None, 0, {});
    p->Activate();
    Watch(*p);
    // One second is well past the switch-off delay, so a call left over from either break would
    // have fired within it.
    world.Advance(1.0f);
    EXPECT_TRUE(events.entries.empty());
    EXPECT_TRUE(p->TriggerIsTrulyActive());
    EXPECT_TRUE(p->IsActive());
}

TEST_F(PlatformTest, CarriedItemLiesWithinHalfAUnitOfTheCentreAtThePlatformsHeight) {
    for (PlatformsLayer* layer : controller->Layers()) {
        for (Platform* p : layer->Platforms()) {
            BaseDropItem* item = p->DropItem();
            ASSERT_NE(item, nullptr);
            const engine::Vec3 d = item->GetNode().Position() - p->Position();
            // The distance is measured in the ground plane and the limit is a circle: an offset of
            // 0.4 on both axes is about 0.57 and would fail. The small extra allows for rounding.
            EXPECT_LE(std::hypot(d.x, d.z), 0.5f + 1e-5f);
            EXPECT_FLOAT_EQ(d.y, 0.0f);
            EXPECT_TRUE(item->IsSleeping());
        }
    }
}

TEST_F(PlatformTest, ItemSleepsWithTheLayersDropLookAndWakesWhenThePlatformBreaks) {
    // The sleeping item takes the drop material of its layer's state, inactive for the waiting one
    // and active for the open one. Comparing addresses proves it is the catalogue's own material.
    EXPECT_EQ(waiting->DropItem()->SleepMaterial(), &MaterialOf("world-drop-sleep-gold-inactive"));
    EXPECT_EQ(active->DropItem()->SleepMaterial(), &MaterialOf("world-drop-sleep-grass-active"));
    BaseDropItem* item = active->DropItem();
    active->Destruct(false);
    EXPECT_FALSE(item->IsSleeping());
    EXPECT_TRUE(item->trigger->Enabled());
}

TEST_F(PlatformTest, PlatformWithoutItemDoesNothingItemRelated) {
    // Generation gave this platform a crystal, so Init without an item also has to let go of the
    // earlier one. The calls after it must all cope with having no item.
    waiting->Init(EPlatformMaterialType::Grass, EDropItemType::None, 1, {});
    EXPECT_EQ(waiting->DropItem(), nullptr);
    waiting->TryUpdateDropItemPosition();
    waiting->Activate();
    waiting->Destruct(true);
    EXPECT_EQ(waiting->DropItem(), nullptr);
}

// What a worker bot reads before digging: a broken platform keeps a truly
// active trigger until its switch-off, then sits free in the pool.
TEST_F(PlatformTest, BotSeesABrokenPlatformAsDiggableOnlyUntilItIsBackInThePool) {
    EXPECT_FALSE(active->isFreeInPool);
    active->Destruct(false);
    EXPECT_FALSE(active->IsActive());
    EXPECT_TRUE(active->TriggerIsTrulyActive());
    EXPECT_FALSE(active->isFreeInPool);
    // The wait passes the switch-off, which ends the trigger and returns the platform to the pool.
    world.Advance(1.0f);
    EXPECT_FALSE(active->TriggerIsTrulyActive());
    EXPECT_TRUE(active->isFreeInPool);
    EXPECT_FALSE(active->GetNode().ActiveSelf());
}

TEST_F(PlatformTest, BrokenPiecesFlyApartAndShrinkThenComeBackForTheNextLife) {
    active->Destruct(false);
    const PlatformFracturedData& v = active->_fracturedObjects[static_cast<size_t>(active->FractureVariant())];
    engine::Node& piece = *v.parent->Child(0);
    // The rest position is read before any time has passed, while the piece has not yet moved.
    const engine::Vec3 rest = piece.LocalPosition();
    world.Advance(0.3f);
    EXPECT_GT(glm::length(piece.LocalPosition() - rest), 0.2f);
    // This makes 0.55 seconds since the break, still short of the switch-off, so the pieces have
    // shrunk away before the platform vanishes.
    world.Advance(0.25f);
    EXPECT_LT(piece.LocalScale().x, 0.05f); // gone before the trigger switches off
    // Back in the pool the pieces are in place again, and the next life hides them.
    world.Advance(0.5f);
    ASSERT_TRUE(active->isFreeInPool);
    EXPECT_EQ(piece.LocalPosition(), rest);
    EXPECT_EQ(piece.LocalScale(), engine::Vec3(1, 1, 1));
    active->Init(EPlatformMaterialType::Grass, EDropItemType::None, 0, {});
    // v is still the variant of the broken life. Init has to hide it and reset its animation flag,
    // or old pieces would show inside the new solid block.
    EXPECT_FALSE(v.parent->ActiveSelf());
    EXPECT_FALSE(v.animator->GetBool(PlatformFracturedData::DESTRUCTED_ANIM));
}

} // namespace
} // namespace game::world_test
