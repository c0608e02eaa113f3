/*
 * Checks that a passing check costs no message and that a failing one logs its place, advice and
 * condition, then returns false. The counter in Advice shows whether the message expression was
 * evaluated, so tests reset it first.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Check.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {
int built = 0;
std::string Advice() {
    ++built;
    return "give the tier list a tier 3";
}
} // namespace

TEST(Check, APassingCheckIsSilentAndBuildsNoMessage) {
    LogCapture log;
    built = 0;
    const int tiers = 4;
    EXPECT_TRUE(DRILL_CHECK(tiers > 3, Advice()));
    EXPECT_EQ(built, 0);
    EXPECT_TRUE(log.Entries().empty());
}

TEST(Check, AFailingCheckLogsWhereWhatAndWhatToDoAndReturnsFalse) {
    LogCapture log;
    built = 0;
    const int tiers = 2;
    // Names the line just below, so the check must stay directly under this one.
    const int line = __LINE__ + 1;
    const bool ok = DRILL_CHECK(tiers > 3, Advice());
    EXPECT_FALSE(ok);
    EXPECT_EQ(built, 1);
    ASSERT_EQ(log.Count(ELogLevel::Error), 1);
    EXPECT_EQ(log.Messages().front(),
              "tests/engine/core/CheckTest.cpp:" + std::to_string(line) +
                  ": give the tier list a tier 3 (failed: tiers > 3)");
}
