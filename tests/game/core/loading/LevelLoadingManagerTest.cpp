/*
 * Checks which level record is served for the player's island index: an ordinary level while the
 * index is in range, then a repeat level chosen by index modulo the number of repeats. A stub
 * progression supplies the index, and LevelsConfig assets parsed from inline JSON supply the
 * records. The last test runs the same lookup on the shipped content and asks only for a non-empty
 * load value.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/content/AssetCatalogue.h"
#include "engine/content/ComponentRegistry.h"
#include "game/economy/LevelsConfig.h"
#include "game/core/loading/LevelLoadingManager.h"
#include "game/save/ProgressionSaveModel.h"

namespace game {
namespace {

// A progression whose current island is whatever the test says, without
// opening islands one by one.
class AtIsland : public ProgressionSaveModel {
public:
    int32_t CurrentLevelIdx() const override { return index; }
    // Tests write this directly; the manager reads it through CurrentLevelIdx.
    int32_t index = 0;
};

class LevelLoadingManagerTest : public ::testing::Test {
protected:
    LevelLoadingManagerTest() : catalogue(registry) {
        registry.RegisterAsset<LevelsConfig>("LevelsConfig");
        // Five islands and three repeat islands, interleaved as authors may write them.
        catalogue.AddText("levels-five-and-three", R"({ "type": "LevelsConfig", "sceneLevelsConfig": { "data": [
            { "sceneName": "level-0" }, { "sceneName": "level-1" }, { "sceneName": "repeat-0", "isRepeat": true },
            { "sceneName": "level-2" }, { "sceneName": "level-3" }, { "sceneName": "repeat-1", "isRepeat": true },
            { "sceneName": "level-4" }, { "sceneName": "repeat-2", "isRepeat": true } ] } })");
        catalogue.AddText("levels-no-repeats", R"({ "type": "LevelsConfig", "sceneLevelsConfig": { "data": [
            { "sceneName": "level-0" }, { "sceneName": "level-1" } ] } })");
    }

    // Sets the index before asking, and lets a failed lookup throw through to the test.
    std::string LoadValueAt(const char* config, int32_t index) {
        progression.index = index;
        LevelLoadingManager manager(progression, catalogue.Get<LevelsConfig>(config));
        return manager.GetCurrentLevelLoadData().LoadValue();
    }

    engine::ComponentRegistry registry;
    engine::AssetCatalogue catalogue;
    AtIsland progression;
};

TEST_F(LevelLoadingManagerTest, IndicesPastTheLevelsUseTheRepeatListByIslandIndex) {
    // With five levels and three repeats, index 5 gives 5 % 3 = 2, so repeat-2 comes first rather
    // than repeat-0. Index 6 then wraps to repeat-0.
    const std::pair<int32_t, const char*> table[] = {{0, "level-0"},  {4, "level-4"},  {5, "repeat-2"},
                                                     {6, "repeat-0"}, {7, "repeat-1"}, {8, "repeat-2"}};
    for (auto [index, expected] : table) EXPECT_EQ(LoadValueAt("levels-five-and-three", index), expected) << index;
}

TEST_F(LevelLoadingManagerTest, NoRepeatLevelsIsALoadFailureNamingConfigAndIndex) {
    // The last ordinary level still loads without repeats; only index 2, one past the end, has
    // nothing to fall back on.
    EXPECT_EQ(LoadValueAt("levels-no-repeats", 1), "level-1");
    try {
        LoadValueAt("levels-no-repeats", 2);
        // Reached only when the lookup did not throw.
        FAIL() << "expected a failure";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "No level to load for island index 2: LevelsConfig 'levels-no-repeats' sceneLevelsConfig.data has 2 "
                  "levels and 0 repeat levels (mark records \"isRepeat\" to serve indices past the levels)");
    }
}

TEST_F(LevelLoadingManagerTest, ShippedLevelsServeEveryIslandIndex) {
    engine::ComponentRegistry shippedRegistry;
    shippedRegistry.RegisterAsset<LevelsConfig>("LevelsConfig");
    engine::AssetCatalogue shipped(shippedRegistry);
    shipped.Scan(DRILL_CONTENT_DIR);
    LevelLoadingManager manager(progression, shipped.Get<LevelsConfig>("levels-config"));
    // One manager serves all these indices, so it has to read the progression on each call rather
    // than keep the index it was built with.
    for (int32_t index : {0, 1, 3, 4, 100, 12345}) {
        progression.index = index;
        EXPECT_FALSE(manager.GetCurrentLevelLoadData().LoadValue().empty()) << index;
    }
}

} // namespace
} // namespace game
