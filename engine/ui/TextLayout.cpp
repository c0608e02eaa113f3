/*
 * Turns a string into positioned glyphs: it decodes the text into coloured codepoints, breaks them
 * into lines and places each line by the alignment. Placement adds up kerning and advances just as
 * Width() does, so a line ends where it was measured to end. The y axis points up, so later lines
 * get smaller baselines.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/render/Font.h"
#include "engine/core/RichText.h"

namespace engine {

namespace {

struct Item {
    uint32_t cp;
    Color color;
};

float Width(const Font& font, const std::vector<Item>& items, size_t from, size_t to, float px) {
    float w = 0;
    for (size_t k = from; k < to; ++k) {
        // Kerning counts only between items inside the range, so a line's first glyph is not
        // shifted by the one before the break.
        if (k > from) w += font.Kerning(items[k - 1].cp, items[k].cp, px);
        w += font.Advance(items[k].cp, px);
    }
    return w;
}

} // namespace

TextLayoutResult LayoutText(const Font& font, std::string_view text, const TextLayoutSettings& s, const UiRect& rect) {
    std::vector<Item> items;
    const auto append = [&](std::string_view t, Color c) {
        // The loop has no step of its own: DecodeUtf8 advances i.
        for (size_t i = 0; i < t.size();) items.push_back({DecodeUtf8(t, i), c});
    };
    if (s.richText)
        for (auto& run : ParseRichText(text, s.color)) append(run.text, run.color);
    else
        append(text, s.color);

    // Lines as [begin, end) item ranges; the space a line wraps at belongs to no line.
    struct Line {
        size_t begin, end;
    };
    std::vector<Line> lines;
    const float px = s.size;
    const float maxWidth = rect.size.x;
    size_t begin = 0;
    // SIZE_MAX means the current line has no space to wrap at.
    size_t lastSpace = SIZE_MAX;
    for (size_t k = 0; k < items.size(); ++k) {
        if (items[k].cp == '\n') {
            lines.push_back({begin, k});
            begin = k + 1;
            lastSpace = SIZE_MAX;
            continue;
        }
        if (items[k].cp == ' ') lastSpace = k;
        // A line's first item is accepted whatever its width, so a rect narrower than one glyph
        // still gets one per line.
        if (!s.wrap || k == begin || Width(font, items, begin, k + 1, px) <= maxWidth) continue;
        if (items[k].cp == ' ') { // a space that overflows just ends the line
            lines.push_back({begin, k});
            begin = k + 1;
        } else if (lastSpace != SIZE_MAX && lastSpace > begin) {
            // If "aa bb" overflows at its last letter, the line is [0, 2) and the next begins at
            // 3, dropping the space.
            lines.push_back({begin, lastSpace});
            begin = lastSpace + 1;
        } else { // one word wider than the rect: break inside it
            lines.push_back({begin, k});
            begin = k;
        }
        lastSpace = SIZE_MAX;
        for (size_t j = begin; j <= k; ++j)
            if (items[j].cp == ' ') lastSpace = j;
    }
    // Closes the last line, so empty text still yields one line with its height.
    lines.push_back({begin, items.size()});

    TextLayoutResult out;
    const float lineHeight = font.LineHeight(px) * s.lineSpacing;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    float top = rect.Max().y;
    // A block of 60 in a rect of 100 starts 20 below the top. A taller block makes the difference
    // negative and sticks out equally above and below.
    if (s.verticalAlign == ETextVerticalAlign::Middle) top -= (rect.size.y - blockHeight) * 0.5f;
    else if (s.verticalAlign == ETextVerticalAlign::Bottom) top -= rect.size.y - blockHeight;

    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        const float w = Width(font, items, line.begin, line.end, px);
        out.lineWidths.push_back(w);
        out.size.x = std::max(out.size.x, w);
        float x = rect.min.x;
        if (s.align == ETextAlign::Center) x += (rect.size.x - w) * 0.5f;
        else if (s.align == ETextAlign::Right) x += rect.size.x - w;
        const float baseline = top - lineHeight * static_cast<float>(li) - font.Ascent(px);
        for (size_t k = line.begin; k < line.end; ++k) {
            if (k > line.begin) x += font.Kerning(items[k - 1].cp, items[k].cp, px);
            out.glyphs.push_back({items[k].cp, {x, baseline}, items[k].color});
            x += font.Advance(items[k].cp, px);
        }
    }
    out.size.y = blockHeight;
    return out;
}

} // namespace engine
