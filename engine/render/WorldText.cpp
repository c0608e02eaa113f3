#include "engine/render/WorldText.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "<color=#RRGGBB>" or "<color=#RRGGBBAA>" at `i`: its length and colour, or 0.
size_t OpeningTag(std::string_view t, size_t i, Color& out) {
    constexpr std::string_view kOpen = "<color=#";
    if (t.substr(i, kOpen.size()) != kOpen) return 0;
    const size_t start = i + kOpen.size();
    const size_t close = t.find('>', start);
    if (close == std::string_view::npos) return 0;
    const size_t digits = close - start;
    if (digits != 6 && digits != 8) return 0;
    float channels[4] = {0, 0, 0, 1};
    for (size_t k = 0; k < digits / 2; ++k) {
        const int hi = HexDigit(t[start + 2 * k]), lo = HexDigit(t[start + 2 * k + 1]);
        if (hi < 0 || lo < 0) return 0;
        channels[k] = float(hi * 16 + lo) / 255.0f;
    }
    out = Color(channels[0], channels[1], channels[2], channels[3]);
    return close + 1 - i;
}

} // namespace

std::vector<TextColorRun> ParseColorTags(std::string_view t, const Color& baseColor) {
    constexpr std::string_view kClose = "</color>";
    std::vector<TextColorRun> runs;
    std::vector<Color> stack{baseColor};
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        if (!runs.empty() && runs.back().color == stack.back()) runs.back().text += current;
        else runs.push_back({current, stack.back()});
        current.clear();
    };
    size_t i = 0;
    while (i < t.size()) {
        Color c;
        if (t[i] == '<') {
            if (const size_t n = OpeningTag(t, i, c)) {
                flush();
                stack.push_back(c);
                i += n;
                continue;
            }
            // A closing tag with nothing open is shown as written.
            if (t.substr(i, kClose.size()) == kClose && stack.size() > 1) {
                flush();
                stack.pop_back();
                i += kClose.size();
                continue;
            }
        }
        current += t[i++];
    }
    flush();
    return runs;
}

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
    const int px = std::clamp(resolution, 8, 256);
    const bool stale = _builtText != text || _builtSize != size || !(_builtColor == color) || _builtAlign != align ||
                       _builtResolution != px || _builtBold != bold;
    if (stale) {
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

    // Lines first, so each can be aligned on its own width.
    struct Glyph {
        uint32_t cp;
        Color color;
    };
    std::vector<std::vector<Glyph>> lines(1);
    for (const TextColorRun& run : ParseColorTags(text, color)) {
        size_t i = 0;
        while (i < run.text.size()) {
            const uint32_t cp = DecodeUtf8(run.text, i);
            if (cp == '\n') lines.emplace_back();
            else if (cp != '\r') lines.back().push_back({cp, run.color});
        }
    }
    const float lineHeight = font.LineHeight(float(px));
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
            if (g && g->size.x > 0 && g->size.y > 0 && line[k].color.a > 0) {
                Quad q;
                q.min = Vec2{pen + g->offset.x, baseline - g->offset.y - g->size.y} * scale;
                q.max = Vec2{pen + g->offset.x + g->size.x, baseline - g->offset.y} * scale;
                q.uv = g->uv;
                q.color = line[k].color;
                _quads.push_back(q);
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
