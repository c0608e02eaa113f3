/*
 * Checks how JoystickInputController turns pointer drags on a CustomJoystick, or axis input from
 * keys, into start, held and end events. Build assembles the joystick and its controller and has
 * to run before anything else in a test, since both pointers are null until then. The listeners it
 * adds write each event as a string into one shared log. A test then feeds input, advances the
 * world frame by frame and compares what Take returns with the expected sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "game/vehicle/input/CustomJoystick.h"
#include "game/vehicle/input/JoystickInputController.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using namespace game;

namespace {

constexpr float kFrame = 1.0f / 60;

class JoystickInput : public engine::test::UiFixture {
protected:
    CustomJoystick* joystick = nullptr;
    JoystickInputController* input = nullptr;
    std::vector<std::string> events;

    // With startActive false the controller is switched off before its first frame, so that frame
    // already meets an inactive controller.
    void Build(bool startActive = true) {
        Node* area = canvasNode->CreateChild("Joystick");
        area->AddComponent<RectTransform>()->Stretch();
        Node* bg = Box(area, "Background", {0, 0}, {300, 300});
        Node* handle = bg->CreateChild("Handle");
        handle->AddComponent<RectTransform>()->sizeDelta = {120, 120};
        joystick = area->AddComponent<CustomJoystick>();
        joystick->background = bg->GetComponent<RectTransform>();
        joystick->handle = handle->GetComponent<RectTransform>();
        // Called by hand after background and handle are assigned, so this call finds both
        // references in place.
        joystick->Awake();

        Node* controllerNode = scene.CreateRoot("Input");
        input = controllerNode->AddComponent<JoystickInputController>();
        input->joystick = joystick;
        if (!startActive) input->SetActive(false);
        IInputController& api = *input;
        api.OnTouchStart().Add([this] { events.push_back("start"); });
        // Directions are logged in rounded tenths, which keeps float noise out of the string
        // comparison: 0.5 becomes 5 and a full deflection becomes 10.
        api.OnHeld().Add([this](Vec2 d) { events.push_back("held " + std::to_string(int(std::lround(d.x * 10))) + "," + std::to_string(int(std::lround(d.y * 10)))); });
        api.OnTouchEnd().Add([this] { events.push_back("end"); });
        world.Frame(kFrame); // the controller's first frame: subscribe, show or hide
        // Drops whatever the setup frame raised, so every test starts from an empty log.
        events.clear();
    }
    // Returns the log and empties it, so a later check sees just the events raised since this
    // call.
    std::vector<std::string> Take() {
        auto out = events;
        events.clear();
        return out;
    }
    using Log = std::vector<std::string>;
};

TEST_F(JoystickInput, FingerDownAndStillHoldsZeroEveryFrameThenEnds) {
    Build();
    Down({500, 500});
    world.Frame(kFrame);
    world.Frame(kFrame);
    world.Frame(kFrame);
    Up({500, 500});
    world.Frame(kFrame);
    EXPECT_EQ(Take(), (Log{"start", "held 0,0", "held 0,0", "held 0,0", "end"}));
}

TEST_F(JoystickInput, DragReportsTheDirectionEachFrame) {
    Build();
    Down({500, 500});
    // 75 units sideways over half of the 300 wide background is 0.5, logged as 5.
    Move({575, 500});
    world.Frame(kFrame);
    // 300 units from the press point is twice the half size, so the direction is capped at length
    // 1.
    Move({500, 800});
    world.Frame(kFrame);
    EXPECT_EQ(Take(), (Log{"start", "held 5,0", "held 0,10"}));
    EXPECT_NEAR(input->Direction2D().y, 1, 1e-4f);
}

TEST_F(JoystickInput, SwitchingOffMidDragEndsTheTouchOnce) {
    Build();
    Down({500, 500});
    Move({575, 500});
    world.Frame(kFrame);
    Take();
    input->SetActive(false);
    // No frame runs between the switch and this check, so the end has to be raised inside
    // SetActive itself.
    EXPECT_EQ(Take(), (Log{"end"}));
    EXPECT_FALSE(joystick->GetNode().ActiveSelf());
    EXPECT_FALSE(joystick->pointerDowned);
    // Direction2D still reads the stick, which the forced release recentred.
    EXPECT_EQ(input->Direction2D(), Vec2(0, 0));
    // The finger is still down after the forced release. Its further moves and its lifting must
    // not log a second end.
    Move({700, 500});
    world.Frame(kFrame);
    world.Frame(kFrame);
    Up({700, 500});
    world.Frame(kFrame);
    EXPECT_TRUE(Take().empty());
}

// An end arrives here without a start before it, so listeners have to cope with an unpaired end.
TEST_F(JoystickInput, SwitchingOffWhileIdleAlsoEndsOnce) {
    Build();
    input->SetActive(false);
    world.Frame(kFrame);
    EXPECT_EQ(Take(), (Log{"end"}));
}

TEST_F(JoystickInput, WhileInactiveTouchesDoNothing) {
    Build();
    input->SetActive(false);
    // Discards the end that switching off raises even when idle.
    Take();
    Down({500, 500});
    Move({600, 500});
    world.Frame(kFrame);
    Up({600, 500});
    world.Frame(kFrame);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(input->Direction2D(), Vec2(0, 0));
}

TEST_F(JoystickInput, BackOnANewTouchIsNeededToMove) {
    Build();
    Down({500, 500});
    Move({575, 500});
    world.Frame(kFrame);
    input->SetActive(false);
    input->SetActive(true);
    EXPECT_TRUE(joystick->GetNode().ActiveSelf());
    Take();
    Move({650, 500}); // the old finger, still down
    world.Frame(kFrame);
    Up({650, 500});
    world.Frame(kFrame);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(input->Direction2D(), Vec2(0, 0));

    // A fresh press elsewhere sets a new origin: 75 units up from it gives 0.5 again.
    Down({300, 300});
    Move({300, 375});
    world.Frame(kFrame);
    EXPECT_EQ(Take(), (Log{"start", "held 0,5"}));
}

TEST_F(JoystickInput, StartingInactiveHidesTheJoystickAtTheFirstFrame) {
    Build(false);
    EXPECT_FALSE(joystick->GetNode().ActiveSelf());
    EXPECT_FALSE(input->IsActive());
}

TEST_F(JoystickInput, KeysProduceTheSameEventSequence) {
    Build();
    ui.SetAxisInput({0, 1});
    world.Frame(kFrame);
    world.Frame(kFrame);
    // Going from one non-zero direction straight to another stays within the same touch, with no
    // end and start in between.
    ui.SetAxisInput({-1, 0});
    world.Frame(kFrame);
    ui.SetAxisInput({0, 0});
    world.Frame(kFrame);
    world.Frame(kFrame);
    EXPECT_EQ(Take(), (Log{"start", "held 0,10", "held 0,10", "held -10,0", "end"}));

    // switching input off while a key is held ends that touch too
    ui.SetAxisInput({1, 0});
    world.Frame(kFrame);
    input->SetActive(false);
    world.Frame(kFrame);
    EXPECT_EQ(Take(), (Log{"start", "held 10,0", "end"}));
}

TEST_F(JoystickInput, DestroyUnsubscribesFromTheJoystick) {
    Build();
    // Shows that the controller did subscribe, so the zero counts below mean something.
    EXPECT_EQ(joystick->OnTouchStart.Count(), 1u);
    input->GetNode().Destroy();
    world.Frame(kFrame);
    EXPECT_EQ(joystick->OnTouchStart.Count(), 0u);
    EXPECT_EQ(joystick->OnHeld.Count(), 0u);
    EXPECT_EQ(joystick->OnTouchEnd.Count(), 0u);
}

} // namespace
