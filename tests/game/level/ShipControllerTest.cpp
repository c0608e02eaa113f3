// The ship and its deck cars: which cars stand on deck after an arrival and
// during a departure, tier clamping on a deck car, the ship hidden until
// island 0 reaches layer 100, and voyage times by ship speed.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/di/Container.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "game/core/states/IGameStateMachine.h"
#include "game/level/DummyCarController.h"
#include "game/level/ShipController.h"
#include "game/save/ProgressionSaveModel.h"
#include "tests/game/level/LevelFixture.h"

namespace game::level_test {
namespace {

// Stands in for the saved progression without a store: the constructor fills in the defaults
// itself, and Save does nothing, so tests can open islands without touching a file.
struct MemoryProgressionSave : ProgressionSaveModel {
    MemoryProgressionSave() { InitDefaultData(); }
    void Save() override {}
};

// Records each trigger in order and changes no state, so the end of a voyage shows up as an entry
// in triggers. StateIs answers false for every state.
struct CountingMachine : IGameStateMachine {
    void SetTrigger(EGameStatesTrigger trigger) override { triggers.push_back(trigger); }
    bool StateIs(EGameState) const override { return false; }
    std::vector<EGameStatesTrigger> triggers;
};

// A ship built in code with five deck cars of four drills and three wheel sets.
class Deck : public ::testing::Test {
protected:
    // Builds everything in dependency order: both services are bound before FinishInstallation,
    // and the ship is injected before its anchors, cars and speed are assigned. Car i stands for
    // island i, so the order of creation matters to Shown().
    Deck() : container(&world) {
        container.AttachTo(world);
        container.Bind<IProgressionSaveModel>().FromInstance(&progression);
        container.Bind<IGameStateMachine>().FromInstance(&machine);
        container.FinishInstallation();
        scene = &world.Scenes().CreateScene("ship");
        shipNode = scene->CreateRoot("Ship");
        for (int i = 0; i < 5; ++i) {
            engine::Node* carNode = shipNode->CreateChild("Car" + std::to_string(i));
            auto* car = carNode->AddComponent<DummyCarController>();
            for (int d = 0; d < 4; ++d) car->drills.push_back(carNode->CreateChild("Drill" + std::to_string(d)));
            for (int w = 0; w < 3; ++w) car->wheels.push_back(carNode->CreateChild("Wheels" + std::to_string(w)));
            cars.push_back(car);
        }
        arrive = scene->CreateRoot("Arrive");
        island = scene->CreateRoot("Island");
        depart = scene->CreateRoot("Depart");
        // The island anchor keeps its default position, and the expected times rely on that being
        // the origin: 40 units in from the arrival anchor and 60 units out to the departure
        // anchor.
        arrive->SetPosition({-40, 0, 0});
        depart->SetPosition({60, 0, 0});
        ship = shipNode->AddComponent<ShipController>();
        container.Inject(*ship);
        ship->arriveAnchor = arrive;
        ship->islandAnchor = island;
        ship->departAnchor = depart;
        ship->cars = cars;
        ship->shipSpeed = 10;
    }
    // Shuts the world down in the destructor body, while the container, the save and the machine
    // still exist, since members are destroyed only after the body has run.
    ~Deck() override { world.Shutdown(); }

    // Lists each car node's own active flag in deck order, so entry i answers for island i's car.
    std::vector<bool> Shown() const {
        std::vector<bool> v;
        for (auto* car : cars) v.push_back(car->GetNode().ActiveSelf());
        return v;
    }
    // Time from a voyage's start to its Next.
    float Voyage(bool arriving) {
        // Clearing first makes the loop wait for this voyage's trigger and not stop at once on one
        // left by the voyage before.
        machine.triggers.clear();
        arriving ? ship->Arrive() : ship->Depart();
        float t = 0;
        // Sixty seconds caps a voyage that never reports its end; the returned time is then far
        // from the expected one and the check fails. Time is counted in whole frames, which is why
        // callers allow two frames of tolerance.
        while (machine.triggers.empty() && t < 60) {
            world.Frame(kFrame);
            t += kFrame;
        }
        return t;
    }

    engine::World world;
    engine::Container container;
    MemoryProgressionSave progression;
    CountingMachine machine;
    engine::Scene* scene = nullptr;
    engine::Node* shipNode = nullptr;
    engine::Node *arrive = nullptr, *island = nullptr, *depart = nullptr;
    ShipController* ship = nullptr;
    std::vector<DummyCarController*> cars;
};

TEST_F(Deck, ArrivalShowsTheOtherOpenIslandsCarsAndDepartureAllOfThem) {
    // Two increments open islands 0 to 2, and island 1 is made current. On arrival cars 0 and 2
    // stand on deck, car 1 is left out because its island is the current one, and cars 3 and 4
    // belong to islands not yet open.
    progression.IncrementMaxAvailableLevelIdx();
    progression.IncrementMaxAvailableLevelIdx();
    progression.SetCurrentLevelIdx(1);
    ship->UpdateCars();
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, true, false, false}));
    ship->ShowAllAvailableCars();
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, false, false}));
}

