/*
 * Checks what the analytics calls hand to the publisher SDK, by rendering the recorded events as
 * short strings and comparing them with expected text. Most calls send their event at once, while
 * TrackEachMinute delays its start event and needs a world whose time is advanced. The event list
 * and the data folder are static in PublisherSdk, so the fixture clears the events around each
 * test and the file test takes its folder back itself.
 */
#include "game/services/AnalyticsManager.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "game/services/PublisherSdk.h"

namespace game {
namespace {

using Car = AnalyticsManager::ECarUpgrades;

// Strings get quotes and numbers do not, so a table row also pins the argument's type: 5 and "5"
// render differently. Whatever is neither bool nor int64_t is read as a string, and std::get
// throws if it is not one.
std::string Render(const SdkValue& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (auto* n = std::get_if<int64_t>(&v)) return std::to_string(*n);
    return "\"" + std::get<std::string>(v) + "\"";
}

// "kind id arg,arg" — compact enough for a table.
std::string Render(const SdkEvent& e) {
    std::string s = e.kind + " " + e.id;
    // A space goes before the first argument and commas before the rest. An empty id still leaves
    // its own space, which is why the rate_us row expects two spaces before the 5.
    for (size_t i = 0; i < e.args.size(); ++i) s += (i ? "," : " ") + Render(e.args[i]);
    return s;
}

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override { PublisherSdk::ClearEvents(); }
    void TearDown() override { PublisherSdk::ClearEvents(); }
    // Builds a fresh list on each call, so a result taken earlier does not change when more events
    // are sent.
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        for (auto& e : PublisherSdk::Events()) out.push_back(Render(e));
        return out;
    }
};

TEST_F(AnalyticsTest, TrackingIdentifiersAndArguments) {
    // Pairs a call with the one event it must produce; the lambdas capture nothing, so rows can be
    // added in any order.
    struct Case {
        std::function<void()> call;
        const char* sent;
    };
    const Case cases[] = {
        {[] { AnalyticsManager::TrackLevelEnter(0); }, "location_start island_0 false"},
        {[] { AnalyticsManager::TrackLevelExit(3); }, "location_end island_3 \"win\""},
        {[] { AnalyticsManager::TrackLevelDepthReached(2, 5); }, "unlock island_2_depth_5 \"buy\""},
        {[] { AnalyticsManager::TrackCarUpgrade(0, Car::Speed, 1); }, "upgrade island_0_upgrade_Speed 1,\"buy\""},
        {[] { AnalyticsManager::TrackCarUpgrade(1, Car::Power, 4); }, "upgrade island_1_upgrade_Power 4,\"buy\""},
        {[] { AnalyticsManager::TrackCarUpgrade(1, Car::Capacity, 2); }, "upgrade island_1_upgrade_Capacity 2,\"buy\""},
        {[] { AnalyticsManager::TrackCarUpgrade(10, Car::Money, 7); }, "upgrade island_10_upgrade_Money 7,\"buy\""},
        {[] { AnalyticsManager::TrackBotUpgrade(0, "Gabe", 1); }, "upgrade island_0_upgrade_bot_Gabe 1,\"buy\""},
        {[] { AnalyticsManager::TrackBotPurchase(0, "Gabe"); }, "unlock island_0_bot_Gabe \"buy\""},
        {[] { AnalyticsManager::TrackUpgradesBuildingUnlock(1); }, "unlock island_1_building_upgrades_unlock \"milestone\""},
        {[] { AnalyticsManager::TrackOfficeBuildingUnlock(1); }, "unlock island_1_building_office_unlock \"milestone\""},
        {[] { AnalyticsManager::TrackMonumentBuildingUnlock(1); }, "unlock island_1_building_monument_unlock \"milestone\""},
        {[] { AnalyticsManager::TrackUpgradesBuildingPurchase(2); }, "unlock island_2_building_upgrades_build \"buy\""},
        {[] { AnalyticsManager::TrackOfficeBuildingPurchase(2); }, "unlock island_2_building_office_build \"buy\""},
        {[] { AnalyticsManager::TrackMonumentBuildingPurchase(2); }, "unlock island_2_building_monument_build \"buy\""},
        {[] { AnalyticsManager::TrackPlayerSkinPurchase("Cowboy"); }, "unlock player_skin_Cowboy \"buy\""},
        {[] { AnalyticsManager::TrackCarSkinPurchase("Lava", 3); }, "unlock island_3_car_skin_Lava \"buy\""},
        {[] { AnalyticsManager::RaiseLevelFinishedEvent("4", LevelFinishedResult::manual_restart); },
         "level_finished 4 \"manual_restart\",\"\",\"\",\"\""},
        {[] { AnalyticsManager::RaiseUpgradeEvent("x", 2, ChangeCondition::ad_watch); }, "upgrade x 2,\"ad_watch\""},
        {[] { AnalyticsManager::RaiseTransactionEvent("t", "d", "c", 1, 2, 3, 4, "l"); },
         "transaction t \"d\",\"c\",1,2,3,4,\"l\""},
        {[] { AnalyticsManager::RaiseAdOfferEvent(AdRewardType::win_screen_coinsx2); }, "ad_offer win_screen_coinsx2"},
        {[] { AnalyticsManager::RaiseRateUsEvent(5); }, "rate_us  5"},
    };
    for (const Case& c : cases) {
        // Cleared for each row, because the comparison is with a list of exactly one event: a call
        // that sends nothing or sends twice fails too.
        PublisherSdk::ClearEvents();
        c.call();
        ASSERT_EQ(Sent(), std::vector<std::string>{c.sent});
    }
}

