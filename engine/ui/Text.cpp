/*
 * Lays out a label inside its node's rect and queues one draw command per visible glyph. Layout()
 * works in the rect's own frame and keeps its result next to copies of the inputs it came from.
 * Paint() maps each pen position to the canvas and then to the screen, with an atlas chosen for
 * the final pixel height. Shadow and outline reuse the same glyphs with an offset and a flat
 * colour.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/content/FieldVisitor.h"
#include "engine/render/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Text::DescribeFields(FieldVisitor& f) {
    Graphic::DescribeFields(f);
    f("text", text);
    f("fontSize", fontSize);
    f("bold", bold);
    f("align", align);
    f("verticalAlign", verticalAlign);
    f("wrap", wrap);
    f("richText", richText);
    f("lineSpacing", lineSpacing);
    f("outline", outline);
    f("outlineColor", outlineColor);
    f("outlineWidth", outlineWidth);
    f("shadow", shadow);
    f("shadowColor", shadowColor);
    f("shadowOffset", shadowOffset);
}

Font* Text::GetFont() const { return Font::Default(bold); }

TextLayoutSettings Text::Settings() const {
    TextLayoutSettings s;
    s.size = fontSize;
    s.align = align;
    s.verticalAlign = verticalAlign;
    s.wrap = wrap;
    s.lineSpacing = lineSpacing;
    s.richText = richText;
    s.color = color;
    return s;
}

const TextLayoutResult& Text::Layout() const {
    Font* font = GetFont();
    RectTransform* rt = GetRect();
    if (!font || !rt) {
        _layout = {};
        // Forces a fresh layout once font and rect are back, even if the inputs still match the
        // stored copies.
        _layoutValid = false;
        return _layout;
    }
    const TextLayoutSettings settings = Settings();
    const UiRect rect = rt->Rect();
    // Bold is compared separately because it selects the font and is not part of the settings.
    if (!_layoutValid || _layoutText != text || !(_layoutRect == rect) || !(_layoutSettings == settings) ||
        _layoutBold != bold) {
        _layout = LayoutText(*font, text, settings, rect);
        _layoutText = text;
        _layoutRect = rect;
        _layoutSettings = settings;
        _layoutBold = bold;
        _layoutValid = true;
    }
    return _layout;
}

Vec2 Text::PreferredSize(float maxWidth) const {
    Font* font = GetFont();
    if (!font) return {0, 0};
    TextLayoutSettings s = Settings();
    // The default width of 1e9 switches wrapping off. The rect below can have zero height because
    // the returned size comes from the lines.
    s.wrap = maxWidth < 1e8f;
    return LayoutText(*font, text, s, {{0, 0}, {maxWidth, 0}}).size;
}

void Text::Paint(UiPaintContext& ctx) {
    Font* font = GetFont();
    RectTransform* rt = GetRect();
    if (!font || !rt || text.empty()) return;
    const TextLayoutResult& layout = Layout();
    const UiXform toCanvas = rt->ToCanvas();
    const float scale = ctx.canvas.ScaleFactor() * toCanvas.scale.y;
    // A size of 48 at scale 0.55 is 26.4 pixels, so the atlas for 26 is requested.
    const int pixelHeight = static_cast<int>(std::lround(fontSize * scale));
    if (pixelHeight <= 0) return;
    const FontAtlas& atlas = font->Atlas(pixelHeight);
    // The atlas is baked at a rounded size; stretch quads by what rounding lost.
    const float fit = fontSize * scale / static_cast<float>(atlas.pixelHeight);

    const auto emit = [&](Vec2 offsetCanvas, Color tint, bool useGlyphColor) {
        for (const LaidOutGlyph& g : layout.glyphs) {
            const FontGlyph* fg = atlas.Find(g.codepoint);
            if (!fg || fg->size.x <= 0) continue;
            const Vec2 pen = ctx.canvas.CanvasToScreen(toCanvas.Apply(g.pen + offsetCanvas));
            UiDrawCommand& cmd = ctx.list.Add(EUiDrawKind::Glyph);
            cmd.rect = {pen + fg->offset * fit, fg->size * fit};
            Color c = useGlyphColor ? g.color : tint;
            // Shadow and outline fade only with the context's alpha, while the face is also
            // multiplied by Tint().
            c.a *= (useGlyphColor ? Tint().a : 1.0f) * ctx.alpha;
            if (useGlyphColor) c = {c.r * Tint().r, c.g * Tint().g, c.b * Tint().b, c.a};
            cmd.color = c;
            cmd.atlas = &atlas;
            cmd.uv = fg->uv;
        }
    };
    // Queued from back to front, so in list order the face covers its outline and shadow.
    if (shadow) emit(shadowOffset, shadowColor, false);
    if (outline) {
        // The diagonals use 0.7 to keep their length near 1, which gives the outline an even width
        // all round.
        static constexpr Vec2 dirs[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
        for (Vec2 d : dirs) emit(d * outlineWidth, outlineColor, false);
    }
    emit({0, 0}, color, true);
}

} // namespace engine
