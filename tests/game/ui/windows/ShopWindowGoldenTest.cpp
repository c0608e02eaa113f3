// Each shop and travel window in a fixed state, popped in over the demo scene
// through the real window shell and the whole game's boot, compared with the
// committed pictures (the window's panel only: the scene behind has its own
// golden test). DRILL_UPDATE_GOLDEN=1 writes new pictures; DRILL_WINDOW_SHOTS=DIR
// instead writes full frames into DIR (at the 1080 x 1920 reference size, or
// DRILL_WINDOW_SHOTS_SIZE).
#include <cstdlib>
#include <filesystem>

#include "../GoldenCompare.h"
#include "WindowedShopFixture.h"
#include "engine/camera/CameraBrain.h"
#include "engine/platform/Application.h"
#include "engine/render/IRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/level/windows/HireWindowData.h"
#include "game/level/windows/MapWindowData.h"
#include "game/level/windows/MoneyRewardWindowData.h"
#include "game/level/windows/UpgradeWindowData.h"
#include "game/ui/upgrade/UpgradeWindow.h"

namespace game::test {
namespace {

class ShopWindowGolden : public WindowedShopFixture {
protected:
    void BootRendered(const std::string& progression, const std::string& user) {
        BootWindowed(progression, user, "demo");
        if (HasFatalFailure()) return;
        boot->GetContainer().Resolve<GameDataModel>().SetLevelController(&level);
    }

    void Draw(int frames) {
        for (int i = 0; i < frames; ++i) {
            boot->GetWorld().Frame(1.0f / 60.0f);
            rs->FinishFrame();
        }
    }

    // Shows `type` with `data`, lets it pop in, and compares its panel.
    void ExpectWindowLikeGolden(EWindowType type, std::shared_ptr<IBaseWindowData> data, const std::string& name,
                                const std::function<void(BaseWindow&)>& arrange = {}) {
        ui->Show(type, std::move(data));
        Draw(2);
        BaseWindow* window = ui->FindWindow(type);
        ASSERT_NE(window, nullptr);
        if (arrange) arrange(*window);
        Draw(45);
        EXPECT_TRUE(window->animator->IsInState("Shown"));
        engine::Image frame;
        ASSERT_TRUE(rs->ReadPixels(frame));
        if (const char* shots = std::getenv("DRILL_WINDOW_SHOTS")) {
            std::filesystem::create_directories(shots);
            std::string error;
            ASSERT_TRUE(engine::WritePng((std::filesystem::path(shots) / (name + ".png")).string(), frame, &error)) << error;
            GTEST_SKIP() << "wrote " << name << ".png into " << shots;
        }
        auto* panel = window->GetNode().Find("Panel")->GetComponent<engine::RectTransform>();
        const engine::UiRect r = panel->GetCanvas()->CanvasToScreen(panel->CanvasRect());
        golden::ExpectLikeGolden(frame, {r.min + engine::Vec2{28, 28}, r.size - engine::Vec2{56, 56}}, name);
    }

};

// Island 0 with 120 coins: power mid-way (too dear), speed at its last tier,
// the trunk affordable with the pointer off (power is past tier 0), money too dear.
TEST_F(ShopWindowGolden, UpgradeWindowCarUpgrades) {
    IslandSave island;
    island.power = 2;
    island.speed = 6;
    island.money = 1;
    BootRendered(ProgressionJson(0, 0, {island}), UserJson(120, 0));
    ExpectWindowLikeGolden(EWindowType::UpgradeWindow, std::make_shared<UpgradeWindowData>(), "upgrade-window");
}

// 400 coins and 5 gems: Sunny owned and worn, Tomato affordable, Lagoon and the gem paint not.
TEST_F(ShopWindowGolden, UpgradeWindowCarPaint) {
    IslandSave island;
    island.carSkins = {"Sunny"};
    island.carSkin = "Sunny";
    BootRendered(ProgressionJson(0, 0, {island}), UserJson(400, 5));
    ExpectWindowLikeGolden(EWindowType::UpgradeWindow, std::make_shared<UpgradeWindowData>(), "upgrade-window-paint",
                           [](BaseWindow& w) { static_cast<UpgradeWindow&>(w).ChangePage(EUpgradeWindowPageType::Car); });
}

// The miner's outfit worn; the cowboy affordable, the rest not.
TEST_F(ShopWindowGolden, UpgradeWindowOutfits) {
    BootRendered(ProgressionJson(0, 0, {IslandSave{}}), UserJson(400, 5, {"Miner"}, "Miner"));
    ExpectWindowLikeGolden(EWindowType::UpgradeWindow, std::make_shared<UpgradeWindowData>(), "upgrade-window-outfits",
                           [](BaseWindow& w) { static_cast<UpgradeWindow&>(w).ChangePage(EUpgradeWindowPageType::Player); });
}

// Gabe hired at tier 1 (so Rex is offered), 400 coins: Gabe's next level and
// Rex affordable, Dottie and the master not.
TEST_F(ShopWindowGolden, HireWindow) {
    IslandSave island;
    island.bots = {{"Gabe", 1}};
    BootRendered(ProgressionJson(0, 0, {island}), UserJson(400, 0));
    ExpectWindowLikeGolden(EWindowType::HireWindow, std::make_shared<HireWindowData>(), "hire-window");
}

// On island 1 (two of its three rewards earned), islands 0 and 2 open, island 3 locked.
TEST_F(ShopWindowGolden, MapWindow) {
    std::vector<IslandSave> islands(3);
    islands[1].coins = islands[1].statue = true;
    BootRendered(ProgressionJson(1, 2, islands), UserJson(0, 0));
    ExpectWindowLikeGolden(EWindowType::MapWindow,
                           std::make_shared<MapWindowData>(&boot->GetContainer().Resolve<IProgressionSaveModel>(), nullptr),
                           "map-window");
}

// A depth reward of 25 coins scaled by the second island, tripled by the orange claim.
TEST_F(ShopWindowGolden, MoneyRewardWindow) {
    BootRendered(ProgressionJson(0, 0, {IslandSave{}}), UserJson(0, 0));
    MoneyRewardData reward;
    reward.payValue = 25;
    reward.multiplyByLevel = true;
    reward.adsMultiplier = 3;
    ExpectWindowLikeGolden(EWindowType::MoneyRewardWindow,
                           std::make_shared<MoneyRewardWindowData>("DEPTH 10", reward, 2, nullptr, nullptr),
                           "money-reward-window");
}

} // namespace
} // namespace game::test
