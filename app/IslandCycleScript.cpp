#include "app/IslandCycleScript.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/di/Container.h"
#include "engine/platform/HeadlessApplication.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "game/core/GameBoot.h"
#include "game/core/GameDataModel.h"
#include "game/core/states/GameStateMachine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/common/IUIManager.h"
#include "game/level/LevelController.h"
#include "game/ui/reward/MoneyRewardWindow.h"
#include "game/level/LevelData.h"
#include "game/ui/UIManager.h"
#include "game/ui/reward/MoneyRewardWindow.h"
#include "engine/ui/Button.h"
#include "game/save/IProgressionSaveModel.h"
#include "game/save/IUserSaveModel.h"
#include "game/vehicle/car/DrillCarCharacter.h"
#include "game/world/PlatformsController.h"
#include "game/world/inventory/AInventory.h"

namespace game {
namespace {

constexpr engine::Vec2 kPress{270, 720}; // where the finger goes down
constexpr float kDeflectPixels = 80;     // nearly full deflection of the joystick

// Lanes across the 6 x 6 shaft, north and south in turn, then back the other way.
struct Waypoint {
    float x, z;
};
std::vector<Waypoint> DigLanes() {
    const float lanes[] = {-1.9f, -0.65f, 0.65f, 1.9f};
    std::vector<Waypoint> points;
    for (int pass = 0; pass < 4; ++pass)
        for (int i = 0; i < 4; ++i) {
            const float x = lanes[pass % 2 == 0 ? i : 3 - i];
            const bool north = i % 2 == 0;
            points.push_back({x, north ? -1.7f : 1.7f});
            points.push_back({x, north ? 1.7f : -1.7f});
        }
    return points;
}
const std::vector<Waypoint> kDigLanes = DigLanes();
// Out of the shaft by the cutting, onto the landing, onto the factory's pad.
const std::vector<Waypoint> kClimb = {{0, 2.6f}, {0, 12.5f}, {0, 15.2f}};

constexpr double kWaitForPlayLimit = 40;  // ship voyage, loading, the figure's walk not included
constexpr double kWalkLimit = 20;
constexpr double kWaypointLimit = 3;      // digging: a lane that takes longer is given up
constexpr double kClimbWaypointLimit = 8;
constexpr double kUnloadLimit = 15;
constexpr double kSettleAfterLastCoin = 3;
constexpr double kOpeningShot = 3.5;      // the hole shot keeps input off 3.25 s
constexpr double kRewardWindowWait = 1.0; // a reward window opens within this, and is ready to tap

} // namespace

IslandCycleScript::IslandCycleScript(GameBoot& game, engine::HeadlessApplication& app, int targetIsland)
    : _game(game), _app(app), _targetIsland(targetIsland) {
    _phaseStart = Now();
}

LevelController* IslandCycleScript::Level() const {
    auto* model = _game.GetContainer().TryResolve<GameDataModel>();
    return model ? dynamic_cast<LevelController*>(model->CurrentLevelController()) : nullptr;
}

DrillCarCharacter* IslandCycleScript::Car() const {
    LevelController* level = Level();
    return level ? level->DrillCar() : nullptr;
}

double IslandCycleScript::Now() const { return _game.GetWorld().GetTime().UnscaledTime(); }

void IslandCycleScript::Enter(EPhase phase, const std::string& milestone) {
    _phase = phase;
    _phaseStart = Now();
    _waypoint = 0;
    _waypointStart = _phaseStart;
    if (!milestone.empty()) _milestones.push_back(fmt::format("{:7.2f} s  {}", Now(), milestone));
}

void IslandCycleScript::Fail(const std::string& why) {
    Release();
    Enter(EPhase::Failed, "failed: " + why);
}

bool IslandCycleScript::SteerTowards(const engine::Vec3& from, float x, float z, float radius) {
    const engine::Vec2 to{x - from.x, z - from.z};
    const float length = std::hypot(to.x, to.y);
    if (length <= radius) return true;
    if (!_fingerDown) {
        _app.Input().PointerDown(0, kPress);
        _fingerDown = true;
        return false; // the press reaches the joystick with this frame
    }
    const engine::Vec2 d = to / length;
    // The stick's up is world +z; the screen's up is -y.
    _app.Input().PointerMove(0, kPress + engine::Vec2{d.x, -d.y} * kDeflectPixels);
    return false;
}

// A money reward shown on the new island's arrival waits for its claim, as
// a player would tap it; true while one is shown.
bool IslandCycleScript::ClaimShownReward() {
    auto* ui = _game.GetContainer().TryResolve<UIManager>();
    if (!ui || !ui->IsShow(EWindowType::MoneyRewardWindow)) return false;
    Release();
    auto* reward = dynamic_cast<MoneyRewardWindow*>(ui->FindWindow(EWindowType::MoneyRewardWindow));
    if (reward && reward->claimButton && Now() - _waypointStart > 1.0) {
        reward->claimButton->Click();
        _waypointStart = Now();
    }
    return true;
}

// A press made while the loading window still fades out lands on it and moves
// nothing: a figure that stood still for a second gets a new press.
void IslandCycleScript::WalkFigureTo(const engine::Node& figure, const DrillCarCharacter& car) {
    if (Now() - _waypointStart > 1.0) {
        const engine::Vec3 p = figure.Position();
        if (std::hypot(p.x - _figureMark.x, p.z - _figureMark.z) < 0.05f) Release();
        _figureMark = p;
        _waypointStart = Now();
    }
    const engine::Vec3 target = car.GetNode().Position();
    SteerTowards(figure.Position(), target.x, target.z, 0.05f);
}

void IslandCycleScript::Release() {
    if (!_fingerDown) return;
    _app.Input().PointerUp(0, kPress);
    _fingerDown = false;
}

void IslandCycleScript::Step() {
    if (Finished()) return;
    auto& machine = _game.GetContainer().Resolve<GameStateMachine>();
    auto& progression = _game.GetContainer().Resolve<IProgressionSaveModel>();
    auto& wallet = _game.GetContainer().Resolve<IUserSaveModel>();
    const double inPhase = Now() - _phaseStart;
    switch (_phase) {
    case EPhase::WaitForPlay:
        if (_targetIsland < 0 && !machine.StateIs(EGameState::LoadingIslandState))
            _targetIsland = (progression.CurrentLevelIdx() + 1) % 4;
        if (machine.StateIs(EGameState::StartGame) && Level() && Level()->StickmanPlayer())
            Enter(EPhase::WalkToCar, fmt::format("island {}: the ship has arrived, the figure walks to the car",
                                                 progression.CurrentLevelIdx()));
        else if (machine.StateIs(EGameState::InGame))
            Enter(EPhase::WaitForInput, "the figure sits in the car");
        else if (inPhase > kWaitForPlayLimit)
            Fail("the island did not get ready to play");
        break;
    case EPhase::WalkToCar: {
        if (machine.StateIs(EGameState::InGame)) {
            Release();
            Enter(EPhase::WaitForInput, "the figure sits in the car");
            break;
        }
        engine::Node* figure = Level() ? Level()->StickmanPlayer() : nullptr;
        DrillCarCharacter* car = Car();
        if (!figure || !car) {
            Fail("no stick figure or no car to walk to");
            break;
        }
        WalkFigureTo(*figure, *car);
        if (inPhase > kWalkLimit) Fail("the figure did not reach the car");
        break;
    }
    case EPhase::WaitForInput:
        if (inPhase > kOpeningShot) Enter(EPhase::DriveToPit, "");
        break;
    case EPhase::DriveToPit:
        if (!Car()) {
            Fail("no car");
            break;
        }
        if (SteerTowards(Car()->GetNode().Position(), 0, -4.5f, 0.35f)) Enter(EPhase::Dig, "the car is at the shaft");
        else if (inPhase > kClimbWaypointLimit) Fail("the car did not reach the shaft");
        break;
    case EPhase::Dig:
        StepDig();
        break;
    case EPhase::ClimbOut: {
        if (!Car()) {
            Fail("no car");
            break;
        }
        const Waypoint& w = kClimb[_waypoint];
        if (SteerTowards(Car()->GetNode().Position(), w.x, w.z, 0.6f)) {
            _waypointStart = Now();
            if (++_waypoint == kClimb.size()) {
                Release();
                _lastCoins = wallet.GetCurrencyAmount(ECurrencyType::Coin);
                _lastCoinChange = Now();
                Enter(EPhase::Unload, "the car is on the factory's pad");
            }
        } else if (Now() - _waypointStart > kClimbWaypointLimit) {
            Fail(fmt::format("the car did not reach ({}, {}) on the way to the factory", w.x, w.z));
        }
        break;
    }
    case EPhase::Unload: {
        const int coins = wallet.GetCurrencyAmount(ECurrencyType::Coin);
        if (coins != _lastCoins) {
            _lastCoins = coins;
            _lastCoinChange = Now();
        }
        if (Car() && Car()->GetInventory().Count() == 0 && Now() - _lastCoinChange > kSettleAfterLastCoin) {
            _itemsSold = _itemsLoaded;
            _coinsEarned = coins - _coinsBefore;
            Enter(EPhase::Collect, fmt::format("sold {} items for {} coins", _itemsSold, _coinsEarned));
        } else if (inPhase > kUnloadLimit) {
            Fail("the factory did not take the load");
        }
        break;
    }
    case EPhase::Collect:
        StepCollect(inPhase);
        break;
    case EPhase::Leave:
        // What the monument and the map would do for a player: open the next
        // island and choose it.
        while (progression.MaxAvailableLevelIdx() < _targetIsland) progression.IncrementMaxAvailableLevelIdx();
        if (Level()) Level()->ChangeLevel(_targetIsland);
        if (machine.StateIs(EGameState::ShipDepartureState))
            Enter(EPhase::WaitForIsland, fmt::format("island {} chosen: the ship departs", _targetIsland));
        else
            Fail("choosing the next island did not start the departure");
        break;
    case EPhase::WaitForIsland:
        if (ClaimShownReward()) break;
        if (machine.StateIs(EGameState::StartGame) && Level() && Level()->StickmanPlayer()) {
            if (DrillCarCharacter* car = Car()) WalkFigureTo(*Level()->StickmanPlayer(), *car);
        } else if (machine.StateIs(EGameState::InGame) && progression.CurrentLevelIdx() == _targetIsland) {
            Release();
            Enter(EPhase::Done, fmt::format("island {}: the ship has arrived and the car is in play", _targetIsland));
        } else if (inPhase > kWaitForPlayLimit + kWalkLimit) {
            Fail(fmt::format("island {} did not get ready to play", _targetIsland));
        }
        break;
    case EPhase::Done:
    case EPhase::Failed:
        break;
    }
    _app.Step();
}

// The first sale opens its reward window; a player taps its collect button
// before doing anything else. A sale that opens no window goes on at once.
void IslandCycleScript::StepCollect(double inPhase) {
    auto& ui = _game.GetContainer().Resolve<IUIManager>();
    const bool shown = ui.IsShow(EWindowType::MoneyRewardWindow);
    if (_tapping) {
        _app.Input().PointerUp(1, _tapAt);
        _tapping = false;
        return;
    }
    if (!shown) {
        if (inPhase > kRewardWindowWait || _tapAt != engine::Vec2{0, 0}) {
            const bool collected = _tapAt != engine::Vec2{0, 0};
            _tapAt = {0, 0};
            Enter(EPhase::Leave, collected ? "the first sale's reward is collected" : "");
        }
        return;
    }
    MoneyRewardWindow* window = nullptr;
    for (engine::Scene* scene : _game.GetWorld().Scenes().LoadedScenes())
        for (const auto& root : scene->Roots())
            if (!window) window = root->GetComponentInChildren<MoneyRewardWindow>();
    auto* button = window && window->claimButton ? window->claimButton->GetNode().GetComponent<engine::RectTransform>()
                                                 : nullptr;
    engine::Canvas* canvas = button ? button->GetCanvas() : nullptr;
    if (!canvas) {
        Fail("the reward window has no collect button to tap");
        return;
    }
    if (inPhase > kRewardWindowWait + kUnloadLimit) {
        Fail("tapping collect did not close the reward window");
        return;
    }
    // Once the window has finished opening (its buttons answer only then).
    if (inPhase < kRewardWindowWait) return;
    _tapAt = canvas->CanvasToScreen(button->CanvasRect()).Center();
    _app.Input().PointerDown(1, _tapAt);
    _tapping = true;
}

void IslandCycleScript::StepDig() {
    DrillCarCharacter* car = Car();
    LevelController* level = Level();
    PlatformsController* platforms =
        level && level->CurrentLevelData() ? level->CurrentLevelData()->GetPlatformsController() : nullptr;
    if (!car || !platforms) {
        Fail("no car or no platform layers to dig");
        return;
    }
    const bool layerGone = platforms->CurrentLayer() >= 1;
    if ((layerGone && car->GetInventory().IsFull()) || _waypoint >= kDigLanes.size()) {
        if (!layerGone) {
            Fail("the first layer was not dug through");
            return;
        }
        // The factory starts unloading as soon as the car reaches its zone.
        _itemsLoaded = car->GetInventory().Count();
        _coinsBefore = _game.GetContainer().Resolve<IUserSaveModel>().GetCurrencyAmount(ECurrencyType::Coin);
        Enter(EPhase::ClimbOut, fmt::format("dug to layer {} with {} items in the trunk", platforms->CurrentLayer(),
                                            _itemsLoaded));
        return;
    }
    const Waypoint& w = kDigLanes[_waypoint];
    if (SteerTowards(car->GetNode().Position(), w.x, w.z, 0.4f) || Now() - _waypointStart > kWaypointLimit) {
        ++_waypoint;
        _waypointStart = Now();
    }
}

} // namespace game
