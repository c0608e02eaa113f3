/*
 * Runs the car prefab through frames, input and bus signals and checks its tiers, platform
 * contacts, trunk, resting behaviour, rides, skins and teardown. The fixture holds the world, bus,
 * input, catalogue and progression that the tests share with the car. Config and progression are
 * set before SpawnCar, because the car applies its tiers while it is created; StartPlay then makes
 * it drivable. Platform contacts come about in two ways: by hand, through ProcessPlatformTouched
 * and ProcessPlatformLeft with the car parked at {10, 0, 10}, or by driving onto a layer. Waits
 * are counted in frames of a sixtieth of a second, so 45 frames are 0.75 s.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/anim/Animator.h"
#include "engine/content/Prefab.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/render/Material.h"
#include "game/vehicle/boer/BaseBoerComponent.h"
#include "game/vehicle/car/DrillCarRespawn.h"
#include "game/world/drop/ResourceDropItem.h"
#include "game/world/inventory/CarInventory.h"
#include "game/world/inventory/Trunk3DGrid.h"
#include "tests/game/vehicle/DrillCarFixture.h"

using namespace engine;
using namespace game;
using namespace game::vehicle_test;

namespace {

class DrillCar : public DrillCarFixture {
protected:
    // A null entry counts as not active, so an unwired node shows up as a count that is too low
    // rather than as a crash.
    int ActiveCount(const std::vector<Node*>& nodes) {
        return int(std::count_if(nodes.begin(), nodes.end(), [](Node* n) { return n && n->ActiveSelf(); }));
    }
    // Dereferences every component, so boerComponents must hold no null; WheelNodes hands its
    // pointers on as they are and leaves nulls to ActiveCount.
    std::vector<Node*> HeadNodes() {
        std::vector<Node*> out;
        for (auto* b : car->boerComponents) out.push_back(&b->GetNode());
        return out;
    }
    std::vector<Node*> WheelNodes() {
        std::vector<Node*> out;
        for (auto& w : car->wheelsData) out.push_back(w.wheels);
        return out;
    }
    // Needs a spawned car whose animator is wired; PrefabLoadsWiredAndIdle is the test that
    // asserts both pointers.
    Animator& CarAnimator() { return *car->AnimationComponent()->animator; }
};

// Every vehicle asset loads and the car builds without a single complaint:
// broken content fails here rather than on screen.
TEST_F(DrillCar, EveryVehicleAssetLoadsCleanly) {
    const std::filesystem::path root = std::filesystem::path(DRILL_CONTENT_DIR) / "vehicle";
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        // The file's stem is the catalogue key, so an asset can only be found here if its file
        // name and its key agree.
        const std::string key = entry.path().stem().string();
        // A new capture per file ties each message to the asset that caused it.
        LogCapture log;
        std::string error;
        Asset* asset = catalogue->Load(key, &error);
        ASSERT_NE(asset, nullptr) << entry.path() << ": " << error;
        // Loading alone does not show that a prefab's nodes and components fit together, so
        // prefabs are built as well; other assets are only loaded.
        if (auto* prefab = dynamic_cast<Prefab*>(asset)) {
            ASSERT_NE(prefab->Build(&error), nullptr) << key << ": " << error;
        }
        EXPECT_EQ(log.Count(ELogLevel::Error), 0) << key << ": " << ::testing::PrintToString(log.Messages());
        EXPECT_EQ(log.Count(ELogLevel::Warning), 0) << key << ": " << ::testing::PrintToString(log.Messages());
        ++checked;
    }
    // With an empty folder the loop above would pass without checking anything, so a minimum
    // number of files is required.
    EXPECT_GT(checked, 20);
}

TEST_F(DrillCar, PrefabLoadsWiredAndIdle) {
    LogCapture log;
    SpawnCar();
    world.Frame(kFrame);
    for (const auto& e : log.Entries()) EXPECT_NE(e.level, ELogLevel::Error) << e.message;
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->boerComponents.size(), 7u);
    EXPECT_EQ(car->wheelsData.size(), 7u);
    EXPECT_EQ(car->trunkFullFXObjects.size(), 8u);
    ASSERT_NE(car->TrunkTrunk3DGrid(), nullptr);
    ASSERT_NE(car->_carInventory, nullptr);
    ASSERT_NE(car->SeatPosition(), nullptr);
    ASSERT_NE(car->CameraFollow(), nullptr);
    ASSERT_NE(car->AnimationComponent(), nullptr);
    ASSERT_NE(car->AnimationComponent()->animator, nullptr);
    // All seven heads and seven wheel sets exist from the start, and a tier change only switches
    // which one is active. Exactly one of each may show.
    EXPECT_EQ(ActiveCount(HeadNodes()), 1);
    EXPECT_EQ(ActiveCount(WheelNodes()), 1);
    EXPECT_EQ(ActiveCount(car->trunkFullFXObjects), 0);
    EXPECT_EQ(car->_carInventory->Capacity, 10); // the first capacity row
    // Movement stays off after spawning; StartPlay turns it on and hides the guide arrow.
    EXPECT_FALSE(car->MovementComponent()->Enabled());
    EXPECT_FALSE(car->IsActive());
    EXPECT_TRUE(car->guideArrow->ActiveSelf());
    EXPECT_EQ(car->CharacterType(), ECharacterType::PlayerCar);
    // With nothing collected, the next free place is the grid's first cell, index 0.
    EXPECT_EQ(car->GetFreeTrunkPosition(), car->TrunkTrunk3DGrid()->GetTargetPosition(0));
    EXPECT_EQ(&car->GetTrunkTransform(), &car->TrunkTrunk3DGrid()->GetNode());
}

TEST_F(DrillCar, TiersAreAppliedFromTheCurrentIslandAtCreation) {
    // Three different tiers, so that a tier applied to the wrong part would show: speed 2 picks
    // the wheels and the speed factor, power 3 the head, capacity 1 the trunk size. They are
    // stored under the current level index, which is where the car looks at creation.
    CarProgressionData tiers;
    tiers.SpeedTier = 2;
    tiers.PowerTier = 3;
    tiers.CapacityTier = 1;
    progression.UpdateLevelCarData(progression.CurrentLevelIdx(), tiers);
    SpawnCar();
    EXPECT_FLOAT_EQ(car->MovementData().Speed, car->baseSpeed * gameConfig->CarTiers().GetSpeedBy(2).RealVal);
    EXPECT_EQ(car->CurrentBoer(), car->boerComponents[3]);
    EXPECT_EQ(car->CurrentWheels(), car->wheelsData[2].wheels);
    EXPECT_EQ(car->_carInventory->Capacity, 14);
}

// A requested tier and the table row that has to be used for it.
struct TierCase {
    int tier;
    size_t expectedRow;
};

TEST_F(DrillCar, TiersOutsideTheTablesAreClamped) {
    SpawnCar();
    const auto& speeds = gameConfig->CarTiers().SpeedData();
    // The tables have rows 0 to 6, so -3 lands on row 0, and 7 and 99 land on row 6. Neighbouring
    // cases that share a row also check that choosing the current row again does not hide it.
    const TierCase cases[] = {{-3, 0}, {0, 0}, {3, 3}, {6, 6}, {7, 6}, {99, 6}};
    for (const auto& c : cases) {
        car->ChangeSpeed(c.tier);
        EXPECT_FLOAT_EQ(car->MovementData().Speed, car->baseSpeed * speeds[c.expectedRow].RealVal) << c.tier;
        EXPECT_EQ(car->CurrentWheels(), car->wheelsData[c.expectedRow].wheels) << c.tier;
        // Each wheel set carries its own body position, so the body has to move together with the
        // wheels.
        EXPECT_EQ(car->corpusRoot->LocalPosition(), car->wheelsData[c.expectedRow].bodyPosition) << c.tier;
        EXPECT_EQ(ActiveCount(WheelNodes()), 1) << c.tier;

        car->ChangeBoer(c.tier);
        EXPECT_EQ(car->CurrentBoer(), car->boerComponents[c.expectedRow]) << c.tier;
        EXPECT_EQ(ActiveCount(HeadNodes()), 1) << c.tier;
        EXPECT_EQ(car->PowerTier(), c.tier); // the stored tier is the asked one; only lookups clamp
    }
}

TEST_F(DrillCar, CapacityIsTheFloorOfTheTierValue) {
    // Set before the spawn because row 0 is applied at creation. The value 12.9 has to give 12,
    // which rounding to the nearest would turn into 13.
    Config().carTierData.capacityData = {TierData(12.9f, 12, 0), TierData(7.0f, 7, 0), TierData(-2.0f, 0, 0)};
    SpawnCar();
    EXPECT_EQ(car->_carInventory->Capacity, 12);
    car->ChangeCapacity(1);
    EXPECT_EQ(car->_carInventory->Capacity, 7);
    car->ChangeCapacity(2); // a negative table value holds nothing instead of wrapping
    EXPECT_EQ(car->_carInventory->Capacity, 0);
}

struct SlowdownCase {
    int platformTier;
    float speedPercent;
    float heat;
};

TEST_F(DrillCar, PlatformSlowdownAndHeatFollowTheTierDifference) {
    // Indexed by platform tier minus head tier, clamped at both ends. With the head at tier 1,
    // platform 0 gives -1 and uses 1.0, platform 2 gives 1 and uses 0.6, and platform 5 gives 4
    // and uses the last entry, 0.3.
    Config().speedPercentByDifferencePower = {1.0f, 0.6f, 0.3f};
    MakePlatforms();
    SpawnCar(Vec3{10, 0, 10}); // far from the platforms: contacts are driven by hand
    car->ChangeBoer(1);
    car->StartPlay();
    const SlowdownCase cases[] = {{0, 1.0f, 0.0f}, {1, 1.0f, 0.0f}, {2, 0.6f, 0.4f}, {5, 0.3f, 0.7f}};
    int index = 0;
    for (const auto& c : cases) {
        // A touched platform breaks, so each of the four cases takes another one from the active
        // layer.
        Platform& p = ActivePlatform(index++ % 4, c.platformTier);
        car->ProcessPlatformTouched(p);
        BaseBoerComponent* head = car->CurrentBoer();
        EXPECT_NEAR(car->MovementData().SpeedPercent, c.speedPercent, 1e-6f) << c.platformTier;
        EXPECT_TRUE(car->MovementData().IsTouchingPlatform);
        EXPECT_FALSE(head->IsIdle()) << "even a soft platform drills";
        EXPECT_NEAR(head->_heatColorizations[0].TargetLevel(), c.heat, 1e-6f) << c.platformTier;
        EXPECT_TRUE(CarAnimator().GetBool("IsDrilling"));
        // The head receives the raw heat as its target, while the animator receives the heat after
        // the config's curve.
        EXPECT_NEAR(CarAnimator().GetFloat("heatLevel"), gameConfig->HeatInterpolationCurve().Evaluate(c.heat), 1e-5f);
        EXPECT_FALSE(p.IsActive()) << "a touched platform breaks at once";

        // Leaving the last touched platform has to undo everything the touch set: drilling,
        // slowdown, the touching flag and the animator's bool.
        car->ProcessPlatformLeft(&p);
        EXPECT_TRUE(head->IsIdle());
        EXPECT_EQ(car->MovementData().SpeedPercent, 1.0f);
        EXPECT_FALSE(car->MovementData().IsTouchingPlatform);
        EXPECT_FALSE(CarAnimator().GetBool("IsDrilling"));
    }
}

TEST_F(DrillCar, AHarderSecondPlatformSlowsFurtherButKeepsTheFirstHeat) {
    Config().speedPercentByDifferencePower = {1.0f, 0.6f, 0.3f};
    MakePlatforms();
    SpawnCar(Vec3{10, 0, 10});
    car->ChangeBoer(1);
    car->StartPlay();
    // Against the tier 1 head the first platform is one tier harder (speed 0.6, heat 0.4) and the
    // second three tiers harder, which clamps to the last entry, 0.3. The speed takes the slower
    // value, but the heat was set when drilling began and stays at 0.4.
    Platform& first = ActivePlatform(0, 2);
    Platform& second = ActivePlatform(1, 4);
    // Platforms may have listeners besides the car, so the count is compared with this starting
    // value at the end rather than with zero.
    const size_t before = first.OnTriggerDisabled.SubscriberCount() + second.OnTriggerDisabled.SubscriberCount();
    car->ProcessPlatformTouched(first);
    car->ProcessPlatformTouched(second);
    EXPECT_NEAR(car->MovementData().SpeedPercent, 0.3f, 1e-6f);
    EXPECT_NEAR(car->CurrentBoer()->_heatColorizations[0].TargetLevel(), 0.4f, 1e-6f);
    EXPECT_EQ(car->TriggeredPlatforms().size(), 2u);

    car->ProcessPlatformLeft(&first); // still in contact with the second: keeps drilling
    EXPECT_NEAR(car->MovementData().SpeedPercent, 0.3f, 1e-6f);
    EXPECT_FALSE(car->CurrentBoer()->IsIdle());
    car->ProcessPlatformLeft(&second);
    EXPECT_EQ(car->MovementData().SpeedPercent, 1.0f);
    EXPECT_TRUE(car->CurrentBoer()->IsIdle());
    EXPECT_EQ(first.OnTriggerDisabled.SubscriberCount() + second.OnTriggerDisabled.SubscriberCount(), before);
}

TEST_F(DrillCar, SwitchingTiersWhileDrillingStartsTheNewHeadIdle) {
    MakePlatforms();
    SpawnCar(Vec3{10, 0, 10});
    car->StartPlay();
    Platform& first = ActivePlatform(0, 3);
    car->ProcessPlatformTouched(first);
    BaseBoerComponent* old = car->CurrentBoer();
    ASSERT_FALSE(old->IsIdle());
    // The contact list survives the switch, but drilling belongs to the head: the old one is
    // hidden and the new one starts idle until another platform is touched.
    car->ChangeBoer(2);
    BaseBoerComponent* fresh = car->CurrentBoer();
    ASSERT_NE(fresh, old);
    EXPECT_FALSE(old->GetNode().ActiveSelf());
    EXPECT_TRUE(fresh->IsIdle());
    EXPECT_TRUE(fresh->IsActive());
    Frames(2);
    EXPECT_TRUE(fresh->IsIdle()) << "still touching the first platform, but no new contact yet";
    Platform& second = ActivePlatform(1, 3);
    car->ProcessPlatformTouched(second);
    EXPECT_FALSE(fresh->IsIdle());
    // Unlike a second contact on a head that is already drilling, this one sets the heat, because
    // the new head was still idle. The slowdown table is left as configured here, so the heat is
    // checked against the speed lost rather than a fixed number.
    EXPECT_NEAR(fresh->_heatColorizations[0].TargetLevel(), 1.0f - car->MovementData().SpeedPercent, 1e-6f);
}

TEST_F(DrillCar, InactivePlatformsAreIgnored) {
    MakePlatforms();
    SpawnCar(Vec3{10, 0, 10});
    // Layer 0 is the one being dug and layer 1 waits beneath it. Its platforms are not active yet,
    // so a touch must neither be recorded nor slow the car.
    Platform* waiting = platforms->Layers()[1]->Platforms()[0];
    car->ProcessPlatformTouched(*waiting);
    EXPECT_TRUE(car->TriggeredPlatforms().empty());
    EXPECT_FALSE(car->MovementData().IsTouchingPlatform);
}

TEST_F(DrillCar, DrivingOntoTheActiveLayerBreaksItAndTheSwitchOffEndsTheContact) {
    MakePlatforms();
    SpawnCar(Vec3{0, 0.05f, 0}); // on the active layer's top face
    car->StartPlay();
    input.Down();
    // Driving slowly: the magnet looks through the active layer's triggers to the
    // waiting layer's floor, so the car sinks into the platforms and drills.
    for (int i = 0; i < 12; ++i) {
        // A fifth of full deflection for 12 frames, 0.2 s in all, keeps the car above the
        // platforms it has started to break.
        input.Hold(Vec2{0, 0.2f});
        world.Frame(kFrame);
    }
    // The platforms under the car's body broke on contact (a layer drops the ones that broke).
    const size_t standing = platforms->Layers()[0]->Platforms().size();
    // A layer has 16 platforms. At least two must have broken, and at least one must be left, or
    // the car would have cleared the layer.
    EXPECT_LE(standing, 16u - 2u);
    EXPECT_GT(standing, 0u);
    EXPECT_TRUE(car->MovementData().IsTouchingPlatform);
    EXPECT_FALSE(car->CurrentBoer()->IsIdle());
    // Released before the wait, so that the car is not driven onto further platforms while the
    // broken ones time out.
    input.Up();
    Frames(45); // 0.75 s: the broken platforms' triggers switch off
    EXPECT_FALSE(car->MovementData().IsTouchingPlatform);
    EXPECT_TRUE(car->TriggeredPlatforms().empty());
    EXPECT_TRUE(car->CurrentBoer()->IsIdle());
}

TEST_F(DrillCar, LayerChangeSweepBreaksThePlatformsInsideTheBoxOnly) {
    MakePlatforms();
    SpawnCar(Vec3{10, 0, 10});
    // Small enough that a box centred on one platform does not reach its neighbours, which the
    // loop at the end checks.
    car->overlapSize = Vec3{0.8f, 0.5f, 0.8f};
    car->overlapOffset = Vec3{0, 0, 0};
    // Only the sweep may break anything here: no contacts of the car's own colliders.
    for (auto* c : car->GetNode().GetComponentsInChildren<Collider>(true)) c->SetEnabled(false);
    // A copy, not a reference: the layer removes broken platforms from its own list, which would
    // shift the indices used below.
    const std::vector<Platform*> layer0 = platforms->Layers()[0]->Platforms();
    // Centre the box on the first platform of the active layer.
    car->GetNode().SetPosition(layer0[0]->Position());
    // Lets the new position and the disabled colliders go through a frame before the sweep looks
    // for overlaps.
    Frames(1);
    // Fired by hand in place of a real layer change; the car answers it with its sweep.
    bus.TryFire(PlatformLayerChangedSignal{1});
    EXPECT_FALSE(layer0[0]->IsActive());
    for (size_t i = 1; i < layer0.size(); ++i) EXPECT_TRUE(layer0[i]->IsActive()) << i;
    EXPECT_TRUE(car->TriggeredPlatforms().empty()) << "the sweep does not count as a contact";
}

// Below the modelled depth each new layer takes the same bottom row; a sweep
// that cleared a whole layer used to open and sweep the next one from inside
// itself, again and again, until the stack ran out.
TEST_F(DrillCar, SweepClearingAWholeLayerDoesNotSweepTheNextFromInsideItself) {
    MakePlatforms(2);
    SpawnCar(Vec3{10, 0, 10});
    for (auto* c : car->GetNode().GetComponentsInChildren<Collider>(true)) c->SetEnabled(false);
    car->overlapSize = Vec3{4, 6, 4}; // reaches every row of the bound
    car->overlapOffset = Vec3{0, 0, 0};
    car->GetNode().SetPosition(Vec3{0, -1, 0});
    Frames(1);
    // Clearing the active layer opens the next one, which announces a layer change while the sweep
    // is still running. The counter may therefore rise by one only.
    const int layerBefore = platforms->CurrentLayer();
    bus.TryFire(PlatformLayerChangedSignal{1});
    EXPECT_EQ(platforms->CurrentLayer(), layerBefore + 1) << "one layer cleared, the next one left standing";
    ASSERT_FALSE(platforms->Layers().empty());
    // The cleared layer has left the list, so index 0 is now the one that was below it.
    for (Platform* p : platforms->Layers()[0]->Platforms()) EXPECT_TRUE(p->IsActive());
}

TEST_F(DrillCar, TrunkFullEffectOfTheCapacityTierShowsWhileFull) {
    // Row 1 holds three items, so after the change of capacity two items leave room and the third
    // fills the trunk. The effect shown is the one at the capacity tier's index, here 1.
    Config().carTierData.capacityData = {TierData(2, 2, 0), TierData(3, 3, 0)};
    SpawnCar();
    car->ChangeCapacity(1);
    Node* itemNode = island->CreateChild("Items");
    std::vector<ResourceDropItem*> items;
    for (int i = 0; i < 3; ++i) items.push_back(itemNode->CreateChild("Item")->AddComponent<ResourceDropItem>());
    car->_carInventory->TryToCollect(items[0]);
    car->_carInventory->TryToCollect(items[1]);
    world.Frame(kFrame);
    EXPECT_EQ(ActiveCount(car->trunkFullFXObjects), 0);
    car->_carInventory->TryToCollect(items[2]);
    world.Frame(kFrame);
    EXPECT_EQ(ActiveCount(car->trunkFullFXObjects), 1);
    EXPECT_TRUE(car->trunkFullFXObjects[1]->ActiveSelf());
    // Two lookups clamp separately: the capacity to row 1 of two, which still holds 3, and the
    // effect to index 7 of eight. The effect of tier 1 has to go off when the other comes on.
    car->ChangeCapacity(9); // past the effect list: the last effect, still full (capacity 3)
    world.Frame(kFrame);
    EXPECT_TRUE(car->trunkFullFXObjects[7]->ActiveSelf());
    EXPECT_EQ(ActiveCount(car->trunkFullFXObjects), 1);
    car->_carInventory->Pop();
    world.Frame(kFrame);
    EXPECT_EQ(ActiveCount(car->trunkFullFXObjects), 0);
}

TEST_F(DrillCar, CameraFollowPointCentresWhileSteeringAndReturnsOnRelease) {
    SpawnCar();
    const Vec3 bumper = car->CameraFollow()->LocalPosition();
    // If the point already sat in the centre, the move checked below would prove nothing.
    ASSERT_NE(bumper, (Vec3{0, bumper.y, 0}));
    // StartPlay has not been called, so the car stands still: the point reacts to the steering
    // input itself, not to the car's motion.
    input.direction = Vec2{0, 1};
    Frames(18); // 0.3 s > velocityStopDuration
    EXPECT_NEAR(glm::distance(car->CameraFollow()->LocalPosition(), Vec3{0, bumper.y, 0}), 0.0f, 1e-4f);
    input.direction = Vec2{0, 0};
    // The way back takes time as well: after 8 frames (0.13 s) the point is still travelling, and
    // after 18 (0.3 s) it has arrived.
    Frames(8);
    EXPECT_GT(glm::distance(car->CameraFollow()->LocalPosition(), bumper), 1e-3f); // still on its way
    Frames(10);
    EXPECT_NEAR(glm::distance(car->CameraFollow()->LocalPosition(), bumper), 0.0f, 1e-4f);
}

TEST_F(DrillCar, StartPlayMakesItDrivableAndDrives) {
    Floor(0.0f);
    SpawnCar();
    Frames(2);
    // The finger is already down before the level starts, and that must not move the car.
    input.Down();
    input.Hold(Vec2{0, 1});
    EXPECT_FALSE(car->MovementComponent()->IsMoving()) << "not before the level starts";

    car->StartPlay();
    EXPECT_TRUE(car->IsActive());
    EXPECT_TRUE(car->CurrentBoer()->IsActive());
    // Once the car is in play, the trigger for taking the seat and the arrow leading to it are no
    // longer needed.
    EXPECT_FALSE(car->seatTrigger->Enabled());
    EXPECT_FALSE(car->guideArrow->ActiveSelf());
    const Vec3 start = car->GetNode().Position();
    // Taken from the active wheel set; the others are hidden and would not show whether the wheels
    // roll.
    Node* wheel = car->CurrentWheels()->Child(0);
    const Quat wheelAtRest = wheel->LocalRotation();
    for (int i = 0; i < 60; ++i) {
        input.Hold(Vec2{0, 1});
        world.Frame(kFrame);
    }
    const Vec3 end = car->GetNode().Position();
    EXPECT_GT(end.z - start.z, 1.5f);
    EXPECT_NEAR(end.y, 0.0f, 0.05f) << "held on the ground by the magnet";
    EXPECT_TRUE(CarAnimator().GetBool("IsRunning"));
    EXPECT_GT(AngleDegrees(wheelAtRest, wheel->LocalRotation()), 1.0f) << "the wheels roll while driving";
}

// Items the bots left lying in the pit neither stop nor shove the car: with
// its trunk full it drives straight through a row of crystals at full speed,
// and they stay where they lay, for a bot or a later trip to collect.
TEST_F(DrillCar, AFullTrunkDrivesThroughLyingItemsWithoutTouchingThem) {
    // Whether the car meets lying items depends on the physics layers, so the test runs with the
    // game's own settings asset.
    const auto* settings = catalogue->TryGet<PhysicsSettings>("physics-settings"); // the game's layers
    ASSERT_NE(settings, nullptr);
    physics->ApplySettings(*settings);
    Config().carTierData.capacityData = {TierData(0.0f, 0, 0)}; // no room: every item stays lying
    Floor(0.0f);
    std::vector<ResourceDropItem*> row;
    // Four items across x -0.9 to 0.9 at z 2, right in the way of a car driving along x 0.
    for (float x : {-0.9f, -0.3f, 0.3f, 0.9f}) {
        auto* item = pool->GetOrCreate<ResourceDropItem>(PrefabOf("drop-item-crystal"), island);
        item->Init();
        item->GetNode().SetPosition({x, 0.5f, 2.0f});
        item->DropOnGround();
        row.push_back(item);
    }
    Frames(60); // hopped and lying
    std::vector<Vec3> lying;
    for (ResourceDropItem* item : row) {
        // A lying item is still a simulated body that a push could move. Without this check, its
        // unchanged position at the end could simply mean that it was fixed in place.
        ASSERT_FALSE(item->rigidbody->IsKinematic()) << "lying on the floor";
        lying.push_back(item->GetNode().Position());
    }
    SpawnCar({0, 0, -4.0f});
    Frames(2);
    car->StartPlay();
    input.Down();
    // Distance per half second (25 physics steps), before the row once up to
    // speed and while the car's middle passes over the row.
    std::vector<float> z{car->GetNode().Position().z};
    // Three seconds of driving. With the starting position, z ends up with 181 samples.
    for (int i = 0; i < 180; ++i) {
        input.Hold(Vec2{0, 1});
        world.Frame(kFrame);
        z.push_back(car->GetNode().Position().z);
    }
    float cruising = 0, crossing = 0;
    // Cuts the drive into six windows of 30 frames, starting at samples 0, 30 and so on up to 150.
    for (size_t from = 0; from + 30 < z.size(); from += 30) {
        const float run = z[from + 30] - z[from];
        // The nose is taken to be 1.4 ahead of the car's position. A window ending at z 0.3 puts
        // it at 1.7, short of the row, and counts; one ending at 0.5 puts it at 1.9 and does not.
        // Later windows overwrite earlier ones, so the value kept is from after the car has picked
        // up speed.
        if (z[from + 30] + 1.4f < 1.8f) cruising = run; // the nose still short of the row
        else if (z[from] <= 2.0f && z[from + 30] >= 2.0f) crossing = run;
    }
    EXPECT_GT(z.back(), 5.0f) << "the car got through the row";
    // If no window qualified, cruising would still be 0 and the tolerance below would shrink to
    // nothing.
    ASSERT_GT(cruising, 1.0f);
    // The tolerance is three percent of the cruising distance: for a run of 2.0 the crossing may
    // differ by 0.06.
    EXPECT_NEAR(crossing, cruising, 0.03f * cruising) << "the row slowed the car";
    for (size_t i = 0; i < row.size(); ++i) {
        EXPECT_FALSE(row[i]->IsInCar());
        EXPECT_LT(glm::distance(row[i]->GetNode().Position(), lying[i]), 0.02f) << "item " << i << " was shoved";
    }
    input.Up();
}

// Let go on a ramp, the car stays where it coasted to a stop. As on the
// island's cutting, the ramp the car drives on is what the magnet follows and
// the solid ground lies lower: under gravity the car would drop onto it and
// slide back down.
TEST_F(DrillCar, LetGoOnARampTheCarStaysWhereItStopped) {
    Floor(0.0f, {0, 0, -6}, {8, 1, 12});
    Node* ramp = Floor(0.0f, {0, 0, 0}, {8, 0.3f, 30});
    // As a trigger, the ramp does not hold the car up by contact; only the magnet keeps it there,
    // above the solid support.
    ramp->GetComponent<BoxCollider>()->SetIsTrigger(true);
    ramp->SetEulerAngles({-20, 0, 0}); // rising towards +z from the origin
    Node* support = Floor(-1.0f, {0, 0, 0}, {8, 1, 30});
    support->SetEulerAngles({-20, 0, 0});
    // The slopes were turned after their colliders were made, so the physics has to take over the
    // new poses before the car is placed.
    physics->SyncTransforms();
    SpawnCar({0, 0.05f, -3});
    Frames(10);
    car->StartPlay();
    input.Down();
    for (int i = 0; i < 80; ++i) {
        input.Hold(Vec2{0, 1});
        world.Frame(kFrame);
    }
    input.Up();
    Frames(30); // the coast is over
    ASSERT_FALSE(car->MovementComponent()->IsMoving());
    const Vec3 stopped = car->GetNode().Position();
    // On the flat part the car would stay put anyway, so the test only means something if it has
    // climbed.
    ASSERT_GT(stopped.z, 1.0f) << "the car did not get onto the ramp";
    // A 20 degree ramp starting at the origin has height z times tan 20: at z 2 that is about
    // 0.73.
    EXPECT_NEAR(stopped.y, stopped.z * std::tan(glm::radians(20.0f)), 0.1f) << "on the ramp's surface";
    Frames(180);
    EXPECT_NEAR(glm::distance(car->GetNode().Position(), stopped), 0.0f, 0.02f);
}

// A car left alone on the ground goes to sleep (the magnet holds it, nothing
// pulls it), yet still follows its floor down when the floor goes, and drives
// off at the first touch.
TEST_F(DrillCar, AParkedCarSleepsAndStillFollowsItsFloorDown) {
    Node* upper = Floor(0.0f, {0, 0, 0}, {8, 1, 8});
    Floor(-2.0f);
    SpawnCar();
    Frames(2);
    car->StartPlay();
    // Six seconds without input, to give the body time to fall asleep.
    Frames(360);
    EXPECT_TRUE(car->rb->IsSleeping()) << "a parked car costs the physics nothing";
    EXPECT_NEAR(car->GetNode().Position().y, 0.0f, 0.01f);

    // Nothing pushes the sleeping body when its floor disappears, so the car itself has to notice
    // that the ground is lower and move down.
    upper->SetActive(false);
    Frames(120);
    EXPECT_NEAR(car->GetNode().Position().y, -2.0f, 0.05f) << "down with the floor";

    // Measured after the drop, so that only the drive counts. No call wakes the body first; the
    // input alone has to do it.
    const Vec3 start = car->GetNode().Position();
    input.Down();
    for (int i = 0; i < 60; ++i) {
        input.Hold(Vec2{0, 1});
        world.Frame(kFrame);
    }
    input.Up();
    EXPECT_FALSE(car->rb->IsSleeping());
    EXPECT_GT(car->GetNode().Position().z - start.z, 1.5f);
    EXPECT_NEAR(car->GetNode().Position().y, -2.0f, 0.05f);
}

// A car out of reach is put back at its spawn point, still drivable, its
// trunk as it was; one in reach is left alone.
TEST_F(DrillCar, RespawnPutsACarOutOfReachBackAtItsSpawnWithItsTrunk) {
    Floor(0.0f);
    MakePlatforms(); // two layers: the underside of the deepest at y -2
    SpawnCar({3, 0.05f, -3});
    auto* respawn = island->CreateChild("Respawn")->AddComponent<DrillCarRespawn>();
    respawn->car = car;
    respawn->platformsController = platforms;
    respawn->areaCenter = {0, 0, 0};
    // Reaches 10 to each side of the centre in x and z. The height of 0 does not limit anything:
    // depth is judged from the deepest platform layer.
    respawn->areaSize = {20, 0, 20};
    Frames(2);
    car->StartPlay();
    Node* itemNode = island->CreateChild("Items");
    for (int i = 0; i < 2; ++i) car->_carInventory->TryToCollect(itemNode->CreateChild("Item")->AddComponent<ResourceDropItem>());

    struct Case {
        Vec3 at;
        bool outOfReach;
    };
    // With the deepest underside at y -2, a car at -3 is tolerated and one at -4 is not, so the
    // margin lies between 1 and 2.
    const Case cases[] = {
        {{9, 0, 9}, false},   // inside the area, on the ground
        {{0, -3, 0}, false},  // just under the deepest layer: still within the margin
        {{11, 0, 0}, true},   // past the area's side
        {{0, 0, -10.5f}, true},
        {{0, -4, 0}, true},   // below the dig
    };
    int expected = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(respawn->IsOutOfReach(c.at), c.outOfReach) << c.at.x << " " << c.at.y << " " << c.at.z;
        // Places the car directly at the position under test; one frame is then enough for the
        // respawn check to act on it.
        car->PutBack(c.at, Quat{1, 0, 0, 0});
        world.Frame(kFrame);
        if (c.outOfReach) ++expected;
        // The count must also stay the same for positions in reach, so a needless respawn fails
        // here even where the car would end up close by.
        EXPECT_EQ(respawn->Respawns(), expected);
        if (c.outOfReach) {
            EXPECT_NEAR(glm::distance(car->GetNode().Position(), Vec3(3, 0.05f, -3)), 0.0f, 0.05f);
        }
    }
    EXPECT_EQ(car->GetInventory().Count(), 2);
    EXPECT_TRUE(car->MovementComponent()->Enabled());
    EXPECT_FALSE(respawn->IsOutOfReach(Vec3{0, 0, 0}));
    // Ordered comparisons with NaN are false, so a plain test for being below a limit would take
    // this position as in reach. A car with a broken position has to be brought back too.
    EXPECT_TRUE(respawn->IsOutOfReach(Vec3{0, std::nanf(""), 0}));
}

TEST_F(DrillCar, ElevatorRideFreezesAndReturnsMovement) {
    SpawnCar();
    car->StartPlay();
    Node* anchor = island->CreateChild("ElevatorAnchor");
    anchor->SetPosition(Vec3{0, -5, 2});
    bool arrived = false;
    // Freezing and reparenting happen at once, while the move to the anchor takes time. The
    // callback writes to a local by reference, so it has to run before the test ends.
    car->EnterElevator(*anchor, [&] { arrived = true; });
    EXPECT_FALSE(car->MovementComponent()->Enabled());
    EXPECT_EQ(car->rb->Constraints(), ERigidbodyConstraints::FreezeAll);
    EXPECT_EQ(car->GetNode().Parent(), anchor);
    // The ride to the anchor, 5 lower, has to be over within 0.3 s.
    Frames(18);
    EXPECT_TRUE(arrived);
    EXPECT_NEAR(glm::distance(car->GetNode().Position(), anchor->Position()), 0.0f, 1e-3f);

    car->ExitElevator(island);
    EXPECT_EQ(car->GetNode().Parent(), island);
    EXPECT_TRUE(car->MovementComponent()->Enabled());
    // Rotation stays frozen during normal driving as well; leaving the elevator releases only the
    // position.
    EXPECT_EQ(car->rb->Constraints(), ERigidbodyConstraints::FreezeRotation);
}

TEST_F(DrillCar, UpgradesEntryParksTheCarOnTheTarget) {
    SpawnCar();
    car->StartPlay();
    Node* spot = island->CreateChild("UpgradesSpot");
    spot->SetPosition(Vec3{3, 0, 4});
    spot->SetRotation(math::Euler(0, 90, 0));
    // Movement goes off with the call itself; the car then needs some frames to reach the spot and
    // turn to face as it does.
    car->EnterUpgrades(*spot);
    EXPECT_FALSE(car->MovementComponent()->Enabled());
    Frames(20);
    EXPECT_NEAR(glm::distance(car->GetNode().Position(), spot->Position()), 0.0f, 1e-3f);
    EXPECT_NEAR(AngleDegrees(car->GetNode().Rotation(), spot->Rotation()), 0.0f, 0.1f);
    car->ReturnMovement();
    EXPECT_TRUE(car->MovementComponent()->Enabled());
}

TEST_F(DrillCar, ColourSkinsRecolourTheSharedBodyMaterial) {
    SpawnCar();
    // A reference to the catalogue's own material. Skins write into it rather than into a copy, so
    // every check below reads through this one reference.
    const Material& body = catalogue->Get<Material>("vehicle-car-body");
    CarSkinUpdateSignal signal;
    signal.Data = SkinData(ESkinFor::Car, ESkinType::Color, "Ruby", 0, ECurrencyType::Coin, "",
                           {SkinColorData("_BaseColor", SkinColorData::Pack(Color{1, 0, 0, 1}))});
    bus.TryFire(signal);
    EXPECT_EQ(body.baseColor, (Color{1, 0, 0, 1}));

    // Skin signals for all targets travel over the same bus, so the car has to pick out its own by
    // this field.
    signal.Data.object = ESkinFor::Player; // someone else's skin
    signal.Data.colors = {SkinColorData("_BaseColor", SkinColorData::Pack(Color{0, 1, 0, 1}))};
    bus.TryFire(signal);
    EXPECT_EQ(body.baseColor, (Color{1, 0, 0, 1}));

    signal.Data.object = ESkinFor::Car;
    // The colour list still holds the green from the previous step, so this also checks that a
    // named material is preferred to the list.
    signal.Data.refMaterial = "vehicle-hub-blue";
    bus.TryFire(signal);
    EXPECT_EQ(body.baseColor, catalogue->Get<Material>("vehicle-hub-blue").baseColor);

    // Opened only now, so that it holds nothing but the messages of the failed lookup. An unknown
    // name keeps the current colour and is named in the log.
    LogCapture log;
    signal.Data.refMaterial = "no-such-material";
    bus.TryFire(signal);
    EXPECT_EQ(body.baseColor, catalogue->Get<Material>("vehicle-hub-blue").baseColor);
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_NE(log.Entries().back().message.find("no-such-material"), std::string::npos);
}

TEST_F(DrillCar, ProgressionSignalReappliesTheTiers) {
    SpawnCar();
    // Again three different tiers, this time on a car that already exists: the signal has to lead
    // to the same choice of parts as creation does.
    CarProgressionUpdatedSignal signal;
    signal.ProgressionData.SpeedTier = 1;
    signal.ProgressionData.PowerTier = 2;
    signal.ProgressionData.CapacityTier = 3;
    bus.TryFire(signal);
    EXPECT_EQ(car->CurrentBoer(), car->boerComponents[2]);
    EXPECT_EQ(car->CurrentWheels(), car->wheelsData[1].wheels);
    EXPECT_EQ(car->_carInventory->Capacity, 24);
}

TEST_F(DrillCar, DestroyedCarLeavesNoSubscriptions) {
    MakePlatforms();
    // Taken before the car exists, because others may listen for layer changes too. Skin updates
    // have no other listener here, so they are expected to drop to zero.
    const size_t layerListeners = bus.SubscriberCount<PlatformLayerChangedSignal>();
    SpawnCar(Vec3{10, 0, 10});
    car->StartPlay();
    Platform& p = ActivePlatform(0, 0);
    const size_t platformListeners = p.OnTriggerDisabled.SubscriberCount();
    car->ProcessPlatformTouched(p);
    // Shows that the touch really subscribed; otherwise the return to the old count below would
    // prove nothing.
    ASSERT_EQ(p.OnTriggerDisabled.SubscriberCount(), platformListeners + 1);
    car->GetNode().Destroy();
    world.Frame(kFrame);
    EXPECT_EQ(p.OnTriggerDisabled.SubscriberCount(), platformListeners);
    EXPECT_EQ(bus.SubscriberCount<PlatformLayerChangedSignal>(), layerListeners);
    EXPECT_EQ(bus.SubscriberCount<CarSkinUpdateSignal>(), 0u);
    EXPECT_EQ(input.held.Count(), 0u);
    // The broken platform announces its switch-off only now, after the car is gone. A handler left
    // behind would run on a destroyed object.
    Frames(45); // the switch-off reaches no dead car
}

} // namespace
