/*
 * Turns two JSON strings into a running game that a test can drive and inspect. A test builds its
 * saves with ProgressionJson and UserJson and passes them to Boot, which writes them, starts the
 * game on them and keeps pointers to the services the tests use. Open then shows a window and
 * steps frames until it has popped in. Results are read from the recorded cues, from the services,
 * or from the save files on disk. Boot has to come before Open, Frames or Coins, since all of them
 * go through what it sets up.
 */
#pragma once
// The whole game booted headless on the demo scene with a fresh data folder
// whose two save files the test writes first: the real window manager,
// templates, configuration, saves and signals. Rumbles and bot creations are
// recorded; windows are opened through the window manager as the game does.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/di/Container.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/core/GameBoot.h"
#include "game/core/GameDataModel.h"
#include "game/economy/GameConfig.h"
#include "game/economy/SkinConfig.h"
#include "game/save/IProgressionSaveModel.h"
#include "game/save/IUserSaveModel.h"
#include "game/services/PublisherSdk.h"
#include "game/services/VibrationManager.h"
#include "game/ui/UIManager.h"
#include "game/world/testing/StandInLevelController.h"

namespace game::test {

// Rumbles named by their preset (the durations tell them apart).
struct RecordingRumble : engine::IRumble {
    std::vector<std::string> cues;
    // Matches the duration alone, ignoring both strengths, and the first match wins. A preset
    // needs its own duration to be told apart, and whatever matches none of the four is recorded
    // as "heavy".
    bool Rumble(float, float, uint32_t durationMs) override {
        const char* name = durationMs == VibrationManager::kSelection.durationMs ? "selection"
                           : durationMs == VibrationManager::kMedium.durationMs  ? "medium"
                           : durationMs == VibrationManager::kSoft.durationMs    ? "soft"
                           : durationMs == VibrationManager::kLight.durationMs   ? "light"
                                                                                 : "heavy";
        cues.push_back(name);
        return true;
    }
    void StopRumble() override {}
};

// Keeps bot creation requests in the order they arrive instead of acting on them.
struct RecordingLevelController : StandInLevelController {
    std::vector<BotProgressionData> created;
    void CreateBot(const BotProgressionData& data) override { created.push_back(data); }
};

// One island of the progression file.
struct IslandSave {
    // Written to the file exactly as given, not derived from the position in the list.
    int layer = 0;
    // Zero-based upgrade tiers, where 0 means nothing bought yet.
    int speed = 0, power = 0, capacity = 0, money = 0;
    // Name and tier of each hired bot.
    std::vector<std::pair<std::string, int>> bots;
    // Progression rewards already earned on this island.
    bool coins = false, gems = false, statue = false;
    // Skins owned on this island. Nothing here ties them to carSkin, so a test that wants one worn
    // sets both.
    std::vector<std::string> carSkins;
    std::string carSkin;
};

// Builds the text of ProgressionSaveModel.dgs. The current and highest island are independent of
// how many islands are passed, so the caller keeps them in range. Names go in unescaped and must
// not contain quotes or backslashes.
inline std::string ProgressionJson(int current, int max, const std::vector<IslandSave>& islands) {
    std::ostringstream s;
    // A stream prints a bool as 1 or 0 by default, while the file needs the words true and false.
    auto flag = [](bool b) { return b ? "true" : "false"; };
    s << R"({"TMIG":3,"CLI":)" << current << R"(,"MALI":)" << max << R"(,"LPSD":[)";
    for (size_t i = 0; i < islands.size(); ++i) {
        const IslandSave& l = islands[i];
        s << (i ? "," : "") << R"({"Layer_Index":)" << l.layer
          << R"(,"UpgradesBuilding":{"BuyZone_CoinsSpend":0,"IsUnlocked":true,"IsBought":true},)"
          << R"("OfficeBuilding":{"BuyZone_CoinsSpend":0,"IsUnlocked":true,"IsBought":true},)"
          << R"("MonumentBuilding":{"ResourcesSpend":0,"BuyZone_CoinsSpend":0,"IsUnlocked":false,"IsBought":false},)"
          << R"("CarProgressionData":{"ST":)" << l.speed << R"(,"PT":)" << l.power << R"(,"CT":)" << l.capacity
          << R"(,"CPUT":)" << l.money << R"(},"BotsProgressionData":[)";
        // The comma goes before each element except the first, so an empty list comes out as [].
        for (size_t b = 0; b < l.bots.size(); ++b)
            s << (b ? "," : "") << R"({"N":")" << l.bots[b].first << R"(","T":)" << l.bots[b].second << "}";
        s << R"(],"ProgressionRewards":{"Coins":)" << flag(l.coins) << R"(,"Gems":)" << flag(l.gems)
          << R"(,"UnlockStatue":)" << flag(l.statue) << R"(},"UnlockedCarSkins":[)";
        for (size_t k = 0; k < l.carSkins.size(); ++k) s << (k ? "," : "") << '"' << l.carSkins[k] << '"';
        s << R"(],"CurrentCarSkin":")" << l.carSkin << R"("})";
    }
    s << "]}";
    return s.str();
}

// Builds the text of UserSaveModel.dgs. UserJson(150, 0), for example, gives 150 under Coin, 0
// under Gem, an empty list of owned outfits and an empty worn name. Names are not escaped here
// either.
inline std::string UserJson(int coins, int gems, const std::vector<std::string>& skins = {}, const std::string& worn = "") {
    std::ostringstream s;
    s << R"({"CUR":{"Coin":{"CT":0,"A":)" << coins << R"(},"Gem":{"CT":1,"A":)" << gems << R"(}},"US":[)";
    for (size_t i = 0; i < skins.size(); ++i) s << (i ? "," : "") << R"({"N":")" << skins[i] << R"("})";
    s << R"(],"ASN":")" << worn << R"("})";
    return s.str();
}

// The size of the pictures written for DRILL_WINDOW_SHOTS: the 1080 x 1920
// reference, or DRILL_WINDOW_SHOTS_SIZE such as 540x960 (a small phone).
inline engine::IVec2 ShotSize() {
    int w = 0, h = 0;
    const char* size = std::getenv("DRILL_WINDOW_SHOTS_SIZE");
    // Both numbers must parse and be at least 64. "540x960" gives {540, 960}, while "540" or
    // "32x960" falls back to the reference size.
    if (size && std::sscanf(size, "%dx%d", &w, &h) == 2 && w >= 64 && h >= 64) return {w, h};
    return {1080, 1920};
}

class ShopWindowFixture : public ::testing::Test {
protected:
    ShopWindowFixture() {
        std::random_device rd;
        // Two random numbers in the name keep test processes running side by side out of each
        // other's saves.
        dataDir = std::filesystem::temp_directory_path() / ("drill-isles-windows-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dataDir / "Saves");
        // The events are shared by the whole process, so those left by an earlier test are dropped
        // first.
        PublisherSdk::ClearEvents();
    }
    ~ShopWindowFixture() override {
        // The game goes first, while its data folder and the recorders it was given still exist.
        boot.reset();
        PublisherSdk::ClearEvents();
        // With an error code a failed removal is ignored, where the throwing overload would end
        // the process from inside a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // Writes the two saves, then boots; windows and services are ready afterwards.
    void Boot(const std::string& progression, const std::string& user) {
        // Both files must be on disk before Start, as the game loads them while booting.
        Write("ProgressionSaveModel.dgs", progression);
        Write("UserSaveModel.dgs", user);
        GameBootOptions options;
        options.contentDir = DRILL_CONTENT_DIR;
        options.dataDir = dataDir;
        options.scene = "demo";
        options.registerTypes = RegisterGameTypes;
        options.beforeInstall = [this](engine::World& world, engine::Container& container) {
            engine::UiSystem::Install(world);
            // The container is handed the address of the fixture's own recorder, so the recorder
            // must outlive boot.
            container.Bind<engine::IRumble>().FromInstance(&rumble);
        };
        boot = std::make_unique<GameBoot>(std::move(options));
        std::string error;
        // A failure here leaves Boot but not the calling test, and the service pointers below keep
        // their previous values.
        ASSERT_TRUE(boot->Start(&error)) << error;
        engine::Container& c = boot->GetContainer();
        ui = &c.Resolve<UIManager>();
        user_ = &c.Resolve<IUserSaveModel>();
        progression_ = &c.Resolve<IProgressionSaveModel>();
        gameConfig = &c.Resolve<GameConfig>();
        skinConfig = &c.Resolve<SkinConfig>();
        c.Resolve<GameDataModel>().SetLevelController(&level);
    }

    // Opens a window and lets its show animation finish.
    template <class W> W* Open(EWindowType type, std::shared_ptr<IBaseWindowData> data) {
        ui->Show(type, std::move(data));
        // Thirty frames are half a second of game time.
        Frames(30);
        auto* w = dynamic_cast<W*>(ui->FindWindow(type));
        // A missing window or one of another type gives null and a non-fatal failure, so callers
        // check the result before using it.
        EXPECT_NE(w, nullptr) << "window " << ToString(type) << " did not open";
        return w;
    }

    void Frames(int n) {
        // The fixed step makes animations advance equally on a fast or a slow machine.
        for (int i = 0; i < n; ++i) boot->GetWorld().Frame(1.0f / 60);
    }
    void Write(const char* name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text has been flushed
        // before anything reads the file.
        std::ofstream(dataDir / "Saves" / name, std::ios::binary | std::ios::trunc) << text;
    }
    std::string SavedProgression() const { return Read("ProgressionSaveModel.dgs"); }
    std::string SavedUser() const { return Read("UserSaveModel.dgs"); }
    // A missing file reads as an empty string. Tests use this to prove a write: they delete the
    // save, act, and expect text again.
    std::string Read(const char* name) const {
        std::ifstream in(dataDir / "Saves" / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> AnalyticsIds() const {
        std::vector<std::string> ids;
        // Events without an id are skipped and the order is kept, so back() is the latest named
        // event.
        for (auto& e : PublisherSdk::Events())
            if (!e.id.empty()) ids.push_back(e.id);
        return ids;
    }
    int Coins() const { return user_->GetCurrencyAmount(ECurrencyType::Coin); }

    static engine::Text* TextAt(engine::Component* root, const char* path) {
        // Null both when the path leads nowhere and when the node there has no Text.
        engine::Node* n = root->GetNode().Find(path);
        return n ? n->GetComponent<engine::Text>() : nullptr;
    }
    static engine::Node* NodeAt(engine::Component* root, const char* path) { return root->GetNode().Find(path); }

    std::filesystem::path dataDir;
    RecordingRumble rumble;
    RecordingLevelController level;
    // Declared after the recorders, so it is also destroyed before them.
    std::unique_ptr<GameBoot> boot;
    // This and the pointers below are borrowed from the booted game. They are null before Boot and
    // must not be used after boot.reset() until the next Boot sets them again.
    UIManager* ui = nullptr;
    IUserSaveModel* user_ = nullptr;
    IProgressionSaveModel* progression_ = nullptr;
    const GameConfig* gameConfig = nullptr;
    const SkinConfig* skinConfig = nullptr;
};

} // namespace game::test
