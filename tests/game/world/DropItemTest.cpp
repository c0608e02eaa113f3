#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/Prefab.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/drop/CurrencyDropItem.h"
#include "game/world/drop/ResourceDropItem.h"
#include "tests/game/world/TestCollector.h"
#include "tests/game/world/WorldFixture.h"

namespace game::world_test {
namespace {

class DropItemTest : public WorldFixture {
protected:
    template <class T = ResourceDropItem> T* Item(const std::string& key, const engine::Vec3& at) {
        T* item = pool->GetOrCreate<T>(PrefabOf(key), island);
        item->Init();
        item->GetNode().SetPosition(at);
        return item;
    }
    TestCollector& Collector(int capacity, ECharacterType type = ECharacterType::PlayerCar,
                             const engine::Vec3& at = {5, 0, 0}) {
        engine::Node* n = island->CreateChild("Collector");
        n->SetPosition(at);
        auto* c = n->AddComponent<TestCollector>(type);
        c->Build(capacity);
        return *c;
    }
    static bool Awake(const BaseDropItem& item) { return item.animator->GetBool(BaseDropItem::EnabledKey); }
    static float Horizontal(const engine::Vec3& a, const engine::Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

// Who a dropped item's pickup sphere meets, with the game's own layers: the car
// and a bot's feeler, which collect it; never the ground, a platform's trigger or
// another pickup sphere, which a heap of items in the pit would otherwise pair
// with every step for nothing. The item's solid still lies on the ground.
TEST_F(DropItemTest, APickupSphereMeetsOnlyWhatCollectsIt) {
    const auto* settings = catalogue->TryGet<engine::PhysicsSettings>("physics-settings");
    ASSERT_NE(settings, nullptr);
    const engine::LayerCollisionMatrix m = settings->Matrix();
    // Layers of a template's trigger (or solid) colliders.
    auto layersOf = [&](const std::string& key, bool triggers) {
        std::vector<int> layers;
        std::unique_ptr<engine::Node> root = PrefabOf(key).Build();
        std::function<void(engine::Node&)> visit = [&](engine::Node& n) {
            for (auto& c : n.Components())
                if (auto* collider = dynamic_cast<engine::Collider*>(c.get()); collider && collider->IsTrigger() == triggers)
                    layers.push_back(n.Layer());
            for (engine::Node* child : n.Children()) visit(*child);
        };
        if (root) visit(*root);
        return layers;
    };
    const std::vector<int> carSolids = layersOf("drill-car", false), botFeelers = layersOf("bot-dottie", true);
    const std::vector<int> ground = layersOf("platform", false), platformTriggers = layersOf("platform", true);
    ASSERT_FALSE(carSolids.empty());
    ASSERT_FALSE(botFeelers.empty());
    ASSERT_FALSE(ground.empty());
    ASSERT_FALSE(platformTriggers.empty());
    for (const char* key : {"drop-item-coin", "drop-item-crystal", "drop-item-default", "drop-item-gem"}) {
        SCOPED_TRACE(key);
        const std::vector<int> pickups = layersOf(key, true), solids = layersOf(key, false);
        ASSERT_EQ(pickups.size(), 1u);
        ASSERT_FALSE(solids.empty());
        const int pickup = pickups[0];
        for (int layer : carSolids) EXPECT_TRUE(m.Collides(pickup, layer)) << "car layer " << layer;
        for (int layer : botFeelers) EXPECT_TRUE(m.Collides(pickup, layer)) << "bot feeler layer " << layer;
        for (int layer : ground) EXPECT_FALSE(m.Collides(pickup, layer)) << "ground layer " << layer;
        for (int layer : platformTriggers) EXPECT_FALSE(m.Collides(pickup, layer)) << "platform trigger layer " << layer;
        EXPECT_FALSE(m.Collides(pickup, pickup));
        for (int solid : solids)
            for (int layer : ground) EXPECT_TRUE(m.Collides(solid, layer)) << "item solid on " << solid;
    }
}

TEST_F(DropItemTest, HopLandsNearTheSpotBelowThenLiesAwakeAndDynamic) {
    Floor(-2.0f);
    ResourceDropItem* item = Item("drop-item-crystal", {1, 0, 1});
    EXPECT_TRUE(item->IsSleeping());
    EXPECT_FALSE(item->trigger->Enabled());
    item->DropOnGround();
    EXPECT_FALSE(item->IsSleeping());
    EXPECT_TRUE(item->trigger->Enabled()); // collectable in flight already
    EXPECT_TRUE(item->rigidbody->IsKinematic());
    EXPECT_FALSE(Awake(*item));

    world.Advance(item->dropDuration + 0.05f);
    EXPECT_TRUE(Awake(*item));
    EXPECT_FALSE(item->rigidbody->IsKinematic());
    EXPECT_TRUE(item->rigidbody->UseGravity());
    const engine::Vec3 at = item->GetNode().Position();
    EXPECT_LE(Horizontal(at, {1, 0, 1}), 0.75f + 0.05f);
    EXPECT_NEAR(at.y, -2.0f, 0.3f);
}

TEST_F(DropItemTest, WithoutAFloorBelowTheItemStaysWhereItSleptAwakeAndCollectable) {
    ResourceDropItem* item = Item("drop-item-crystal", {0, 0, 0});
    item->DropOnGround();
    world.Advance(1.0f);
    EXPECT_EQ(item->GetNode().Position(), engine::Vec3(0, 0, 0));
    EXPECT_FALSE(item->IsSleeping());
    EXPECT_TRUE(item->trigger->Enabled());
}

TEST_F(DropItemTest, ItemHitInMidHopFliesStraightIntoTheTrunk) {
    Floor(-2.0f);
    TestCollector& car = Collector(5);
    ResourceDropItem* item = Item("drop-item-crystal", {0, 0, 0});
    item->DropOnGround();
    world.Advance(item->dropDuration * 0.4f);
    item->ProcessTriggerInventoryCollector(car);
    EXPECT_TRUE(item->IsInCar());
    EXPECT_FALSE(item->trigger->Enabled());
    world.Advance(1.0f);
    EXPECT_EQ(item->GetNode().Parent(), &car.GetTrunkTransform());
    EXPECT_TRUE(item->rigidbody->IsKinematic()); // the hop's landing step never ran
    EXPECT_FALSE(Awake(*item));
    const engine::Vec3 slot = car.grid->GetTargetPosition(0);
    EXPECT_NEAR(glm::length(item->GetNode().Position() - slot), 0.0f, 1e-4f);
    EXPECT_EQ(vibration.light, 1);
}

TEST_F(DropItemTest, TwoItemsCollectedInOneFrameTakeConsecutiveSlots) {
    TestCollector& car = Collector(5);
    ResourceDropItem* a = Item("drop-item-crystal", {0, 0, 0});
    ResourceDropItem* b = Item("drop-item-default", {1, 0, 0});
    a->DropOnGround();
    b->DropOnGround();
    a->ProcessTriggerInventoryCollector(car);
    b->ProcessTriggerInventoryCollector(car);
    EXPECT_EQ(signals.entries, (std::vector<std::string>{"count 1", "count 2"}));
    world.Advance(1.0f);
    EXPECT_NEAR(glm::length(a->GetNode().Position() - car.grid->GetTargetPosition(0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(b->GetNode().Position() - car.grid->GetTargetPosition(1)), 0.0f, 1e-4f);
    EXPECT_EQ(car.inventory->Items, (std::vector<ResourceDropItem*>{a, b}));
}

TEST_F(DropItemTest, ItemFollowsTheCollectorWhileFlying) {
    TestCollector& car = Collector(5);
    ResourceDropItem* item = Item("drop-item-crystal", {0, 0, 0});
    item->DropOnGround();
    item->ProcessTriggerInventoryCollector(car);
    world.Advance(0.1f);
    car.GetNode().Translate({10, 0, 0});
    world.Advance(1.0f);
    EXPECT_NEAR(glm::length(item->GetNode().Position() - car.grid->GetTargetPosition(0)), 0.0f, 1e-4f);
}

TEST_F(DropItemTest, FullTrunkLeavesTheItemLyingUntilSpaceFreesUp) {
    TestCollector& car = Collector(1);
    ResourceDropItem* first = Item("drop-item-crystal", {0, 0, 0});
    ResourceDropItem* second = Item("drop-item-crystal", {1, 0, 0});
    first->DropOnGround();
    second->DropOnGround();
    first->ProcessTriggerInventoryCollector(car);
    second->ProcessTriggerInventoryCollector(car);
    EXPECT_FALSE(second->IsInCar());
    EXPECT_TRUE(second->trigger->Enabled());
    EXPECT_EQ(second->GetNode().Parent(), island);
    EXPECT_EQ(signals.entries, (std::vector<std::string>{"count 1", "full"}));

    world.Advance(1.0f);
    EXPECT_EQ(car.inventory->Pop(), first);
    second->ProcessTriggerInventoryCollector(car);
    EXPECT_TRUE(second->IsInCar());
    EXPECT_EQ(signals.entries, (std::vector<std::string>{"count 1", "full", "count 0", "count 1", "full"}));
}

TEST_F(DropItemTest, DropOnGroundDoesNothingForAnItemInATrunk) {
    TestCollector& car = Collector(5);
    ResourceDropItem* item = Item("drop-item-crystal", {0, 0, 0});
    item->DropOnGround();
    item->ProcessTriggerInventoryCollector(car);
    world.Advance(1.0f);
    const engine::Vec3 before = item->GetNode().Position();
    item->DropOnGround();
    world.Advance(1.0f);
    EXPECT_EQ(item->GetNode().Position(), before);
    EXPECT_FALSE(item->trigger->Enabled());
    EXPECT_EQ(item->GetNode().Parent(), &car.GetTrunkTransform());
}

TEST_F(DropItemTest, OnlyItemsTakenFromATrunkFlyToTheFactory) {
    engine::Node* factory = island->CreateChild("Factory");
    factory->SetPosition({-5, 0, 0});
    const engine::Vec3 hopper{-5, 2, 1};
    int arrived = 0;
    ResourceDropItem* loose = Item("drop-item-crystal", {0, 0, 0});
    loose->DropToFactory(*factory, hopper, [&] { ++arrived; });
    world.Advance(2.0f);
    EXPECT_EQ(arrived, 0);
    EXPECT_EQ(loose->GetNode().Parent(), island);

    TestCollector& car = Collector(5);
    ResourceDropItem* item = Item("drop-item-crystal", {0, 0, 0});
    item->DropOnGround();
    item->ProcessTriggerInventoryCollector(car);
    world.Advance(1.0f);
    ASSERT_EQ(car.inventory->Pop(), item);
    item->DropToFactory(*factory, hopper, [&] { ++arrived; });
    world.Advance(item->dropToFactoryDuration * 0.5f);
    EXPECT_EQ(arrived, 0);
    world.Advance(item->dropToFactoryDuration);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(item->GetNode().Parent(), factory);
    EXPECT_NEAR(glm::length(item->GetNode().Position() - hopper), 0.0f, 1e-4f);
}

TEST_F(DropItemTest, LyingItemBobsAndTurnsAndKeepsStillOnceCollected) {
    Floor(-2.0f);
    ResourceDropItem* item = Item("drop-item-default", {0, 0, 0});
    engine::Node& bob = *item->GetNode().Find("Bob");
    item->DropOnGround();
    world.Advance(item->dropDuration + 0.05f);
    float highest = 0;
    engine::Quat turned = bob.LocalRotation();
    for (int i = 0; i < 40; ++i) {
        world.Frame(1.0f / 60.0f);
        highest = std::max(highest, bob.LocalPosition().y);
        turned = bob.LocalRotation();
    }
    EXPECT_GT(highest, 0.05f);
    EXPECT_LT(std::abs(turned.w), 0.999f);

    TestCollector& car = Collector(5);
    item->ProcessTriggerInventoryCollector(car);
    world.Advance(1.0f);
    EXPECT_EQ(bob.LocalPosition(), engine::Vec3(0, 0, 0));
    EXPECT_NEAR(std::abs(bob.LocalRotation().w), 1.0f, 1e-5f);
}

TEST(CoinsPerUnit, IsTheFloorOfTheMoneyTierValuePlusTheIslandIndex) {
    struct Case {
        float realVal;
        int island;
        int coins;
    };
    for (const Case& c : {Case{1.5f, 2, 3}, Case{1.0f, 0, 1}, Case{2.99f, 0, 2}, Case{8.0f, 3, 11}})
        EXPECT_EQ(CoinsPerUnit(c.realVal, c.island), c.coins) << c.realVal << " on island " << c.island;
}

TEST_F(DropItemTest, CoinOnTheThirdIslandPaysItsMoneyTierPlusTwo) {
    progression.IncrementMaxAvailableLevelIdx();
    progression.IncrementMaxAvailableLevelIdx();
    progression.SetCurrentLevelIdx(2);
    CarProgressionData car = progression.LevelsProgressionData()[2].CarData();
    car.CostsPerUnitTier = 1;
    progression.UpdateLevelCarData(2, car);
    const int perUnit = CoinsPerUnit(gameConfig->GetCoinsPerUnitBy(1).RealVal, 2);

    TestCollector& collector = Collector(5);
    auto* coin = Item<CurrencyDropItem>("drop-item-coin", {0, 0, 0});
    const int before = userSave.GetCurrencyAmount(ECurrencyType::Coin);
    coin->DropOnGround();
    coin->ProcessTriggerInventoryCollector(collector);
    EXPECT_EQ(collector.inventory->Count(), 0); // currency never enters the trunk
    world.Advance(1.0f);
    EXPECT_EQ(userSave.GetCurrencyAmount(ECurrencyType::Coin), before + perUnit);
    EXPECT_EQ(signals.entries, (std::vector<std::string>{"coin"}));
    EXPECT_TRUE(coin->isFreeInPool);
    EXPECT_EQ(vibration.light, 1);
}

TEST_F(DropItemTest, GemAlwaysPaysOne) {
    progression.IncrementMaxAvailableLevelIdx();
    progression.SetCurrentLevelIdx(1);
    TestCollector& collector = Collector(5);
    auto* gem = Item<CurrencyDropItem>("drop-item-gem", {0, 0, 0});
    ASSERT_EQ(gem->currencyType, ECurrencyType::Gem);
    const int before = userSave.GetCurrencyAmount(ECurrencyType::Gem);
    gem->DropOnGround();
    gem->ProcessTriggerInventoryCollector(collector);
    world.Advance(1.0f);
    EXPECT_EQ(userSave.GetCurrencyAmount(ECurrencyType::Gem), before + 1);
    EXPECT_EQ(signals.entries, (std::vector<std::string>{"gem"}));
}

TEST_F(DropItemTest, BotTouchingACoinLeavesItLying) {
    TestCollector& bot = Collector(5, ECharacterType::Bot);
    auto* coin = Item<CurrencyDropItem>("drop-item-coin", {0, 0, 0});
    const int before = userSave.GetCurrencyAmount(ECurrencyType::Coin);
    coin->DropOnGround();
    coin->ProcessTriggerInventoryCollector(bot);
    world.Advance(1.0f);
    EXPECT_FALSE(coin->IsInCar());
    EXPECT_TRUE(coin->trigger->Enabled());
    EXPECT_FALSE(coin->isFreeInPool);
    EXPECT_EQ(userSave.GetCurrencyAmount(ECurrencyType::Coin), before);
    EXPECT_TRUE(signals.entries.empty());
}

TEST_F(DropItemTest, BotsCollectResourcesWithoutSignalsOrVibration) {
    TestCollector& bot = Collector(2, ECharacterType::Bot);
    ResourceDropItem* item = Item("drop-item-crystal", {0, 0, 0});
    item->DropOnGround();
    item->ProcessTriggerInventoryCollector(bot);
    world.Advance(1.0f);
    EXPECT_EQ(bot.inventory->Count(), 1);
    EXPECT_EQ(item->GetNode().Parent(), &bot.GetTrunkTransform());
    EXPECT_TRUE(signals.entries.empty());
    EXPECT_EQ(vibration.light, 0);
}

} // namespace
} // namespace game::world_test