// Pins names and numbers together. Putting a new enumerator before milestone, for example, would
// shift its 23 and fail here.
TEST_F(AnalyticsTest, EnumerationValuesAndPlacementNames) {
    EXPECT_STREQ(ToString(AdRewardType::revive), "revive");
    EXPECT_STREQ(ToString(AdRewardType::upgrade_speed), "upgrade_speed");
    EXPECT_EQ(static_cast<int>(AdRewardType::upgrade_spawn), 13);
    EXPECT_STREQ(ToString(AdRewardType::win_screen_coinsx2), "win_screen_coinsx2");
    EXPECT_STREQ(ToString(AdRewardType::milestone), "milestone");
    EXPECT_EQ(static_cast<int>(AdRewardType::milestone), 23);
    EXPECT_STREQ(ToString(InterstitialTypes::menu), "menu");
    EXPECT_EQ(static_cast<int>(ChangeCondition::ad_watch), 2);
    EXPECT_EQ(static_cast<int>(LevelFinishedResult::manual_restart), 2);
    EXPECT_EQ(static_cast<int>(Car::Money), 3);
}

TEST_F(AnalyticsTest, FirstMinuteOnlyStartsLevelZeroAfterOneSecond) {
    engine::World world;
    // Minute 0 has no earlier minute to finish, so nothing is sent at the call itself.
    AnalyticsManager::TrackEachMinute(0, world);
    EXPECT_TRUE(Sent().empty());
    // 0.9 s stays short of the one-second delay and the next 0.2 s brings the total to 1.1 s. The
    // margin on both sides keeps rounding of the 0.1 s steps from deciding the result.
    world.Advance(0.9f, 0.1f);
    EXPECT_TRUE(Sent().empty());
    world.Advance(0.2f, 0.1f);
    EXPECT_EQ(Sent(), std::vector<std::string>{"level_start 0 true,\"\",\"\""});
}

