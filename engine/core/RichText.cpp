/*
 * Splits tagged label text into runs of one colour in a single left-to-right scan. A stack holds
 * the open colours with baseColor at the bottom; a valid tag pushes or pops, and other characters
 * collect in current until the colour changes.
 */
#include "engine/core/RichText.h"

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Parses "#RRGGBB" or "#RRGGBBAA".
bool ParseHexColor(std::string_view s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    int bytes[4] = {0, 0, 0, 255};
    // Three digit pairs for 7 characters, four for 9; without the fourth, alpha stays 255.
    // "#FF8000" gives 255, 128, 0, 255.
    for (size_t k = 0; k < (s.size() - 1) / 2; ++k) {
        const int hi = HexDigit(s[1 + 2 * k]), lo = HexDigit(s[2 + 2 * k]);
        if (hi < 0 || lo < 0) return false;
        bytes[k] = hi * 16 + lo;
    }
    out = {bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f};
    return true;
}

} // namespace

std::vector<RichTextRun> ParseRichText(std::string_view text, Color baseColor) {
    std::vector<RichTextRun> runs;
    std::vector<Color> stack{baseColor};
    std::string current;
    const auto flush = [&] {
        if (current.empty()) return;
        // Equal neighbours merge, so a tag pair with nothing inside, placed between a and b, still
        // yields the single run ab.
        if (!runs.empty() && runs.back().color == stack.back()) runs.back().text += current;
        else runs.push_back({current, stack.back()});
        current.clear();
    };

    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                Color c;
                if (tag.starts_with("color=") && ParseHexColor(tag.substr(6), c)) {
                    // The text collected so far belongs to the old colour, so flush must run
                    // before the stack changes.
                    flush();
                    stack.push_back(c);
                    i = close + 1;
                    continue;
                }
                if (tag == "/color" && stack.size() > 1) {
                    flush();
                    stack.pop_back();
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only the opening bracket of a broken tag is copied before the scan goes on, so a valid
        // tag starting further inside it is still found.
        current += text[i++];
    }
    flush();
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (auto& r : ParseRichText(text, Color::White())) out += r.text;
    return out;
}

} // namespace engine
