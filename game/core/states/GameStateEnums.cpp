/*
 * Turns flow enum values into names through the parallel arrays of EnumInfo, whose order and
 * length must therefore match.
 */
#include <iterator>
#include <string>
#include <unordered_map>

#include "game/core/states/EGameState.h"
#include "game/core/states/EGameStatesTrigger.h"

namespace game {
namespace {

template <class E> const char* NameOf(E value, const char* typeName) {
    using Info = engine::EnumInfo<E>;
    // Searched by value because positions and values differ: Departure is 9 but sits at position
    // 7.
    for (size_t i = 0; i < std::size(Info::values); ++i)
        if (Info::values[i] == static_cast<int32_t>(value)) return Info::names[i];
    // Out-of-range values only come from bad data; keep one stable string per value.
    static std::unordered_map<int32_t, std::string> unknown;
    // References into an unordered_map survive rehashing, so text pointers returned earlier stay
    // valid as entries are added.
    auto& text = unknown[static_cast<int32_t>(value)];
    // Trigger value 7, for example, becomes "EGameStatesTrigger(7)", built once and reused.
    if (text.empty()) text = std::string(typeName) + "(" + std::to_string(static_cast<int32_t>(value)) + ")";
    return text.c_str();
}

} // namespace

const char* ToString(EGameState state) { return NameOf(state, "EGameState"); }
const char* ToString(EGameStatesTrigger trigger) { return NameOf(trigger, "EGameStatesTrigger"); }

} // namespace game
