#pragma once
// Colour tags in label text: "<color=#RRGGBB>" or "<color=#RRGGBBAA>" ...
// "</color>", nestable. Anything that is not a well-formed tag (a typo, an
// unknown tag, a stray closing tag) stays in the text as written so it shows
// up on screen instead of silently vanishing; an unclosed tag runs to the end.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct RichTextRun {
    std::string text;
    Color color;
    bool operator==(const RichTextRun&) const = default;
};

std::vector<RichTextRun> ParseRichText(std::string_view text, Color baseColor);
// The text with well-formed colour tags removed.
std::string StripRichText(std::string_view text);

} // namespace engine
