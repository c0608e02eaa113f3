/*
 * Drives a floating joystick with pointer presses and with key input, and checks the direction it
 * reports and where its background and handle end up. The fixture builds the stick on an area
 * covering the whole canvas, so a press anywhere not taken by something above starts a drag. The
 * background then moves under the finger, the drag is measured from there, and a release hides it
 * and resets the direction. Key input goes through the same stick but is taken up by a world frame
 * rather than by a pointer event.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/UiImage.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using engine::test::UiFixture;

namespace {

// The stick needs its background and handle set before Awake is called, so the constructor wires
// both first. The tests then start with the background hidden.
class Joystick : public UiFixture {
protected:
    FloatingJoystick* stick = nullptr;
    Node* bg = nullptr;

    Joystick() {
        Node* area = canvasNode->CreateChild("Joystick");
        area->AddComponent<RectTransform>()->Stretch();
        bg = Box(area, "Background", {0, 0}, {300, 300}); // radius 150
        Node* handle = bg->CreateChild("Handle");
        handle->AddComponent<RectTransform>()->sizeDelta = {120, 120};
        stick = area->AddComponent<FloatingJoystick>();
        stick->background = bg->GetComponent<RectTransform>();
        stick->handle = handle->GetComponent<RectTransform>();
        stick->Awake(); // fields set after creation, as the content loader would before Awake
    }
    Vec2 BgCenter() const { return bg->GetComponent<RectTransform>()->CanvasRect().Center(); }
    Vec2 HandleCenter() const { return stick->handle->CanvasRect().Center(); }
};

struct DragCase {
    Vec2 offset;
    float deadZone;
    EJoystickAxis axis;
    Vec2 expected;
};

// Joins the fixture with a table row, so each DragCase runs on a freshly built stick.
class JoystickGeometry : public Joystick, public ::testing::WithParamInterface<DragCase> {};

TEST_P(JoystickGeometry, DirectionFromTheDrag) {
    const DragCase& c = GetParam();
    stick->deadZone = c.deadZone;
    stick->axisOptions = c.axis;
    const Vec2 press{400, 500};
    Down(press);
    Move(press + c.offset);
    EXPECT_NEAR(stick->Direction().x, c.expected.x, 1e-3f);
    EXPECT_NEAR(stick->Direction().y, c.expected.y, 1e-3f);
    EXPECT_LE(glm::length(stick->Direction()), 1.0f + 1e-5f);
    // The handle follows the final direction, after clamping, dead zone and axis choice, not the
    // raw finger: a drag of 600 down leaves it 150 below the centre.
    const Vec2 handle = HandleCenter() - BgCenter();
    EXPECT_NEAR(handle.x, c.expected.x * 150, 1e-2f);
    EXPECT_NEAR(handle.y, c.expected.y * 150, 1e-2f);
}

// The direction is the drag divided by the radius of 150, cut to length 1. A drag of 15 gives 0.1,
// under the dead zone of 0.2, and so counts as nothing; 45 gives 0.3 and is reported as it is, not
// rescaled from the dead zone's edge.
INSTANTIATE_TEST_SUITE_P(Table, JoystickGeometry,
                         ::testing::Values(DragCase{{75, 0}, 0, EJoystickAxis::Both, {0.5f, 0}},
                                           DragCase{{0, 150}, 0, EJoystickAxis::Both, {0, 1}},   // +y is up
                                           DragCase{{0, -600}, 0, EJoystickAxis::Both, {0, -1}}, // clamped to the rim
                                           DragCase{{300, 300}, 0, EJoystickAxis::Both, {0.7071f, 0.7071f}},
                                           DragCase{{15, 0}, 0.2f, EJoystickAxis::Both, {0, 0}}, // dead zone
                                           DragCase{{45, 0}, 0.2f, EJoystickAxis::Both, {0.3f, 0}},
                                           DragCase{{75, 75}, 0, EJoystickAxis::Horizontal, {0.5f, 0}},
                                           DragCase{{75, 75}, 0, EJoystickAxis::Vertical, {0, 0.5f}}));

TEST_F(Joystick, BackgroundAppearsUnderTheFingerAndHidesOnRelease) {
    EXPECT_FALSE(bg->ActiveSelf());
    Down({300, 400});
    EXPECT_TRUE(bg->ActiveSelf());
    EXPECT_NEAR(BgCenter().x, 300, 1e-3f);
    EXPECT_NEAR(BgCenter().y, 400, 1e-3f);
    EXPECT_TRUE(stick->IsHeld());
    EXPECT_EQ(stick->Direction(), Vec2(0, 0)); // finger down and still
    // 150 units to the right is exactly the radius, so the direction reaches full length.
    Move({450, 400});
    EXPECT_NEAR(stick->Direction().x, 1, 1e-4f);
    Up({450, 400});
    EXPECT_FALSE(bg->ActiveSelf());
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(stick->Direction(), Vec2(0, 0));
    EXPECT_EQ(stick->handle->anchoredPosition, Vec2(0, 0));
}

TEST_F(Joystick, ButtonsAboveTakeTheirPressesAndTheStickGetsTheRest) {
    // Created after the joystick's area, so it lies above it and covers 800 to 1000 by 1700 to
    // 1900; the later press at (540, 600) is well clear of it.
    Node* b = Box("Button", {900, 1800}, {200, 200});
    b->AddComponent<UiImage>();
    int clicks = 0;
    b->AddComponent<Button>()->AddListener([&] { ++clicks; });
    Tap({900, 1800});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_FALSE(bg->ActiveSelf());
    Down({540, 600});
    EXPECT_TRUE(stick->IsHeld());
    EXPECT_EQ(ui.TargetAt(Px({540, 600})), stick);
}

TEST_F(Joystick, KeysSteerLikeAThumb) {
    ui.SetAxisInput({1, 1});
    world.Frame(1.0f / 60);
    EXPECT_TRUE(stick->IsHeld());
    EXPECT_TRUE(stick->IsKeyboardDriven());
    EXPECT_TRUE(bg->ActiveSelf());
    EXPECT_NEAR(stick->Direction().x, 0.7071f, 1e-3f); // diagonal keys still have length 1
    EXPECT_NEAR(glm::length(stick->Direction()), 1, 1e-4f);
    // a finger meanwhile does not start a second press on the stick
    Down({540, 600});
    // The keys already hold the stick, so the press finds no one to capture it and the release
    // after it must not end the hold.
    EXPECT_FALSE(ui.IsPointerCaptured(0));
    Up({540, 600});
    // Letting go of the keys counts only once the next frame has run.
    ui.SetAxisInput({0, 0});
    world.Frame(1.0f / 60);
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_FALSE(bg->ActiveSelf());
    EXPECT_EQ(stick->Direction(), Vec2(0, 0));
}

} // namespace