TEST_F(AnalyticsTest, LaterMinuteFinishesThePreviousAtOnceAndStartsTheNextInRealTime) {
    engine::World world;
    world.GetTime().SetTimeScale(0); // a paused game still reports play minutes
    AnalyticsManager::TrackEachMinute(3, world);
    // The finished level is the minute before the one passed in: 3 gives level_finished 2 at once
    // and level_start 3 after the delay.
    EXPECT_EQ(Sent(), std::vector<std::string>{"level_finished 2 \"win\",\"\",\"\",\"\""});
    // Passes the one-second delay although scaled time stands still, so the wait has to count
    // unscaled time.
    world.Advance(1.05f, 0.05f);
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[1], "level_start 3 true,\"\",\"\"");
}

TEST_F(AnalyticsTest, EventsAreAppendedAsJsonLines) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto folder = std::filesystem::temp_directory_path() / ("drill-analytics-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    PublisherSdk::SetDataFolder(folder);
    // The quote inside the name is there to test JSON escaping.
    AnalyticsManager::TrackBotPurchase(1, "Ma\"x");
    AnalyticsManager::TrackCarUpgrade(1, Car::Speed, 2);
    // Takes the folder back before it is removed below, so events of later tests are not written
    // there.
    PublisherSdk::SetDataFolder({});
    std::ifstream in(folder / "analytics.jsonl");
    std::string first, second, extra;
    std::getline(in, first);
    std::getline(in, second);
    // A third line must not exist: two events make two lines.
    EXPECT_FALSE(std::getline(in, extra));
    // In the raw string the backslash is literal, so this looks for the escaped quote as it stands
    // in the file.
    EXPECT_NE(first.find(R"("kind":"unlock","id":"island_1_bot_Ma\"x","args":["buy"]})"), std::string::npos) << first;
    // Finding the text at position 0 means the line starts with it. The time itself varies between
    // runs and is left unchecked.
    EXPECT_EQ(first.rfind("{\"time\":", 0), 0u);
    EXPECT_NE(second.find(R"("id":"island_1_upgrade_Speed","args":[2,"buy"])"), std::string::npos) << second;
    std::filesystem::remove_all(folder);
}

// A session sends an event a minute for as long as it runs: memory keeps the
// latest ones only, in order, in storage that stops growing.
TEST_F(AnalyticsTest, MemoryKeepsTheLatestEventsInBoundedStorage) {
    const size_t kept = PublisherSdk::kKeptEvents;
    // The number goes out both as id and as integer argument: the id serves the checks on the
    // ends, the argument the check for gaps.
    const auto send = [](size_t n) { PublisherSdk::Send({"minute", std::to_string(n), {int64_t(n)}}); };
    for (size_t n = 0; n < kept; ++n) send(n);
    ASSERT_EQ(PublisherSdk::Events().size(), kept);
    EXPECT_EQ(PublisherSdk::Events().front().id, "0");
    // Read once the list is full. If it changed later, the storage would have been reallocated.
    const size_t capacity = PublisherSdk::Events().capacity();
    for (size_t n = kept; n < 10 * kept; ++n) {
        send(n);
        ASSERT_LE(PublisherSdk::Events().size(), kept);
        ASSERT_EQ(PublisherSdk::Events().capacity(), capacity);
        ASSERT_EQ(PublisherSdk::Events().back().id, std::to_string(n));
    }
    const auto& events = PublisherSdk::Events();
    // Old events may be dropped in blocks, so the size can fall below the limit, but not under
    // three quarters of it.
    EXPECT_GE(events.size(), kept * 3 / 4);
    // Neighbours must differ by exactly 1, which shows that events are dropped from the old end
    // and none goes missing in between.
    for (size_t i = 1; i < events.size(); ++i)
        ASSERT_EQ(std::get<int64_t>(events[i].args[0]), std::get<int64_t>(events[i - 1].args[0]) + 1);
}

TEST_F(AnalyticsTest, ManualStartReturnsAtOnce) {
    SdkManualStart::StartSDK();
    // Checked straight after the call, with no world and no frames in between.
    EXPECT_TRUE(PublisherSdk::IsStarted());
}

} // namespace
} // namespace game
