#pragma once
// The game booted headless into the game scene, as the runner does, with a
// fresh data folder of its own and a window manager that only records what it
// was asked to show (bound ahead of the real one, which still exists).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/platform/HeadlessApplication.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/core/GameBoot.h"
#include "game/core/GameDataModel.h"
#include "game/core/SessionData.h"
#include "game/core/states/GameStateMachine.h"
#include "game/common/IUIManager.h"
#include "game/level/LevelController.h"
#include "game/level/LevelData.h"
#include "game/level/ShipController.h"
#include "game/save/IProgressionSaveModel.h"
#include "game/save/IUserSaveModel.h"
#include "game/vehicle/car/DrillCarCharacter.h"
#include "game/vehicle/stickman/StickmanPlayerCharacter.h"
#include "tests/game/save/SaveTestSupport.h"

namespace game::level_test {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;

class RecordingUIManager : public IUIManager {
public:
    struct Shown {
        EWindowType type;
        std::shared_ptr<IBaseWindowData> data;
    };
    void Show(EWindowType type, std::shared_ptr<IBaseWindowData> data) override {
        shown.push_back({type, std::move(data)});
        open.push_back(type);
    }
    void UpdateWindow(EWindowType type, std::shared_ptr<IBaseWindowData> data) override {
        updated.push_back({type, std::move(data)});
    }
    void Hide(EWindowType type) override { std::erase(open, type); }
    bool IsShow(EWindowType type) const override {
        return std::find(open.begin(), open.end(), type) != open.end();
    }
    // The data of the last window of `type` shown, as T; null when none.
    template <class T> T* Last(EWindowType type) const {
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
            if (it->type == type) return dynamic_cast<T*>(it->data.get());
        return nullptr;
    }
    int Count(EWindowType type) const {
        int n = 0;
        for (auto& s : shown) n += s.type == type;
        return n;
    }

    std::vector<Shown> shown;
    std::vector<Shown> updated;
    std::vector<EWindowType> open;
};

class LevelFixture : public ::testing::Test {
protected:
    void Boot(const std::string& scene = "GameScene") {
        SessionData::LoadFromLoading = false;
        GameBootOptions options;
        options.contentDir = contentDir;
        options.dataDir = data.Path();
        options.scene = scene;
        options.seed = 24301;
        options.headless = true;
        options.registerTypes = RegisterGameTypes;
        options.beforeInstall = [this](engine::World& world, engine::Container& container) {
            world.AddSystem(std::make_unique<engine::CameraBrain>(), engine::system_order::Cameras);
            world.AddSystem(std::make_unique<engine::RenderSystem>(), engine::system_order::Renderer);
            engine::UiSystem::Install(world);
            if (recordWindows) container.Bind<IUIManager>().FromInstance(&ui);
        };
        boot = std::make_unique<GameBoot>(std::move(options));
        std::string error;
        ASSERT_TRUE(boot->Start(&error)) << error;
        app = std::make_unique<engine::HeadlessApplication>(boot->GetWorld(), kFrame, engine::IVec2{540, 960});
        progression = &Resolve<IProgressionSaveModel>();
        userSave = &Resolve<IUserSaveModel>();
        machine = &Resolve<GameStateMachine>();
        model = &Resolve<GameDataModel>();
    }
    void TearDown() override {
        app.reset();
        boot.reset();
        SessionData::LoadFromLoading = false;
    }

    template <class T> T& Resolve() { return boot->GetContainer().Resolve<T>(); }
    engine::World& World() { return boot->GetWorld(); }
    LevelController* Level() const { return dynamic_cast<LevelController*>(model->CurrentLevelController()); }
    ShipController* Ship() const { return dynamic_cast<ShipController*>(model->Ship()); }
    LevelData* Data() const { return Level() ? Level()->CurrentLevelData() : nullptr; }
    double Now() { return World().GetTime().UnscaledTime(); }

    void Step(int frames = 1) { app->Step(frames); }
    void Advance(float seconds) { app->Step(int(seconds / kFrame + 0.5f)); }
    // Runs frames until `done` holds or `limit` seconds pass; true when it held.
    template <class F> bool RunUntil(F done, float limit) {
        for (int i = 0; i < int(limit / kFrame); ++i) {
            if (done()) return true;
            app->Step();
        }
        return done();
    }
    // On the way into play the stick figure boards the car at once (the
    // player would walk it there).
    bool RunUntilState(EGameState state, float limit = 30) {
        return RunUntil(
            [&] {
                if (state == EGameState::InGame) SeatTheFigure();
                return machine->StateIs(state);
            },
            limit);
    }
    // Boots and plays until the car is in play on the current island. The
    // player would walk the stick figure to the car; here it boards at once.
    void BootIntoPlay() {
        Boot();
        ASSERT_TRUE(RunUntilState(EGameState::InGame)) << "the island cycle did not reach play";
    }
    void SeatTheFigure() {
        LevelController* level = model ? dynamic_cast<LevelController*>(model->CurrentLevelController()) : nullptr;
        engine::Node* figure = level ? level->StickmanPlayer() : nullptr;
        auto* stickman = figure ? figure->GetComponent<StickmanPlayerCharacter>() : nullptr;
        if (stickman && level->DrillCar() && !stickman->IsBoarding()) stickman->Board(*level->DrillCar());
    }

    engine::LogCapture log;
    test::TempFolder data;
    RecordingUIManager ui;
    bool recordWindows = true;
    fs::path contentDir = DRILL_CONTENT_DIR;
    std::unique_ptr<GameBoot> boot;
    std::unique_ptr<engine::HeadlessApplication> app;
    IProgressionSaveModel* progression = nullptr;
    IUserSaveModel* userSave = nullptr;
    GameStateMachine* machine = nullptr;
    GameDataModel* model = nullptr;
};

} // namespace game::level_test
