/*
 * Drives a scroll view and a slider with simulated pointer events and checks where their rects end
 * up. The scroll tests step the world between moves, because speed and gliding depend on frame
 * time, and they measure scrolling by how far the top edge of the content has moved. The slider
 * test needs no frames: its value, its fill and its notifications are expected to follow directly
 * from the pointer calls.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using engine::test::UiFixture;

namespace {

class Scroll : public UiFixture {
protected:
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* item = nullptr;
    int clicks = 0;

    Scroll() {
        Node* view = Box("View", {540, 960}, {600, 800}); // y 560..1360
        view->AddComponent<UiImage>();
        view->AddComponent<RectMask>();
        scroll = view->AddComponent<ScrollRect>();
        Node* c = view->CreateChild("Content");
        content = c->AddComponent<RectTransform>();
        // Anchor and pivot are both the top left corner, so the content starts with its top at the
        // view's top, y 1360. It is 2400 tall in a view of 800, which leaves 1600 units to scroll.
        content->Place({0, 1}, {0, 0}, {600, 2400}, {0, 1}); // top-aligned, three screens tall
        scroll->content = content;
        Node* b = c->CreateChild("Item"); // first row, at the top of the content
        b->AddComponent<RectTransform>()->Place({0, 1}, {300, -100}, {600, 200});
        b->AddComponent<UiImage>();
        item = b->AddComponent<Button>();
        item->AddListener([this] { ++clicks; });
    }
    // Canvas y points up, so this value grows as the content scrolls towards its end.
    float Top() const { return content->CanvasRect().Max().y; }
};

TEST_F(Scroll, DragMovesContentAndTakesOverFromTheButton) {
    const float top = Top();
    // The item covers y 1160 to 1360 at first, so this press lands on the button.
    Down({540, 1260});
    world.Frame(1.0f / 60);
    Move({540, 1300});
    world.Frame(1.0f / 60);
    Move({540, 1360});
    world.Frame(1.0f / 60);
    Up({540, 1360});
    EXPECT_EQ(clicks, 0); // the drag took the press
    // The full 40 + 60 units count; no starting distance is lost before the drag takes hold.
    EXPECT_NEAR(Top(), top + 100, 1e-3f);
}

TEST_F(Scroll, GlidesAfterReleaseSlowsAndStopsAtTheEnd) {
    const float top = Top();
    Down({540, 900});
    world.Frame(1.0f / 60);
    Move({540, 950});
    world.Frame(1.0f / 60);
    Move({540, 1000}); // 50 units per frame: 3000 units/s upwards
    world.Frame(1.0f / 60);
    Up({540, 1000});
    const float released = Top();
    EXPECT_GT(scroll->Velocity().y, 1000);
    world.Frame(1.0f / 60);
    EXPECT_GT(Top(), released); // keeps going
    const float speed = scroll->Velocity().y;
    world.Advance(0.5f);
    EXPECT_LT(scroll->Velocity().y, speed); // slows down
    world.Advance(5.0f);
    // The speed must reach exactly zero, not merely a small remainder.
    EXPECT_EQ(scroll->Velocity(), Vec2(0, 0));
    EXPECT_LE(Top(), top + 1600 + 1e-3f); // never past the bottom of the content
}

TEST_F(Scroll, CannotPullPastTheTopAndStillFingerDoesNotFling) {
    const float top = Top();
    Down({540, 1000});
    world.Frame(1.0f / 60);
    Move({540, 700});
    world.Frame(1.0f / 60);
    EXPECT_NEAR(Top(), top, 1e-3f); // pulled down at the top: stays put
    // The finger is back where it began, yet the content moves up by 300: movement is taken step
    // by step, and the pull that was blocked at the top is not owed back.
    Move({540, 1000});
    world.Frame(1.0f / 60);
    world.Frame(1.0f / 60); // held still for a frame
    Up({540, 1000});
    world.Advance(0.5f);
    EXPECT_NEAR(Top(), top + 300, 1e-3f);
}

TEST_F(UiFixture, SliderFollowsTheFingerAndNotifiesOnChange) {
    Node* n = Box("Slider", {540, 960}, {1000, 80}); // x 40..1040
    Node* fill = n->CreateChild("Fill");
    auto* fillRect = fill->AddComponent<RectTransform>();
    auto* s = n->AddComponent<Slider>();
    s->fillRect = fillRect;
    s->minValue = 0;
    s->maxValue = 10;
    std::vector<float> seen;
    s->onValueChanged.Add([&](float v) { seen.push_back(v); });

    // The press alone sets the value: (290 - 40) / 1000 is 0.25 of the range 0 to 10, so 2.5.
    Down({290, 960});
    EXPECT_NEAR(s->Value(), 2.5f, 1e-3f);
    Move({1200, 960}); // beyond the end clamps
    Up({1200, 960});
    EXPECT_FLOAT_EQ(s->Value(), 10);
    EXPECT_NEAR(fillRect->CanvasRect().size.x, 1000, 1e-3f);

    s->wholeNumbers = true;
    s->SetValue(3.4f);
    EXPECT_FLOAT_EQ(s->Value(), 3);
    s->SetValue(3.2f); // rounds to the same value: no notification
    // One entry per change: the release at the clamped end and the second rounding to 3 add
    // nothing.
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 10, 3}));
    // The fill takes 3 / 10 of the 1000 units.
    EXPECT_NEAR(fillRect->CanvasRect().size.x, 300, 1e-3f);
    s->SetValueWithoutNotify(7);
    EXPECT_EQ(seen.size(), 3u);
}

} // namespace
