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
#include "game/save/IProgressionSaveModel.h"
#include "game/save/IUserSaveModel.h"
#include "game/vehicle/car/DrillCarCharacter.h"
#include "game/vehicle/input/JoystickInputController.h"
#include "game/world/elevator/Elevator.h"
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
const std::vector<engine::Vec2> kClimb = {{0, 2.6f}, {0, 12.5f}, {0, 15.2f}};
// The cutting climbs from the floor of layer 3: a car deeper than its foot
// cannot reach it and takes the lift beside the shaft instead.
constexpr float kCuttingFootY = -3.9f;
constexpr float kSurfaceY = -0.6f; // above this the car is out of the dig
// From the lift's deck at the surface: off it northwards, past the shaft's
// corner, clear of the cutting, onto the factory's pad.
std::vector<engine::Vec2> LiftClimb(const engine::Vec3& deck) {
    return {{deck.x, deck.z + 2.8f}, {2.9f, 11.9f}, {0, 15.2f}};
}

constexpr double kWaitForPlayLimit = 40;  // ship voyage, loading, the figure's walk not included
constexpr double kWalkLimit = 20;
constexpr double kWaypointLimit = 3;      // digging: a lane that takes longer is given up
constexpr double kClimbWaypointLimit = 8;
constexpr double kBoardLiftLimit = 15;    // from the dig onto the lift's deck
constexpr double kInterruptionLimit = 60; // a reward window or a camera tour holding the controls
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

Elevator* IslandCycleScript::Lift() const {
    for (engine::Scene* scene : _game.GetWorld().Scenes().LoadedScenes())
        for (const auto& root : scene->Roots())
            if (auto* lift = root->GetComponentInChildren<Elevator>()) return lift;
    return nullptr;
}

