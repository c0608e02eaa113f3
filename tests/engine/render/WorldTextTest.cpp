/*
 * Checks text with inline colour tags in two stages. ParseRichText first splits plain strings into
 * coloured runs, with no world needed. Then a WorldText component turns a tagged string into glyph
 * quads, which the render system carries into its frame. The second test keeps the quads from
 * Layout as the reference, and each move of the sign is followed by world.Frame before the frame
 * and its stats are read again.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/RichText.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WorldText.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

using namespace engine;

TEST(ColorTags, RunsNestAndMalformedTagsStayAsWritten) {
    const Color white = Color::White();
    const Color gold = Color::Hex(0xFFD24A);
    const Color red = Color::Hex(0xFF0000);
    struct Case {
        const char* text;
        std::vector<RichTextRun> runs;
    };
    // A closing tag goes back to the enclosing colour, so c is gold again after the red b. A
    // fourth byte is alpha: 80 in hex is 128, which gives 128/255, about 0.5. Tags that do not
    // parse stay in the text in the base colour, and an empty string gives no runs at all.
    const Case cases[] = {
        {"DEPTH <color=#FFD24A>12</color> m", {{"DEPTH ", white}, {"12", gold}, {" m", white}}},
        {"<color=#FFD24A>a<color=#FF0000>b</color>c</color>", {{"a", gold}, {"b", red}, {"c", gold}}},
        {"<color=#FFD24A>open to the end", {{"open to the end", gold}}},
        {"<color=#FFD24A80>x</color>", {{"x", Color(gold.r, gold.g, gold.b, 128.0f / 255.0f)}}},
        {"<color=#GGGGGG>x</color>", {{"<color=#GGGGGG>x</color>", white}}},
        {"<colour=#FFD24A>x", {{"<colour=#FFD24A>x", white}}},
        {"stray</color>", {{"stray</color>", white}}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseRichText(c.text, white), c.runs) << c.text;
}

TEST(WorldText, GlyphQuadsAreCentredColouredAndDrawnWhenInView) {
    if (!Font::Default(true)) GTEST_SKIP() << "DejaVu Sans is not installed";
    World world;
    world.AddSystem(std::make_unique<CameraBrain>(), system_order::Cameras);
    RenderSystem& rs = world.AddSystem(std::make_unique<RenderSystem>(), system_order::Renderer);
    Scene& scene = world.Scenes().CreateScene("S");
    Node* cam = scene.CreateRoot("Camera");
    cam->AddComponent<Camera>();
    cam->SetPosition({0, 0, -10});
    Node* sign = scene.CreateRoot("Sign");
    auto* text = sign->AddComponent<WorldText>();
    text->SetText("AB <color=#FFD24A>12</color>");
    text->size = 1.0f;

    // Five characters remain once the tags are gone. A, B, 1 and 2 give one quad each, so quads[3]
    // is the gold 2.
    const auto& quads = text->Layout();
    ASSERT_EQ(quads.size(), 4u) << "the space draws nothing";
    EXPECT_NEAR(text->BoundsMin().x + text->BoundsMax().x, 0.0f, 0.1f) << "centred on the node";
    EXPECT_LT(text->BoundsMax().y - text->BoundsMin().y, 1.0f);
    EXPECT_EQ(quads[0].color, Color::White());
    EXPECT_EQ(quads[3].color, Color::Hex(0xFFD24A));
    EXPECT_LT(quads[0].max.x, quads[1].min.x + 1e-3f) << "left to right";

    world.Frame(1.0f / 60);
    EXPECT_EQ(rs.Stats().textGlyphs, 4u);
    // Four vertices per glyph: 4 x 4 = 16.
    EXPECT_EQ(rs.LastFrame().textVertices.size(), 16u);
    ASSERT_EQ(rs.LastFrame().textBatches.size(), 1u);
    // The sign's transform carries the quads into the world.
    sign->SetPosition({2, 0, 0});
    world.Frame(1.0f / 60);
    EXPECT_NEAR(rs.LastFrame().textVertices[0].position.x, quads[0].min.x + 2.0f, 1e-4f);

    sign->SetPosition({0, 0, -30}); // behind the camera
    world.Frame(1.0f / 60);
    EXPECT_EQ(rs.Stats().textGlyphs, 0u);
}
