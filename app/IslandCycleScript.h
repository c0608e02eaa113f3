#pragma once
// A scripted player for headless runs: from a fresh start it waits for the
// ship, walks the stick figure to the drill car, digs through the first layer
// of the shaft until the trunk is full, climbs the cutting to the factory (or,
// from a dig deeper than the cutting reaches, rides the lift up and drives
// round the shaft), sells the load, collects the first sale's reward, then
// unlocks and chooses the next island (island 1 from a fresh save) and waits
// until play goes on there. A reward that opens on the way (a depth reached)
// is collected, and a camera tour that takes the controls is waited out, as a
// player would. A finger on the floating joystick does all the steering,
// exactly as a player's would. The runner without --scene and the end-to-end
// test use it.
//
//   IslandCycleScript script(boot, app);
//   while (!script.Finished() && seconds < limit) script.Step();   // steps the application
//   for (auto& line : script.Milestones()) puts(line.c_str());
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class HeadlessApplication;
class Node;
}

namespace game {

class DrillCarCharacter;
class Elevator;
class GameBoot;
class LevelController;

class IslandCycleScript {
public:
    enum class EPhase {
        WaitForPlay,    // the ship arrives, the island is prepared
        WalkToCar,      // the figure walks to the car until it sits
        WaitForInput,   // the opening shot keeps input off
        DriveToPit,
        Dig,            // lanes across the shaft until the layer is gone and the trunk full
        RideUp,         // too deep for the cutting: onto the lift and up to the surface
        ClimbOut,       // up the cutting (or off the lift round the shaft) and onto the factory's pad
        Unload,         // the factory takes the load
        Collect,        // the first sale's reward window: its collect button is tapped
        Leave,          // the next island is unlocked and chosen
        WaitForIsland,  // departure, loading, arrival, boarding on the next island
        Done,
        Failed,
    };

    // targetIsland -1: the island after the one the run starts on (after island 3, island 0).
    IslandCycleScript(GameBoot& game, engine::HeadlessApplication& app, int targetIsland = -1);

    // One frame: the finger goes where this phase wants it, then the application steps.
    void Step();
    bool Finished() const { return _phase == EPhase::Done || _phase == EPhase::Failed; }
    bool Succeeded() const { return _phase == EPhase::Done; }
    EPhase Phase() const { return _phase; }
    // What happened, one line per milestone, with the simulated time.
    const std::vector<std::string>& Milestones() const { return _milestones; }
    int ItemsSold() const { return _itemsSold; }
    int CoinsEarned() const { return _coinsEarned; }

private:
    LevelController* Level() const;
    DrillCarCharacter* Car() const;
    Elevator* Lift() const;
    double Now() const;
    int Wallet() const; // coins
    void Enter(EPhase phase, const std::string& milestone);
    void Fail(const std::string& why);
    // Holds the stick towards (x, z) from `from`; true once within `radius`.
    bool SteerTowards(const engine::Vec3& from, float x, float z, float radius);
    bool ClaimShownReward();
    // A reward window or a camera tour in the middle of the drive: true while
    // it lasts; the phase's clocks stand still meanwhile.
    bool Interrupted();
    // Taps the shown money reward's collect button once it is ready (pointer 1);
    // false when there is no button to tap.
    bool TapRewardClaim(double shownFor);
    void WalkFigureTo(const engine::Node& figure, const DrillCarCharacter& car);
    void Release();
    void StepDig();
    void StepRideUp();
    void StepCollect(double inPhase);

    GameBoot& _game;
    engine::HeadlessApplication& _app;
    int _targetIsland;
    EPhase _phase = EPhase::WaitForPlay;
    double _phaseStart = 0;
    bool _fingerDown = false;
    size_t _waypoint = 0;
    std::vector<engine::Vec2> _route; // the climb's waypoints to the factory's pad
    double _pausedAt = -1;            // an interruption began then
    int _coinsAtPause = 0;
    double _rewardShownAt = -1;       // the reward window on the way was first seen (or last tapped) then
    double _waypointStart = 0;
    engine::Vec3 _figureMark{};  // where the walking figure stood at the last check
    int _itemsLoaded = 0;
    int _coinsBefore = 0;
    double _lastCoinChange = 0;
    int _lastCoins = 0;
    bool _tapping = false;
    engine::Vec2 _tapAt{0, 0};
    int _itemsSold = 0;
    int _coinsEarned = 0;
    std::vector<std::string> _milestones;
};

} // namespace game