int IslandCycleScript::Wallet() const {
    return _game.GetContainer().Resolve<IUserSaveModel>().GetCurrencyAmount(ECurrencyType::Coin);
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
    // On the way from the car's seat to the factory's pad, a depth reward's
    // window or a camera tour (a statue unlocked) holds everything up.
    // (Once the factory takes the first item the car is at the pad, and a
    // window that opens then is the sale's own.)
    const bool unloading = _phase == EPhase::ClimbOut && Car() && Car()->GetInventory().Count() < _itemsLoaded;
    const bool onTheWay = (_phase == EPhase::DriveToPit || _phase == EPhase::Dig || _phase == EPhase::RideUp ||
                           _phase == EPhase::ClimbOut) &&
                          !unloading;
    if (onTheWay && Interrupted()) {
        _app.Step();
        return;
    }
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
    case EPhase::RideUp:
        StepRideUp();
        break;
    case EPhase::ClimbOut: {
        if (!Car()) {
            Fail("no car");
            break;
        }
        const engine::Vec2 w = _route[_waypoint];
        if (SteerTowards(Car()->GetNode().Position(), w.x, w.y, 0.6f) || unloading) {
            _waypointStart = Now();
            if (unloading || ++_waypoint == _route.size()) {
                Release();
                _lastCoins = wallet.GetCurrencyAmount(ECurrencyType::Coin);
                _lastCoinChange = Now();
                Enter(EPhase::Unload, "the car is on the factory's pad");
            }
        } else if (Now() - _waypointStart > kClimbWaypointLimit) {
            const engine::Vec3 at = Car()->GetNode().Position();
            Fail(fmt::format("the car did not reach ({}, {}) on the way to the factory (it is at ({:.2f}, {:.2f}, {:.2f}))",
                             w.x, w.y, at.x, at.y, at.z));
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
    if (inPhase > kRewardWindowWait + kUnloadLimit) {
        Fail("tapping collect did not close the reward window");
        return;
    }
    if (!TapRewardClaim(inPhase)) Fail("the reward window has no collect button to tap");
}

bool IslandCycleScript::TapRewardClaim(double shownFor) {
    MoneyRewardWindow* window = nullptr;
    for (engine::Scene* scene : _game.GetWorld().Scenes().LoadedScenes())
        for (const auto& root : scene->Roots())
            if (!window) window = root->GetComponentInChildren<MoneyRewardWindow>();
    auto* button = window && window->claimButton ? window->claimButton->GetNode().GetComponent<engine::RectTransform>()
                                                 : nullptr;
    engine::Canvas* canvas = button ? button->GetCanvas() : nullptr;
    if (!canvas) return false;
    // Once the window has finished opening (its buttons answer only then).
    if (shownFor < kRewardWindowWait) return true;
    _tapAt = canvas->CanvasToScreen(button->CanvasRect()).Center();
    _app.Input().PointerDown(1, _tapAt);
    _tapping = true;
    return true;
}

bool IslandCycleScript::Interrupted() {
    auto& container = _game.GetContainer();
    auto* ui = container.TryResolve<IUIManager>();
    auto* input = dynamic_cast<JoystickInputController*>(container.TryResolve<IInputController>());
    const bool reward = ui && ui->IsShow(EWindowType::MoneyRewardWindow);
    const bool tour = input && !input->IsActive();
    if (_tapping) { // the tap's finger comes up the frame after it went down
        _app.Input().PointerUp(1, _tapAt);
        _tapping = false;
        _rewardShownAt = Now(); // a tap that did not take is tried again a little later
        return true;
    }
    if (!reward && !tour) {
        if (_pausedAt < 0) return false;
        // Play goes on where it stood: the time held up does not count against the phase.
        const double held = Now() - _pausedAt;
        _phaseStart += held;
        _waypointStart += held;
        _pausedAt = -1;
        // A reward's coins are not the sale's.
        _coinsBefore += Wallet() - _coinsAtPause;
        if (_tapAt != engine::Vec2{0, 0})
            _milestones.push_back(fmt::format("{:7.2f} s  a reward on the way is collected", Now()));
        _tapAt = {0, 0};
        return false;
    }
    if (_pausedAt < 0) {
        _pausedAt = Now();
        _coinsAtPause = Wallet();
        _rewardShownAt = -1;
        Release();
        if (tour) _milestones.push_back(fmt::format("{:7.2f} s  a camera tour has the controls", Now()));
    }
    if (Now() - _pausedAt > kInterruptionLimit) {
        Fail(reward ? "tapping collect did not close a reward window on the way"
                    : "a camera tour kept the controls for a minute");
        return true;
    }
    if (reward) {
        if (_rewardShownAt < 0) _rewardShownAt = Now();
        if (!TapRewardClaim(Now() - _rewardShownAt)) Fail("a reward window on the way has no collect button to tap");
    }
    return true;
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
        const std::string dug =
            fmt::format("dug to layer {} with {} items in the trunk", platforms->CurrentLayer(), _itemsLoaded);
        if (car->GetNode().Position().y < kCuttingFootY) {
            Enter(EPhase::RideUp, dug);
        } else {
            _route = kClimb;
            Enter(EPhase::ClimbOut, dug);
        }
        return;
    }
    const Waypoint& w = kDigLanes[_waypoint];
    if (SteerTowards(car->GetNode().Position(), w.x, w.z, 0.4f) || Now() - _waypointStart > kWaypointLimit) {
        ++_waypoint;
        _waypointStart = Now();
    }
}

// Too deep for the cutting: along the dig's floor onto the lift's deck (which
// waits at the dig's level), a ride up, and then the surface way round the
// shaft. Waypoint 0: boarding; 1: aboard or just let go at the top.
void IslandCycleScript::StepRideUp() {
    DrillCarCharacter* car = Car();
    Elevator* lift = Lift();
    if (!car || !lift || !lift->platform) {
        Fail("the dig is deeper than the cutting reaches and there is no lift");
        return;
    }
    const engine::Node& node = car->GetNode();
    const bool aboard = lift->passengerPosition && node.Parent() == lift->passengerPosition;
    if (aboard) {
        if (_waypoint == 0) _milestones.push_back(fmt::format("{:7.2f} s  the car rides the lift up", Now()));
        Release();
        _waypoint = 1;
        _waypointStart = Now();
        return;
    }
    if (_waypoint == 1 && node.Position().y > kSurfaceY) {
        _route = LiftClimb(lift->platform->Position());
        Enter(EPhase::ClimbOut, "the lift has brought the car up");
        return;
    }
    const engine::Vec3 deck = lift->platform->Position();
    SteerTowards(node.Position(), deck.x, deck.z, 0.05f);
    if (Now() - _waypointStart > kBoardLiftLimit)
        Fail(_waypoint == 0 ? "the car did not get onto the lift" : "the lift did not bring the car up");
}

} // namespace game
