/*
 * Turns a tagged string into coloured glyph quads in the node's local XY plane and keeps them
 * until an input changes. Layout compares the public fields with the copies taken at the last
 * build, so they can be written directly without any notification, and calls Rebuild when one
 * differs. The atlas pointer and the bounds come out of the same build, so they match the current
 * fields only after Layout has been called.
 */
#include "engine/render/WorldText.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RichText.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"

namespace engine {

void WorldText::DescribeFields(FieldVisitor& f) {
    f("text", text);
    f("size", size);
    f("color", color);
    f("align", align);
    f("resolution", resolution);
    f("bold", bold);
}

void WorldText::OnEnable() {
    if (auto* rs = GetWorld().FindSystem<RenderSystem>()) rs->Register(*this);
}

void WorldText::OnDisable() {
    if (_system) _system->Unregister(*this);
}

const std::vector<WorldText::Quad>& WorldText::Layout() {
    // The clamped value is what gets compared and stored, so going from 300 to 400 stays at 256
    // and costs no rebuild.
    const int px = std::clamp(resolution, 8, 256);
    const bool stale = _builtText != text || _builtSize != size || !(_builtColor == color) || _builtAlign != align ||
                       _builtResolution != px || _builtBold != bold;
    if (stale) {
        // The copies are taken before the font lookup, so an empty result without a font is cached
        // as well.
        _builtText = text;
        _builtSize = size;
        _builtColor = color;
        _builtAlign = align;
        _builtResolution = px;
        _builtBold = bold;
        _quads.clear();
        _atlas = nullptr;
        _boundsMin = _boundsMax = {0, 0};
        if (Font* font = Font::Default(bold)) Rebuild(*font);
    }
    return _quads;
}

void WorldText::Rebuild(Font& font) {
    const int px = _builtResolution;
    const FontAtlas& atlas = font.Atlas(px);
    _atlas = &atlas;
    const float scale = size / font.LineHeight(float(px)); // pixels to world units
    const float ascent = font.Ascent(float(px));
    const float fit = float(px) / float(atlas.pixelHeight); // atlas pixels to text pixels

    // Lines first, so each can be aligned on its own width.
    struct Glyph {
        uint32_t cp;
        Color color;
    };
    // Starts with one line, so text without a line break has somewhere to go.
    std::vector<std::vector<Glyph>> lines(1);
    for (const RichTextRun& run : ParseRichText(text, color)) {
        size_t i = 0;
        while (i < run.text.size()) {
            const uint32_t cp = DecodeUtf8(run.text, i);
            if (cp == '\n') lines.emplace_back();
            else if (cp != '\r') lines.back().push_back({cp, run.color});
        }
    }
    const float lineHeight = font.LineHeight(float(px));
    // Two lines of height 80 with ascent 60 make a block of 160, with baselines at 80 - 60 = 20
    // and 80 - 80 - 60 = -60.
    const float totalHeight = lineHeight * float(lines.size());
    bool any = false;
    for (size_t l = 0; l < lines.size(); ++l) {
        const auto& line = lines[l];
        float width = 0;
        for (size_t k = 0; k < line.size(); ++k) {
            width += font.Advance(line[k].cp, float(px));
            if (k + 1 < line.size()) width += font.Kerning(line[k].cp, line[k + 1].cp, float(px));
        }
        float pen = align == ETextAlign::Left ? 0.0f : (align == ETextAlign::Right ? -width : -width * 0.5f);
        // The block of lines is centred on the node vertically; +y up in the world, +y down in the atlas.
        const float baseline = totalHeight * 0.5f - float(l) * lineHeight - ascent;
        for (size_t k = 0; k < line.size(); ++k) {
            const FontGlyph* g = atlas.Find(line[k].cp);
            // A glyph without area or with zero alpha gives no quad, but the pen still advances
            // below, so spaces keep their width.
            if (g && g->size.x > 0 && g->size.y > 0 && line[k].color.a > 0) {
                Quad q;
                const Vec2 offset = g->offset * fit, glyphSize = g->size * fit;
                q.min = Vec2{pen + offset.x, baseline - offset.y - glyphSize.y} * scale;
                q.max = Vec2{pen + offset.x + glyphSize.x, baseline - offset.y} * scale;
                q.uv = g->uv;
                q.color = line[k].color;
                _quads.push_back(q);
                // The first quad replaces the zero bounds, otherwise the origin would be counted
                // in.
                _boundsMin = any ? glm::min(_boundsMin, q.min) : q.min;
                _boundsMax = any ? glm::max(_boundsMax, q.max) : q.max;
                any = true;
            }
            pen += font.Advance(line[k].cp, float(px));
            if (k + 1 < line.size()) pen += font.Kerning(line[k].cp, line[k + 1].cp, float(px));
        }
    }
}

} // namespace engine
