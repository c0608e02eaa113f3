/*
 * Follows text from markup to draw commands: colour tags are parsed into runs, a font measures
 * text and bakes glyph atlases, layout places coloured glyphs, and the UI system turns them into a
 * draw list. The font and layout tests assert that the default font loaded before they use it.
 * Layout expectations are computed from that font's own measurements, so they hold no fixed glyph
 * widths.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/Font.h"
#include "engine/core/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

const Color W = Color::White();
const Color Red = Color::Hex(0xFF0000);
const Color Green = Color::Hex(0x00FF00);

struct RichCase {
    const char* text;
    std::vector<RichTextRun> runs;
};

class RichTextParse : public ::testing::TestWithParam<RichCase> {};

// The second argument is the colour for text outside tags, which is why untagged runs are expected
// in W.
TEST_P(RichTextParse, Runs) { EXPECT_EQ(ParseRichText(GetParam().text, W), GetParam().runs); }

// Closing a tag returns to the colour around it: in the nested case c is red again after the green
// b, and d is back to white. Neighbouring text of one colour forms one run, so a rejected tag is
// joined with the words beside it. The alpha byte 80 is 128 of 255, about 0.5.
INSTANTIATE_TEST_SUITE_P(
    Table, RichTextParse,
    ::testing::Values(
        RichCase{"plain", {{"plain", W}}},
        RichCase{"", {}},
        RichCase{"+<color=#FF0000>100</color> coins", {{"+", W}, {"100", Red}, {" coins", W}}},
        RichCase{"<color=#ff0000>a<color=#00FF00>b</color>c</color>d", {{"a", Red}, {"b", Green}, {"c", Red}, {"d", W}}},
        RichCase{"<color=#FF000080>half</color>", {{"half", Color(1, 0, 0, 128 / 255.0f)}}},
        RichCase{"<color=#FF0000>open to the end", {{"open to the end", Red}}},
        // malformed or unknown tags stay visible
        RichCase{"<color=#XYZ>x</color>", {{"<color=#XYZ>x</color>", W}}},
        RichCase{"a </color> b", {{"a </color> b", W}}},
        RichCase{"<b>bold</b>", {{"<b>bold</b>", W}}},
        RichCase{"1 < 2", {{"1 < 2", W}}}));

TEST(RichText, StripKeepsOnlyTheVisibleText) {
    EXPECT_EQ(StripRichText("Get <color=#FFD700>500</color>!"), "Get 500!");
}

TEST(Font, DejaVuMeasuresAndBakesAnAtlas) {
    Font* font = Font::Default();
    ASSERT_NE(font, nullptr) << "DejaVu Sans is missing (fonts-dejavu-core)";
    EXPECT_GT(font->MeasureWidth("WWW", 48), font->MeasureWidth("iii", 48));
    EXPECT_NEAR(font->MeasureWidth("abc", 96), 2 * font->MeasureWidth("abc", 48), 0.5f);
    EXPECT_GT(font->LineHeight(48), 48 * 0.9f);
    const FontAtlas& atlas = font->Atlas(32);
    EXPECT_EQ(&atlas, &font->Atlas(32)); // cached
    const FontGlyph* a = atlas.Find('A');
    ASSERT_NE(a, nullptr);
    EXPECT_GT(a->size.x, 5);
    EXPECT_NE(atlas.Find(0x10FFFF), nullptr); // unknown code points fall back to U+FFFD
    size_t inked = 0;
    // Counts the pixels that have some coverage, so an atlas with glyph entries but a blank bitmap
    // fails.
    for (uint8_t v : atlas.coverage) inked += v > 0;
    EXPECT_GT(inked, 1000u);
    std::string error;
    EXPECT_EQ(Font::LoadFile("/nonexistent.ttf", &error), nullptr);
    EXPECT_NE(error.find("/nonexistent.ttf"), std::string::npos);
}

// Text in a growing or shrinking animation passes through many pixel heights;
// they share a few atlases, each shrunk by at most an eighth.
TEST(Font, PixelHeightsShareAtlasesOnALadder) {
    Font* font = Font::Default();
    ASSERT_NE(font, nullptr) << "DejaVu Sans is missing (fonts-dejavu-core)";
    for (int px = 4; px <= 24; ++px) EXPECT_EQ(Font::AtlasHeightFor(px), px);
    int rungs = 0;
    // Starts at 25 because each step looks back at px - 1, and 24 is the last height checked above
    // to have its own exact atlas.
    for (int px = 25; px <= 256; ++px) {
        const int rung = Font::AtlasHeightFor(px);
        EXPECT_GE(rung, px);
        // At 25 the limit is 25 * 1.125 + 1 = 29.125, so the rung may be 29 at most.
        EXPECT_LE(float(rung), float(px) * 1.125f + 1.0f) << px;
        EXPECT_GE(rung, Font::AtlasHeightFor(px - 1));
        // Adds one where the height moves on to a new rung; the 232 heights may use no more than
        // 24.
        rungs += rung != Font::AtlasHeightFor(px - 1);
    }
    EXPECT_LE(rungs, 24);
    EXPECT_EQ(Font::AtlasHeightFor(1000), 256);
    const FontAtlas& a = font->Atlas(56);
    EXPECT_EQ(&a, &font->Atlas(57));
    EXPECT_EQ(a.pixelHeight, Font::AtlasHeightFor(56));
}

// An atlas is as tall as its glyphs and their padding: the empty rows a
// power-of-two bitmap left below them were up to half of every texture.
TEST(Font, AtlasesEndBelowTheirLastGlyphsPadding) {
    Font* font = Font::Default(true);
    ASSERT_NE(font, nullptr) << "DejaVu Sans is missing (fonts-dejavu-core)";
    for (int px : {22, 35, 66, 96}) {
        const FontAtlas& atlas = font->Atlas(px);
        const std::vector<uint8_t>& bitmap = font->Coverage(atlas);
        ASSERT_EQ(bitmap.size(), size_t(atlas.width) * size_t(atlas.height)) << px;
        float lowest = 0;
        for (const auto& [cp, g] : atlas.glyphs) {
            EXPECT_LE(g.uv.w, 1.0f) << px << " U+" << std::hex << cp;
            // uv.w is the glyph's bottom edge as a fraction of the atlas height, so the product is
            // a row number, and the largest belongs to the lowest glyph.
            lowest = std::max(lowest, g.uv.w * float(atlas.height));
        }
        EXPECT_NEAR(lowest, float(atlas.height - 2), 0.01f) << px << ": two rows of padding under the lowest glyph";
        size_t inkBelow = 0;
        // width * (height - 2) is the first pixel of the last two rows: at 256 by 100 the scan
        // would start at 25088 and cover 512 bytes.
        for (size_t i = size_t(atlas.width) * size_t(atlas.height - 2); i < bitmap.size(); ++i) inkBelow += bitmap[i] > 0;
        EXPECT_EQ(inkBelow, 0u) << px;
        // A power of two shares no bit with the number below it: 256 & 255 is 0, while 384 & 383
        // is 256.
        EXPECT_EQ(atlas.width & (atlas.width - 1), 0) << px << ": widths stay powers of two";
    }
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    // Sequences of one, two and three bytes, then a byte that cannot occur in UTF-8. The index
    // moves to 1, 3, 6 and 7, so the bad byte uses up one position and decoding can go on.
    const std::string s = "a\xC3\xA9\xE2\x82\xAC\xFF";
    size_t i = 0;
    EXPECT_EQ(DecodeUtf8(s, i), 'a');
    EXPECT_EQ(DecodeUtf8(s, i), 0xE9u);
    EXPECT_EQ(DecodeUtf8(s, i), 0x20ACu);
    EXPECT_EQ(DecodeUtf8(s, i), 0xFFFDu);
    EXPECT_EQ(i, s.size());
}

TEST(TextLayoutTest, WrapsAtSpacesAlignsAndBreaksLongWords) {
    Font* font = Font::Default();
    ASSERT_NE(font, nullptr);
    TextLayoutSettings s;
    s.size = 40;
    const float word = font->MeasureWidth("hello", 40);
    // One and a half words wide: a second hello does not fit beside the first, so three words need
    // three lines.
    const UiRect narrow{{0, 0}, {word * 1.5f, 500}};

    auto r = LayoutText(*font, "hello hello hello", s, narrow);
    EXPECT_EQ(r.lineWidths.size(), 3u);
    // The space at the break does not count towards the line's width.
    EXPECT_NEAR(r.lineWidths[0], word, 0.5f);

    r = LayoutText(*font, "line one\nline two", s, {{0, 0}, {2000, 500}});
    EXPECT_EQ(r.lineWidths.size(), 2u);

    // With no space to break at, the word is split between letters to fit a box as wide as hello.
    r = LayoutText(*font, "abcdefghijklmnopqrstuvwxyz", s, {{0, 0}, {word, 500}});
    EXPECT_GT(r.lineWidths.size(), 3u);
    for (float w : r.lineWidths) EXPECT_LE(w, word + 0.5f);

    s.wrap = false;
    r = LayoutText(*font, "hello hello hello", s, narrow);
    EXPECT_EQ(r.lineWidths.size(), 1u);

    s.align = ETextAlign::Center;
    s.verticalAlign = ETextVerticalAlign::Middle;
    r = LayoutText(*font, "hello", s, {{100, 100}, {1000, 300}});
    // Half the free width goes to the left: a word 200 wide would start at 100 + 800 / 2 = 500.
    EXPECT_NEAR(r.glyphs.front().pen.x, 100 + (1000 - word) / 2, 0.5f);
    // The box spans y 100 to 400 with y pointing up. Half the height that one line leaves over
    // lies above it, and the pen sits on the baseline, one ascent below the line's top.
    const float top = 100 + 300 - (300 - font->LineHeight(40)) / 2;
    EXPECT_NEAR(r.glyphs.front().pen.y, top - font->Ascent(40), 0.5f);

    s.align = ETextAlign::Right;
    r = LayoutText(*font, "hello", s, {{100, 100}, {1000, 300}});
    EXPECT_NEAR(r.glyphs.front().pen.x, 1100 - word, 0.5f);
}

TEST(TextLayoutTest, ColourTagsColourTheirGlyphsOnly) {
    Font* font = Font::Default();
    ASSERT_NE(font, nullptr);
    TextLayoutSettings s;
    auto r = LayoutText(*font, "a<color=#FF0000>b</color>", s, {{0, 0}, {1000, 100}});
    ASSERT_EQ(r.glyphs.size(), 2u);
    EXPECT_EQ(r.glyphs[0].color, W);
    EXPECT_EQ(r.glyphs[1].color, Red);
}

class TextDraw : public engine::test::UiFixture {};

TEST_F(TextDraw, OutlineAndShadowDrawBehindTheGlyphs) {
    Node* n = Box("Label", {540, 960}, {800, 200});
    auto* t = n->AddComponent<Text>();
    t->text = "Hi";
    t->color = Red;
    t->outline = true;
    t->shadow = true;
    UiDrawList list;
    ui.BuildDrawList(list);
    // 2 visible glyphs: 1 shadow + 8 outline + 1 face each
    ASSERT_EQ(list.Size(), 20u);
    // Commands are listed in painting order, so the first is a shadow and the last is a face in
    // the text colour.
    EXPECT_EQ(list.Commands().back().color, Red);
    EXPECT_EQ(list.Commands().front().color, t->shadowColor);
    EXPECT_NE(list.Commands().front().atlas, nullptr);
}

} // namespace
