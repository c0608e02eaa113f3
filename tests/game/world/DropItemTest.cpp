/*
 * Takes dropped coins, gems and resources through their whole life: asleep in a platform, hopping
 * to the floor, lying, flying into a trunk or to the factory, and being merged or sold when too
 * many lie in the pit. An item comes from the pool asleep, DropOnGround wakes it, a direct call to
 * ProcessTriggerInventoryCollector stands in for a touch, and advancing the world lets each flight
 * end. Results are read from the item's node, colliders and pool flag, the collector's inventory,
 * the saved currency, and the signals and vibrations recorded during the test. The first two tests
 * move nothing and compare prefab layers with the game's collision matrix instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/Prefab.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/PlatformsController.h"
#include "game/world/drop/CurrencyDropItem.h"
#include "game/world/drop/LyingItems.h"
#include "game/world/drop/ResourceDropItem.h"
#include "tests/game/world/TestCollector.h"
#include "tests/game/world/WorldFixture.h"

namespace game::world_test {
namespace {

// Items and collectors are placed under the island node. Signals and vibrations pile up over a
// test, so an expected list of entries covers all that happened since its start.
class DropItemTest : public WorldFixture {
protected:
    // The key picks the prefab and T the component expected on it, so coins and gems need
    // CurrencyDropItem. The item is returned asleep at the given place; dropping it is left to the
    // test.
    template <class T = ResourceDropItem> T* Item(const std::string& key, const engine::Vec3& at) {
        T* item = pool->GetOrCreate<T>(PrefabOf(key), island);
        item->Init();
        item->GetNode().SetPosition(at);
        return item;
    }
    // Stands 5 units from the origin by default, apart from most of the items, so that a flight
    // has a distance to cover. The type matters: a car's pickups send signals and vibrate, a bot's
    // do not.
    TestCollector& Collector(int capacity, ECharacterType type = ECharacterType::PlayerCar,
                             const engine::Vec3& at = {5, 0, 0}) {
        engine::Node* n = island->CreateChild("Collector");
        n->SetPosition(at);
        auto* c = n->AddComponent<TestCollector>(type);
        c->Build(capacity);
        return *c;
    }
    // The island's platforms controller, which counts the items lying in its pit.
    LyingItems& Pit() {
        // The controller has to be registered with the level data before items land, since it
        // holds the list in which they are counted. The returned reference belongs to the
        // controller and lives as long as it does.
        auto* controller = island->CreateChild("Platforms")->AddComponent<PlatformsController>();
        levelData.SetPlatformsController(controller);
        return controller->Lying();
    }
    // The animator's flag, which is not the opposite of IsSleeping: during the hop an item is no
    // longer sleeping and yet not awake in this sense. It turns true on landing.
    static bool Awake(const BaseDropItem& item) { return item.animator->GetBool(BaseDropItem::EnabledKey); }
    // Leaves height out, because the hop also drops the item to the floor. From (1, 0, 1) to (1.3,
    // -2, 1.4) gives 0.5.
    static float Horizontal(const engine::Vec3& a, const engine::Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
    // Layers of a template's trigger (or solid) colliders.
    std::vector<int> ColliderLayersOf(const std::string& key, bool triggers) {
        std::vector<int> layers;
        // Builds a separate copy of the prefab, which is released on return; only the layer
        // numbers outlive it.
        std::unique_ptr<engine::Node> root = PrefabOf(key).Build();
        // A std::function, because the lambda calls itself for the children. The layer is taken
        // from the node that carries the collider, which may differ from the root's, and a layer
        // is listed once for each collider on it.
        std::function<void(engine::Node&)> visit = [&](engine::Node& n) {
            for (auto& c : n.Components())
                if (auto* collider = dynamic_cast<engine::Collider*>(c.get()); collider && collider->IsTrigger() == triggers)
                    layers.push_back(n.Layer());
            for (engine::Node* child : n.Children()) visit(*child);
        };
        // A prefab that cannot be built gives an empty list. Callers assert that their lists are
        // not empty, as a loop over nothing would pass without checking anything.
        if (root) visit(*root);
        return layers;
    }
};

// Who a dropped item's pickup sphere meets, with the game's own layers: the car
// and a bot's feeler, which collect it; never the ground, a platform's trigger or
// another pickup sphere, which a heap of items in the pit would otherwise pair
// with every step for nothing. The item's solid still lies on the ground.
TEST_F(DropItemTest, APickupSphereMeetsOnlyWhatCollectsIt) {
    const auto* settings = catalogue->TryGet<engine::PhysicsSettings>("physics-settings");
    ASSERT_NE(settings, nullptr);
    const engine::LayerCollisionMatrix m = settings->Matrix();
    const std::vector<int> carSolids = ColliderLayersOf("drill-car", false), botFeelers = ColliderLayersOf("bot-dottie", true);
    const std::vector<int> ground = ColliderLayersOf("platform", false), platformTriggers = ColliderLayersOf("platform", true);
    ASSERT_FALSE(carSolids.empty());
    ASSERT_FALSE(botFeelers.empty());
    ASSERT_FALSE(ground.empty());
    ASSERT_FALSE(platformTriggers.empty());
    for (const char* key : {"drop-item-coin", "drop-item-crystal", "drop-item-default", "drop-item-gem"}) {
        SCOPED_TRACE(key);
        const std::vector<int> pickups = ColliderLayersOf(key, true), solids = ColliderLayersOf(key, false);
        // Exactly one trigger per item, so that the first entry can stand for the pickup sphere in
        // all the checks below.
        ASSERT_EQ(pickups.size(), 1u);
        ASSERT_FALSE(solids.empty());
        const int pickup = pickups[0];
        for (int layer : carSolids) EXPECT_TRUE(m.Collides(pickup, layer)) << "car layer " << layer;
        for (int layer : botFeelers) EXPECT_TRUE(m.Collides(pickup, layer)) << "bot feeler layer " << layer;
        for (int layer : ground) EXPECT_FALSE(m.Collides(pickup, layer)) << "ground layer " << layer;
        for (int layer : platformTriggers) EXPECT_FALSE(m.Collides(pickup, layer)) << "platform trigger layer " << layer;
        // A layer paired with itself stands for two items whose spheres overlap.
        EXPECT_FALSE(m.Collides(pickup, pickup));
        for (int solid : solids)
            for (int layer : ground) EXPECT_TRUE(m.Collides(solid, layer)) << "item solid on " << solid;
    }
}

// An item's body, with the game's own layers, only rests on the ground: it
// never holds up or shoves the car, nor meets a figure, a bot's feeler, a
// platform's trigger, a pickup sphere or another item's body. Items lying in
// the pit then each lie still and sleep, instead of forming one heap.
TEST_F(DropItemTest, AnItemsBodyMeetsOnlyTheGround) {
    const auto* settings = catalogue->TryGet<engine::PhysicsSettings>("physics-settings");
    ASSERT_NE(settings, nullptr);
    const engine::LayerCollisionMatrix m = settings->Matrix();
    // Names a prefab, which of its colliders to take, and whether an item's body should collide
    // with them.
    struct Other {
        const char* key;
        bool triggers;
        bool meets;
    };
    const Other others[] = {
        {"platform", false, true},          // the ground it lies on
        {"drill-car", false, false},        // the car drives through
        {"stickman-player", false, false},  // so does the figure
        {"bot-dottie", true, false},        // a bot's feeler looks for the pickup sphere instead
        {"platform", true, false},          // a platform's trigger
        {"drop-item-coin", true, false},    // a pickup sphere
        {"drop-item-crystal", false, false} // another item's body
    };
    for (const char* key : {"drop-item-coin", "drop-item-crystal", "drop-item-default", "drop-item-gem"}) {
        const std::vector<int> solids = ColliderLayersOf(key, false);
        ASSERT_FALSE(solids.empty()) << key;
        // Every layer of the item's solids is checked against every layer of the other prefab's
        // chosen colliders, so one wrongly layered child is enough to fail. The messages name both
        // layers.
        for (const Other& other : others) {
            const std::vector<int> layers = ColliderLayersOf(other.key, other.triggers);
            ASSERT_FALSE(layers.empty()) << other.key;
            for (int solid : solids)
                for (int layer : layers)
                    EXPECT_EQ(m.Collides(solid, layer), other.meets)
                        << key << "'s body (layer " << solid << ") and " << other.key
                        << (other.triggers ? "'s trigger" : "'s solid") << " (layer " << layer << ")";
        }
    }
}

TEST_F(DropItemTest, HopLandsNearTheSpotBelowThenLiesAwakeAndDynamic) {
    // The floor has to exist before the drop, or the item has nothing to land on and stays where
    // it is.
    Floor(-2.0f);
    ResourceDropItem* item = Item("drop-item-crystal", {1, 0, 1});
    EXPECT_TRUE(item->IsSleeping());
    EXPECT_FALSE(item->trigger->Enabled());
    item->DropOnGround();
    EXPECT_FALSE(item->IsSleeping());
    EXPECT_TRUE(item->trigger->Enabled()); // collectable in flight already
    // A kinematic body is not pulled by gravity, so the hop alone decides where the item goes.
    // Landing makes the body dynamic.
    EXPECT_TRUE(item->rigidbody->IsKinematic());
    EXPECT_FALSE(Awake(*item));

    // Slightly longer than the hop, so that the landing step has run by the time of the checks.
    world.Advance(item->dropDuration + 0.05f);
    EXPECT_TRUE(Awake(*item));
    EXPECT_FALSE(item->rigidbody->IsKinematic());
    EXPECT_TRUE(item->rigidbody->UseGravity());
    const engine::Vec3 at = item->GetNode().Position();
    // The hop scatters an item by up to 0.75 sideways; the 0.05 is slack for the settling body.
    // The item's origin rests a little above the floor, hence the wider 0.3 in height.
    EXPECT_LE(Horizontal(at, {1, 0, 1}), 0.75f + 0.05f);
    EXPECT_NEAR(at.y, -2.0f, 0.3f);
}

// Only an item lying on the floor has a body to touch anything with: asleep in
// its platform, hopping and in a trunk its solid collider is off, so carried
// items cost the physics nothing while they ride about with their collector.
TEST_F(DropItemTest, AnItemHasASolidBodyOnlyWhileLying) {
    Floor(-2.0f);
    ResourceDropItem* item = Item("drop-item-crystal", {0, 0, 0});
    std::vector<engine::Collider*> solids;
    // The trigger is left out because it follows another schedule: it is on from the start of the
    // hop, when the solids are still off.
    for (engine::Collider* c : item->GetNode().GetComponentsInChildren<engine::Collider>(true))
        if (!c->IsTrigger()) solids.push_back(c);
    ASSERT_FALSE(solids.empty());
    // True only when every solid is on. An empty list would give true as well, which the assertion
    // before it rules out.
    auto solid = [&] {
        for (engine::Collider* c : solids)
            if (!c->Enabled()) return false;
        return true;
    };
    EXPECT_FALSE(solid()) << "asleep in its platform";
    item->DropOnGround();
    EXPECT_FALSE(solid()) << "hopping";
    world.Advance(item->dropDuration + 0.05f);
    EXPECT_TRUE(solid()) << "lying";
    TestCollector& bot = Collector(5, ECharacterType::Bot);
    // The touch itself turns the solids off, before any time passes, so the item bumps into
    // nothing on its flight.
    item->ProcessTriggerInventoryCollector(bot);
    EXPECT_FALSE(solid()) << "flying to the trunk";
    world.Advance(1.0f);
    EXPECT_FALSE(solid()) << "in the trunk";
}

TEST_F(DropItemTest, WithoutAFloorBelowTheItemStaysWhereItSleptAwakeAndCollectable) {
    ResourceDropItem* item = Item("drop-item-crystal", {0, 0, 0});
    item->DropOnGround();
    world.Advance(1.0f);
    // The comparison is exact on purpose: a body released to gravity for that second would have
    // fallen. With no floor found, the item is woken but never handed to the physics.
    EXPECT_EQ(item->GetNode().Position(), engine::Vec3(0, 0, 0));
    EXPECT_FALSE(item->IsSleeping());
    EXPECT_TRUE(item->trigger->Enabled());
}

TEST_F(DropItemTest, ItemHitInMidHopFliesStraightIntoTheTrunk) {
    Floor(-2.0f);
    TestCollector& car = Collector(5);
    ResourceDropItem* item = Item("drop-item-crystal", {0, 0, 0});
    item->DropOnGround();
    // Stops the hop at 40 percent, so the pickup has to cancel a movement that is still running.
    // If the hop went on, it would pull against the flight and its landing step would make the
    // body dynamic inside the trunk.
    world.Advance(item->dropDuration * 0.4f);
    item->ProcessTriggerInventoryCollector(car);
    EXPECT_TRUE(item->IsInCar());
    EXPECT_FALSE(item->trigger->Enabled());
    world.Advance(1.0f);
    EXPECT_EQ(item->GetNode().Parent(), &car.GetTrunkTransform());
    EXPECT_TRUE(item->rigidbody->IsKinematic()); // the hop's landing step never ran
    EXPECT_FALSE(Awake(*item));
    // The slot is given in world space, so it can be compared with the item's world position.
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
    // Checked before time advances: counts and slots are settled on touch, not on arrival. That
    // gives the first item slot 0 and the second slot 1 although both are still in flight; a slot
    // chosen later could be handed out twice.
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
    // Moves the collector from x = 5 to x = 15 while the item is on its way. The slot is read
    // again at the end, so the item has to reach the new place and not the one it started for.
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
    // Both entries come from the first pickup, which fills the single slot; the refused touch adds
    // none. The last list confirms this, where one pickup after the Pop again gives a count and
    // then "full".
    EXPECT_EQ(signals.entries, (std::vector<std::string>{"count 1", "full"}));

    // Lets the first item finish its flight before it is taken out of the trunk.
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
    // The item is already at rest in its slot, so any later change of position could only come
    // from the second drop.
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
    // An item that was never in a trunk ignores the call: after 2 seconds the callback has not run
    // and the parent is unchanged.
    loose->DropToFactory(*factory, hopper, [&](ResourceDropItem&) { ++arrived; });
    world.Advance(2.0f);
    EXPECT_EQ(arrived, 0);
    EXPECT_EQ(loose->GetNode().Parent(), island);

    TestCollector& car = Collector(5);
    ResourceDropItem* item = Item("drop-item-crystal", {0, 0, 0});
    item->DropOnGround();
    item->ProcessTriggerInventoryCollector(car);
    world.Advance(1.0f);
    // The order is collect, arrive, Pop, then fly: Pop takes the item out of the inventory, and
    // only then is it sent on to the factory.
    ASSERT_EQ(car.inventory->Pop(), item);
    // Runs once on arrival and receives the item that flew. Half the duration must not trigger it;
    // one and a half must, and the count shows it did not run twice.
    item->DropToFactory(*factory, hopper, [&](ResourceDropItem& flown) {
        ++arrived;
        EXPECT_EQ(&flown, item);
    });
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
    // The bobbing moves this child and not the item's root, so the body on the floor is left alone
    // by it.
    engine::Node& bob = *item->GetNode().Find("Bob");
    item->DropOnGround();
    world.Advance(item->dropDuration + 0.05f);
    // The bob goes up and down, so the highest point over 40 frames (0.67 s) is kept instead of
    // the last one, which might be near the bottom again.
    float highest = 0;
    engine::Quat turned = bob.LocalRotation();
    for (int i = 0; i < 40; ++i) {
        world.Frame(1.0f / 60.0f);
        highest = std::max(highest, bob.LocalPosition().y);
        turned = bob.LocalRotation();
    }
    EXPECT_GT(highest, 0.05f);
    // The w of a rotation is the cosine of half its angle, so a value below 0.999 means a turn of
    // more than about 5 degrees. The absolute value is taken because a quaternion and its negative
    // are the same rotation.
    EXPECT_LT(std::abs(turned.w), 0.999f);

    TestCollector& car = Collector(5);
    item->ProcessTriggerInventoryCollector(car);
    world.Advance(1.0f);
    // Collecting puts the child back to no offset and no turn, or the item would sit crooked in
    // its slot.
    EXPECT_EQ(bob.LocalPosition(), engine::Vec3(0, 0, 0));
    EXPECT_NEAR(std::abs(bob.LocalRotation().w), 1.0f, 1e-5f);
}

TEST(CoinsPerUnit, IsTheFloorOfTheMoneyTierValuePlusTheIslandIndex) {
    struct Case {
        float realVal;
        int island;
        int coins;
    };
    // The fraction is dropped, never rounded up: 1.5 + 2 gives 3 and 2.99 + 0 gives 2.
    for (const Case& c : {Case{1.5f, 2, 3}, Case{1.0f, 0, 1}, Case{2.99f, 0, 2}, Case{8.0f, 3, 11}})
        EXPECT_EQ(CoinsPerUnit(c.realVal, c.island), c.coins) << c.realVal << " on island " << c.island;
}

TEST_F(DropItemTest, CoinOnTheThirdIslandPaysItsMoneyTierPlusTwo) {
    // Two islands are unlocked before index 2 is selected.
    progression.IncrementMaxAvailableLevelIdx();
    progression.IncrementMaxAvailableLevelIdx();
    progression.SetCurrentLevelIdx(2);
    // This is a copy, so the changed tier takes effect only once it is written back below.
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
    // The payment comes with the end of the flight, after which the coin is back in the pool.
    world.Advance(1.0f);
    EXPECT_EQ(userSave.GetCurrencyAmount(ECurrencyType::Coin), before + perUnit);
    EXPECT_EQ(signals.entries, (std::vector<std::string>{"coin"}));
    EXPECT_TRUE(coin->isFreeInPool);
    EXPECT_EQ(vibration.light, 1);
}

TEST_F(DropItemTest, GemAlwaysPaysOne) {
    progression.IncrementMaxAvailableLevelIdx();
    // On this island the index would add one to a coin's price; a gem still pays exactly 1.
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
    // The touch is refused outright: the coin stays collectable and out of the pool, so the car
    // can still take it later.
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
    // The item travels and is stored as it is for the car; only the signals and the vibration are
    // left out.
    EXPECT_EQ(item->GetNode().Parent(), &bot.GetTrunkTransform());
    EXPECT_TRUE(signals.entries.empty());
    EXPECT_EQ(vibration.light, 0);
}

// A platform's item may sleep anywhere in it, up to its side, and the hop
// scatters it further: on a floor block with nothing around it, every item
// still comes to lie on the block, its body clear of the edge, and stays.
TEST_F(DropItemTest, AnItemAtTheFloorsEdgeLandsWhereItsBodyFitsAndStaysThere) {
    // The block reaches 0.5 from the centre on each side and the item's body needs 0.2, so it must
    // come to lie within 0.3. An item that slept at 0.49 has to land at least 0.19 further in.
    Floor(-2.0f, {0, 0, 0}, {1, 1, 1});
    const engine::Vec3 sleeping[] = {{0.45f, 0, 0}, {-0.45f, 0, 0.45f}, {0, 0, -0.49f}, {0.3f, 0, 0.3f},
                                     {0.49f, 0, -0.49f}, {-0.2f, 0, 0.1f}, {0.1f, 0, 0.48f}, {-0.49f, 0, -0.3f}};
    for (const engine::Vec3& at : sleeping) {
        ResourceDropItem* item = Item("drop-item-crystal", at);
        item->DropOnGround();
        // Much longer than the hop, so a body that rolls or slides off the edge has time to fall
        // and be noticed by its height. The expected -1.8 is the floor at -2 plus the body's 0.2.
        world.Advance(3.0f);
        const engine::Vec3 p = item->GetNode().Position();
        EXPECT_NEAR(p.y, -1.8f, 0.05f) << "from " << at.x << ", " << at.z << ": lying on the block";
        EXPECT_LE(std::max(std::abs(p.x), std::abs(p.z)), 0.5f - 0.2f + 1e-3f) << "from " << at.x << ", " << at.z;
        item->Dispose();
    }
}

// The items lying in the pit are counted by the island; beyond its bound of
// coins the oldest lying coin hands its worth to the one that just landed and
// goes back to the pool, so a pit the car never visits holds no more than
// the bound, and the car still collects every coin the bots left. Gems are
// bounded on their own and never merged with coins.
TEST_F(DropItemTest, BeyondTheBoundTheOldestLyingCoinHandsItsWorthToTheNewest) {
    Floor(-2.0f);
    LyingItems& lying = Pit();
    // A small bound, so that seven coins are enough to pass it four times.
    lying.currencyCap = 3;
    CurrencyDropItem* first = nullptr;
    for (int i = 0; i < 7; ++i) {
        auto* coin = Item<CurrencyDropItem>("drop-item-coin", {float(i % 4) - 1.5f, 0, float(i / 4)});
        coin->DropOnGround();
        // Each coin lands before the next one drops, which makes the age order the order of the
        // loop.
        world.Advance(coin->dropDuration + 0.05f);
        EXPECT_TRUE(coin->IsLying());
        EXPECT_LE(lying.CurrencyCount(ECurrencyType::Coin), 3u) << "after coin " << i;
        if (i == 0) first = coin;
        // The fourth coin is the first beyond the bound: coin 0 hands over its 1 and coin 3 is
        // worth 2. This is checked at once, because the next coin may be drawn from the pool as
        // the same object. Coins 4 and 5 then take 1 each from coins 1 and 2, and coin 6 takes the
        // 2 of coin 3, which leaves 2 + 2 + 3 = 7.
        if (i == 3) {
            EXPECT_TRUE(first->isFreeInPool) << "the oldest went first";
            EXPECT_EQ(coin->Worth(), 2);
        }
    }
    auto* gem = Item<CurrencyDropItem>("drop-item-gem", {0, 0, 3});
    gem->DropOnGround();
    world.Advance(1.0f);
    ResourceDropItem* crystal = Item("drop-item-crystal", {2, 0, 3});
    crystal->DropOnGround();
    world.Advance(1.0f);
    EXPECT_EQ(lying.Count(), 5u) << "three coins, the gem and the crystal";
    EXPECT_EQ(lying.CurrencyCount(ECurrencyType::Gem), 1u);
    EXPECT_EQ(gem->Worth(), 1);
    std::vector<CurrencyDropItem*> coins;
    int worth = 0;
    // The cast leaves out the crystal and the currency type leaves out the gem.
    for (BaseDropItem* item : lying.Items())
        if (auto* coin = dynamic_cast<CurrencyDropItem*>(item); coin && coin->currencyType == ECurrencyType::Coin) {
            coins.push_back(coin);
            worth += coin->Worth();
        }
    EXPECT_EQ(worth, 7) << "every coin's worth is still lying";

    // The car takes them all: every unit pays; each collected item leaves the count.
    TestCollector& car = Collector(5);
    // The amount for one unit, not multiplied by the coin's worth; the total expected below is 7
    // times this, although only three coins are taken.
    const int perUnit = coins.back()->PayoutAmount();
    const int coinsBefore = userSave.GetCurrencyAmount(ECurrencyType::Coin);
    const int gemsBefore = userSave.GetCurrencyAmount(ECurrencyType::Gem);
    // Goes through the copied list, since a touch removes the item from the pit's own list while
    // the loop is running.
    for (CurrencyDropItem* coin : coins) coin->ProcessTriggerInventoryCollector(car);
    gem->ProcessTriggerInventoryCollector(car);
    crystal->ProcessTriggerInventoryCollector(car);
    // The items leave the count on touch, before their flights end.
    EXPECT_EQ(lying.Count(), 0u);
    world.Advance(1.0f);
    EXPECT_EQ(userSave.GetCurrencyAmount(ECurrencyType::Coin), coinsBefore + 7 * perUnit);
    EXPECT_EQ(userSave.GetCurrencyAmount(ECurrencyType::Gem), gemsBefore + 1);
    EXPECT_EQ(std::count(signals.entries.begin(), signals.entries.end(), "coin"), 3) << "one pickup per coin taken";

    // Recycled, a merged coin is back to one unit.
    auto* again = Item<CurrencyDropItem>("drop-item-coin", {0, 0, 0});
    EXPECT_EQ(again->Worth(), 1);
}

// Resources the bots had no room for lie until a collector passes; beyond the
// island's bound the oldest is sold where it lies, for what the factory pays.
TEST_F(DropItemTest, BeyondTheBoundTheOldestLyingResourceIsSoldWhereItLies) {
    Floor(-2.0f);
    LyingItems& lying = Pit();
    lying.resourceCap = 2;
    // The price is worked out before anything is sold, with the same function the game offers for
    // the current island.
    const int perUnit = CoinsPerUnitNow(&progression, gameConfig);
    const int before = userSave.GetCurrencyAmount(ECurrencyType::Coin);
    ResourceDropItem* first = nullptr;
    for (int i = 0; i < 4; ++i) {
        // The kinds alternate to show that the bound counts resources together: with a bound of 2
        // per kind, two crystals and two of the other would never pass it.
        ResourceDropItem* item = Item(i % 2 ? "drop-item-default" : "drop-item-crystal", {float(i) - 1.5f, 0, 0});
        if (!first) first = item;
        item->DropOnGround();
        world.Advance(item->dropDuration + 0.05f);
        EXPECT_LE(lying.ResourceCount(), 2u);
        // The third landing sells item 0 and the fourth sells item 1, which makes the two payments
        // expected below. The pool flag is read here, before the next item can reuse the object.
        if (i == 2) {
            EXPECT_TRUE(first->isFreeInPool) << "the oldest went first";
        }
    }
    EXPECT_EQ(userSave.GetCurrencyAmount(ECurrencyType::Coin), before + 2 * perUnit);
    EXPECT_TRUE(signals.entries.empty()) << "no pickup: nobody picked it up";
}

} // namespace
} // namespace game::world_test
