/*
 * Checks the real world content against what the game code expects of it. One test walks the
 * content folder and loads and builds what it finds; two build single templates and inspect the
 * components and references inside; the last follows the lookup from the game model to the
 * island's platform configuration. They all share the catalogue and game configuration that the
 * fixture sets up, and prefab copies are built on their own, outside the scene.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/Animator.h"
#include "engine/content/Prefab.h"
#include "engine/physics/Collider.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "game/world/LevelPlatformsConfig.h"
#include "game/world/Platform.h"
#include "game/world/PlatformsController.h"
#include "game/world/drop/CurrencyDropItem.h"
#include "game/world/drop/ResourceDropItem.h"
#include "tests/game/world/WorldFixture.h"

namespace game::world_test {
namespace {

using WorldContentTest = WorldFixture;

// Every file of the world's content loads, and every prefab builds, without a
// single complaint: broken content fails here rather than on screen.
TEST_F(WorldContentTest, EveryWorldAssetLoadsAndEveryPrefabBuildsCleanly) {
    const std::filesystem::path root = std::filesystem::path(DRILL_CONTENT_DIR) / "world";
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        // The catalogue knows an asset by its file name without folder or extension, so
        // platform.json in any subfolder is looked up as "platform".
        const std::string key = entry.path().stem().string();
        // A fresh capture for each file, opened before the load, so the counts below cover this
        // asset's load, build and validation and none of the earlier ones.
        engine::LogCapture log;
        std::string error;
        engine::Asset* asset = catalogue->Load(key, &error);
        ASSERT_NE(asset, nullptr) << entry.path() << ": " << error;
        // Loading alone does not prove that a prefab can be instantiated, so it is also built
        // once; the copy is dropped at the end of this block.
        if (auto* prefab = dynamic_cast<engine::Prefab*>(asset)) {
            std::unique_ptr<engine::Node> copy = prefab->Build(&error);
            ASSERT_NE(copy, nullptr) << key << ": " << error;
        }
        // Validate returns its complaint as text, and an empty string means that it found none.
        if (auto* config = dynamic_cast<LevelPlatformsConfig*>(asset)) {
            EXPECT_EQ(config->Validate(), "") << key;
        }
        EXPECT_EQ(log.Count(engine::ELogLevel::Error), 0) << key << ": " << ::testing::PrintToString(log.Messages());
        EXPECT_EQ(log.Count(engine::ELogLevel::Warning), 0) << key << ": " << ::testing::PrintToString(log.Messages());
        ++checked;
    }
    // Keeps the test from passing on an empty or mostly missing folder, where the loop would have
    // little or nothing to check.
    EXPECT_GT(checked, 30);
}

TEST_F(WorldContentTest, PlatformTemplateHasTwoAnimatedBrokenVariantsAndBothColliders) {
    std::unique_ptr<engine::Node> copy = PrefabOf("platform").Build();
    const Platform* p = copy->GetComponent<Platform>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Size(), engine::Vec3(1, 1, 1));
    // Fatal checks guard the pointers and sizes that later lines rely on; the EXPECT checks let
    // the rest of the template still be reported after a failure.
    ASSERT_GE(p->_fracturedObjects.size(), 2u);
    for (const PlatformFracturedData& v : p->_fracturedObjects) {
        ASSERT_NE(v.parent, nullptr);
        ASSERT_NE(v.animator, nullptr);
        EXPECT_NE(v.animator->Controller(), nullptr);
        EXPECT_FALSE(v.pieceMeshRenderers.empty());
        for (auto* piece : v.pieceMeshRenderers) EXPECT_NE(piece, nullptr);
    }
    ASSERT_NE(p->triggerCollider, nullptr);
    ASSERT_NE(p->landCollider, nullptr);
    EXPECT_EQ(p->triggerCollider->Layer(), 6);
    // Layer 8 is also the layer that the fixture's Floor uses, so platforms and test floors
    // present the same layer to whatever lands on them.
    EXPECT_EQ(p->landCollider->Layer(), 8);
    EXPECT_NE(p->dustFX, nullptr);
    EXPECT_NE(p->solidCubeMeshRenderer, nullptr);
}

TEST_F(WorldContentTest, DropItemTemplatesHaveTheirKindLooksAndAnimator) {
    struct Case {
        const char* key;
        EDropItemType type;
        bool currency;
    };
    for (const Case& c : {Case{"drop-item-crystal", EDropItemType::Crystal, false},
                          Case{"drop-item-default", EDropItemType::Default, false},
                          Case{"drop-item-coin", EDropItemType::Coin, true},
                          Case{"drop-item-gem", EDropItemType::RewardItem, true}}) {
        std::unique_ptr<engine::Node> copy = PrefabOf(c.key).Build();
        const BaseDropItem* item = copy->GetComponent<BaseDropItem>();
        ASSERT_NE(item, nullptr) << c.key;
        EXPECT_EQ(item->GetItemType(), c.type) << c.key;
        // Compares the class as well as the kind: a coin template built on a plain drop item fails
        // here, and so does a crystal built on CurrencyDropItem.
        EXPECT_EQ(dynamic_cast<const CurrencyDropItem*>(item) != nullptr, c.currency) << c.key;
        EXPECT_NE(item->trigger, nullptr) << c.key;
        EXPECT_NE(item->rigidbody, nullptr) << c.key;
        EXPECT_NE(item->normalStateVisualObject, nullptr) << c.key;
        EXPECT_NE(item->sleepStateVisualObject, nullptr) << c.key;
        ASSERT_NE(item->animator, nullptr) << c.key;
        EXPECT_NE(item->animator->Controller(), nullptr) << c.key;
        // The game configuration names this template for the kind.
        EXPECT_EQ(gameConfig->GetDropItemDataBy(c.type).baseDropTemplate.get(), &PrefabOf(c.key)) << c.key;
    }
}

TEST_F(WorldContentTest, PlatformsFindTheirIslandsConfigurationThroughTheStandInLevel) {
    EXPECT_EQ(CurrentLevelPlatformsConfig(&gameModel), nullptr); // no controller on the island yet
    PlatformsController& c = MakeController({{{2, 2, 2}, {0, -1, 0}}}, "level-platforms-island-0");
    EXPECT_EQ(CurrentLevelPlatformsConfig(&gameModel), &catalogue->Get<LevelPlatformsConfig>("level-platforms-island-0"));
    // Swapping the data on the live controller must show in the next lookup, so the result may not
    // be remembered between calls.
    c.SetData(&catalogue->Get<LevelPlatformsConfig>("level-platforms-island-1"));
    EXPECT_EQ(CurrentLevelPlatformsConfig(&gameModel), &catalogue->Get<LevelPlatformsConfig>("level-platforms-island-1"));
    // A model that was never given a level controller yields null as well.
    GameDataModel empty;
    EXPECT_EQ(CurrentLevelPlatformsConfig(&empty), nullptr);
}

} // namespace
} // namespace game::world_test
