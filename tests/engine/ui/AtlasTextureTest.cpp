// Font atlases are uploaded once per renderer, whoever draws the text (the
// HUD's labels, signs in the world), and once the driver holds a copy the
// bitmap is let go; another renderer still gets the same pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WorldText.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiOverlayPainter.h"

namespace engine::test {
namespace {

// A backend that draws nothing but, like a GPU's, keeps what it is given.
class KeepingBackend final : public NullRenderBackend {
public:
    struct Upload {
        int width, height;
        std::vector<uint8_t> pixels;
    };
    TextureId CreateTexture(int width, int height, ETextureFormat format, const uint8_t* pixels) override {
        if (format == ETextureFormat::Alpha8)
            uploads.push_back({width, height, std::vector<uint8_t>(pixels, pixels + size_t(width) * size_t(height))});
        return NullRenderBackend::CreateTexture(width, height, format, pixels);
    }
    bool IsNull() const override { return false; }
    std::vector<Upload> uploads;
};

class AtlasTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Font::Default(true)) GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    // A sign in view, bold, drawn from the 66 px rung.
    static void Sign(World& w) {
        w.AddSystem(std::make_unique<CameraBrain>(), system_order::Cameras);
        Scene& s = w.Scenes().CreateScene("S");
        Node* cam = s.CreateRoot("Camera");
        cam->AddComponent<Camera>();
        cam->SetPosition({0, 0, -10});
        auto* sign = s.CreateRoot("Sign")->AddComponent<WorldText>();
        sign->SetText("DEPTH 12");
        sign->resolution = 64;
    }
    // A HUD glyph from the same atlas, painted as the UI paints its labels.
    static void HudGlyph(RenderSystem& rs, const FontAtlas& atlas) {
        UiDrawList list;
        UiDrawCommand& glyph = list.Add(EUiDrawKind::Glyph);
        glyph.rect = {{10, 10}, {40, 60}};
        glyph.color = Color::White();
        glyph.atlas = &atlas;
        glyph.uv = atlas.Find('D')->uv;
        UiOverlayPainter painter(&rs);
        painter.Paint(list, rs.Overlay());
    }
};

TEST_F(AtlasTextureTest, OneUploadPerAtlasSharedByHudAndWorldTextThenTheBitmapIsReleased) {
    auto keeping = std::make_unique<KeepingBackend>();
    KeepingBackend& backend = *keeping;
    World world;
    RenderSystem& rs = world.AddSystem(std::make_unique<RenderSystem>(std::move(keeping)), system_order::Renderer);
    Sign(world);
    const FontAtlas& atlas = Font::Default(true)->Atlas(66);
    ASSERT_EQ(atlas.pixelHeight, Font::AtlasHeightFor(64)) << "the sign's resolution bakes on the label's rung";
    for (int i = 0; i < 3; ++i) {
        world.Frame(1.0f / 60);
        HudGlyph(rs, atlas);
        rs.FinishFrame();
    }

    ASSERT_EQ(rs.Stats().textGlyphs, 7u) << "the sign is drawn";
    ASSERT_EQ(backend.uploads.size(), 1u) << "one texture for both";
    EXPECT_EQ(backend.uploads[0].width, atlas.width);
    EXPECT_EQ(backend.uploads[0].height, atlas.height);
    size_t inked = 0;
    for (uint8_t v : backend.uploads[0].pixels) inked += v > 0;
    EXPECT_GT(inked, size_t(atlas.width) * size_t(atlas.height) / 20) << "the glyphs were in it";
    EXPECT_TRUE(atlas.coverage.empty()) << "the driver's copy is the only one";
    EXPECT_EQ(atlas.coverage.capacity(), 0u);
    EXPECT_NE(atlas.Find('D'), nullptr) << "the metrics stay for laying text out";

    // A second renderer (a new window, a test after this one) is given the same bitmap, baked again.
    World other;
    auto again = std::make_unique<KeepingBackend>();
    KeepingBackend& second = *again;
    RenderSystem& rs2 = other.AddSystem(std::make_unique<RenderSystem>(std::move(again)), system_order::Renderer);
    Sign(other);
    other.Frame(1.0f / 60);
    ASSERT_EQ(rs2.Stats().textGlyphs, 7u);
    ASSERT_EQ(second.uploads.size(), 1u);
    EXPECT_EQ(second.uploads[0].width, backend.uploads[0].width);
    EXPECT_EQ(second.uploads[0].height, backend.uploads[0].height);
    EXPECT_TRUE(second.uploads[0].pixels == backend.uploads[0].pixels) << "baked again, pixel for pixel";
}

TEST_F(AtlasTextureTest, AHeadlessRendererKeepsTheBitmap) {
    World world;
    RenderSystem& rs = world.AddSystem(std::make_unique<RenderSystem>(), system_order::Renderer);
    Sign(world);
    world.Frame(1.0f / 60);
    const FontAtlas& atlas = Font::Default(true)->Atlas(66);
    HudGlyph(rs, atlas);
    rs.FinishFrame();
    ASSERT_EQ(rs.Stats().textGlyphs, 7u);
    EXPECT_EQ(Font::Default(true)->Coverage(atlas).size(), size_t(atlas.width) * size_t(atlas.height));
    EXPECT_FALSE(atlas.coverage.empty()) << "tools and tests read it";
}

} // namespace
} // namespace engine::test