TEST_F(Deck, DeckCarsShowTheirIslandsTiersClampedIntoTheirLists) {
    struct Case {
        int power, speed, drill, wheels;
    };
    // With four drills the last index is 3, and with three wheel sets it is 2. Power 7 becomes
    // drill 3, speed 9 becomes wheels 2, negative tiers become 0, and power 2 and speed 1 pass
    // unchanged.
    for (const Case c : {Case{7, 1, 3, 1}, Case{-2, -1, 0, 0}, Case{2, 9, 2, 2}}) {
        SCOPED_TRACE(testing::Message() << "power " << c.power << " speed " << c.speed);
        CarProgressionData data;
        data.PowerTier = c.power;
        data.SpeedTier = c.speed;
        DummyCarController& car = *cars[0];
        car.UpdateVisual(data);
        for (int d = 0; d < 4; ++d) EXPECT_EQ(car.drills[size_t(d)]->ActiveSelf(), d == c.drill) << "drill " << d;
        for (int w = 0; w < 3; ++w) EXPECT_EQ(car.wheels[size_t(w)]->ActiveSelf(), w == c.wheels) << "wheels " << w;
    }
}

TEST_F(Deck, VoyagesTakeTheirDistanceOverTheShipSpeed) {
    EXPECT_NEAR(Voyage(true), 4.0f, 2 * kFrame);
    EXPECT_NEAR(Voyage(false), 6.0f, 2 * kFrame);
    // Holds one Next although two voyages have run, because Voyage clears the list at its start. A
    // second trigger from the same departure would fail here.
    EXPECT_EQ(machine.triggers, (std::vector<EGameStatesTrigger>{EGameStatesTrigger::Next}));
    EXPECT_NEAR(glm::distance(shipNode->Position(), depart->Position()), 0.0f, 1e-3f);
    // The speed is changed between voyages and takes effect on the next one: 40 / 20 gives 2
    // seconds in and 60 / 20 gives 3 seconds out.
    ship->shipSpeed = 20;
    EXPECT_NEAR(Voyage(true), 2.0f, 2 * kFrame);
    EXPECT_NEAR(glm::distance(shipNode->Position(), island->Position()), 0.0f, 1e-3f);
    EXPECT_NEAR(Voyage(false), 3.0f, 2 * kFrame);
}

// On the shipped game scene: the ship sails invisibly until island 0 is dug to layer 100.
class ShipInTheGameScene : public LevelFixture {};

TEST_F(ShipInTheGameScene, HiddenAtLayerNinetyNineAndShownFromOneHundredAtTheNextPhysicsStep) {
    Boot();
    ShipController* ship = Ship();
    ASSERT_NE(ship, nullptr);
    progression->UpdateLevelLayerIdx(0, 99);
    Step(2);
    EXPECT_FALSE(ship->IsVisible());
    // The hull's own parts (bow, keel) hide with it: nothing of the ship shows.
    const auto hullParts = ship->shipMesh->GetNode().GetComponentsInChildren<engine::MeshRenderer>(true);
    // Needs more than one renderer, since an empty list would let both loops below pass without
    // checking anything. The list is gathered while the ship is hidden and reused once it is
    // shown, so the same parts are checked both times.
    ASSERT_GT(hullParts.size(), 1u);
    for (engine::MeshRenderer* part : hullParts) EXPECT_FALSE(part->Enabled()) << part->GetNode().Name();
    EXPECT_FALSE(ship->carsParent->ActiveSelf());
    progression->UpdateLevelLayerIdx(0, 100);
    Step(2);
    EXPECT_TRUE(ship->IsVisible());
    for (engine::MeshRenderer* part : hullParts) EXPECT_TRUE(part->Enabled()) << part->GetNode().Name();
    EXPECT_TRUE(ship->carsParent->ActiveSelf());
}

TEST_F(ShipInTheGameScene, ItsCameraIsLiveFromTheStartOfTheArrivalUntilItEnds) {
    Boot();
    ShipController* ship = Ship();
    ASSERT_NE(ship, nullptr);
    Step(); // the machine starts, the island loads, the ship sets out
    EXPECT_TRUE(machine->StateIs(EGameState::ShipArrivingState));
    EXPECT_EQ(ship->virtualCamera->Priority(), LevelController::kTakeOverPriority);
    // The remaining checks make sense only once the arrival has ended, so the test stops here if
    // StartGame is not reached within the limit.
    ASSERT_TRUE(RunUntilState(EGameState::StartGame, 20));
    EXPECT_EQ(ship->virtualCamera->Priority(), LevelController::kReleasePriority);
    EXPECT_NEAR(glm::distance(ship->GetNode().Position(), ship->islandAnchor->Position()), 0.0f, 1e-3f);
}

} // namespace
} // namespace game::level_test
