/*
 * Checks how canvases and RectTransforms turn window sizes, anchors, pivots and node scales into
 * rectangles in canvas units with y up, and how the draw list turns those into window pixels with
 * y down. Two tables drive the scale and rectangle tests, each row holding the inputs and the
 * numbers expected. The other tests build nodes on the fixture's 1080 × 1920 canvas with Box,
 * whose position is the box's centre measured from the parent's bottom-left corner. The safe area
 * and draw list tests set the window first and read results only after RebuildLayouts or
 * BuildDrawList.
 */
#include <gtest/gtest.h>

#include "engine/ui/UiImage.h"
#include "engine/ui/SafeArea.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using engine::test::UiFixture;

namespace {

// size is the window divided by scale, so a row's expected numbers must agree: 1080 × 2400 at
// 1.118 gives 966 × 2146.6.
struct ScaleCase {
    Vec2 screen;
    float match;
    float scale;
    Vec2 size;
};

class CanvasScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScale, MapsReferenceResolutionToWindow) {
    const ScaleCase& c = GetParam();
    World world;
    Node* n = world.Scenes().CreateScene("S").CreateRoot("Canvas");
    Canvas* canvas = n->AddComponent<Canvas>();
    canvas->matchWidthOrHeight = c.match;
    canvas->SetScreen(c.screen);
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-3f);
    EXPECT_NEAR(canvas->Size().x, c.size.x, 0.5f);
    EXPECT_NEAR(canvas->Size().y, c.size.y, 0.5f);
    // screen <-> canvas round trip; the window's top-left is the canvas' top-left
    const Vec2 top = canvas->ScreenToCanvas({0, 0});
    // Window y runs down and canvas y runs up, so window y 0 lands on the full canvas height.
    EXPECT_NEAR(top.y, canvas->Size().y, 1e-2f);
    const Vec2 back = canvas->CanvasToScreen(canvas->ScreenToCanvas({123, 456}));
    EXPECT_NEAR(back.x, 123, 1e-3f);
    EXPECT_NEAR(back.y, 456, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, CanvasScale,
                         ::testing::Values(ScaleCase{{1080, 1920}, 0.5f, 1.0f, {1080, 1920}},
                                           ScaleCase{{540, 960}, 0.5f, 0.5f, {1080, 1920}},
                                           ScaleCase{{1920, 1080}, 0.5f, 1.0f, {1920, 1080}},
                                           ScaleCase{{1920, 1080}, 0.0f, 1920.0f / 1080, {1080, 607.5f}},
                                           ScaleCase{{1920, 1080}, 1.0f, 1080.0f / 1920, {3413.3f, 1920}},
                                           ScaleCase{{1080, 2400}, 0.5f, 1.1180f, {966.0f, 2146.6f}}));

struct RectCase {
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    UiRect expected;
};

class RectLayout : public UiFixture, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectLayout, AnchorsPivotAndOffsets) {
    const RectCase& c = GetParam();
    Node* parent = Box("Parent", {540, 960}, {1000, 800}); // rect (40, 560)-(1040, 1360)
    auto* rt = parent->CreateChild("Child")->AddComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.position;
    rt->sizeDelta = c.sizeDelta;
    const UiRect r = rt->CanvasRect();
    EXPECT_NEAR(r.min.x, c.expected.min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, c.expected.min.y, 1e-3f);
    EXPECT_NEAR(r.size.x, c.expected.size.x, 1e-3f);
    EXPECT_NEAR(r.size.y, c.expected.size.y, 1e-3f);
}

