// The autopilot's bot counters: hires and levels bought during a run, read
// from the island's bot records as they change. A record below the first tier
// is a bot the office still offers for hire.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "app/autopilot/Autopilot.h"
#include "game/save/ProgressionRecords.h"

namespace autopilot {
namespace {

using Records = std::deque<game::BotProgressionData>;
constexpr int kNotHired = game::BotProgressionData::kNotHired;

struct Case {
    std::string what;
    std::vector<Records> looks; // the first is what the island had when play began there
    int hired, levels;
    bool anyHired;
};

TEST(BotTally, CountsOnlyHiresAndLevelsBoughtDuringTheRun) {
    const std::vector<Case> cases = {
        {"a bot not hired is hired", {{{"Gabe", kNotHired}}, {{"Gabe", 0}}}, 1, 0, true},
        {"a bot not hired stays so while another levels up",
         {{{"Gabe", kNotHired}, {"Rex", 0}}, {{"Gabe", kNotHired}, {"Rex", 1}}},
         0, 1, true},
        {"only bots not hired", {{{"Gabe", kNotHired}, {"Rex", kNotHired}}, {{"Gabe", kNotHired}, {"Rex", kNotHired}}},
         0, 0, false},
        {"any tier below the first is not hired", {{{"Gabe", -2}}, {{"Gabe", 0}}}, 1, 0, true},
        {"what the save brought along is no purchase", {{{"Rex", 3}, {"Dottie", 0}}, {{"Rex", 3}, {"Dottie", 0}}},
         0, 0, true},
        {"a new record hired and levelled",
         {{}, {{"Gabe", 0}}, {{"Gabe", 1}}, {{"Gabe", 1}, {"Rex", 0}}, {{"Gabe", 2}, {"Rex", 1}}},
         2, 3, true},
        {"a bot not hired, hired and levelled in one look", {{{"Gabe", kNotHired}}, {{"Gabe", 2}}}, 1, 2, true},
    };
    for (const Case& c : cases) {
        BotTally tally;
        for (const Records& records : c.looks) tally.See(records);
        EXPECT_EQ(tally.Hired(), c.hired) << c.what;
        EXPECT_EQ(tally.Levels(), c.levels) << c.what;
        EXPECT_EQ(tally.AnyHiredNow(), c.anyHired) << c.what;
    }
}

// Each island starts from what it had when play began there; the run's tally goes on.
TEST(BotTally, ANewIslandStartsFromItsOwnRecords) {
    BotTally tally;
    tally.See({{"Gabe", 0}});
    tally.See({{"Gabe", 1}});
    tally.Restart();
    EXPECT_FALSE(tally.AnyHiredNow());
    tally.See({{"Gabe", kNotHired}, {"Rex", 4}}); // the next island, as saved
    tally.See({{"Gabe", 0}, {"Rex", 4}});
    EXPECT_EQ(tally.Hired(), 1);
    EXPECT_EQ(tally.Levels(), 1);
}

} // namespace
} // namespace autopilot
