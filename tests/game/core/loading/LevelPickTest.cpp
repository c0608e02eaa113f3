#include <gtest/gtest.h>

#include <optional>

#include "game/core/loading/LevelPick.h"

namespace game {
namespace {

struct PickCase {
    int32_t islandIndex;
    size_t levels;
    size_t repeats;
    std::optional<LevelPick> expected;
};

constexpr LevelPick Level(size_t i) { return {false, i}; }
constexpr LevelPick Repeat(size_t i) { return {true, i}; }

class LevelPickTable : public ::testing::TestWithParam<PickCase> {};

TEST_P(LevelPickTable, PicksTheRecordOfTheIslandIndex) {
    const PickCase& c = GetParam();
    EXPECT_EQ(PickLevel(c.islandIndex, c.levels, c.repeats), c.expected)
        << "index " << c.islandIndex << ", " << c.levels << " levels, " << c.repeats << " repeat levels";
}

// 5 levels and 3 repeat levels: past the end the repeat list is indexed by the
// island index itself, not by the distance past the last level.
INSTANTIATE_TEST_SUITE_P(RepeatRule, LevelPickTable,
                         ::testing::Values(PickCase{0, 5, 3, Level(0)}, PickCase{4, 5, 3, Level(4)},
                                           PickCase{5, 5, 3, Repeat(2)}, PickCase{6, 5, 3, Repeat(0)},
                                           PickCase{7, 5, 3, Repeat(1)}, PickCase{8, 5, 3, Repeat(2)},
                                           PickCase{3, 3, 3, Repeat(0)}, PickCase{0, 0, 2, Repeat(0)},
                                           PickCase{1000001, 1, 4, Repeat(1)}));

// No record can serve these: a load failure, never a division by zero.
INSTANTIATE_TEST_SUITE_P(NoRecord, LevelPickTable,
                         ::testing::Values(PickCase{5, 5, 0, std::nullopt}, PickCase{0, 0, 0, std::nullopt},
                                           PickCase{-1, 5, 3, std::nullopt}));

} // namespace
} // namespace game
