// The elevator from content beside a small dig: rides both ways at its speed,
// the stop chosen by the car's height while nobody rides, the lower stop
// following the start of digging, and one ride per boarding.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "game/world/WorldSignals.h"
#include "game/world/elevator/Elevator.h"
#include "game/world/elevator/ElevatorRegistration.h"
#include "game/world/elevator/ElevatorTrigger.h"
#include "tests/game/vehicle/DrillCarFixture.h"

namespace game::vehicle_test {
namespace {

using engine::Node;
using engine::Vec3;

class ElevatorTest : public DrillCarFixture {
protected:
    Elevator* elevator = nullptr;
    ElevatorTrigger* trigger = nullptr;

    ElevatorTest() {
        RegisterElevatorComponents(registry);
        MakePlatforms(); // platform height 1
    }

    // The elevator in a shaft of its own beside the dig (a car riding through the
    // dig would start digging it), its upper stop at ground height, told the
    // island starts at `layer`.
    Elevator& MakeElevator(int layer = 0) {
        Node* node = container->Instantiate(PrefabOf("elevator"), island);
        node->SetPosition({-12, 0, 0});
        elevator = node->GetComponent<Elevator>();
        elevator->sceneRoot = island;
        trigger = node->GetComponentInChildren<ElevatorTrigger>();
        elevator->Init(layer, 30);
        Frames(1);
        return *elevator;
    }
    // The car parked away from the deck at height `y`, on a floor of its own.
    void ParkCar(float y) {
        Floor(y, {12, 0, 0}, {4, 1, 4});
        SpawnCar({12, y, 0});
        level.SetCar(car, &car->GetNode());
    }
    float PlatformY() const { return elevator->platform->Position().y; }
    engine::Collider& CarBody() { return *car->GetNode().GetComponent<engine::Collider>(); }
    bool CarOnBoard() const { return car->GetNode().Parent() == elevator->passengerPosition; }
};

TEST_F(ElevatorTest, ARideOfSixUnitsTakesThreeSecondsAndSwitchesTheCamera) {
    MakeElevator(5); // lower stop at layer 5: six units down
    ParkCar(0.0f);
    EXPECT_FLOAT_EQ(elevator->layerAnchor->Position().y, -6.0f);
    EXPECT_FLOAT_EQ(elevator->RideDuration(-6.0f), 3.0f);
    ASSERT_TRUE(elevator->IsElevatorUp());
    EXPECT_TRUE(elevator->cylinder->ActiveSelf());

    trigger->OnTriggerEnter(CarBody());
    EXPECT_TRUE(elevator->IsRiding());
    EXPECT_TRUE(CarOnBoard());
    double start = -1;
    const double begin = world.GetTime().GameTime();
    while (CarOnBoard() && world.GetTime().GameTime() - begin < 10) {
        world.Frame(kFrame);
        if (start < 0 && PlatformY() < -1e-4f) start = world.GetTime().GameTime() - kFrame;
    }
    ASSERT_GE(start, 0) << "the platform never left";
    EXPECT_NEAR(world.GetTime().GameTime() - start, 3.0, 2.5 * kFrame);
    EXPECT_TRUE(level.IsCameraUnderground());
    EXPECT_FLOAT_EQ(PlatformY(), -6.0f);
    EXPECT_FALSE(elevator->IsElevatorUp());
    EXPECT_FALSE(elevator->cylinder->ActiveSelf());
    EXPECT_FALSE(elevator->upCollider->Enabled());
    EXPECT_EQ(car->GetNode().Parent(), island) << "let go at the lower stop";
    EXPECT_TRUE(car->MovementComponent()->Enabled());
    EXPECT_NEAR(car->GetNode().Position().y, -6.0f, 0.05f);
    EXPECT_TRUE(elevator->IsRiding()) << "occupied until the car drives off";

    // Off and on again: the ride goes back up.
    car->GetNode().SetPosition(car->GetNode().Position() + Vec3{3, 0, 0});
    trigger->OnTriggerExit(CarBody());
    EXPECT_TRUE(elevator->CanRide());
    trigger->OnTriggerEnter(CarBody());
    Frames(30);
    EXPECT_FALSE(level.IsCameraUnderground());
    EXPECT_TRUE(elevator->cylinder->ActiveSelf()) << "the piston shows while rising";
    Frames(240);
    EXPECT_FLOAT_EQ(PlatformY(), 0.0f);
    EXPECT_TRUE(elevator->IsElevatorUp());
    EXPECT_TRUE(elevator->upCollider->Enabled());
}

TEST_F(ElevatorTest, WaitingPlatformGoesToTheStopThatSuitsTheCarsHeight) {
    struct Case {
        float carY;
        bool up;
    };
    // Underground is more than a quarter unit below the upper stop.
    for (const Case c : {Case{-0.2f, true}, Case{-0.3f, false}, Case{-4.0f, false}, Case{0.5f, true}}) {
        MakeElevator(2);
        ParkCar(c.carY);
        Frames(3);
        EXPECT_EQ(elevator->IsElevatorUp(), c.up) << "car at " << c.carY;
        EXPECT_FLOAT_EQ(PlatformY(), c.up ? 0.0f : -3.0f) << "car at " << c.carY;
        EXPECT_EQ(elevator->cylinder->ActiveSelf(), c.up);
        EXPECT_EQ(elevator->upCollider->Enabled(), c.up);
        elevator->GetNode().Destroy();
        car->GetNode().Destroy();
        level.SetCar(nullptr, nullptr);
        Frames(1);
    }
}

TEST_F(ElevatorTest, TheLowerStopFollowsTheStartOfDigging) {
    MakeElevator(0);
    ParkCar(-3.0f);
    Frames(2);
    ASSERT_FALSE(elevator->IsElevatorUp());
    EXPECT_FLOAT_EQ(PlatformY(), -1.0f);
    bus.TryFire(StartDiggingPlatformLayerSignal{3});
    EXPECT_FLOAT_EQ(PlatformY(), -4.0f) << "waiting down, it goes down with the stop at once";
    EXPECT_EQ(elevator->MaterialIndex(), 0) << "materials follow the layer below, 4";
    bus.TryFire(StartDiggingPlatformLayerSignal{8});
    EXPECT_EQ(elevator->MaterialIndex(), 1);
    bus.TryFire(StartDiggingPlatformLayerSignal{400}); // clamped to the deepest layer told at Init
    EXPECT_FLOAT_EQ(PlatformY(), -31.0f);

    car->GetNode().SetPosition({12, 0, 0});
    Frames(2);
    ASSERT_TRUE(elevator->IsElevatorUp());
    bus.TryFire(StartDiggingPlatformLayerSignal{5});
    EXPECT_FLOAT_EQ(PlatformY(), 0.0f) << "waiting up, it stays up";
    EXPECT_FLOAT_EQ(elevator->layerAnchor->Position().y, -6.0f);
}

TEST_F(ElevatorTest, NoSecondRideWhileRidingOrBeforeTheCarHasLeft) {
    MakeElevator(3);
    ParkCar(0.0f);
    trigger->OnTriggerEnter(CarBody());
    Frames(60);
    const float midway = PlatformY();
    ASSERT_LT(midway, 0.0f);
    trigger->OnTriggerEnter(CarBody()); // riding: ignored
    Frames(1);
    EXPECT_LT(PlatformY(), midway) << "the ride goes on down";
    Frames(300);
    ASSERT_EQ(car->GetNode().Parent(), island);
    ASSERT_FLOAT_EQ(PlatformY(), -4.0f);
    trigger->OnTriggerEnter(CarBody()); // still in the trigger after the ride: ignored
    Frames(60);
    EXPECT_FLOAT_EQ(PlatformY(), -4.0f);
    EXPECT_EQ(car->GetNode().Parent(), island);
    // A contact lost while the car still stands on the deck (physics reports one
    // when the car is handed back) is not leaving: no ride back at once.
    trigger->OnTriggerExit(CarBody());
    EXPECT_TRUE(elevator->IsRiding());
    trigger->OnTriggerEnter(CarBody());
    Frames(60);
    EXPECT_FLOAT_EQ(PlatformY(), -4.0f);
    // Off the deck it has left; the seat trigger of the car (not its body) never boards.
    car->GetNode().SetPosition(car->GetNode().Position() + Vec3{3, 0, 0});
    trigger->OnTriggerExit(CarBody());
    trigger->OnTriggerEnter(*car->seatTrigger);
    EXPECT_FALSE(elevator->IsRiding());
}

// The islands author no scene root: a ride gives the car back to the parent it
// came from. A contact lost and found again while the car glides onto the deck
// once made a second boarding that took the deck's anchor for that parent, and
// the car stayed a passenger, frozen on the deck, after the ride.
TEST_F(ElevatorTest, AContactLostWhileBoardingDoesNotKeepTheCarAboard) {
    MakeElevator(3);
    elevator->sceneRoot = nullptr;
    ParkCar(0.0f);
    trigger->OnTriggerEnter(CarBody());
    ASSERT_TRUE(CarOnBoard());
    trigger->OnTriggerExit(CarBody());
    trigger->OnTriggerEnter(CarBody());
    Frames(400);
    EXPECT_FLOAT_EQ(PlatformY(), -4.0f) << "one ride down";
    EXPECT_EQ(car->GetNode().Parent(), island) << "let go at the lower stop";
    EXPECT_TRUE(car->MovementComponent()->Enabled());
}

} // namespace
} // namespace game::vehicle_test
