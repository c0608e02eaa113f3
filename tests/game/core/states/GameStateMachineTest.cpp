/*
 * Drives the state machine through graphs built in code and compares what the states and the log
 * recorded. The recording states append each enter, exit and tick to a shared journal, while a log
 * capture collects the machine's messages; together they fix the order of calls. Most tests start
 * the machine with Init, clear the journal or open the capture late to drop the start-up entries,
 * then fire triggers. The last machine tests cover the deferred start, which depends on the
 * process-wide LoadFromLoading flag.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/SessionData.h"
#include "game/core/states/GameStateMachine.h"
#include "game/core/states/GameStateMachineConfig.h"
#include "tests/game/core/states/RecordingState.h"

namespace game {
namespace {

using engine::ELogLevel;
using engine::LogCapture;
using test::RecordingState;
using Journal = std::vector<std::string>;

// The island cycle of the shipped graph, built in code.
struct IslandGraph {
    // Declared before the states, which are constructed with it and write to it. The states and
    // the config also point at members of this object, so a copied graph would still refer to the
    // original.
    Journal journal;
    RecordingState loading{EGameState::LoadingIslandState, journal, "Loading"};
    RecordingState arriving{EGameState::ShipArrivingState, journal, "Arriving"};
    RecordingState start{EGameState::StartGame, journal, "Start"};
    RecordingState inGame{EGameState::InGame, journal, "InGame"};
    RecordingState departure{EGameState::ShipDepartureState, journal, "Departure"};
    GameStateMachineConfig config;

    IslandGraph() {
        loading.AddTransition(EGameStatesTrigger::Next, &arriving);
        arriving.AddTransition(EGameStatesTrigger::Next, &start);
        start.AddTransition(EGameStatesTrigger::Next, &inGame);
        inGame.AddTransition(EGameStatesTrigger::Departure, &departure);
        departure.AddTransition(EGameStatesTrigger::Next, &loading);
        config.SetStartState(&loading);
        // The casts give the braced list a single element type, without which the loop would not
        // compile.
        for (BaseGameState* s : {static_cast<BaseGameState*>(&loading), static_cast<BaseGameState*>(&arriving),
                                 static_cast<BaseGameState*>(&start), static_cast<BaseGameState*>(&inGame),
                                 static_cast<BaseGameState*>(&departure)})
            config.AddState(s);
    }
};

// Keeps only Info entries, in the order logged, so messages of other levels do not disturb a
// comparison of transitions.
std::vector<std::string> InfoLines(const LogCapture& log) {
    std::vector<std::string> out;
    for (auto& e : log.Entries())
        if (e.level == ELogLevel::Info) out.push_back(e.message);
    return out;
}

TEST(GameStateMachine, IslandCycleLogsEveryTransitionInOrder) {
    IslandGraph g;
    GameStateMachine machine(&g.config);
    LogCapture log;

    machine.Init();
    // Init and six triggers give seven lines. The fifth trigger returns to the loading state and
    // the sixth leaves it again, which shows that the cycle can be repeated.
    for (auto trigger : {EGameStatesTrigger::Next, EGameStatesTrigger::Next, EGameStatesTrigger::Next,
                         EGameStatesTrigger::Departure, EGameStatesTrigger::Next, EGameStatesTrigger::Next})
        machine.SetTrigger(trigger);

    EXPECT_EQ(InfoLines(log), (std::vector<std::string>{
                                  "Transition game state from None to LoadingIslandState",
                                  "Transition game state from LoadingIslandState to ShipArrivingState",
                                  "Transition game state from ShipArrivingState to StartGame",
                                  "Transition game state from StartGame to InGame",
                                  "Transition game state from InGame to ShipDepartureState",
                                  "Transition game state from ShipDepartureState to LoadingIslandState",
                                  "Transition game state from LoadingIslandState to ShipArrivingState",
                              }));
    EXPECT_TRUE(machine.StateIs(EGameState::ShipArrivingState));
    EXPECT_EQ(log.Count(ELogLevel::Warning), 0);
}

TEST(GameStateMachine, FirstEntryGetsNoneAsPrevious) {
    IslandGraph g;
    GameStateMachine machine(&g.config);
    machine.Init();
    machine.SetTrigger(EGameStatesTrigger::Next);
    // The old state exits before the new one enters. OnExit is given the type being entered and
    // OnEnter the type being left, with None when there was no state.
    EXPECT_EQ(g.journal, (Journal{"Loading.OnEnter(None)", "Loading.OnExit(ShipArrivingState)",
                                  "Arriving.OnEnter(LoadingIslandState)"}));
}

// A null start state produces one warning from Init. The trigger and the tick that follow must
// cope with having no current state, and they log nothing more.
TEST(GameStateMachine, UnsetStartStateLeavesMachineWithoutState) {
    GameStateMachineConfig config; // start state never set
    GameStateMachine machine(&config);
    LogCapture log;

    machine.Init();
    machine.SetTrigger(EGameStatesTrigger::Next);
    machine.Tick();

    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"Transition from None to null state"}));
    EXPECT_TRUE(log.Contains("Transition from None to null state", ELogLevel::Warning));
    EXPECT_EQ(machine.CurrentState(), nullptr);
    // With no current state, StateIs has to answer false for each of these values instead of
    // matching one by accident.
    for (int v = -1; v <= 10; ++v) EXPECT_FALSE(machine.StateIs(static_cast<EGameState>(v))) << v;
}

TEST(GameStateMachine, MissingConfigIsAnErrorAndTriggersAreIgnored) {
    // The cast makes this a typed null, which selects the constructor that takes a config pointer.
    GameStateMachine machine(static_cast<GameStateMachineConfig*>(nullptr));
    LogCapture log;
    machine.Init();
    machine.SetTrigger(EGameStatesTrigger::Next);
    EXPECT_TRUE(log.Contains("NO STATE MACHINE CONFIG!", ELogLevel::Error));
    // The single entry comes from Init; a trigger sent to a machine without a config adds no
    // second message.
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(machine.CurrentState(), nullptr);
}

// Transitions are searched in the order they were added: the Win entry is passed over, then the
// first Next entry is taken and the later one never reached.
TEST(GameStateMachine, FirstOfTwoEntriesForOneTriggerWins) {
    Journal journal;
    RecordingState from(EGameState::Menu, journal, "Menu");
    RecordingState first(EGameState::InGame, journal, "First");
    RecordingState second(EGameState::Win, journal, "Second");
    from.AddTransition(EGameStatesTrigger::Win, &second); // other trigger first: must be skipped
    from.AddTransition(EGameStatesTrigger::Next, &first);
    from.AddTransition(EGameStatesTrigger::Next, &second);
    GameStateMachineConfig config;
    config.SetStartState(&from);
    GameStateMachine machine(&config);

    machine.Init();
    machine.SetTrigger(EGameStatesTrigger::Next);
    EXPECT_TRUE(machine.StateIs(EGameState::InGame));
    // Compares the object as well as its type, so the very state that was linked has to be
    // current.
    EXPECT_EQ(machine.CurrentState(), &first);
}

TEST(GameStateMachine, TriggerWithoutEntryChangesAndLogsNothing) {
    IslandGraph g;
    GameStateMachine machine(&g.config);
    machine.Init();
    // Drops the entry made by Init; with the capture opened after it too, anything recorded below
    // comes from the two triggers.
    g.journal.clear();
    LogCapture log;

    machine.SetTrigger(EGameStatesTrigger::Departure);
    machine.SetTrigger(EGameStatesTrigger::ToMenu);

    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(g.journal.empty());
    EXPECT_TRUE(machine.StateIs(EGameState::LoadingIslandState));
}

TEST(GameStateMachine, StateWithoutTransitionsIgnoresEveryTrigger) {
    Journal journal;
    RecordingState lone(EGameState::Pause, journal, "Lone");
    GameStateMachineConfig config;
    config.SetStartState(&lone);
    GameStateMachine machine(&config);
    machine.Init();
    LogCapture log;
    // The trigger values have gaps, so they are listed one by one; 9 is Departure.
    for (int v : {0, 1, 2, 3, 4, 5, 6, 9}) machine.SetTrigger(static_cast<EGameStatesTrigger>(v));
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(machine.CurrentState(), &lone);
}

// The machine compares state types, not addresses. Both objects report StartGame, so the move is
// refused with a warning although the target is a different object.
TEST(GameStateMachine, SameStateTypeIsRefusedEvenForAnotherObject) {
    Journal journal;
    RecordingState start(EGameState::StartGame, journal, "Start");
    RecordingState otherStart(EGameState::StartGame, journal, "OtherStart");
    start.AddTransition(EGameStatesTrigger::Next, &otherStart);
    GameStateMachineConfig config;
    config.SetStartState(&start);
    GameStateMachine machine(&config);
    machine.Init();
    journal.clear();
    LogCapture log;

    machine.SetTrigger(EGameStatesTrigger::Next);

    // The message names the class of the state, not the label given to it here.
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"Try transition to state RecordingState but it already run"}));
    EXPECT_EQ(log.Count(ELogLevel::Warning), 1);
    EXPECT_TRUE(journal.empty()); // neither exit nor entry
    EXPECT_EQ(machine.CurrentState(), &start);
}

// A transition whose target is null still calls OnExit on the current state, with None as the next
// type, and then keeps that state. A state can therefore be exited without another being entered.
TEST(GameStateMachine, EmptyTargetExitsWithNoneAndKeepsTheState) {
    Journal journal;
    RecordingState inGame(EGameState::InGame, journal, "InGame");
    inGame.AddTransition(EGameStatesTrigger::Lose, nullptr);
    GameStateMachineConfig config;
    config.SetStartState(&inGame);
    GameStateMachine machine(&config);
    machine.Init();
    journal.clear();
    LogCapture log;

    machine.SetTrigger(EGameStatesTrigger::Lose);

    EXPECT_EQ(journal, (Journal{"InGame.OnExit(None)"}));
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"Transition from InGame to null state"}));
    EXPECT_EQ(machine.CurrentState(), &inGame);
}

// OnEnter may fire a trigger itself. For that to work the machine has to make the new state
// current before calling its OnEnter, or the nested trigger would be looked up in the old state's
// transitions.
TEST(GameStateMachine, NestedTransitionCompletesInsideOuterEnterAndLogsFirst) {
    Journal journal;
    RecordingState restart(EGameState::Restart, journal, "Restart");
    RecordingState revive(EGameState::Revive, journal, "Revive");
    RecordingState inGame(EGameState::InGame, journal, "InGame");
    restart.AddTransition(EGameStatesTrigger::Next, &revive);
    revive.AddTransition(EGameStatesTrigger::Next, &inGame);
    GameStateMachineConfig config;
    config.SetStartState(&restart);
    GameStateMachine machine(&config);
    // Two levels deep, as a restart state leading into a revive state would.
    restart.onEnter = [&] {
        machine.SetTrigger(EGameStatesTrigger::Next);
        // Marks the moment the outer OnEnter resumes, which must come after both nested
        // transitions are complete.
        journal.push_back("Restart.OnEnter returns");
    };
    revive.onEnter = [&] { machine.SetTrigger(EGameStatesTrigger::Next); };
    LogCapture log;

    machine.Init();

    EXPECT_EQ(journal, (Journal{"Restart.OnEnter(None)", "Restart.OnExit(Revive)", "Revive.OnEnter(Restart)",
                                "Revive.OnExit(InGame)", "InGame.OnEnter(Revive)", "Restart.OnEnter returns"}));
    // Each line is logged after the OnEnter it belongs to has returned, so the innermost
    // transition comes first and the log reads in reverse of the order of entry.
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{
                                  "Transition game state from Revive to InGame",
                                  "Transition game state from Restart to Revive",
                                  "Transition game state from None to Restart",
                              }));
    // The outer transitions must not set the current state again once the nested ones return, or
    // the machine would fall back to an earlier state.
    EXPECT_EQ(machine.CurrentState(), &inGame);
}

TEST(GameStateMachine, TickReachesOnlyTheCurrentState) {
    IslandGraph g;
    GameStateMachine machine(&g.config);
    machine.Tick(); // no state yet: nothing to tick
    machine.Init();
    machine.SetTrigger(EGameStatesTrigger::Next);
    g.journal.clear();
    machine.Tick();
    machine.Tick();
    // Two ticks give two entries, both from the current state; the loading state that was left
    // gets none.
    EXPECT_EQ(g.journal, (Journal{"Arriving.OnTick", "Arriving.OnTick"}));
}

// Restores the process-wide flag whatever a test does with it.
struct LoadFromLoadingScope {
    // Saves the old value before overwriting it; the initializer list runs ahead of the body.
    explicit LoadFromLoadingScope(bool value) : saved(SessionData::LoadFromLoading) { SessionData::LoadFromLoading = value; }
    // Runs on every way out of the test's scope, including the early return of a failed ASSERT.
    ~LoadFromLoadingScope() { SessionData::LoadFromLoading = saved; }
    bool saved;
};

// With the flag false, Initialize only prepares the start and the first Tick enters the start
// state.
TEST(GameStateMachine, InitializeStartsTheMachineOnTheFirstTickWithoutTheStartUpScene) {
    LoadFromLoadingScope flag(false);
    IslandGraph g;
    GameStateMachine machine(&g.config);
    LogCapture log;

    machine.Initialize();
    EXPECT_EQ(machine.CurrentState(), nullptr); // the first scene has not run its creation hooks yet
    machine.Tick();
    machine.Tick();

    // Two Tick calls give two OnTick entries, so the first call both enters the state and ticks
    // it, and the second does not enter it again.
    EXPECT_EQ(g.journal, (Journal{"Loading.OnEnter(None)", "Loading.OnTick", "Loading.OnTick"}));
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"Transition game state from None to LoadingIslandState"}));
}

// The flag is false during Initialize and turns true before the first Tick. The machine must
// therefore look at it when ticking; deciding in Initialize would enter the start state too early.
TEST(GameStateMachine, FromTheStartUpSceneOnlyInitEntersTheStartState) {
    LoadFromLoadingScope flag(false);
    IslandGraph g;
    GameStateMachine machine(&g.config);
    LogCapture log;

    machine.Initialize();
    SessionData::LoadFromLoading = true; // the start-up controller's Awake, before the first frame ends
    machine.Tick();
    EXPECT_EQ(machine.CurrentState(), nullptr);
    machine.Init(); // the game scene has loaded
    machine.Tick();

    EXPECT_EQ(g.journal, (Journal{"Loading.OnEnter(None)", "Loading.OnTick"}));
    // One Info line and no warning show that the Tick after Init did not attempt a second start,
    // which would have been refused with a warning.
    EXPECT_EQ(log.Count(ELogLevel::Info), 1);
    EXPECT_EQ(log.Count(ELogLevel::Warning), 0);
}

TEST(GameStateEnums, NamesAndValuesMatchTheLogAndContent) {
    EXPECT_STREQ(ToString(EGameState::None), "None");
    EXPECT_STREQ(ToString(EGameState::ShipDepartureState), "ShipDepartureState");
    EXPECT_STREQ(ToString(EGameState::Pause), "Pause");
    EXPECT_EQ(static_cast<int>(EGameStatesTrigger::Departure), 9);
    EXPECT_STREQ(ToString(EGameStatesTrigger::Departure), "Departure");
    // A value without a name is printed as the enum's type and its number, so an unexpected value
    // in a log can still be identified.
    EXPECT_STREQ(ToString(static_cast<EGameStatesTrigger>(7)), "EGameStatesTrigger(7)");
    EXPECT_STREQ(ToString(static_cast<EGameState>(42)), "EGameState(42)");
}

} // namespace
} // namespace game
