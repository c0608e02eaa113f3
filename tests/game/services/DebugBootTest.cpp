// The game's own content: booting it binds the debug options exactly in development builds.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/debug/DebugPanel.h"
#include "engine/di/Container.h"
#include "engine/scene/World.h"
#include "game/GameTypes.h"
#include "game/core/GameBoot.h"
#include "game/save/IUserSaveModel.h"
#include "game/services/debug/DebugOptions.h"

namespace game {
namespace {

// Gives the test its own data folder, so it neither reads nor changes saves from another run, and
// removes the folder at the end.
struct TempData {
    std::filesystem::path path;
    TempData() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("drill-isles-debug-" + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~TempData() {
        std::error_code ec;
        // The overload with an error code does not throw on a file system error, which matters
        // inside a destructor.
        std::filesystem::remove_all(path, ec);
    }
};

TEST(DebugBoot, TheProjectInstallsTheDebugOptionsOnlyInDevelopmentBuilds) {
    // Declared before boot, so it is destroyed after it and the folder outlives the game that uses
    // it.
    TempData data;
    GameBootOptions options;
    options.contentDir = DRILL_CONTENT_DIR;
    options.dataDir = data.path;
    options.registerTypes = RegisterGameTypes;
    GameBoot boot(std::move(options));
    std::string error;
    ASSERT_TRUE(boot.Start(&error)) << error;

    engine::DebugPanel* panel = boot.GetContainer().TryResolve<engine::DebugPanel>();
    // Available depends on the build, so a given build runs only one of the two halves.
    if (!engine::DebugPanel::Available()) {
        EXPECT_EQ(panel, nullptr);
        EXPECT_EQ(boot.GetContainer().TryResolve<DebugOptions>(), nullptr);
        return;
    }
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Options().size(), 14u);
    // The starting amount is measured, not assumed; only the difference of 1000 counts.
    const int before = boot.GetContainer().Resolve<IUserSaveModel>().GetCurrencyAmount(ECurrencyType::Coin);
    EXPECT_TRUE(panel->Invoke("Currencies", "Add1000Coins"));
    EXPECT_EQ(boot.GetContainer().Resolve<IUserSaveModel>().GetCurrencyAmount(ECurrencyType::Coin), before + 1000);
    boot.GetWorld().Advance(0.5f);
}

} // namespace
} // namespace game
