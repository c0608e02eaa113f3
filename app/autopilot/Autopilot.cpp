/*
 * Plays the game without a human: each Step looks at the game's state, ends the run if a goal or
 * limit is met, then either taps through an open window or chooses an errand and steers the car to
 * it, and finally steps the application once. Look refreshes a cached view of the island's
 * buildings and the wallet, and the choosing and driving code below reads both. Decide only picks
 * a goal; Act turns it into a target, and DriveTo asks NextWaypoint for the next leg and
 * AroundObstacles for a free direction. Input goes through one Finger, so taps and steering never
 * overlap. Timing uses simulated time, kept in seconds for goals and windows and in minutes for
 * the limits of the run.
 */
#include "app/autopilot/Autopilot.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <typeinfo>

#include "app/autopilot/Finger.h"
#include "engine/content/TypeName.h"
#include "engine/di/Container.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/HeadlessApplication.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/core/GameBoot.h"
#include "game/core/GameDataModel.h"
#include "game/core/states/GameStateMachine.h"
#include "game/economy/buildings/BuyZone.h"
#include "game/economy/buildings/EnvironmentManager.h"
#include "game/economy/buildings/FactoryBuilding.h"
#include "game/economy/buildings/MonumentBuilding.h"
#include "game/economy/buildings/OfficeBuilding.h"
#include "game/economy/buildings/ShipDepartureBuilding.h"
#include "game/economy/buildings/UpgradesBuilding.h"
#include "game/level/LevelController.h"
#include "game/level/LevelData.h"
#include "game/save/IProgressionSaveModel.h"
#include "game/save/IUserSaveModel.h"
#include "game/save/LevelProgressionData.h"
#include "game/ui/UIManager.h"
#include "game/ui/hire/HireButtonWidget.h"
#include "game/ui/hire/HireWindow.h"
#include "game/ui/map/MapIslandWidget.h"
#include "game/ui/map/MapWindow.h"
#include "game/ui/reward/MoneyRewardWindow.h"
#include "game/ui/upgrade/UpgradeWindow.h"
#include "game/ui/upgrade/UpgradeWindowPage.h"
#include "game/vehicle/car/DrillCarCharacter.h"
#include "game/vehicle/input/JoystickInputController.h"
#include "game/world/Platform.h"
#include "game/world/PlatformsController.h"
#include "game/world/inventory/AInventory.h"

