// Every file under content/ loads and every prefab and scene builds, with no
// error or warning: an authoring mistake fails here rather than on a player's screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/content/AssetCatalogue.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/DevelopmentTypes.h"
#include "game/GameTypes.h"

TEST(Content, EveryAssetLoadsAndEveryPrefabAndSceneBuildsCleanly) {
    engine::ComponentRegistry registry;
    engine::RegisterEngineTypes(registry);
    game::RegisterDevelopmentTypes(registry);
    engine::AssetCatalogue catalogue(registry);

    engine::LogCapture log;
    catalogue.Scan(DRILL_CONTENT_DIR);
    for (const auto& e : catalogue.ScanErrors()) ADD_FAILURE() << e;
    for (const auto& problem : catalogue.Validate()) ADD_FAILURE() << problem;
    for (const auto& entry : log.Entries())
        if (entry.level != engine::ELogLevel::Info) ADD_FAILURE() << entry.message;
}

// The development scenes' own types stay out of the game library: only
// RegisterDevelopmentTypes (the executables, tests and benchmarks) adds them.
TEST(Content, TheGameRegistersNoDevelopmentTypes) {
    engine::ComponentRegistry game;
    game::RegisterGameTypes(game);
    engine::ComponentRegistry development;
    game::RegisterDevelopmentTypes(development);
    for (const char* type : {"BuildingsGallery"}) {
        EXPECT_FALSE(game.HasComponent(type)) << type;
        EXPECT_TRUE(development.HasComponent(type)) << type;
    }
    EXPECT_TRUE(game.HasComponent("FactoryBuilding"));
}