// The size is the anchors' span of the parent plus sizeDelta, and the pivot says which point of
// the child the position places. In the top-left row the anchor is (40, 1360), the offset moves it
// to (50, 1350), and a pivot at the top puts the lower edge 50 below, at 1300. In the inset row
// the width is 1000 - 40 = 960, centred, so min x is 60.
INSTANTIATE_TEST_SUITE_P(
    Table, RectLayout,
    ::testing::Values(
        // centred fixed size
        RectCase{{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {{440, 910}, {200, 100}}},
        // top-left corner, pivot top-left, pushed in by 10
        RectCase{{0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50}, {{50, 1300}, {100, 50}}},
        // stretch with 20 inset on each side
        RectCase{{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40}, {{60, 580}, {960, 760}}},
        // bottom strip: full width, 100 high, pivot bottom
        RectCase{{0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {0, 100}, {{40, 560}, {1000, 100}}},
        // right half
        RectCase{{.5f, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {{540, 560}, {500, 800}}}));

// At half scale the window is 400 × 300 about its centre, so its corner is at 540 - 200 = 340 and
// 960 - 150 = 810. Inner shrinks to 50 and stays in that same corner.
TEST_F(UiFixture, NodeScaleShrinksRectAndChildrenAboutThePivot) {
    Node* window = Box("Window", {540, 960}, {800, 600});
    // 100 × 100 in the window's bottom-left corner
    Node* inner = Box(window, "Inner", {50, 50}, {100, 100});
    window->SetLocalScale({0.5f, 0.5f, 1});
    const UiRect w = window->GetComponent<RectTransform>()->CanvasRect();
    EXPECT_NEAR(w.min.x, 340, 1e-3f);
    EXPECT_NEAR(w.size.x, 400, 1e-3f);
    EXPECT_NEAR(w.min.y, 810, 1e-3f);
    const UiRect i = inner->GetComponent<RectTransform>()->CanvasRect();
    EXPECT_NEAR(i.min.x, 340, 1e-3f);
    EXPECT_NEAR(i.min.y, 810, 1e-3f);
    EXPECT_NEAR(i.size.x, 50, 1e-3f);
}

// The safe rectangle is in window pixels counted from the top: it runs from 100 to 900 and leaves
// 60 of the 960 below it.
TEST_F(UiFixture, SafeAreaInsetsFollowTheWindow) {
    // 100 px notch at the top and 60 px home bar at the bottom of a half-size window
    ui.SetScreen({540, 960}, {{0, 100}, {540, 800}});
    Node* safe = canvasNode->CreateChild("Safe");
    auto* rt = safe->AddComponent<RectTransform>();
    safe->AddComponent<SafeArea>();
    ui.RebuildLayouts();
    const UiRect r = rt->CanvasRect(); // half-size window: one pixel is two canvas units
    EXPECT_NEAR(r.min.y, 120, 1e-2f);   // 60 px bottom inset
    EXPECT_NEAR(r.Max().y, 1720, 1e-2f); // 100 px top inset
    EXPECT_NEAR(r.size.x, 1080, 1e-2f);
}

TEST_F(UiFixture, DrawListIsBackToFrontInWindowPixels) {
    ui.SetScreen({540, 960});
    Node* back = Box("Back", {540, 960}, {1080, 1920});
    back->AddComponent<UiImage>()->color = Color::Hex(0x223344);
    Node* coin = Box("Coin", {100, 1820}, {100, 100});
    auto* img = coin->AddComponent<UiImage>();
    img->shape = EUiShape::Coin;
    img->fill = EImageFill::Radial;
    img->fillAmount = 0.25f;
    // An inactive node gives no command, so the list holds two and not three.
    Node* hidden = Box("Hidden", {0, 0}, {10, 10});
    hidden->AddComponent<UiImage>();
    hidden->SetActive(false);

    UiDrawList list;
    ui.BuildDrawList(list);
    ASSERT_EQ(list.Size(), 2u);
    EXPECT_EQ(list.Commands()[0].color, Color::Hex(0x223344));
    const UiDrawCommand& c = list.Commands()[1];
    EXPECT_EQ(c.shape, EUiShape::Coin);
    EXPECT_EQ(c.fill, EImageFill::Radial);
    EXPECT_FLOAT_EQ(c.fillAmount, 0.25f);
    EXPECT_NEAR(c.rect.min.x, 25, 1e-3f); // (100 - 50) * 0.5
    // The coin's top is at canvas y 1870, which is 50 units below the canvas top and so 25 pixels.
    EXPECT_NEAR(c.rect.min.y, 25, 1e-3f); // top of the window, y down
    EXPECT_NEAR(c.rect.size.x, 50, 1e-3f);
}

} // namespace