namespace autopilot {
namespace {

using engine::Vec2;
using engine::Vec3;
using game::EGameState;
using game::EWindowType;

// The layout every island shares (scripts/islands): the 6 x 6 shaft at the
// origin, the cutting climbing north from the floor of layer 3 to the landing
// in front of the factory. The car keeps clear of both on the surface.
struct Box {
    // Ground rectangle in world x and z. Points tested against it are Vec2 values whose y carries
    // world z, which is why p.y is compared with z0 and z1.
    float x0, x1, z0, z1;
    // Strict on the edges: with margin 1 the shaft contains (3.9, 0) but not (4, 0). The corner
    // points rely on this, as they must count as outside the grown box.
    bool Contains(Vec2 p, float margin = 0) const {
        return p.x > x0 - margin && p.x < x1 + margin && p.y > z0 - margin && p.y < z1 + margin;
    }
};
constexpr Box kShaft{-3.0f, 3.0f, -3.0f, 3.0f};
constexpr Box kTrench{-1.6f, 1.6f, 3.0f, 11.0f};
// The corners in kCorners sit 0.3 m beyond the boxes grown by this margin: the shaft ends at 3,
// grows to 4, and its corners are at 4.3. Raising the margin past 1.3 would put the corners inside
// the obstacles they lead round.
constexpr float kObstacleMargin = 1.0f;
constexpr Vec2 kLiftHalf{1.55f, 1.35f};   // half the lift's deck
constexpr float kSurfaceY = -0.6f;        // below this the car is in the dig or the cutting
constexpr float kCuttingFootY = -3.9f;    // above this the cutting is reachable from the shaft
constexpr Vec2 kCuttingFoot{0, 2.2f};
constexpr Vec2 kLanding{0, 12.3f};
constexpr Vec2 kRunUp{0, 3.8f};            // low on the cutting, for a run at the climb
// Corners the car drives round on the surface.
constexpr std::array<Vec2, 6> kCorners{{{-4.3f, -4.3f}, {4.3f, -4.3f}, {-4.3f, 4.3f}, {4.3f, 4.3f},
                                        {-2.9f, 11.9f}, {2.9f, 11.9f}}};

constexpr double kWindowSettle = 0.8;     // a window pops in before its buttons are tapped
constexpr double kBetweenTaps = 0.35;
constexpr double kUnloadSettle = 1.5;     // coins still landing after the trunk is empty
constexpr double kZoneIdle = 2.5;         // a buy zone that took nothing this long is left
constexpr double kErrandLimit = 60;       // seconds to reach a building before giving up on it
constexpr double kRevisitCooldown = 3;    // the buildings re-arm after two seconds
// Seconds between two position checks while driving. A car that moved less than kStuckMove since
// the last check, with the stick held, gets a strike; two strikes in a row make it back off.
constexpr double kMoveCheck = 1.2;
constexpr float kPorch = 3.8f;           // how far in front of a building's way in the car lines up
constexpr float kStuckMove = 0.25f;

// Drops the height. In the result y is world z, and the planar code below reads its points and
// directions that way.
Vec2 Flat(const Vec3& v) { return {v.x, v.z}; }

bool SegmentHitsBox(Vec2 a, Vec2 b, const Box& box, float margin) {
    // Samples are enough at these sizes (boxes of metres, steps of 10 cm).
    const float length = std::hypot(b.x - a.x, b.y - a.y);
    // A leg of 2.05 m gives 20 steps and so 19 inner samples; at least 2 steps means that even a
    // very short leg has its midpoint tested.
    const int steps = std::max(2, int(length / 0.1f));
    // The two end points are left out, so a leg is judged by what lies between them.
    for (int i = 1; i < steps; ++i) {
        const float t = float(i) / float(steps);
        if (box.Contains(a + (b - a) * t, margin)) return true;
    }
    return false;
}

// Where a building takes the car: the centre of its trigger volume.
Vec3 TriggerPoint(const engine::Node& node) {
    std::vector<engine::Collider*> colliders;
    node.GetComponentsInChildren<engine::Collider>(colliders, false);
    // Solid colliders such as walls are passed over; the first trigger found is the one the car is
    // sent to, and a building without one is approached by its node's own position.
    for (engine::Collider* c : colliders)
        if (c->IsTrigger()) return c->GetNode().Position() + c->Center();
    return node.Position();
}

// Lists the T components under the roots of all loaded scenes, in scene and root order. Look takes
// the front of such a list where it needs a single building, so with several the first found wins.
// The pointers are borrowed from the nodes and must not outlive them.
template <class T> std::vector<T*> FindAll(engine::World& world) {
    std::vector<T*> out;
    for (engine::Scene* scene : world.Scenes().LoadedScenes())
        for (const auto& root : scene->Roots()) root->GetComponentsInChildren<T>(out, true);
    return out;
}

// The lift's trigger, found by its type's name: the elevator lives in the
// world module and the autopilot only needs to know where to drive.
engine::Node* FindElevatorTrigger(engine::World& world) {
    // Depth-first walk with its own stack instead of recursion. The comparison is on the exact
    // dynamic type, so a renamed or derived trigger class would not match, and NextWaypoint would
    // then treat the island as one without a lift.
    std::vector<engine::Node*> stack;
    for (engine::Scene* scene : world.Scenes().LoadedScenes())
        for (const auto& root : scene->Roots()) stack.push_back(root.get());
    while (!stack.empty()) {
        engine::Node* n = stack.back();
        stack.pop_back();
        for (const auto& c : n->Components())
            if (engine::TypeName(typeid(*c)) == "game::ElevatorTrigger") return n;
        for (engine::Node* child : n->Children()) stack.push_back(child);
    }
    return nullptr;
}

// The switch has no default, so a compiler that warns about unhandled enum values can point out a
// new goal that has no name yet.
const char* GoalName(Autopilot::EGoal goal) {
    switch (goal) {
    case Autopilot::EGoal::Wait: return "wait";
    case Autopilot::EGoal::Board: return "board";
    case Autopilot::EGoal::Dig: return "dig";
    case Autopilot::EGoal::Sell: return "sell";
    case Autopilot::EGoal::FeedMonument: return "feed the monument";
    case Autopilot::EGoal::PayZone: return "pay a buy zone";
    case Autopilot::EGoal::Upgrades: return "upgrades building";
    case Autopilot::EGoal::Office: return "office";
    case Autopilot::EGoal::Pier: return "pier";
    case Autopilot::EGoal::Window: return "window";
    }
    return "?";
}

const char* StateName(EGameState s) {
    switch (s) {
    case EGameState::LoadingIslandState: return "loading";
    case EGameState::ShipArrivingState: return "ship arriving";
    case EGameState::StartGame: return "start";
    case EGameState::InGame: return "in game";
    case EGameState::ShipDepartureState: return "ship departing";
    default: return "other";
    }
}

// Puts a backslash before quotes and backslashes so that names and failure texts can stand inside
// JSON strings. Other characters pass through unchanged, so the text must hold no line breaks or
// other control characters.
std::string JsonEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

} // namespace

// What the eyes see of the current island's buildings; found again for each island.
struct Autopilot::IslandView {
    // Key of the cache: Look fills the other fields again only when the current level data differs
    // from this pointer.
    game::LevelData* levelData = nullptr;
    game::EnvironmentManager* env = nullptr;
    game::FactoryBuilding* factory = nullptr;
    game::UpgradesBuilding* upgrades = nullptr;
    game::OfficeBuilding* office = nullptr;
    game::MonumentBuilding* monument = nullptr;
    game::ShipDepartureBuilding* pier = nullptr;
    // With an environment manager the order is upgrades, office, monument, and null zones are left
    // out. Order matters, because Act pays the first open, unpaid zone in the list.
    std::vector<game::BuyZone*> zones;
    engine::Node* lift = nullptr; // the elevator's trigger, on its platform
};

namespace {

// Accepts null, so a building the island lacks and one that is still hidden are treated alike:
// neither is a place to drive to.
bool Usable(const engine::Component* c) { return c && c->GetNode().ActiveInHierarchy(); }

} // namespace

Autopilot::Autopilot(game::GameBoot& game, engine::HeadlessApplication& app, AutopilotOptions options)
    : _game(game), _app(app), _options(options), _finger(std::make_unique<Finger>(app)),
      _view(std::make_unique<IslandView>()) {
    // Coins already in the save are taken as the starting point; otherwise the first Look would
    // count them as earned.
    _lastCoins = Coins();
    // Interval of the trace lines in simulated seconds, never below 1. A value that is not a
    // number reads as 0 and so also gives one line a second.
    if (const char* trace = std::getenv("DRILL_AUTOPILOT_TRACE")) _traceEvery = std::max(1.0, std::atof(trace));
}

// Defined here, where IslandView and Finger are complete types, because the unique_ptr members
// need that to delete them.
Autopilot::~Autopilot() = default;

// Null when there is no data model yet or when the current controller is of another kind, so
// callers must check before use.
game::LevelController* Autopilot::Level() const {
    auto* model = _game.GetContainer().TryResolve<game::GameDataModel>();
    return model ? dynamic_cast<game::LevelController*>(model->CurrentLevelController()) : nullptr;
}

game::DrillCarCharacter* Autopilot::Car() const {
    game::LevelController* level = Level();
    return level ? level->DrillCar() : nullptr;
}

int Autopilot::Coins() const {
    return _game.GetContainer().Resolve<game::IUserSaveModel>().GetCurrencyAmount(game::ECurrencyType::Coin);
}

int Autopilot::Island() const { return _game.GetContainer().Resolve<game::IProgressionSaveModel>().CurrentLevelIdx(); }

// Without a joystick controller the answer is yes, so only a controller that is present and
// switched off holds the autopilot back.
bool Autopilot::InputActive() const {
    auto* input = dynamic_cast<game::JoystickInputController*>(
        _game.GetContainer().TryResolve<game::IInputController>());
    return !input || input->IsActive();
}

double Autopilot::Minutes() const { return double(_game.GetWorld().GetTime().UnscaledTime()) / 60.0; }

// Hands out the lines added since the previous call and moves the mark forward; the full list
// stays in place, so a second call with nothing new returns an empty list.
std::vector<std::string> Autopilot::TakeLines() {
    std::vector<std::string> out(_lines.begin() + long(_linesTaken), _lines.end());
    _linesTaken = _lines.size();
    return out;
}

void Autopilot::Mark(const std::string& name) {
    _milestones.push_back({name, Minutes()});
    _lines.push_back(fmt::format("{:7.2f} min  {}", Minutes(), name));
}

// Lifts the finger and marks the run finished, after which Step returns at once without stepping
// the application. Describe adds where the car was and what it was trying to do.
void Autopilot::Fail(const std::string& why) {
    _finger->Lift();
    _failure = why;
    _finished = true;
    _lines.push_back(fmt::format("{:7.2f} min  autopilot failed: {} ({})", Minutes(), why, Describe()));
}

std::string Autopilot::Describe() const {
    auto& machine = _game.GetContainer().Resolve<game::GameStateMachine>();
    std::string state = "other";
    for (EGameState s : {EGameState::LoadingIslandState, EGameState::ShipArrivingState, EGameState::StartGame,
                         EGameState::InGame, EGameState::ShipDepartureState})
        if (machine.StateIs(s)) state = StateName(s);
    std::string where = "no car";
    if (game::DrillCarCharacter* car = Car()) {
        const Vec3 p = car->GetNode().Position();
        where = fmt::format("car at ({:.2f}, {:.2f}, {:.2f}), trunk {}/{}", p.x, p.y, p.z, car->GetInventory().Count(),
                            car->GetInventory().Capacity);
    }
    const auto& progression = _game.GetContainer().Resolve<game::IProgressionSaveModel>();
    const int island = progression.CurrentLevelIdx();
    int layer = 0;
    // Stays 0 when the island index has no progression record, so the description can also be
    // written before an island is loaded.
    const auto& levels = progression.LevelsProgressionData();
    if (island >= 0 && size_t(island) < levels.size()) layer = levels[size_t(island)].LayerIdx();
    return fmt::format("island {}, game state '{}', goal '{}', layer {}, {} coins, {}", island, state,
                       GoalName(_goal), layer, Coins(), where);
}

uint64_t Autopilot::ProgressFingerprint() const {
    // What counts as getting somewhere: the trunk, the buildings,
    // the car's tiers, the bots, the island, coins spent. Coins earned by the
    // bots alone do not count: a car that is stuck stays stuck.
    uint64_t h = 1469598103934665603ull;
    // Each value is XORed in and then multiplied, so the order of the calls counts as well as the
    // values. Unsigned arithmetic wraps, which is well defined and wanted here.
    auto mix = [&h](int64_t v) {
        h ^= uint64_t(v);
        h *= 1099511628211ull;
    };
    const auto& progression = _game.GetContainer().Resolve<game::IProgressionSaveModel>();
    mix(progression.CurrentLevelIdx());
    mix(progression.MaxAvailableLevelIdx());
    // For each building the two flags take the low bits and the coins paid into its zone sit above
    // them: unlocked, not bought and 50 coins paid gives 2 + 0 + 200 = 202. Any coin put into a
    // zone therefore counts as progress.
    for (const auto& level : progression.LevelsProgressionData()) {
        // (The depth is left out: bots dig on by themselves.)
        for (const auto* b : {&level.UpgradesBuildingProgressionData(), &level.OfficeBuildingProgressionData(),
                              static_cast<const game::BuildingProgressionData*>(&level.MonumentBuildingProgressionData())})
            mix(b->IsUnlocked() * 2 + b->IsBought() + b->BuyZoneCoinsSpend() * 4);
        mix(level.MonumentBuildingProgressionData().ResourcesSpend());
        const auto& car = level.CarData();
        // Packs the four tiers into separate ranges of 16: speed 2, power 1, capacity 0 and cost 3
        // give 2 + 16 + 0 + 12288 = 12306. They stay distinct as long as each tier is below 16.
        mix(car.SpeedTier + car.PowerTier * 16 + car.CapacityTier * 256 + car.CostsPerUnitTier * 4096);
        for (const auto& bot : level.BotsProgressionData()) mix(bot.Tier);
    }
    if (game::DrillCarCharacter* car = Car()) mix(car->GetInventory().Count());
    mix(_coinsSpent);
    mix(int64_t(_milestones.size()));
    return h;
}

void Autopilot::Look() {
    auto& container = _game.GetContainer();
    auto& machine = container.Resolve<game::GameStateMachine>();
    auto& progression = container.Resolve<game::IProgressionSaveModel>();
    const int island = progression.CurrentLevelIdx();

    // The wallet.
    const int coins = Coins();
    // Earnings and spending are read off the wallet's change since the last look: 100 to 130 adds
    // 30 earned, 130 to 90 adds 40 spent. A gain and a payment between two looks show only as
    // their net.
    if (coins > _lastCoins) _coinsEarned += coins - _lastCoins;
    if (coins < _lastCoins) _coinsSpent += _lastCoins - coins;
    // In seconds. Decide uses it to tell that a sale's coins have stopped arriving or that a buy
    // zone has stopped taking them.
    if (coins != _lastCoins) _lastCoinChange = Minutes() * 60;
    _lastCoins = coins;

    // The island's buildings, found once per visit.
    game::LevelController* level = Level();
    game::LevelData* data = level ? level->CurrentLevelData() : nullptr;
    // Out of play the buildings may be going away with their scene, so the cached pointers and the
    // door directions are dropped here and found again once play resumes.
    if (!machine.StateIs(EGameState::InGame)) {
        *_view = {};
        _doors.clear();
    }
    else if (data && _view->levelData != data) {
        *_view = {};
        // Stored before the search so that the walks over all scene nodes below happen once for
        // this level data and not on each frame.
        _view->levelData = data;
        _view->env = data->EnvironmentManager();
        engine::World& world = _game.GetWorld();
        // Front of the list or null, so that a missing building is not an error; Usable and the
        // null checks later skip it.
        auto first = [](auto list) { return list.empty() ? nullptr : list.front(); };
        _view->factory = _view->env && _view->env->factoryBuilding ? _view->env->factoryBuilding
                                                                    : first(FindAll<game::FactoryBuilding>(world));
        _view->upgrades = first(FindAll<game::UpgradesBuilding>(world));
        _view->office = first(FindAll<game::OfficeBuilding>(world));
        _view->monument = first(FindAll<game::MonumentBuilding>(world));
        _view->pier = data->ShipDepartureBuilding() ? data->ShipDepartureBuilding()
                                                    : first(FindAll<game::ShipDepartureBuilding>(world));
        // The zones the island's story runs through.
        if (_view->env) {
            for (game::BuyZone* zone : {_view->env->upgradeBuyZone, _view->env->officeBuyZone,
                                        _view->env->monumentBuyZone})
                if (zone) _view->zones.push_back(zone);
        } else {
            _view->zones = FindAll<game::BuyZone>(world);
        }
        _view->lift = FindElevatorTrigger(world);
    }

    // Milestones, island by island.
    const auto& levels = progression.LevelsProgressionData();
    // What a save brought along is known, not reached in this run.
    bool seeding = false;
    // The car must exist before an island counts as reached. This branch runs once for each
    // arrival, because _lastIsland is set inside it.
    if (machine.StateIs(EGameState::InGame) && island != _lastIsland && Car()) {
        _lastIsland = island;
        Mark(fmt::format("island {}: reached, the car is in play", island));
        _sold = false;
        // Each island has its own prices: what was seen on the last one is forgotten.
        _cheapestUpgrade = 0;
        // Zero stands for a price not seen yet, which lets Decide make a first visit to learn it.
        _cheapestHire = 0;
        _upgradesDone = false;
        _hiresDone = false;
        _loadsSinceFeed = 0;
        // For this one look, conditions that already hold are put into _known without a milestone.
        // A save in which the office is already bought therefore never reports "office bought" for
        // that island.
        seeding = true;
    }
    if (island >= 0 && size_t(island) < levels.size() && island == _lastIsland) {
        const auto& lp = levels[size_t(island)];
        // Eight is the number of islands the layer record and the summary cover; a higher index is
        // simply not recorded.
        if (island < 8) _maxLayer[island] = std::max(_maxLayer[island], lp.LayerIdx());
        // Reports a condition the first time it holds. The island number is part of the name, so
        // the same event on the next island is a milestone of its own.
        auto once = [&](bool condition, const std::string& what) {
            const std::string name = fmt::format("island {}: {}", island, what);
            if (!condition) return;
            if (_known.count(name)) return;
            _known.insert(name);
            if (!seeding) Mark(name);
        };
        once(_view->factory && _view->factory->FirstCarExchanged(), "first sale");
        once(lp.UpgradesBuildingProgressionData().IsUnlocked(), "upgrades building unlocked");
        once(lp.UpgradesBuildingProgressionData().IsBought(), "upgrades building bought");
        const auto& car = lp.CarData();
        const int tiers = car.SpeedTier + car.PowerTier + car.CapacityTier + car.CostsPerUnitTier;
        // A negative last value means there is no baseline yet, so tiers a save or a new island
        // brings along are not counted as bought. Afterwards only rises count: from 3 to 5 adds 2.
        if (_lastCarTiers >= 0 && tiers > _lastCarTiers) _upgradesBought += tiers - _lastCarTiers;
        _lastCarTiers = tiers;
        once(tiers > 0, "first upgrade");
        once(lp.OfficeBuildingProgressionData().IsUnlocked(), "office unlocked");
        once(lp.OfficeBuildingProgressionData().IsBought(), "office bought");
        _bots.See(lp.BotsProgressionData());
        once(_bots.AnyHiredNow(), "first bot");
        once(lp.MonumentBuildingProgressionData().IsUnlocked(), "monument unlocked");
        once(lp.MonumentBuildingProgressionData().IsBought(), "monument bought");
        // Being bought and being completed are separate: the first is the record's flag, the
        // second compares the resources fed so far with this island's price.
        once(lp.MonumentBuildingProgressionData().ResourcesSpend() >= game::MonumentBuilding::PriceFor(island),
             "monument completed");
        once(lp.IsRewardEarned(game::ELevelProgressionReward::UnlockStatue), "statue reward");
    } else if (!machine.StateIs(EGameState::InGame)) {
        // Reached between islands, once the progression names another island than the last one
        // played. Both baselines are forgotten, so that the new island's tiers and bots are not
        // compared with the old one's.
        _lastCarTiers = -1;
        _bots.Restart();
    }
}

void Autopilot::Step() {
    if (_finished) return;
    // Must come first: the ends of the run and the progress check below rely on the coins and
    // milestones it has just updated.
    Look();
    auto& machine = _game.GetContainer().Resolve<game::GameStateMachine>();

    // The end of the run.
    if (machine.StateIs(EGameState::InGame) && Car() && Island() == _options.untilIsland) {
        _finished = true;
        _finger->Lift();
        _lines.push_back(fmt::format("{:7.2f} min  arrived on island {}: done", Minutes(), Island()));
        return;
    }
    // Zero or less means no such end. It is tested before limitMinutes, so a run that meets both
    // in the same step ends as done and not as failed.
    if (_options.untilMinutes > 0 && Minutes() >= _options.untilMinutes) {
        _finished = true;
        _finger->Lift();
        _lines.push_back(fmt::format("{:7.2f} min  {} simulated minutes played: done", Minutes(),
                                     _options.untilMinutes));
        return;
    }
    // Matches any part of a milestone's name, so "office" already ends the run at "office
    // unlocked", before "office bought". An empty text would match each name, hence the check.
    if (!_options.untilMilestone.empty())
        for (const Milestone& m : _milestones)
            if (m.name.find(_options.untilMilestone) != std::string::npos) {
                _finished = true;
                _finger->Lift();
                _lines.push_back(fmt::format("{:7.2f} min  reached '{}': done", Minutes(), m.name));
                return;
            }
    if (Minutes() >= _options.limitMinutes) {
        Fail(fmt::format("still playing after {} simulated minutes", _options.limitMinutes));
        return;
    }
    // A changed fingerprint restarts the clock; one that stays the same for stuckMinutes fails the
    // run, so a car that is caught somewhere does not play on until limitMinutes.
    const uint64_t fingerprint = ProgressFingerprint();
    if (fingerprint != _fingerprint) {
        _fingerprint = fingerprint;
        _lastProgress = Minutes();
    } else if (Minutes() - _lastProgress >= _options.stuckMinutes) {
        Fail(fmt::format("no progress for {} simulated minutes", _options.stuckMinutes));
        return;
    }

    if (_traceEvery > 0 && Minutes() * 60 >= _nextTrace) {
        _nextTrace = Minutes() * 60 + _traceEvery;
        _lines.push_back(fmt::format("{:7.2f} min  ... {}", Minutes(), Describe()));
        if (auto* input = _game.GetContainer().TryResolve<game::IInputController>())
            _lines.push_back(fmt::format("      stick ({:.2f}, {:.2f}), finger {}", input->Direction2D().x,
                                         input->Direction2D().y, _finger->StickDown() ? "down" : "up"));
        for (game::BuyZone* zone : _view->zones)
            _lines.push_back(fmt::format("      zone {} at ({:.1f}, {:.1f}): {}, {}/{}", int(zone->buildingType),
                                         zone->GetNode().Position().x, zone->GetNode().Position().z,
                                         Usable(zone) ? "open" : "closed", zone->MoneySpent(), zone->price));
    }
    // A tap in progress is finished before anything new is chosen. An open window also keeps
    // Decide and Act from running, so the car is not driven while one is shown.
    if (!_finger->Busy()) {
        if (!UseWindows()) {
            Decide();
            Act();
        }
    }
    // A press the joystick did not take (it came while input was off): lift
    // the thumb and put it down again, as a player would.
    auto* input = _game.GetContainer().TryResolve<game::IInputController>();
    if (input && _finger->StickDown() && _finger->StickWanted() && InputActive() &&
        glm::dot(input->Direction2D(), input->Direction2D()) < 1e-6f) {
        // Counts frames in a row with the thumb down but no deflection; the 21st makes a new
        // press. A single frame with the stick deflected starts the count again.
        if (++_deadStickFrames > 20) {
            _deadStickFrames = 0;
            _finger->Repress();
        }
    } else {
        _deadStickFrames = 0;
    }
    // The finger acts after the decisions and right before the application steps, so the frame
    // about to run sees what was just decided.
    _finger->BeforeStep();
    _app.Step();
}

void Autopilot::Tap(const engine::Button& button) {
    _finger->Tap(button);
    // The time spaces the taps by kBetweenTaps; the count lets the hire and map windows give up on
    // a button that changes nothing.
    _windowActedAt = Minutes() * 60;
    ++_windowActions;
}

bool Autopilot::UseWindows() {
    auto* ui = _game.GetContainer().TryResolve<game::UIManager>();
    if (!ui) return false;
    const double now = Minutes() * 60;
    // The first shown window in the list below is handled, so a money reward is claimed before any
    // other window is touched.
    EWindowType open = EWindowType::None;
    for (EWindowType t : {EWindowType::MoneyRewardWindow, EWindowType::UpgradeWindow, EWindowType::HireWindow,
                          EWindowType::MapWindow})
        if (ui->IsShow(t) && ui->FindWindow(t)) {
            open = t;
            break;
        }
    if (open == EWindowType::None) {
        if (_goal == EGoal::Window) {
            // Back to the world: the building that opened the window is done with.
            _goal = EGoal::Wait;
            _visitCooldownUntil = now + kRevisitCooldown;
        }
        _windowSince = -1;
        return false;
    }
    _finger->Lift();
    if (_goal != EGoal::Window) {
        _goal = EGoal::Window;
        _goalStart = now;
    }
    // Timed from the moment a window shows after none did. A window that follows another without a
    // gap shares the clock and the count of taps.
    if (_windowSince < 0) {
        _windowSince = now;
        _windowActions = 0;
    }
    // Returning true while waiting keeps the car's logic off; the window has the turn until it is
    // closed.
    if (now - _windowSince < kWindowSettle || now - _windowActedAt < kBetweenTaps) return true;
    game::BaseWindow* window = ui->FindWindow(open);

    switch (open) {
    case EWindowType::MoneyRewardWindow: {
        auto* reward = dynamic_cast<game::MoneyRewardWindow*>(window);
        if (reward && reward->claimButton) Tap(*reward->claimButton);
        break;
    }
    case EWindowType::UpgradeWindow: {
        auto* upgrade = dynamic_cast<game::UpgradeWindow*>(window);
        if (!upgrade) break;
        auto* page = dynamic_cast<game::UpgradeWindowPage*>(upgrade->CurrentPage());
        if (!page) page = upgrade->GetNode().GetComponentInChildren<game::UpgradeWindowPage>();
        // The cheapest row the wallet allows.
        using Kind = game::AnalyticsManager::ECarUpgrades;
        struct RowPick {
            Kind kind;
            game::UpgradeWindowPageData* row;
        };
        std::vector<RowPick> rows;
        if (page)
            rows = {{Kind::Capacity, &page->capacityUpgrade}, {Kind::Power, &page->powerUpgrade},
                    {Kind::Speed, &page->speedUpgrade}, {Kind::Money, &page->moneyUpgrade}};
        const RowPick* best = nullptr;
        int cheapest = 0;
        // Starts as true only if a page was found. Without one there are no rows, and an empty
        // loop must not read as everything being at its maximum.
        bool allMax = page != nullptr;
        for (const RowPick& r : rows) {
            if (page->IsMax(r.kind)) continue;
            allMax = false;
            const int price = page->PriceOf(r.kind);
            // Rows the wallet cannot pay are included, because Decide needs the price to wait for.
            // With prices 40, 25 and 60 and 20 coins nothing is bought, but 25 is remembered and
            // the building is left alone until the wallet holds that much.
            if (cheapest == 0 || price < cheapest) cheapest = price;
            const bool affordable = r.row->Button && r.row->Button->interactable && price <= Coins();
            if (affordable && UpgradeWorthIt(price) && (!best || price < page->PriceOf(best->kind))) best = &r;
        }
        _cheapestUpgrade = cheapest;
        _upgradesDone = allMax;
        // One purchase for each call: after the pause the rows are read again with their new
        // prices, until none qualifies and the window is closed.
        if (best) Tap(*best->row->Button);
        else if (upgrade->closeBtn) Tap(*upgrade->closeBtn);
        break;
    }
    case EWindowType::HireWindow: {
        auto* hire = dynamic_cast<game::HireWindow*>(window);
        if (!hire) break;
        auto shown = [](const game::HireButtonWidgetState* s) { return s && s->GetNode().ActiveInHierarchy(); };
        game::HireButtonWidget* pick = nullptr;
        int cheapest = 0;
        bool anyLeft = false;
        for (game::HireButtonWidget* w : hire->Widgets()) {
            // (The "ads" face is the free first hire's; nothing here plays an advert.)
            if (!w || !w->_actionButton || shown(w->_maxState)) continue;
            anyLeft = true;
            // At least 1, because 0 means that no price has been seen. A free hire is thus
            // recorded as costing one coin.
            if (cheapest == 0 || w->RequiredMoney < cheapest) cheapest = std::max(1, w->RequiredMoney);
            if (!w->NoMoney() && w->_actionButton->interactable && (!pick || w->RequiredMoney < pick->RequiredMoney))
                pick = w;
        }
        if (_traceEvery > 0)
            for (game::HireButtonWidget* w : hire->Widgets())
                if (w)
                    _lines.push_back(fmt::format(
                        "      hire card {}: needs {}, no money {}, button {}, buy {} upgrade {} purchase {} ads {} max {}",
                        w->BotName(), w->RequiredMoney, w->NoMoney(),
                        w->_actionButton ? (w->_actionButton->interactable ? "on" : "off") : "none",
                        shown(w->_buyState), shown(w->_upgradeState), shown(w->_purchaseState), shown(w->_adsState),
                        shown(w->_maxState)));
        _cheapestHire = cheapest;
        _hiresDone = !anyLeft;
        // The limit of 40 taps closes the window even if a card goes on looking affordable after
        // being tapped.
        if (pick && _windowActions < 40) Tap(*pick->_actionButton);
        else if (hire->closeBtn) Tap(*hire->closeBtn);
        break;
    }
    case EWindowType::MapWindow: {
        auto* map = dynamic_cast<game::MapWindow*>(window);
        if (!map) break;
        if (const std::string name = fmt::format("island {}: map opened", Island()); !_known.count(name)) {
            _known.insert(name);
            Mark(name);
        }
        const auto& progression = _game.GetContainer().Resolve<game::IProgressionSaveModel>();
        // The map is used only to go one island further. If that island is locked, has no widget
        // or did not react to three taps, the window is closed and the pier is tried again after
        // the cooldown.
        const int next = Island() + 1;
        if (next <= progression.MaxAvailableLevelIdx() && size_t(next) < map->islandWidgets.size() &&
            map->islandWidgets[size_t(next)] && map->islandWidgets[size_t(next)]->Button() && _windowActions < 3)
            Tap(*map->islandWidgets[size_t(next)]->Button());
        else if (map->closeButton) Tap(*map->closeButton);
        break;
    }
    default:
        break;
    }
    return true;
}

// The largest amount still owed among the open zones, not their sum: zones with 60 and 200 left
// give 200. Zero means no zone is waiting.
int Autopilot::WaitingZonePrice() const {
    int left = 0;
    for (game::BuyZone* zone : _view->zones)
        if (Usable(zone) && !zone->IsPaid()) left = std::max(left, zone->price - zone->MoneySpent());
    return left;
}

void BotTally::See(const std::deque<game::BotProgressionData>& records) {
    int hired = 0, levels = 0;
    for (const auto& bot : records)
        if (bot.IsHired()) {
            ++hired;
            levels += bot.Tier;
        }
    // The first call after a start only sets the baseline. Later calls add rises and ignore falls:
    // going from one bot of tier 1 to bots of tiers 2 and 1 adds one hire and two levels.
    if (_seen) {
        _hired += std::max(0, hired - _hiredNow);
        _levels += std::max(0, levels - _levelsNow);
    }
    _seen = true;
    _hiredNow = hired;
    _levelsNow = levels;
}

bool Autopilot::UpgradeWorthIt(int price) const {
    // A buy zone waiting for coins gets them first, unless the upgrade is
    // small next to it; the first upgrade of an island is always worth it
    // (it opens the office).
    const int waiting = WaitingZonePrice();
    // With 200 coins owed to a zone an upgrade for 50 passes and one for 51 does not. A price of
    // 0, meaning not seen yet, passes as well, which allows the first visit.
    if (waiting == 0 || price * 4 <= waiting) return true;
    const auto& progression = _game.GetContainer().Resolve<game::IProgressionSaveModel>();
    const auto& car = progression.LevelsProgressionData()[size_t(Island())].CarData();
    return car.SpeedTier + car.PowerTier + car.CapacityTier + car.CostsPerUnitTier == 0;
}

bool Autopilot::Underground() const {
    game::DrillCarCharacter* car = Car();
    return car && car->GetNode().Position().y < kSurfaceY;
}

void Autopilot::Decide() {
    auto& machine = _game.GetContainer().Resolve<game::GameStateMachine>();
    const double now = Minutes() * 60;
    // Boarding comes before the checks below, which would turn this state into waiting, since it
    // is not yet InGame.
    if (machine.StateIs(EGameState::StartGame) && Level() && Level()->StickmanPlayer()) {
        _goal = EGoal::Board;
        return;
    }
    game::DrillCarCharacter* car = Car();
    if (!machine.StateIs(EGameState::InGame) || !car || !InputActive()) {
        _goal = EGoal::Wait;
        return;
    }
    auto& progression = _game.GetContainer().Resolve<game::IProgressionSaveModel>();
    const auto& inventory = car->GetInventory();
    const int island = Island();

    // Keep at an errand until it is done.
    switch (_goal) {
    case EGoal::Sell:
        // A sale is over when the car has arrived, the trunk is empty and the wallet has been
        // still for 1.5 s. Leaving earlier would cut off coins still on their way. After 120 s it
        // ends regardless.
        if (inventory.Count() > 0 || now - _lastCoinChange < kUnloadSettle || _arrivedAt < 0) {
            if (now - _goalStart < kErrandLimit * 2) return;
        }
        ++_loadsSinceFeed;
        _sold = true;
        break;
    case EGoal::FeedMonument:
        if (inventory.Count() > 0 && Usable(_view->monument) && !_view->monument->IsBought() &&
            now - _goalStart < kErrandLimit * 2)
            return;
        // Back to zero, so at least one load is sold before the next is fed, unless the upgrades
        // are done.
        _loadsSinceFeed = 0;
        break;
    case EGoal::PayZone: {
        bool waiting = false;
        for (game::BuyZone* zone : _view->zones) waiting |= Usable(zone) && !zone->IsPaid();
        // Counted from the later of arrival and the last change in the wallet: arrived at 100 s
        // and last coin at 103 s means idle just after 105.5 s. A zone that is still taking coins
        // is thus not abandoned.
        const bool idle = _arrivedAt >= 0 && now - std::max(_arrivedAt, _lastCoinChange) > kZoneIdle;
        if (waiting && !idle && Coins() > 0 && now - _goalStart < kErrandLimit) return;
        break;
    }
    case EGoal::Upgrades:
    case EGoal::Office:
    case EGoal::Pier:
        // These errands normally end when a window opens, since UseWindows then takes over the
        // goal. Getting past this line means 60 s went by without one, and the cooldown lets
        // another errand have its turn first.
        if (now - _goalStart < kErrandLimit) return;
        _visitCooldownUntil = now + kRevisitCooldown;
        break;
    case EGoal::Dig:
        if (!inventory.IsFull()) return;
        break;
    default:
        break;
    }

    // Choosing the current goal again keeps its clock, its arrival and its way in. Only a change
    // of goal resets them, so that the next building is timed and lined up for from the beginning.
    auto start = [&](EGoal goal) {
        if (goal != _goal) {
            _goal = goal;
            _goalStart = now;
            _arrivedAt = -1;
            _throughDoor = false;
        }
    };

    // A full trunk goes to the factory, or every other load to the monument
    // once it is there to be fed.
    const auto& record = progression.LevelsProgressionData()[size_t(island)].MonumentBuildingProgressionData();
    // Two different flags: the record says the monument's buy zone is paid, while the building's
    // own IsBought ends the feeding. It takes loads only between the two.
    const bool monumentOpen = record.IsBought() && Usable(_view->monument) && !_view->monument->IsBought();
    // A part load is delivered when the car comes from another errand. While digging, or after a
    // window has put the goal back to Wait, the car fills the trunk first.
    if (inventory.IsFull() || (inventory.Count() > 0 && _goal != EGoal::Dig && _goal != EGoal::Wait)) {
        // Selling and feeding take turns, because a sale raises the count and a feeding clears it.
        // Once no upgrades are left to pay for, each load goes to the monument.
        if (monumentOpen && (_loadsSinceFeed >= 1 || _upgradesDone)) start(EGoal::FeedMonument);
        else start(EGoal::Sell);
        return;
    }

    // Errands, most important first.
    const bool mapEnabled = _view->pier && _view->pier->isMapEnabled;
    if (mapEnabled && progression.MaxAvailableLevelIdx() > island && now >= _visitCooldownUntil) {
        start(EGoal::Pier);
        return;
    }
    int waitingZone = 0;
    for (game::BuyZone* zone : _view->zones)
        if (Usable(zone) && !zone->IsPaid()) {
            const int left = zone->price - zone->MoneySpent();
            waitingZone = std::max(waitingZone, left);
            // The car goes only when the wallet covers all that is left to pay, so it does not
            // stand in a zone waiting for money.
            if (Coins() >= left) {
                start(EGoal::PayZone);
                return;
            }
        }
    // The prices come from the last visit to each window. An unseen one is 0: a single coin is
    // then enough to look at the upgrades, and none is needed for the office. Hiring also waits
    // until no open zone is unpaid.
    if (now >= _visitCooldownUntil) {
        const auto& lp = progression.LevelsProgressionData()[size_t(island)];
        if (Usable(_view->upgrades) && lp.UpgradesBuildingProgressionData().IsBought() && !_upgradesDone &&
            Coins() >= std::max(1, _cheapestUpgrade) && UpgradeWorthIt(_cheapestUpgrade)) {
            start(EGoal::Upgrades);
            return;
        }
        if (Usable(_view->office) && lp.OfficeBuildingProgressionData().IsBought() && !_hiresDone &&
            Coins() >= _cheapestHire && waitingZone == 0) {
            start(EGoal::Office);
            return;
        }
    }
    start(EGoal::Dig);
}

// Measures on the ground plane only; a car far below the target still counts as there.
bool Autopilot::Reached(const Vec3& target, float radius) const {
    game::DrillCarCharacter* car = Car();
    if (!car) return false;
    const Vec2 d = Flat(target) - Flat(car->GetNode().Position());
    return std::hypot(d.x, d.y) <= radius;
}

// Returns the next point to head for, not the whole route, since DriveTo asks again each time.
// Below the surface the ways out are the cutting or the lift; on the surface it is a straight line
// or the first corner of the shortest way round. Although const, it remembers the run-up and the
// stepping off the lift between calls.
Vec3 Autopilot::NextWaypoint(const Vec3& from, const Vec3& to) const {
    const Vec2 a = Flat(from), b = Flat(to);
    const bool targetInShaft = kShaft.Contains(b);
    // On the cutting (its top end is only a little below the surface).
    // (Not under it: the slope rises 0.4 a unit from its foot.)
    const float slopeY = kCuttingFootY + 0.56f + 0.4f * (a.y - kShaft.z1);
    // The height test separates driving on the slope from driving under it. At z = 8 slopeY is
    // -3.34 + 2 = -1.34, so a car at height -1.3 is on the cutting and one at -4 is in the dig
    // beneath.
    const bool onCutting =
        kTrench.Contains(a, 0.4f) && a.y > kShaft.z1 - 0.2f && from.y < -0.25f && from.y > slopeY - 1.2f;
    if (from.y < kSurfaceY || onCutting) {
        // In the dig, on the cutting or on the lift at the dig's level.
        if (targetInShaft && (kShaft.Contains(a, 0.3f) || std::abs(to.y - from.y) < 1.2f)) return to;
        // Down the cutting into the dig only where the layer is not above the
        // car; up it from its foot, where the car gets a run at the slope.
        if (onCutting) {
            // Heads down only if the platform is at most 0.4 m above the car; a higher one cannot
            // be reached by going down the slope.
            if (targetInShaft && to.y <= from.y + 0.4f) return to;
            // A car that finds itself past z = 4.4 without a run first goes back to z = 3.8. From
            // there _runUp holds, so it is not sent back again as it climbs.
            if (!_runUp && a.y > kRunUp.y + 0.6f) return {kRunUp.x, from.y, kRunUp.y};
            _runUp = true;
            return {kLanding.x, 0, kLanding.y};
        }
        _runUp = false;
        // Above the foot's height the car lines up with the middle of the shaft's north side
        // first, and only within half a metre of that point turns to the landing, so that it meets
        // the cutting head on.
        if (from.y > kCuttingFootY) {
            if (std::hypot(a.x - kCuttingFoot.x, a.y - kCuttingFoot.y) > 0.5f)
                return {kCuttingFoot.x, from.y, kCuttingFoot.y};
            return {kLanding.x, 0, kLanding.y};
        }
        // Too deep for the cutting: the lift. An island without one leaves
        // the car no way up; it waits where it is (and the run fails as stuck).
        if (_view->lift) return _view->lift->Position();
        return from;
    }
    _runUp = false;
    // On the surface: round the shaft and the cutting by their corners.
    // A dig deeper than the cutting is reached by the lift rather than by a
    // long fall; the lift itself is kept clear otherwise (driving onto it rides it).
    std::vector<Vec2> corners(kCorners.begin(), kCorners.end());
    std::vector<Box> obstacles;
    if (_view->lift) {
        const Vec3 l = _view->lift->Position();
        if (targetInShaft && to.y < kCuttingFootY) {
            // A car still on the deck after a ride up must drive off and on
            // again for the lift to take it down.
            const double now = Minutes() * 60;
            const bool onDeck = std::hypot(a.x - l.x, a.y - l.z) < 1.0f;
            if (!onDeck) _onDeckSince = -1;
            else if (_onDeckSince < 0) _onDeckSince = now;
            // Two seconds on the deck without a ride means the car has to leave and come back. The
            // flag holds until it is within 0.8 m of the point beside the deck; otherwise the
            // first metre off would turn it round again.
            if (onDeck && now - _onDeckSince > 2.0) _steppingOff = true;
            const Vec2 off{l.x + kLiftHalf.x + 1.8f, l.z};
            if (_steppingOff) {
                if (std::hypot(a.x - off.x, a.y - off.y) < 0.8f) _steppingOff = false;
                else return {off.x, 0, off.y};
            }
            return {l.x, 0, l.z};
        }
        const Box lift{l.x - kLiftHalf.x, l.x + kLiftHalf.x, l.z - kLiftHalf.y, l.z + kLiftHalf.y};
        // A target on the deck itself must stay reachable, so the lift is an obstacle only for
        // other targets. The same goes for the shaft and the cutting below.
        if (!lift.Contains(b)) {
            obstacles.push_back(lift);
            // Puts the four extra corners 0.3 m outside the deck's grown box, as with the fixed
            // corners.
            const float m = kObstacleMargin + 0.3f;
            for (Vec2 c : {Vec2{lift.x0 - m, lift.z0 - m}, Vec2{lift.x1 + m, lift.z0 - m}, Vec2{lift.x0 - m, lift.z1 + m},
                           Vec2{lift.x1 + m, lift.z1 + m}})
                corners.push_back(c);
        }
    }
    if (!targetInShaft) obstacles.push_back(kShaft);
    if (!kTrench.Contains(b)) obstacles.push_back(kTrench);
    // The margin falls to zero when either end lies within it. A car at (3.5, 0) beside the shaft
    // could otherwise find no clear leg at all; this way it may drive along x = 3.5 but still not
    // across the hole.
    auto clear = [&](Vec2 p, Vec2 q) {
        // A car already close to an edge may leave it along the edge.
        for (const Box& o : obstacles)
            if (SegmentHitsBox(p, q, o,
                               o.Contains(p, kObstacleMargin) || o.Contains(q, kObstacleMargin) ? 0.0f
                                                                                                : kObstacleMargin))
                return false;
        return true;
    };
    if (clear(a, b)) return to;
    // Shortest way over the corners (a handful of points: plain Dijkstra).
    std::vector<Vec2> points{a, b};
    // Index 0 is the car, index 1 the target and the rest are corners; the search and the walk
    // back below depend on this order.
    for (Vec2 c : corners) points.push_back(c);
    const size_t n = points.size();
    std::vector<float> dist(n, std::numeric_limits<float>::max());
    std::vector<int> prev(n, -1);
    std::vector<bool> done(n, false);
    dist[0] = 0;
    for (size_t iter = 0; iter < n; ++iter) {
        int u = -1;
        for (size_t i = 0; i < n; ++i)
            if (!done[i] && (u < 0 || dist[i] < dist[size_t(u)])) u = int(i);
        if (u < 0 || dist[size_t(u)] == std::numeric_limits<float>::max()) break;
        done[size_t(u)] = true;
        for (size_t v = 0; v < n; ++v) {
            if (done[v] || !clear(points[size_t(u)], points[v])) continue;
            const float w = std::hypot(points[v].x - points[size_t(u)].x, points[v].y - points[size_t(u)].y);
            if (dist[size_t(u)] + w < dist[v]) {
                dist[v] = dist[size_t(u)] + w;
                prev[v] = u;
            }
        }
    }
    if (prev[1] < 0) return to; // no way round: try straight
    // Follows the predecessors back from the target to the point reached directly from the car.
    // For the way 0, 5, 3, 1 it goes from 1 to 3 to 5 and returns point 5.
    int step = 1;
    while (prev[size_t(step)] != 0) step = prev[size_t(step)];
    return {points[size_t(step)].x, 0, points[size_t(step)].y};
}

void Autopilot::DriveTo(const Vec3& target, float radius) {
    game::DrillCarCharacter* car = Car();
    if (!car) return;
    const double now = Minutes() * 60;
    const Vec3 pos = car->GetNode().Position();
    // While backing off, the route is ignored; otherwise the stick would push straight back into
    // what the car is caught on.
    if (now < _unstickUntil) {
        _finger->Steer(_unstickDir);
        return;
    }
    const Vec3 next = NextWaypoint(pos, target);
    // Exact comparison is right here, because NextWaypoint hands back the target unchanged when
    // nothing is in between.
    const bool final = Flat(next) == Flat(target);
    const Vec2 d = Flat(next) - Flat(pos);
    const float length = std::hypot(d.x, d.y);
    // Only the goal itself stops the car; corners are passed at speed. Refreshing the check
    // position keeps a parked car from collecting strikes.
    if (final && length <= radius) {
        _finger->Lift();
        _lastMoveCheck = now;
        _lastPos = pos;
        return;
    }
    // Gentler near the goal so the car stops inside it.
    const float strength = final ? std::clamp(length / 2.0f, 0.35f, 1.0f) : 1.0f;
    // A stick held straight behind the car leaves it undecided which way to
    // turn: a thumb would hold it a little to one side.
    Vec2 steer = AroundObstacles(pos, d / std::max(length, 1e-4f), std::min(length, 3.0f));
    const Vec3 f3 = car->GetNode().Forward();
    // The tiny offset keeps the vector from being zero when the car points straight up or down,
    // which normalize could not handle.
    const Vec2 forward = glm::normalize(Vec2{f3.x, f3.z} + Vec2{1e-6f, 0});
    // Applies when the wanted direction is more than about 154 degrees from the car's nose. Facing
    // (0, 1) with (0, -1) wanted, the stick goes to (0.8, -1), which makes one side the shorter
    // turn.
    if (steer.x * forward.x + steer.y * forward.y < -0.9f) steer = Vec2{steer.x - steer.y * 0.8f, steer.y + steer.x * 0.8f};
    // Full deflection towards corners. Towards the goal it eases off over the last 2 m: 0.5 at 1
    // m, and never under 0.35, so the car does not stall short of it.
    _finger->Steer(steer, strength);
    if (now - _lastMoveCheck >= kMoveCheck) {
        const float moved = std::hypot(pos.x - _lastPos.x, pos.z - _lastPos.z);
        _stuckChecks = moved < kStuckMove && _finger->StickDown() ? _stuckChecks + 1 : 0;
        if (std::getenv("DRILL_AUTOPILOT_TRACE_DRIVE"))
            _lines.push_back(fmt::format("   drive: at ({:.2f}, {:.2f}, {:.2f}) to ({:.2f}, {:.2f}) via ({:.2f}, {:.2f}), moved {:.2f}",
                                         pos.x, pos.y, pos.z, target.x, target.z, next.x, next.z, moved));
        if (_stuckChecks >= 2) {
            _stuckChecks = 0;
            // Caught on something: back off to one side, then try again.
            const Vec2 back = -d / std::max(length, 1e-3f);
            // The side changes with each attempt, so a way out blocked on one side is followed by
            // the other. Heading for (0, 1), the first back-off is (1, -1) and the next (-1, -1),
            // each held for 0.7 s.
            const Vec2 side = (_unstickTurn++ % 2 == 0) ? Vec2{-back.y, back.x} : Vec2{back.y, -back.x};
            _unstickDir = back + side;
            _unstickUntil = now + 0.7;
        }
        _lastMoveCheck = now;
        _lastPos = pos;
    }
}

Vec2 Autopilot::DoorOf(const Vec3& centre) {
    // Rounded to 10 cm so that the same building gives the same key. The rays are cast once for
    // each building, and Look clears the answers when the island is left.
    const auto key = std::make_pair(std::lround(centre.x * 10), std::lround(centre.z * 10));
    if (auto it = _doors.find(key); it != _doors.end()) return it->second;
    // Look round from the middle: the side with the most free room is the way in.
    auto* physics = _game.GetWorld().FindSystem<engine::PhysicsWorld>();
    Vec2 best{0, -1};
    float bestFree = -1;
    const game::DrillCarCharacter* car = Car();
    // Sixteen directions, 22.5 degrees apart, beginning at -z: step 0 is (0, -1) and step 4 is (1,
    // 0).
    for (int i = 0; i < 16; ++i) {
        const float a = float(i) * 3.14159265f / 8.0f;
        const Vec2 dir{std::sin(a), -std::cos(a)};
        float free = kPorch + 1;
        if (physics)
            for (float h : {0.4f, 1.0f}) {
                // Cast at two heights, and the nearer hit counts, so a low fence closes a side
                // just as a wall does. The reach is one metre beyond the porch, which leaves the
                // car room to stand there.
                auto hit = physics->Raycast({centre.x, h, centre.z}, {dir.x, 0, dir.y}, kPorch + 1,
                                            engine::kAllLayers, false);
                if (hit && hit->collider && car && hit->collider->GetNode().GetComponentInParent<game::DrillCarCharacter>() == car)
                    hit.reset();
                if (hit) free = std::min(free, hit->distance);
            }
        // A side must be clearly better to replace an earlier one. With equal room all round, or
        // without physics, the way in is therefore -z.
        if (free > bestFree + 0.01f) {
            bestFree = free;
            best = dir;
        }
    }
    _doors[key] = best;
    return best;
}

Vec2 Autopilot::AroundObstacles(const Vec3& pos, Vec2 dir, float ahead) {
    // What the eyes see just ahead: a wall or a building in the way is driven
    // round, on the side that turns least.
    auto* physics = _game.GetWorld().FindSystem<engine::PhysicsWorld>();
    // Closer than 0.8 m nothing is avoided, so the car can close in on a target that stands by a
    // wall.
    if (!physics || ahead < 0.8f) return dir;
    const game::DrillCarCharacter* car = Car();
    auto blocked = [&](Vec2 d) {
        // Three parallel rays half a metre apart cover the car's width; a single one down the
        // middle would miss a post in front of a wheel.
        for (float side : {-0.5f, 0.0f, 0.5f}) {
            const Vec3 origin{pos.x - d.y * side, pos.y + 0.5f, pos.z + d.x * side};
            auto hit = physics->Raycast(origin, {d.x, 0, d.y}, ahead, engine::kAllLayers, false);
            if (!hit || !hit->collider) continue;
            if (car && hit->collider->GetNode().GetComponentInParent<game::DrillCarCharacter>() == car) continue;
            // The ground and ramps face up; only what stands up blocks.
            if (hit->normal.y > 0.5f) continue;
            return true;
        }
        return false;
    };
    if (!blocked(dir)) return dir;
    // Small turns are tried before large ones, each to both sides: (0, 1) turned by +30 degrees is
    // (-0.5, 0.87). If all eight are blocked the original direction stands, and the strikes in
    // DriveTo deal with a car that gets no further.
    for (float degrees : {30.0f, 60.0f, 90.0f, 120.0f}) {
        for (float sign : {1.0f, -1.0f}) {
            const float a = sign * degrees * 3.14159265f / 180.0f;
            const Vec2 d{dir.x * std::cos(a) - dir.y * std::sin(a), dir.x * std::sin(a) + dir.y * std::cos(a)};
            if (!blocked(d)) return d;
        }
    }
    return dir;
}

void Autopilot::StepBoard() {
    game::LevelController* level = Level();
    engine::Node* figure = level ? level->StickmanPlayer() : nullptr;
    game::DrillCarCharacter* car = Car();
    if (!figure || !car || !InputActive()) {
        _finger->Lift();
        return;
    }
    // A press made while the loading window still fades out lands on it and
    // moves nothing: a figure that stood still for a second gets a new press.
    const double now = Minutes() * 60;
    const Vec3 pos = figure->Position();
    if (now - _lastMoveCheck >= 1.0) {
        const bool stood = std::hypot(pos.x - _lastPos.x, pos.z - _lastPos.z) < 0.05f;
        _lastMoveCheck = now;
        _lastPos = pos;
        if (stood && _finger->StickDown()) {
            // Only lifts in this step; the next one steers again, and that makes the new press.
            _finger->Lift();
            return;
        }
    }
    const Vec2 d = Flat(car->GetNode().Position()) - Flat(pos);
    if (std::hypot(d.x, d.y) < 0.05f) _finger->Lift();
    else _finger->Steer(d);
}

void Autopilot::StepDig() {
    game::DrillCarCharacter* car = Car();
    game::LevelData* data = _view->levelData;
    game::PlatformsController* platforms = data ? data->GetPlatformsController() : nullptr;
    if (!car || !platforms) {
        _finger->Lift();
        return;
    }
    // The nearest platform still standing in the layer being dug.
    const Vec3 pos = car->GetNode().Position();
    game::Platform* best = nullptr;
    float bestDistance = 0;
    for (game::Platform* p : platforms->GetCurrentLayerPlatforms()) {
        if (!p || !p->IsActive() || !p->GetNode().ActiveInHierarchy()) continue;
        const Vec3 q = p->GetNode().Position();
        // Height counts half, so that a platform slightly lower but closer is preferred: 2 m aside
        // at the car's level scores 2, while 1 m aside and 1 m below scores 1.5 and wins.
        const float distance = std::hypot(q.x - pos.x, q.z - pos.z) + std::abs(q.y - pos.y) * 0.5f;
        if (!best || distance < bestDistance) {
            best = p;
            bestDistance = distance;
        }
    }
    if (!best) {
        // Between layers: keep the stick still while the next one comes.
        _finger->Lift();
        return;
    }
    Vec3 target = best->GetNode().Position();
    // Drive across the platform rather than park on it: the drill works as the car moves.
    const Vec2 d = Flat(target) - Flat(pos);
    if (std::hypot(d.x, d.y) < 0.3f) {
        // Exactly over the centre there is no direction to steer in, so +x is taken to keep the
        // car moving.
        _finger->Steer(d.x == 0 && d.y == 0 ? Vec2{1, 0} : d, 0.4f);
        return;
    }
    // A radius of zero means DriveTo does not park the car on the platform; the branch above takes
    // over for the last 0.3 m.
    DriveTo(target, 0.0f);
}

void Autopilot::Act() {
    const double now = Minutes() * 60;
    switch (_goal) {
    case EGoal::Wait:
    case EGoal::Window:
        _finger->Lift();
        return;
    case EGoal::Board:
        StepBoard();
        return;
    case EGoal::Dig:
        StepDig();
        return;
    default:
        break;
    }
    const engine::Component* building = nullptr;
    switch (_goal) {
    case EGoal::Sell: building = _view->factory; break;
    case EGoal::FeedMonument: building = _view->monument; break;
    case EGoal::Upgrades: building = _view->upgrades; break;
    case EGoal::Office: building = _view->office; break;
    case EGoal::Pier: building = _view->pier; break;
    case EGoal::PayZone:
        for (game::BuyZone* zone : _view->zones)
            if (Usable(zone) && !zone->IsPaid()) {
                building = zone;
                break;
            }
        break;
    default: break;
    }
    // Happens when the building is absent or no open zone is left unpaid. The errand is dropped
    // and the car digs on.
    if (!building) {
        _goal = EGoal::Dig;
        return;
    }
    const Vec3 target = TriggerPoint(building->GetNode());
    const float radius = _goal == EGoal::Pier ? 0.6f : 0.5f;
    // Walled buildings are entered by their open side: first to a point in
    // front of it, then in.
    const Vec2 door = DoorOf(target);
    // The car exists here: Act runs right after Decide, which sets Wait when there is none.
    const Vec2 carAt = Flat(Car()->GetNode().Position());
    const Vec2 fromCentre = carAt - Flat(target);
    const float away = std::hypot(fromCentre.x, fromCentre.y);
    // Either nearly at the centre, or within about 37 degrees of the way in. With the door towards
    // -z, a car 2 m aside and 4 m in front gives 4 against 0.8 * 4.47 = 3.58 and may drive
    // straight in.
    const bool inFront = away < 1.2f || fromCentre.x * door.x + fromCentre.y * door.y > 0.8f * away;
    if (!inFront && !_throughDoor) {
        const Vec3 porch{target.x + door.x * kPorch, target.y, target.z + door.y * kPorch};
        DriveTo(porch, 0.8f);
        // Slightly wider than the 0.8 m at which DriveTo stops, so a car that has stopped at the
        // porch always counts as there.
        if (Reached(porch, 0.9f)) _throughDoor = true;
        return;
    }
    // Once lined up, the car stays committed; a swerve on the way in must not send it back to the
    // porch.
    _throughDoor = _throughDoor || inFront;
    DriveTo(target, radius);
    // Recorded once for each errand, with 0.3 m to spare over the stopping radius. Decide needs it
    // to begin judging whether a sale or a payment is finished.
    if (_arrivedAt < 0 && Reached(target, radius + 0.3f)) {
        _arrivedAt = now;
        _zoneCoinsBefore = Coins();
    }
}

// Builds the JSON by hand; doubled braces are fmt's way of writing a single one, and each comma
// goes before an element so that none trails.
std::string Autopilot::SummaryJson(double wallSeconds, int errorsLogged) const {
    std::string out = "{\n  \"milestones\": [";
    for (size_t i = 0; i < _milestones.size(); ++i)
        out += fmt::format("{}\n    {{\"name\": \"{}\", \"minutes\": {:.2f}}}", i ? "," : "",
                           JsonEscape(_milestones[i].name), _milestones[i].minutes);
    out += "\n  ],\n";
    out += fmt::format("  \"succeeded\": {},\n", Succeeded() ? "true" : "false");
    out += fmt::format("  \"failure\": \"{}\",\n", JsonEscape(_failure));
    out += fmt::format("  \"coinsEarned\": {},\n  \"coinsSpent\": {},\n", _coinsEarned, _coinsSpent);
    out += fmt::format("  \"upgradesBought\": {},\n  \"botsHired\": {},\n  \"botLevelsBought\": {},\n",
                       _upgradesBought, _bots.Hired(), _bots.Levels());
    out += "  \"layers\": [";
    // One entry for each island up to the last one reached, at least one and at most eight: a last
    // island of 2 gives three layers.
    const int islands = std::max(1, std::min(8, _lastIsland + 1));
    for (int i = 0; i < islands; ++i) out += fmt::format("{}{}", i ? ", " : "", _maxLayer[i]);
    out += "],\n";
    out += fmt::format("  \"wallSeconds\": {:.2f},\n  \"simulatedMinutes\": {:.2f},\n", wallSeconds, Minutes());
    out += fmt::format("  \"errorsLogged\": {}\n}}\n", errorsLogged);
    return out;
}

} // namespace autopilot
