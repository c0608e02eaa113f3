#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "engine/core/FindFromBothEnds.h"

namespace {

// Every position of lists around the eight-wide step, and values that are not there.
TEST(FindFromBothEnds, FindsEveryPositionAndReportsAbsence) {
    for (size_t n : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 64u, 193u}) {
        std::vector<int> items(n);
        std::iota(items.begin(), items.end(), 100);
        for (size_t i = 0; i < n; ++i) EXPECT_EQ(engine::FindFromBothEnds(items.data(), n, items[i]), i) << n;
        EXPECT_EQ(engine::FindFromBothEnds(items.data(), n, 99), n) << n;
        EXPECT_EQ(engine::FindFromBothEnds(items.data(), n, int(100 + n)), n) << n;
    }
}

} // namespace
