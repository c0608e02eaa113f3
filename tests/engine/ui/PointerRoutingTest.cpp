/*
 * Checks which button a press reaches and when it becomes a click, given overlapping graphics,
 * stacked canvases, canvas groups, masks and targets that vanish mid-press. The fixture's buttons
 * each log their name in clicks when clicked, so a test taps canvas points and compares the log
 * with what should have reacted. A press picks the topmost raycast graphic at the point; the click
 * comes on release, and only if that button is still there, still interactable and still under the
 * pointer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/RectMask.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using engine::test::UiFixture;

namespace {

class Routing : public UiFixture {
protected:
    std::vector<std::string> clicks;

    // The image gives the button something to hit. The listener keeps the name's pointer and not a
    // copy, so pass a string literal or something that outlives the button.
    Button* MakeButton(Node* parent, const char* name, Vec2 center, Vec2 size) {
        Node* n = Box(parent, name, center, size);
        n->AddComponent<UiImage>();
        auto* b = n->AddComponent<Button>();
        b->AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    Button* MakeButton(const char* name, Vec2 center, Vec2 size) { return MakeButton(canvasNode, name, center, size); }
};

TEST_F(Routing, TopMostTakesThePressAndBlockersSwallowIt) {
    Button* low = MakeButton("Low", {540, 960}, {400, 400});
    MakeButton("High", {700, 960}, {400, 400}); // later sibling, drawn on top
    Node* panel = Box("Panel", {300, 960}, {200, 200});
    panel->AddComponent<UiImage>(); // a raycast graphic without a target
    Node* label = Box("Label", {800, 960}, {100, 100});
    label->AddComponent<UiImage>()->raycastTarget = false;

    struct Case {
        Vec2 at;
        std::vector<std::string> expected;
    };
    // Along x at y 960, Panel covers 200 to 400, Low 340 to 740, High 500 to 900 and Label 750 to
    // 850, which is how each point picks its overlap.
    const Case cases[] = {
        {{450, 960}, {"Low"}},  // only Low
        {{600, 960}, {"High"}}, // overlap: the later one
        {{370, 960}, {}},       // the panel covers Low and swallows the press
        {{800, 960}, {"High"}}, // a label that is no raycast target lets it through
        {{100, 100}, {}},       // nothing there
    };
    for (const Case& c : cases) {
        clicks.clear();
        Tap(c.at);
        EXPECT_EQ(clicks, c.expected) << "at " << c.at.x << "," << c.at.y;
    }
    EXPECT_EQ(ui.TargetAt(Px({450, 960})), low);
}

TEST_F(Routing, HigherCanvasWinsAndGroupsGateInteraction) {
    MakeButton("Base", {540, 960}, {400, 400});
    Node* overlayNode = scene.CreateRoot("Overlay");
    overlayNode->AddComponent<Canvas>()->sortingOrder = 10;
    Node* popup = Box(overlayNode, "Popup", {540, 960}, {200, 200});
    auto* group = popup->AddComponent<CanvasGroup>();
    // The position is within the popup, so (100, 100) is its centre and Ok fills it, right above
    // Base.
    MakeButton(popup, "Ok", {100, 100}, {200, 200});

    Tap({540, 960});
    EXPECT_EQ(clicks, std::vector<std::string>{"Ok"});

    clicks.clear();
    group->interactable = false; // still blocks, but nothing reacts
    Tap({540, 960});
    EXPECT_TRUE(clicks.empty());

    // interactable is still false here: once the group stops blocking, the press passes it by
    // altogether.
    group->blocksRaycasts = false; // falls through to the canvas below
    Tap({540, 960});
    EXPECT_EQ(clicks, std::vector<std::string>{"Base"});
}

TEST_F(Routing, SmallButtonsGetAThumbSizedHitArea) {
    MakeButton("Tiny", {540, 960}, {40, 40});
    // Half of 144 is 72, so 70 off the centre is in and 80 is out, while the drawn button reaches
    // only 20.
    Tap({540 + 70, 960 - 70}); // inside 144 × 144, outside the drawn rect
    Tap({540 + 80, 960});      // outside
    EXPECT_EQ(clicks, std::vector<std::string>{"Tiny"});
}

TEST_F(Routing, ClickNeedsReleaseOverTheButton) {
    MakeButton("B", {540, 960}, {300, 300});
    Down({540, 960});
    // The button's top edge is at 1110, so the finger is let go well off it.
    Move({540, 1400});
    Up({540, 1400});
    EXPECT_TRUE(clicks.empty());
    Down({540, 960});
    Move({560, 970}); // a small wobble still clicks
    Up({560, 970});
    EXPECT_EQ(clicks, std::vector<std::string>{"B"});
}

// The fixture's own listener runs along with the ones added here, so clicks counts every real
// click: two taps, then the press whose tint is checked, make three, and nothing after that may
// add to it.
TEST_F(Routing, ListenersAddRemoveAndInteractableLooks) {
    Button* b = MakeButton("B", {540, 960}, {300, 300});
    int extra = 0;
    const ListenerId id = b->AddListener([&] { ++extra; });
    Tap({540, 960});
    EXPECT_EQ(extra, 1);
    EXPECT_TRUE(b->RemoveListener(id));
    EXPECT_FALSE(b->RemoveListener(id));
    Tap({540, 960});
    EXPECT_EQ(extra, 1);
    EXPECT_EQ(clicks.size(), 2u);

    auto* image = b->GetNode().GetComponent<UiImage>();
    Down({540, 960});
    EXPECT_TRUE(b->IsPressed());
    EXPECT_EQ(image->Tint(), b->pressedColor);
    Up({540, 960});
    EXPECT_EQ(image->Tint(), b->normalColor);
    EXPECT_EQ(clicks.size(), 3u);

    b->SetInteractable(false);
    EXPECT_EQ(image->Tint(), b->disabledColor);
    Tap({540, 960});
    // Click called from code respects the interactable flag just as a tap does.
    b->Click();
    EXPECT_EQ(clicks.size(), 3u);

    b->SetInteractable(true);
    // This drops the fixture's listener too, so the next tap leaves clicks at three.
    b->RemoveAllListeners();
    Tap({540, 960});
    EXPECT_EQ(clicks.size(), 3u);
    EXPECT_EQ(b->ListenerCount(), 0u);
}

TEST_F(Routing, ListenerMayRemoveItselfWhileClicking) {
    Button* b = MakeButton("B", {540, 960}, {300, 300});
    int calls = 0;
    ListenerId self = 0;
    self = b->AddListener([&] {
        ++calls;
        b->RemoveListener(self);
    });
    Tap({540, 960});
    Tap({540, 960});
    EXPECT_EQ(calls, 1);
    // The fixture's listener still hears both taps: removing one during a click does not disturb
    // the others.
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(Routing, MaskedChildrenCannotBePressedOutsideTheViewport) {
    Node* view = Box("View", {540, 960}, {400, 400}); // 340..740 × 760..1160
    view->AddComponent<RectMask>();
    MakeButton(view, "Inside", {200, 200}, {200, 200});
    MakeButton(view, "Below", {200, -200}, {200, 200}); // scrolled out of sight
    Tap({540, 960});
    // Below's centre is at 340 + 200 = 540 and 760 - 200 = 560, so this tap hits its rectangle
    // squarely and only the mask can turn it away.
    Tap({540, 560});
    EXPECT_EQ(clicks, std::vector<std::string>{"Inside"});
}

TEST_F(Routing, TargetSwitchedOffMidPressHearsNothingMore) {
    Button* b = MakeButton("B", {540, 960}, {300, 300});
    Down({540, 960});
    b->GetNode().SetActive(false);
    // The button is active again by the time of the release, so the missing click shows that
    // switching off ended the press for good.
    b->GetNode().SetActive(true);
    Up({540, 960});
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(ui.IsPointerCaptured(0));
}

TEST_F(Routing, DestroyedTargetIsForgotten) {
    Button* b = MakeButton("B", {540, 960}, {300, 300});
    Down({540, 960});
    b->GetNode().Destroy();
    // The frame lets the destruction go through before the release, so b must not be used from
    // here on.
    world.Frame(1.0f / 60);
    Up({540, 960}); // must not touch the deleted button
    EXPECT_TRUE(clicks.empty());
}

} // namespace
