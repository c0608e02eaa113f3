// A renderer that does not draw (the headless runner) must not collect the UI
// it never shows: the overlay once grew by every frame's shapes, 1 GB in ten
// simulated minutes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "engine/render/RenderSystem.h"
#include "engine/ui/UiImage.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::test {
namespace {

class HeadlessOverlayTest : public UiFixture {
protected:
    HeadlessOverlayTest() {
        for (EUiShape shape : {EUiShape::Rect, EUiShape::Circle}) {
            Node* n = Box("Shape", {300, 300}, {200, 200});
            n->AddComponent<UiImage>()->shape = shape;
        }
    }
    RenderSystem& rs = world.AddSystem(std::make_unique<RenderSystem>(), system_order::Renderer);
};

TEST_F(HeadlessOverlayTest, ARendererThatDoesNotDrawKeepsNoOverlay) {
    rs.SetDrawing(false);
    for (int i = 0; i < 30; ++i) world.Frame(1.0f / 60);
    EXPECT_TRUE(rs.Overlay().Empty());
    EXPECT_TRUE(rs.Overlay().Vertices().empty());
}

TEST_F(HeadlessOverlayTest, ADrawingRendererHoldsAtMostOneFramesUi) {
    size_t most = 0, least = SIZE_MAX;
    for (int i = 0; i < 30; ++i) {
        world.Frame(1.0f / 60);
        const size_t n = rs.Overlay().Vertices().size();
        if (n > 0) least = std::min(least, n);
        most = std::max(most, n);
    }
    EXPECT_GT(most, 0u) << "the shapes are painted";
    EXPECT_EQ(most, least) << "every frame's overlay holds that frame's shapes only";
}

} // namespace
} // namespace engine::test
