/*
 * Runs one island at a time, from its hand-over to the departure for another. Initialize takes the
 * level data and moves the game state on; PreStartLevel creates the car and the stick figure and
 * starts the layers; the figure's seating triggers the next state, and StartLevel puts the car in
 * play. During play, layer signals save the depth and pay rewards, windows call back into the
 * controller, and ChangeLevel clears the island's actors. Progress lives in the save models;
 * levelData can be null, so code that may run without an island tests it first.
 */
#include "game/level/LevelController.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/signals/SignalBus.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/CustomTemplateFactory.h"
#include "game/core/GameDataModel.h"
#include "game/common/WindowSignals.h"
#include "game/core/states/IGameStateMachine.h"
#include "game/common/IUIManager.h"
#include "game/economy/GameConfig.h"
#include "game/economy/SkinConfig.h"
#include "game/level/LevelData.h"
#include "game/level/windows/HireWindowData.h"
#include "game/level/windows/MapWindowData.h"
#include "game/level/windows/MoneyRewardWindowData.h"
#include "game/level/windows/UpgradeWindowData.h"
#include "game/save/IProgressionSaveModel.h"
#include "game/save/IUserSaveModel.h"
#include "game/save/SaveSignals.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/ObjectPool.h"
#include "game/vehicle/car/DrillCarCharacter.h"
#include "game/vehicle/car/DrillCarRespawn.h"
#include "game/vehicle/input/IInputController.h"
#include "game/world/PlatformsController.h"
#include "game/world/WorldSignals.h"
#include "game/economy/buildings/BuildingSignals.h"
#include "game/economy/buildings/EnvironmentManager.h"
#include "game/economy/buildings/ShipDepartureBuilding.h"
#include "game/workers/WorkerBots.h"

#include "game/vehicle/stickman/StickmanPlayerCharacter.h"

