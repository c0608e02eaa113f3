#pragma once
// Runs the island being played, from the game scene: takes the loaded island's
// level data, creates the drill car and the stick figure, starts the platform
// layers, switches the cameras, shows the opening shot of the hole on the very
// first island, creates the hired bots one a second, turns layer progress into
// rewards and opens the map, upgrade, hire and reward windows. It stays for
// the whole run; islands come and go under it.
//
//   level->Initialize(levelData);   // island loaded: fires Next
//   level->PreStartLevel();         // car, stick figure, layers, environment
//   ... the figure sits in the car: fires Next ...
//   level->StartLevel();            // car in play, bots, opening shot
//   level->ChangeLevel(2);          // from the map: saves, car gone, Departure
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/signals/Connection.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "game/core/ILevelController.h"
#include "game/economy/MoneyRewardData.h"
#include "game/level/LevelProgressionRewardData.h"

namespace engine {
class SignalBus;
}

namespace game {

class CustomTemplateFactory;
class DrillCarCharacter;
class MoneyRewardWindowData;
class GameConfig;
class GameDataModel;
class IGameStateMachine;
class IInputController;
class IProgressionSaveModel;
class IUIManager;
class IUserSaveModel;
class LevelData;
class ObjectPool;
class SkinConfig;
class StickmanPlayerCharacter;
struct PlatformLayerChangedSignal;

class LevelController : public engine::Component, public ILevelController {
public:
    static constexpr int32_t kTakeOverPriority = std::numeric_limits<int32_t>::max();
    static constexpr int32_t kReleasePriority = std::numeric_limits<int32_t>::min();
    static constexpr float kHoleShotSeconds = 3.0f;     // real time
    static constexpr float kHoleInputDelaySeconds = 0.25f;
    static constexpr float kBotIntervalSeconds = 1.0f;
    static constexpr float kCoinsFxSeconds = 2.0f;      // real time

    LevelController();
    ~LevelController() override;

    // ---- ILevelController -------------------------------------------------------
    ILevelData* LevelData() override;
    void Initialize(ILevelData* levelData) override;
    void PreStartLevel() override;
    void StartLevel() override;
    void CompleteLevel() override {}
    void FailLevel() override {}
    void RestartLevel() override {}
    void ReviveLevel() override {}
    void ChangeLevel(int levelIndex) override;
    void SetPause(bool) override {}
    void SetCameraUnderground(bool value) override { isCameraUnderground = value; }
    void EnterUpgrades(engine::Node& anchor) override;
    void EnterHiring() override;
    void EnterMap() override;
    void CreateBot(const BotProgressionData& data) override;
    bool IsCarAbove(float yPosition) override;
    bool IsCarUnderSurface() override;
    const LevelPathData* GetPathData() override;

    // ---- Read side for tests, the HUD and debug tools ---------------------------
    game::LevelData* CurrentLevelData() const { return levelData; }
    DrillCarCharacter* DrillCar() const { return drillCarCharacter; }
    DrillCarCharacter* DrillCar() override { return drillCarCharacter; } // the island's scenery asks for it
    engine::Node* StickmanPlayer() const { return stickmanPlayer; }
    StickmanPlayerCharacter* Stickman() const { return stickmanPlayerCharacter; }
    float TimeInGame() const { return timeInGame; }
    bool IsCarCamera() const { return isCarCamera; }
    bool IsCameraUnderground() const { return isCameraUnderground; }

    // The island of `data` is going away: nothing of it may be used any more.
    void ForgetLevelData(const game::LevelData& data);

    // Pays a money reward: payValue, times (island index + 1) when it scales with
    // the island, times adsMultiplier for the multiplied claim; then the coins
    // effect above the car for two seconds.
    void ClaimReward(const MoneyRewardData& rewardData, bool isRewardedAds);

    // ---- Engine hooks -------------------------------------------------------------
    void Inject(engine::Resolver& r) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CreateAndSubscribeMachine();
    void CreateAndSubscribeStickman();
    void ProcessPlayerSeated();
    engine::Task<> CreateBots(engine::CancellationToken token);
    void ShowHole();
    void ProcessPlatformLayerChanged(const PlatformLayerChangedSignal& signal);
    void ProcessLevelRewardEarned(const LevelProgressionRewardData& rewardData);
    void ProcessHeightRewardEarned(const HeightBasedRewardsData& rewardData);
    void ProcessFirstExchangeReward();
    // One reward window at a time: a reward earned while another is open (a bot
    // digs a layer while the player looks at the last one) waits its turn. None
    // opens over the pier's camera tour either: the player sees what the statue
    // opened first, then claims what else the same layer paid.
    void ShowRewardWindow(std::shared_ptr<MoneyRewardWindowData> data);
    void ShowWaitingReward();
    bool IsRewardWindowHeldBack() const;
    void ExitUpgrades();
    void ExitHiring();
    void UpdateCameraPriorities();
    void UpdatePlayedMinutes(float deltaSeconds);
    void SetHoleCupActive(bool active);
    void EnableShipDeparture(bool mapEnabled, bool guideTour);
    int32_t CurrentLevelIdx() const;
    int32_t CurrentLayerIdx() const;

    GameDataModel* gameDataModel = nullptr;
    CustomTemplateFactory* templateFactory = nullptr;
    IGameStateMachine* gameStateMachine = nullptr;
    const GameConfig* gameConfig = nullptr;
    const SkinConfig* skinsConfig = nullptr;
    IProgressionSaveModel* progressionSaveModel = nullptr;
    IUserSaveModel* userSaveModel = nullptr;
    engine::SignalBus* signalBus = nullptr;
    IUIManager* uiManager = nullptr;
    IInputController* inputController = nullptr;
    ObjectPool* objectPool = nullptr;

    game::LevelData* levelData = nullptr;
    engine::Node* stickmanPlayer = nullptr;
    StickmanPlayerCharacter* stickmanPlayerCharacter = nullptr;
    // Until the figure sits in the car; safe if the island scene (and the figure) goes first.
    engine::ScopedConnection _seatInCar;
    DrillCarCharacter* drillCarCharacter = nullptr;
    float timeInGame = 0;
    bool isCarCamera = false;
    bool isCameraUnderground = false;
    std::vector<engine::ScopedConnection> _subscriptions;
    engine::CancellationSource botsCancel;
    std::deque<std::shared_ptr<MoneyRewardWindowData>> waitingRewards;
};

} // namespace game
