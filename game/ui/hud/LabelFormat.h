#pragma once
// Authored label formats ("{0}/{1}") filled in with numbers. A format that does
// not parse shows the numbers plainly instead of taking the HUD down.
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

std::string FormatLabel(std::string_view format, int32_t a);
std::string FormatLabel(std::string_view format, int32_t a, int32_t b);

} // namespace game