namespace game {

LevelController::LevelController() = default;
LevelController::~LevelController() = default;

void LevelController::Inject(engine::Resolver& r) {
    // A service that cannot be resolved stays null. The first eight are required and checked in
    // Awake; the window manager, the input controller and the object pool are optional and tested
    // before use.
    gameDataModel = r.TryResolve<GameDataModel>();
    templateFactory = r.TryResolve<CustomTemplateFactory>();
    gameStateMachine = r.TryResolve<IGameStateMachine>();
    gameConfig = r.TryResolve<GameConfig>();
    skinsConfig = r.TryResolve<SkinConfig>();
    progressionSaveModel = r.TryResolve<IProgressionSaveModel>();
    userSaveModel = r.TryResolve<IUserSaveModel>();
    signalBus = r.TryResolve<engine::SignalBus>();
    uiManager = r.TryResolve<IUIManager>();
    inputController = r.TryResolve<IInputController>();
    objectPool = r.TryResolve<ObjectPool>();
}

void LevelController::Awake() {
    if (!gameDataModel || !templateFactory || !gameStateMachine || !gameConfig || !skinsConfig ||
        !progressionSaveModel || !userSaveModel || !signalBus) {
        engine::Log::Error("LevelController was not injected with the project's services (game data model, template "
                           "factory, state machine, configs, saves, signal bus); no island can be run. Start "
                           "through the game's boot.",
                           this);
        return;
    }
    // Registering and subscribing come after the check, so with a required service missing no
    // signal reaches the handlers, which use the save models without testing them.
    gameDataModel->SetLevelController(this);
    _subscriptions.push_back(
        signalBus->Subscribe<PlatformLayerChangedSignal>(this, &LevelController::ProcessPlatformLayerChanged));
    _subscriptions.push_back(signalBus->Subscribe<FirstExchangeSignal>(this, &LevelController::ProcessFirstExchangeReward));
}

void LevelController::OnDestroy() {
    // The bot task and the delayed calls both hold this object, so they have to be stopped before
    // it goes.
    botsCancel.Cancel();
    engine::TweenSystem::Of(GetWorld()).KillTweensOf(this);
    // Cleared only while the model still points here, so a controller that registered later keeps
    // its place.
    if (gameDataModel && gameDataModel->CurrentLevelController() == this) gameDataModel->SetLevelController(nullptr);
}

// ---- Every frame ----------------------------------------------------------------

void LevelController::Update() {
    if (!levelData) return;
    UpdateCameraPriorities();
    UpdatePlayedMinutes(GetWorld().GetTime().DeltaTime());
    ShowWaitingReward();
}

void LevelController::UpdateCameraPriorities() {
    // The car cameras follow from two flags each frame, so other code changes the flags and not
    // these priorities. With isCarCamera off both get 0; with it on, the one matching
    // isCameraUnderground gets 10 and the other 0.
    engine::VirtualCamera* surface = levelData->carCameraSurface;
    engine::VirtualCamera* underground = levelData->carCameraUnderground;
    const int32_t surfacePriority = isCarCamera && !isCameraUnderground ? 10 : 0;
    const int32_t undergroundPriority = isCarCamera && isCameraUnderground ? 10 : 0;
    if (surface && surface->Priority() != surfacePriority) surface->SetPriority(surfacePriority);
    if (underground && underground->Priority() != undergroundPriority) underground->SetPriority(undergroundPriority);
}

void LevelController::UpdatePlayedMinutes(float deltaSeconds) {
    timeInGame += deltaSeconds;
    // Whole minutes only: 179 seconds give 2 and 180 give 3. The save is written and the minute
    // tracked just when the count rises above the stored one, not every frame.
    const auto minutes = static_cast<int32_t>(std::floor(timeInGame / 60.0f));
    if (progressionSaveModel->TotalMinutesInGame() >= minutes) return;
    progressionSaveModel->SetTotalMinutesInGame(minutes);
    AnalyticsManager::TrackEachMinute(minutes, GetWorld());
}

// ---- The island cycle -------------------------------------------------------------

ILevelData* LevelController::LevelData() { return levelData; }

void LevelController::Initialize(ILevelData* data) {
    // Another kind of level data has nothing this controller could run.
    levelData = dynamic_cast<game::LevelData*>(data);
    // Null data is accepted silently; only data of another type is reported.
    if (data && !levelData)
        engine::Log::Error("LevelController: the loaded island's level data is not a LevelData; nothing to run", this);
    // The buildings show their saved states from the first frame the island is
    // seen (the ship sails in before play starts), not their authored look.
    if (levelData && levelData->environmentManager && levelData->platformsController)
        levelData->environmentManager->Init(CurrentLayerIdx(),
                                            levelData->platformsController->CalculateMaxLayersCount() - 1);
    // Triggered even when the data was refused; PreStartLevel and StartLevel then log an error and
    // return. It comes last so that the buildings already have their saved states when the next
    // game state begins.
    gameStateMachine->SetTrigger(EGameStatesTrigger::Next);
}

void LevelController::ForgetLevelData(const game::LevelData& data) {
    // A call about an island that has already been replaced is ignored, so a late one cannot wipe
    // the new island's state.
    if (levelData != &data) return;
    botsCancel.Cancel();
    levelData = nullptr;
    // The actors are only let go of here, not destroyed; ChangeLevel is the place that destroys
    // the car.
    drillCarCharacter = nullptr;
    stickmanPlayer = nullptr;
    stickmanPlayerCharacter = nullptr;
    isCarCamera = false;
}

void LevelController::PreStartLevel() {
    if (!levelData) {
        engine::Log::Error("LevelController: PreStartLevel before an island was handed over", this);
        return;
    }
    CreateAndSubscribeMachine();
    CreateAndSubscribeStickman();
    if (stickmanPlayerCharacter) stickmanPlayerCharacter->StartPlay();
    // The figure's camera leads while it walks: the cleared isCarCamera flag brings both car
    // cameras to 0 at the next Update. StartLevel reverses this.
    if (levelData->playerCamera) levelData->playerCamera->SetPriority(10);
    isCarCamera = false;

    const int32_t startedLayer = CurrentLayerIdx();
    // The buildings took their saved states when the island was handed over.
    if (PlatformsController* platforms = levelData->platformsController) platforms->StartGeneration(startedLayer);
    // The cup's collider is active while the figure is on foot and switched off by StartLevel,
    // when the car comes into play.
    SetHoleCupActive(true);

    const int32_t island = CurrentLevelIdx();
    // Stays null when the save has no record for this island, which then counts as the statue not
    // being earned.
    const LevelProgressionData* progress = nullptr;
    const auto& levels = progressionSaveModel->LevelsProgressionData();
    if (island >= 0 && size_t(island) < levels.size()) progress = &levels[size_t(island)];
    const bool statueEarned = progress && progress->IsRewardEarned(ELevelProgressionReward::UnlockStatue);
    // Restores a saved state, so no tour is asked for; the tour belongs to the moment the reward
    // is earned, in ProcessLevelRewardEarned.
    EnableShipDeparture(island > 0 || statueEarned, false);

    const int32_t totalMinutes = progressionSaveModel->TotalMinutesInGame();
    // The clock resumes from whole saved minutes: 7 gives 420 seconds, and the seconds of a minute
    // begun earlier are not kept. A negative total starts at 0.
    timeInGame = totalMinutes > 0 ? float(totalMinutes) * 60.0f : 0.0f;
    // A negative total means that no time has been counted yet. UpdatePlayedMinutes then stores
    // minute 0 at the next Update, so this event is not sent again on later starts.
    if (island == 0 && totalMinutes < 0) AnalyticsManager::TrackLevelEnter(0);
}

void LevelController::CreateAndSubscribeMachine() {
    engine::Node* parent = levelData->levelRoot;
    drillCarCharacter = templateFactory->Create<DrillCarCharacter>(levelData->carTemplate, parent);
    // Without a car there is nothing to place, keep or film; the later steps test the pointer
    // themselves.
    if (!drillCarCharacter) return;
    if (engine::Node* spawn = levelData->drillCarSpawnPoint)
        drillCarCharacter->GetNode().SetPose(spawn->Position(), spawn->Rotation());
    // The island's keeper puts the car back should it ever get out of reach; it
    // waits switched off until there is a car to keep.
    if (auto* keeper = levelData->GetNode().GetComponentInChildren<DrillCarRespawn>(true)) {
        // The car is assigned before the node is switched on, so the keeper does not start running
        // without one. ChangeLevel undoes this in the reverse order.
        keeper->car = drillCarCharacter;
        keeper->GetNode().SetActive(true);
    }
    for (engine::VirtualCamera* camera : {levelData->carCameraSurface, levelData->carCameraUnderground}) {
        if (!camera) continue;
        camera->follow = drillCarCharacter->CameraFollow();
        camera->lookAt = drillCarCharacter->CameraFollow();
        // Has to follow the two assignments, since the snap goes by the camera's current targets.
        camera->SnapToTargets();
    }
    const int32_t island = CurrentLevelIdx();
    CarSkinUpdateSignal skin;
    skin.Data = skinsConfig->GetCarSkinDataByName(island, progressionSaveModel->GetActiveCarSkinName(island));
    // Fired once the car exists, so that parts of the new car can be among the listeners.
    signalBus->TryFire(skin);
}

void LevelController::CreateAndSubscribeStickman() {
    // Cleared first, because the early returns below would otherwise leave pointers to an earlier
    // figure.
    stickmanPlayer = nullptr;
    stickmanPlayerCharacter = nullptr;
    const engine::AssetRef<engine::Prefab>& figureTemplate = gameConfig->StickmanPlayerPref();
    if (!figureTemplate) {
        engine::Log::Error("LevelController: GameConfig's stickmanPlayerPref '" + figureTemplate.key +
                               "' is not loaded; the island cannot be boarded",
                           this);
        return;
    }
    stickmanPlayer = templateFactory->Instantiate(*figureTemplate, levelData->levelRoot);
    if (!stickmanPlayer) return;
    if (engine::Node* spawn = levelData->playerSpawnPoint) stickmanPlayer->SetPose(spawn->Position(), spawn->Rotation());
    if (engine::VirtualCamera* camera = levelData->playerCamera) {
        camera->follow = stickmanPlayer;
        camera->lookAt = stickmanPlayer;
        camera->SnapToTargets();
    }
    stickmanPlayerCharacter = stickmanPlayer->GetComponent<StickmanPlayerCharacter>();
    if (stickmanPlayerCharacter) {
        // The connection is kept in a member so that ProcessPlayerSeated can end it after the
        // first seating.
        _seatInCar = stickmanPlayerCharacter->OnSeatInCar.Connect([this] { ProcessPlayerSeated(); });
    } else {
        // A figure without its character cannot walk to the car: seat it at
        // once (next frame) so the island can still be played.
        engine::Log::Error("LevelController: the stick figure template '" + figureTemplate.key +
                               "' has no StickmanPlayerCharacter; the car is boarded at once",
                           this);
        // The delay lets PreStartLevel finish first; called directly, the trigger would come
        // before the layers are started. With this object as its target, the call is dropped by
        // the KillTweensOf in OnDestroy.
        engine::TweenSystem::Of(GetWorld())
            .DelayedCall(0.0f, [this] { ProcessPlayerSeated(); }, engine::ETimeMode::Real)
            .SetTarget(this);
    }
    PlayerSkinUpdateSignal skin;
    skin.Data = skinsConfig->GetPlayerSkinDataByName(userSaveModel->GetActiveSkinName());
    signalBus->TryFire(skin);
}

void LevelController::ProcessPlayerSeated() {
    // Disconnected before the trigger, so a repeated seating event cannot push the state machine
    // one step too far. On the path without a figure character there is no new connection to end.
    _seatInCar.Disconnect();
    gameStateMachine->SetTrigger(EGameStatesTrigger::Next);
}

void LevelController::StartLevel() {
    if (!levelData) {
        engine::Log::Error("LevelController: StartLevel before an island was handed over", this);
        return;
    }
    SetHoleCupActive(false);
    if (levelData->playerCamera) levelData->playerCamera->SetPriority(0);
    // From the next Update on, this flag lets one of the car cameras take over from the figure's
    // camera, which was just lowered to 0.
    isCarCamera = true;
    if (drillCarCharacter) drillCarCharacter->StartPlay();
    // Bots still being created by an earlier start are stopped first. The source is then replaced,
    // because a cancelled one would stop the new task at its first check.
    botsCancel.Cancel();
    botsCancel = engine::CancellationSource();
    // The task is not awaited: the bots appear one after another while play goes on, and the token
    // is the means to stop it.
    CreateBots(botsCancel.Token()).Forget();
    // Goes by the saved position, so the shot is shown again on each start while the first island
    // is still at layer 0.
    if (CurrentLevelIdx() == 0 && CurrentLayerIdx() == 0) ShowHole();
}

engine::Task<> LevelController::CreateBots(engine::CancellationToken token) {
    const int32_t island = CurrentLevelIdx();
    const auto& levels = progressionSaveModel->LevelsProgressionData();
    if (island < 0 || size_t(island) >= levels.size()) co_return;
    // A copy: hiring during the waits adds to the live list, and that bot is
    // created by the hire window itself.
    const auto bots = levels[size_t(island)].BotsProgressionData();
    auto& tasks = engine::TaskScheduler::Of(GetWorld());
    for (const BotProgressionData& bot : bots) {
        // The island may be left during a wait, and CreateBot works on whatever levelData holds at
        // that time, so the token is tested before each record.
        token.ThrowIfCancellationRequested();
        // Skipped records cost no waiting time: with the first and third of three bots hired, the
        // third appears one interval after the first.
        if (!bot.IsHired()) continue; // the office still offers it for hire
        CreateBot(bot);
        co_await tasks.Delay(kBotIntervalSeconds, engine::ETimeMode::Scaled, token);
    }
}

// A record that cannot make a whole bot is refused with one error by the
// workers' factory; the next one is still created.
void LevelController::CreateBot(const BotProgressionData& data) {
    if (!levelData) return;
    if (!levelData->levelRoot) return;
    // Without a spawn point the bots start at the world's origin.
    const engine::Vec3 spawn = levelData->botSpawnPoint ? levelData->botSpawnPoint->Position() : engine::Vec3{0, 0, 0};
    CreateWorkerBot(*templateFactory, *gameConfig, data, levelData->pathData, *levelData->levelRoot, spawn);
}

void LevelController::ShowHole() {
    // Input stays off for the shot and a little longer: the outer call releases the camera after
    // kHoleShotSeconds, and the inner one returns the input kHoleInputDelaySeconds after that.
    // Both run in real time, so the game's time scale does not stretch them.
    if (inputController) inputController->SetActive(false);
    engine::VirtualCamera* hole = levelData->holeCamera;
    if (hole) hole->SetPriority(kTakeOverPriority);
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    tweens
        .DelayedCall(
            kHoleShotSeconds,
            [this, hole] {
                // The island may have changed during the shot. The captured pointer is only
                // compared, and used just when the current level data still holds the same camera.
                if (hole && levelData && levelData->holeCamera == hole) hole->SetPriority(kReleasePriority);
                engine::TweenSystem::Of(GetWorld())
                    .DelayedCall(
                        kHoleInputDelaySeconds,
                        [this] {
                            if (inputController) inputController->SetActive(true);
                        },
                        engine::ETimeMode::Real)
                    .SetTarget(this);
            },
            engine::ETimeMode::Real)
        .SetTarget(this);
}

void LevelController::ChangeLevel(int levelIndex) {
    const int32_t current = CurrentLevelIdx();
    // Locked islands, the current one and negative indices are ignored. With island 1 current and
    // 2 the highest available, 0 and 2 are accepted.
    if (levelIndex > progressionSaveModel->MaxAvailableLevelIdx() || levelIndex == current || levelIndex < 0) return;
    if (objectPool) objectPool->ReleaseAll();
    // The order matters: the exit is tracked with the old index, then the new one is saved, and
    // the entry reads it back. From here on CurrentLevelIdx means the destination, while levelData
    // still means the island being left.
    AnalyticsManager::TrackLevelExit(current);
    progressionSaveModel->SetCurrentLevelIdx(levelIndex);
    AnalyticsManager::TrackLevelEnter(CurrentLevelIdx());
    // Bots still waiting to appear belong to the island being left.
    botsCancel.Cancel();
    // The island's cameras follow the car and the figure (who sits in it): they
    // must not keep following them once they are gone.
    for (engine::VirtualCamera* camera :
         {levelData ? levelData->playerCamera : nullptr, levelData ? levelData->carCameraSurface : nullptr,
          levelData ? levelData->carCameraUnderground : nullptr}) {
        if (!camera) continue;
        camera->follow = nullptr;
        camera->lookAt = nullptr;
    }
    if (auto* keeper = levelData ? levelData->GetNode().GetComponentInChildren<DrillCarRespawn>(true) : nullptr) {
        // Switched off before the car is taken away and destroyed, so the keeper does not act on a
        // missing car.
        keeper->GetNode().SetActive(false);
        keeper->car = nullptr;
    }
    if (drillCarCharacter) drillCarCharacter->GetNode().Destroy();
    // Reset at once, since windows and rewards may still call in during the departure and test
    // this pointer.
    drillCarCharacter = nullptr;
    stickmanPlayer = nullptr;
    stickmanPlayerCharacter = nullptr;
    isCarCamera = false;
    // Comes last, when the actors are already released. levelData stays set until ForgetLevelData
    // clears it or Initialize replaces it.
    gameStateMachine->SetTrigger(EGameStatesTrigger::Departure);
}

// ---- Rewards ------------------------------------------------------------------------

void LevelController::ProcessPlatformLayerChanged(const PlatformLayerChangedSignal& signal) {
    if (!levelData) return;
    const int32_t island = CurrentLevelIdx();
    // The depth is stored before any reward is paid, so code reached by the payment already reads
    // the new layer.
    progressionSaveModel->UpdateLevelLayerIdx(island, signal.LayerIdx);
    // Copies: paying may open windows and fire signals that reach back here.
    for (const LevelProgressionRewardData& reward : levelData->rewardDatas) {
        // Only the first entry for a layer pays. The two tables are searched separately, so one
        // layer can give both a level reward and a height reward.
        if (reward.UnlockLayer != signal.LayerIdx) continue;
        const LevelProgressionRewardData earned = reward;
        ProcessLevelRewardEarned(earned);
        break;
    }
    // The payment above may have led to the island being let go, so the pointer is tested again
    // before the second table is read.
    if (!levelData) return;
    for (const HeightBasedRewardsData& reward : levelData->heightRewardsData) {
        if (reward.layer != signal.LayerIdx) continue;
        const HeightBasedRewardsData earned = reward;
        ProcessHeightRewardEarned(earned);
        break;
    }
}

void LevelController::ProcessLevelRewardEarned(const LevelProgressionRewardData& rewardData) {
    const int32_t island = CurrentLevelIdx();
    // Recorded in the save as well as paid, because PreStartLevel reads the statue flag to decide
    // on the first island's map.
    progressionSaveModel->SetProgressionRewardEarned(island, rewardData.Reward);
    switch (rewardData.Reward) {
    case ELevelProgressionReward::Coins:
        userSaveModel->AddCurrency(ECurrencyType::Coin, rewardData.Amount, true);
        break;
    case ELevelProgressionReward::Gems:
        userSaveModel->AddCurrency(ECurrencyType::Gem, rewardData.Amount, true);
        break;
    case ELevelProgressionReward::UnlockStatue:
        // The tour is for the first island only; on later ones PreStartLevel has already enabled
        // the map.
        EnableShipDeparture(true, island == 0);
        break;
    }
}

void LevelController::ProcessHeightRewardEarned(const HeightBasedRewardsData& rewardData) {
    // The window calls back later, perhaps after the level's table is gone, so the callbacks hold
    // their own copy of the payout.
    const MoneyRewardData payout = rewardData.payoutData;
    // The window gets the island's number counted from 1, as ClaimReward does for the amount, so
    // island index 0 counts as 1 in both.
    auto data = std::make_shared<MoneyRewardWindowData>(
        fmt::format("DEPTH {}", rewardData.layer), payout, CurrentLevelIdx() + 1,
        [this, payout] { ClaimReward(payout, false); }, [this, payout] { ClaimReward(payout, true); });
    AnalyticsManager::TrackLevelDepthReached(CurrentLevelIdx(), rewardData.layer);
    ShowRewardWindow(std::move(data));
}

bool LevelController::IsRewardWindowHeldBack() const {
    // The window manager is used untested here, so callers have to check it first, as both do.
    if (uiManager->IsShow(EWindowType::MoneyRewardWindow)) return true;
    const ShipDepartureBuilding* pier = levelData ? levelData->shipDepartureBuilding : nullptr;
    return pier && pier->IsTouring();
}

void LevelController::ShowRewardWindow(std::shared_ptr<MoneyRewardWindowData> data) {
    if (!uiManager) return;
    // A newcomer also queues when others wait, even if a window could open now. This keeps the
    // order: if A has just closed and B is waiting, C lines up behind B.
    if (IsRewardWindowHeldBack() || !waitingRewards.empty()) {
        waitingRewards.push_back(std::move(data));
        return;
    }
    uiManager->Show(EWindowType::MoneyRewardWindow, std::move(data));
}

void LevelController::ShowWaitingReward() {
    // Runs every frame but opens one window at a time, since the one just shown holds back the
    // next. The manager has to be tested before IsRewardWindowHeldBack.
    if (waitingRewards.empty() || !uiManager || IsRewardWindowHeldBack()) return;
    std::shared_ptr<MoneyRewardWindowData> next = std::move(waitingRewards.front());
    // Taken off the queue before it is shown, so the same entry cannot be picked again if showing
    // it leads back here.
    waitingRewards.pop_front();
    uiManager->Show(EWindowType::MoneyRewardWindow, std::move(next));
}

void LevelController::ProcessFirstExchangeReward() {
    if (!levelData) return;
    const MoneyRewardData payout = levelData->firstExchangeReward;
    // Shared by both callbacks, so the claim is announced whether or not the reward is multiplied.
    // It holds the payout by value, like the depth reward's callbacks.
    auto claim = [this, payout](bool multiplied) {
        signalBus->TryFire<FirstExchangeRewardClaimSignal>();
        ClaimReward(payout, multiplied);
    };
    auto data = std::make_shared<MoneyRewardWindowData>("FIRST SALE", payout, CurrentLevelIdx() + 1,
                                                        [claim] { claim(false); }, [claim] { claim(true); });
    ShowRewardWindow(std::move(data));
}

void LevelController::ClaimReward(const MoneyRewardData& rewardData, bool isRewardedAds) {
    const int32_t amount = MoneyRewardAmount(rewardData, CurrentLevelIdx() + 1, isRewardedAds);
    userSaveModel->AddCurrency(rewardData.currencyType, amount, true);
    // The currency is already paid at this point; a missing template or car costs only the coin
    // effect.
    if (!levelData || !levelData->coinsFXTemplate || !drillCarCharacter) return;
    engine::Node* fx = templateFactory->Instantiate(*levelData->coinsFXTemplate, nullptr);
    if (!fx) return;
    fx->SetPosition(drillCarCharacter->GetNode().Position() + engine::Vec3{0, 1, 0});
    // The effect node is the target, not this controller, so the KillTweensOf in OnDestroy does
    // not cancel its removal.
    engine::TweenSystem::Of(GetWorld()).DelayedCall(kCoinsFxSeconds, [fx] { fx->Destroy(); }, engine::ETimeMode::Real)
        .SetTarget(fx);
}

// ---- Windows ------------------------------------------------------------------------

void LevelController::EnterMap() {
    if (!uiManager) return;
    // The window only hands back the chosen index; ChangeLevel does the checks and leaves the
    // state unchanged for an island that cannot be entered.
    uiManager->Show(EWindowType::MapWindow,
                    std::make_shared<MapWindowData>(progressionSaveModel, [this](int32_t index) { ChangeLevel(index); }));
}

void LevelController::EnterUpgrades(engine::Node& anchor) {
    // Raised here and lowered in ExitUpgrades, which the window reaches through its callback. The
    // car's hold is ended there too, so the two methods have to be changed together.
    if (levelData && levelData->upgradesCamera) levelData->upgradesCamera->SetPriority(kTakeOverPriority);
    if (drillCarCharacter) drillCarCharacter->EnterUpgrades(anchor);
    if (uiManager) uiManager->Show(EWindowType::UpgradeWindow, std::make_shared<UpgradeWindowData>([this] { ExitUpgrades(); }));
}

void LevelController::ExitUpgrades() {
    if (levelData && levelData->upgradesCamera) levelData->upgradesCamera->SetPriority(kReleasePriority);
    if (drillCarCharacter) drillCarCharacter->ReturnMovement();
}

void LevelController::EnterHiring() {
    // Paired with the ReturnMovement in ExitHiring, which also depends on the window calling back.
    if (drillCarCharacter) drillCarCharacter->FreezeMovement();
    if (uiManager) uiManager->Show(EWindowType::HireWindow, std::make_shared<HireWindowData>([this] { ExitHiring(); }));
}

void LevelController::ExitHiring() {
    if (drillCarCharacter) drillCarCharacter->ReturnMovement();
}

// ---- Questions from the island ---------------------------------------------------------

bool LevelController::IsCarAbove(float yPosition) {
    // Without a car the answer is true, while IsCarUnderSurface answers false: a missing car
    // counts as being up.
    if (!drillCarCharacter) return true;
    // Equal heights count as above: a car at 2 is above 2 but not above 2.1.
    return yPosition <= drillCarCharacter->GetNode().Position().y;
}

bool LevelController::IsCarUnderSurface() {
    const float below = levelData ? levelData->underSurfaceBelowY : 0.6f;
    // The bound itself is not under the surface: with 0.6, a car at 0.6 gives false and one at 0.5
    // gives true.
    return drillCarCharacter && drillCarCharacter->GetNode().Position().y < below;
}

const LevelPathData* LevelController::GetPathData() { return levelData ? levelData->pathData : nullptr; }

// ---- Helpers ----------------------------------------------------------------------------

void LevelController::SetHoleCupActive(bool active) {
    if (levelData && levelData->holeCupCollider) levelData->holeCupCollider->GetNode().SetActive(active);
}

void LevelController::EnableShipDeparture(bool mapEnabled, bool guideTour) {
    ShipDepartureBuilding* pier = levelData ? levelData->shipDepartureBuilding : nullptr;
    if (!pier) return;
    // The pier is switched on even when its map is not enabled; the flag alone carries that
    // difference.
    pier->GetNode().SetActive(true);
    pier->isMapEnabled = mapEnabled;
    if (guideTour) pier->ActivateGuideCamera();
}

int32_t LevelController::CurrentLevelIdx() const { return progressionSaveModel->CurrentLevelIdx(); }

int32_t LevelController::CurrentLayerIdx() const {
    const int32_t island = CurrentLevelIdx();
    const auto& levels = progressionSaveModel->LevelsProgressionData();
    // An island without a saved record counts as being at layer 0, so a new island starts from the
    // top.
    if (island < 0 || size_t(island) >= levels.size()) return 0;
    return levels[size_t(island)].LayerIdx();
}

} // namespace game
