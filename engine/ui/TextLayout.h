#pragma once
// Line breaking and placement of label text, in canvas units. Shared by Text
// (drawing, preferred size) and the tests; needs only font metrics.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/content/FieldVisitor.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Font;

enum class ETextAlign : int32_t { Left = 0, Center = 1, Right = 2 };
enum class ETextVerticalAlign : int32_t { Top = 0, Middle = 1, Bottom = 2 };

struct TextLayoutSettings {
    float size = 48;
    ETextAlign align = ETextAlign::Left;
    ETextVerticalAlign verticalAlign = ETextVerticalAlign::Top;
    bool wrap = true;
    float lineSpacing = 1;
    bool richText = true;
    Color color = Color::White();
    bool operator==(const TextLayoutSettings&) const = default;
};

struct LaidOutGlyph {
    uint32_t codepoint;
    Vec2 pen;   // on the baseline, canvas units, +y up
    Color color;
};

struct TextLayoutResult {
    std::vector<LaidOutGlyph> glyphs;
    std::vector<float> lineWidths;
    Vec2 size{0, 0}; // widest line × all lines
};

TextLayoutResult LayoutText(const Font& font, std::string_view text, const TextLayoutSettings& s, const UiRect& rect);

template <> struct EnumInfo<ETextAlign> {
    static constexpr const char* names[] = {"Left", "Center", "Right"};
    static constexpr int32_t values[] = {0, 1, 2};
};
template <> struct EnumInfo<ETextVerticalAlign> {
    static constexpr const char* names[] = {"Top", "Middle", "Bottom"};
    static constexpr int32_t values[] = {0, 1, 2};
};

} // namespace engine
