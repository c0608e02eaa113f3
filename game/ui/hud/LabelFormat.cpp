/*
 * Fills format strings known only at run time through fmt, and falls back to plain digits when fmt
 * throws a format_error, so callers need not catch it.
 */
#include "game/ui/hud/LabelFormat.h"

#include <fmt/format.h>

namespace game {

std::string FormatLabel(std::string_view format, int32_t a) {
    try {
        return fmt::format(fmt::runtime(format), a);
    } catch (const fmt::format_error&) {
        // Also reached when the format asks for a second number, as "{0}/{1}" does.
        return std::to_string(a);
    }
}

std::string FormatLabel(std::string_view format, int32_t a, int32_t b) {
    try {
        return fmt::format(fmt::runtime(format), a, b);
    } catch (const fmt::format_error&) {
        return std::to_string(a) + "/" + std::to_string(b);
    }
}

} // namespace game
