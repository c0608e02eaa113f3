#pragma once
// A player-like autopilot for the whole game, headless. It plays only as a
// person could: one thumb on the floating joystick and taps on the windows'
// own buttons, where they are on screen. It looks at the world to decide
// where to steer (the car, the buildings, the platforms, the windows and the
// wallet, as a player's eyes would) but never changes anything itself.
//
// The policy: walk to the car, dig the shaft, sell full trunks at the factory,
// claim every reward, pay buy zones once the price is in the wallet, buy the
// cheapest car upgrade, hire and level bots, feed the monument, and sail on
// from the pier as soon as the next island is open, island by island.
//
//   Autopilot pilot(boot, app, {.untilIsland = 3});
//   while (!pilot.Finished()) pilot.Step();      // one frame each
//   pilot.Succeeded(); pilot.Milestones(); pilot.SummaryJson(wallSeconds);
//
// No progress for `stuckMinutes` simulated minutes ends the run as failed,
// naming the last state and the car's position.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Button;
class HeadlessApplication;
class Node;
} // namespace engine

namespace game {
struct BotProgressionData;
class DrillCarCharacter;
class GameBoot;
class LevelController;
} // namespace game

namespace autopilot {

class Finger;

struct AutopilotOptions {
    int untilIsland = 3;       // done once play goes on there
    double untilMinutes = 0;   // > 0: done after this many simulated minutes
    std::string untilMilestone; // not empty: done once a milestone's name contains it
    double stuckMinutes = 5;   // no progress this long: failed
    double limitMinutes = 300; // a run that never ends is a failed one
};

// The bots an island's records show, frame by frame, tallied into the hires
// and levels bought during the run. A record below the first tier is a bot
// not hired (yet): it counts as neither. What an island already had when play
// began there is the starting point, not a purchase.
class BotTally {
public:
    // Play begins on an island (or goes on after a break): the next records seen are where it starts from.
    void Restart() { _seen = false; }
    void See(const std::deque<game::BotProgressionData>& records);
    int Hired() const { return _hired; }   // bots hired during the run
    int Levels() const { return _levels; } // levels bought for hired bots
    bool AnyHiredNow() const { return _seen && _hiredNow > 0; }

private:
    bool _seen = false;
    int _hiredNow = 0, _levelsNow = 0; // on the island, at the last look
    int _hired = 0, _levels = 0;
};

struct Milestone {
    std::string name;
    double minutes = 0;
};

class Autopilot {
public:
    enum class EGoal {
        Wait,        // the ship, loading, a camera tour: nothing to do
        Board,       // walk the figure to the car
        Dig,
        Sell,
        FeedMonument,
        PayZone,
        Upgrades,
        Office,
        Pier,
        Window,      // a window is up: use it
    };

    Autopilot(game::GameBoot& game, engine::HeadlessApplication& app, AutopilotOptions options = {});
    ~Autopilot();

    // One frame: look, decide, move the thumb, step the application.
    void Step();
    bool Finished() const { return _finished; }
    bool Succeeded() const { return _finished && _failure.empty(); }
    const std::string& Failure() const { return _failure; }
    double Minutes() const;
    const std::vector<Milestone>& Milestones() const { return _milestones; }
    // Lines printed as they happen: milestones and, at the end, the outcome.
    std::vector<std::string> TakeLines();
    std::string SummaryJson(double wallSeconds, int errorsLogged) const;
    // What the autopilot is doing and where the car is, for a stuck report.
    std::string Describe() const;

private:
    struct IslandView;
    game::LevelController* Level() const;
    game::DrillCarCharacter* Car() const;
    int Coins() const;
    int Island() const;
    bool InputActive() const;

    void Look();
    void Mark(const std::string& name);
    void Fail(const std::string& why);
    void Decide();
    void Act();
    bool UseWindows();
    void DriveTo(const engine::Vec3& target, float radius);
    bool Reached(const engine::Vec3& target, float radius) const;
    void StepDig();
    void StepBoard();
    engine::Vec3 NextWaypoint(const engine::Vec3& from, const engine::Vec3& to) const;
    bool Underground() const;
    engine::Vec2 DoorOf(const engine::Vec3& centre);
    engine::Vec2 AroundObstacles(const engine::Vec3& pos, engine::Vec2 dir, float ahead);
    int WaitingZonePrice() const;
    bool UpgradeWorthIt(int price) const;
    void Tap(const engine::Button& button);
    uint64_t ProgressFingerprint() const;

    game::GameBoot& _game;
    engine::HeadlessApplication& _app;
    AutopilotOptions _options;
    std::unique_ptr<Finger> _finger;
    std::unique_ptr<IslandView> _view;

    EGoal _goal = EGoal::Wait;
    double _goalStart = 0;
    bool _finished = false;
    std::string _failure;
    std::vector<Milestone> _milestones;
    std::set<std::string> _known; // milestones reached, in this run or before it
    std::vector<std::string> _lines;
    size_t _linesTaken = 0;

    // What the eyes have seen.
    int _lastCoins = 0;
    int64_t _coinsEarned = 0;
    int64_t _coinsSpent = 0;
    int _upgradesBought = 0;
    BotTally _bots;
    int _maxLayer[8] = {};
    int _lastIsland = -1;
    bool _sold = false;
    bool _statueSeen = false;
    int _lastCarTiers = -1;

    // Decisions.
    int _loadsSinceFeed = 0;
    int _cheapestUpgrade = 0;    // seen in the upgrade window; 0: not seen yet
    int _cheapestHire = 0;       // seen in the hire window
    bool _upgradesDone = false;  // every row at its last tier
    bool _hiresDone = false;     // nothing left to hire or level
    double _windowSince = -1;    // when the open window was first seen
    double _windowActedAt = -1;
    int _windowActions = 0;
    double _arrivedAt = -1;      // in the goal's zone since
    int _zoneCoinsBefore = 0;
    double _lastCoinChange = 0;
    double _visitCooldownUntil = 0;
    engine::Vec3 _lastPos{0, 0, 0};
    double _lastMoveCheck = 0;
    double _unstickUntil = 0;
    engine::Vec2 _unstickDir{0, 0};
    int _unstickTurn = 0;
    int _stuckChecks = 0;
    bool _throughDoor = false;
    int _deadStickFrames = 0;
    std::map<std::pair<long, long>, engine::Vec2> _doors;
    mutable bool _runUp = false; // on the cutting: down to its foot first, then up
    mutable double _onDeckSince = -1; // on the lift's deck at the surface since
    mutable bool _steppingOff = false;

    // DRILL_AUTOPILOT_TRACE=S: a line with the state every S simulated seconds.
    double _traceEvery = 0;
    double _nextTrace = 0;

    // Stuck detection.
    uint64_t _fingerprint = 0;
    double _lastProgress = 0;
};

} // namespace autopilot
