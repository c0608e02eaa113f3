#include "game/core/loading/LevelPick.h"

namespace game {

std::optional<LevelPick> PickLevel(int32_t islandIndex, size_t levelCount, size_t repeatCount) {
    // Must come before the cast: -1 as size_t is a huge number and would fall through to the
    // repeat list.
    if (islandIndex < 0) return std::nullopt;
    auto idx = static_cast<size_t>(islandIndex);
    if (idx < levelCount) return LevelPick{false, idx};
    if (repeatCount == 0) return std::nullopt;
    // With 5 levels and 3 repeat levels, index 5 gives 5 % 3 = 2, the third repeat entry and not
    // the first.
    return LevelPick{true, idx % repeatCount};
}

} // namespace game
