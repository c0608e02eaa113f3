#pragma once
// Small text helpers the windows share: numbers as the player reads them and
// composite formats with one {0} placeholder ("LVL {0}", "{0} m/s").
#include <cstdint>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace game {

// Shortest text that reads back as the same float: 12 -> "12", 1.15 -> "1.15".
inline std::string FormatNumber(float value) { return fmt::format("{}", value); }
inline std::string FormatNumber(int32_t value) { return std::to_string(value); }

// Every "{0}" of `format` replaced by `value`; the rest stays as authored.
inline std::string FormatComposite(std::string_view format, std::string_view value) {
    std::string out;
    out.reserve(format.size() + value.size());
    size_t from = 0;
    for (size_t at = format.find("{0}"); at != std::string_view::npos; at = format.find("{0}", from)) {
        out.append(format.substr(from, at - from));
        out.append(value);
        from = at + 3;
    }
    out.append(format.substr(from));
    return out;
}

} // namespace game
