/*
 * Loads the shipped state graph from content and checks it in two ways. The first compares its
 * states and transitions one by one with an expected cycle. The second installs a machine from it
 * into a container, fires triggers and compares the logged transitions. A last test leaves the
 * config out and expects the machine to be bound anyway and to report the problem when started.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/content/AssetCatalogue.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "game/core/CoreRegistration.h"
#include "game/core/states/BaseGameState.h"
#include "game/core/states/GameStateMachine.h"
#include "game/core/states/GameStateMachineConfig.h"
#include "game/core/states/GameStateMachineInstaller.h"

namespace game {
namespace {

// The shipped graph, read from content the way the game reads it.
class ShippedGraph : public ::testing::Test {
protected:
    // The asset types are registered before the scan. A failed lookup leaves config null and its
    // reason in error, which the tests print through their first assertion.
    ShippedGraph() : catalogue(registry) {
        engine::RegisterEngineTypes(registry);
        RegisterCoreTypes(registry);
        catalogue.Scan(DRILL_CONTENT_DIR);
        config = catalogue.TryGet<GameStateMachineConfig>("game-states", &error);
    }

    engine::ComponentRegistry registry;
    engine::AssetCatalogue catalogue;
    GameStateMachineConfig* config = nullptr;
    std::string error;
};

TEST_F(ShippedGraph, HoldsExactlyTheIslandCycle) {
    ASSERT_NE(config, nullptr) << error;
    ASSERT_NE(config->StartState(), nullptr);
    EXPECT_EQ(config->StartState()->StateType(), EGameState::LoadingIslandState);

    struct Edge {
        EGameState from;
        EGameStatesTrigger trigger;
        EGameState to;
    };
    // Rows must follow the order in which the config lists its states, because the loop below
    // compares them by position.
    const std::vector<Edge> expected = {
        {EGameState::LoadingIslandState, EGameStatesTrigger::Next, EGameState::ShipArrivingState},
        {EGameState::ShipArrivingState, EGameStatesTrigger::Next, EGameState::StartGame},
        {EGameState::StartGame, EGameStatesTrigger::Next, EGameState::InGame},
        {EGameState::InGame, EGameStatesTrigger::Departure, EGameState::ShipDepartureState},
        {EGameState::ShipDepartureState, EGameStatesTrigger::Next, EGameState::LoadingIslandState},
    };
    std::vector<BaseGameState*> states = config->States();
    // Fatal, because a longer state list would make the loop index past the end of expected.
    ASSERT_EQ(states.size(), expected.size());
    for (size_t i = 0; i < states.size(); ++i) {
        // Adds the state's key to any failure in this iteration, so the message shows which state
        // is wrong.
        SCOPED_TRACE(states[i]->Key());
        EXPECT_EQ(states[i]->StateType(), expected[i].from);
        // An extra edge fails here as well as a missing one. The check is fatal because the next
        // line reads element 0.
        ASSERT_EQ(states[i]->Transitions().size(), 1u);
        const GameStateTransition& t = states[i]->Transitions()[0];
        EXPECT_EQ(t.trigger, expected[i].trigger);
        ASSERT_NE(t.Target(), nullptr);
        EXPECT_EQ(t.Target()->StateType(), expected[i].to);
    }
}

TEST_F(ShippedGraph, InstalledMachineRunsTheCycleWithItsLogLines) {
    ASSERT_NE(config, nullptr) << error;
    GameStateMachineInstaller installer;
    installer.gameStateMachineConfig.asset = config;
    engine::Container container;
    installer.InstallBindings(container);
    container.FinishInstallation();
    auto& machine = container.Resolve<GameStateMachine>();
    // The interface and the concrete type must resolve to the same object; two machines would each
    // keep a current state of their own.
    EXPECT_EQ(&container.Resolve<IGameStateMachine>(), static_cast<IGameStateMachine*>(&machine));
    // Opened before Init, so that the transition out of None is captured too.
    engine::LogCapture log;

    machine.Init();
    // The first two triggers lead to StartGame, the Departure is ignored there, and the next Next
    // enters InGame. The last three Next triggers do nothing, since InGame leaves only on
    // Departure.
    for (auto trigger : {EGameStatesTrigger::Next, EGameStatesTrigger::Next, EGameStatesTrigger::Departure,
                         EGameStatesTrigger::Next, EGameStatesTrigger::Next, EGameStatesTrigger::Next,
                         EGameStatesTrigger::Next})
        machine.SetTrigger(trigger);

    // The states themselves find nothing to work on in a bare container (no
    // loader, ship or level controller) and say so; the graph is what is checked.
    std::vector<std::string> transitions;
    // Keeps only the transition lines, because the states write messages of their own to the same
    // log.
    for (const std::string& m : log.Messages())
        if (m.starts_with("Transition game state")) transitions.push_back(m);
    EXPECT_EQ(transitions, (std::vector<std::string>{
                                  "Transition game state from None to LoadingIslandState",
                                  "Transition game state from LoadingIslandState to ShipArrivingState",
                                  "Transition game state from ShipArrivingState to StartGame",
                                  // Departure from StartGame has no edge: ignored, the next Next plays on
                                  "Transition game state from StartGame to InGame",
                              }));
    EXPECT_TRUE(machine.StateIs(EGameState::InGame));
}

// Installing and resolving succeed without a config; the error appears only when Init is called.
TEST_F(ShippedGraph, MissingConfigStillBindsTheMachineWhichReportsIt) {
    GameStateMachineInstaller installer; // no config authored
    engine::Container container;
    installer.InstallBindings(container);
    container.FinishInstallation();
    engine::LogCapture log;
    container.Resolve<GameStateMachine>().Init();
    EXPECT_TRUE(log.Contains("NO STATE MACHINE CONFIG!", engine::ELogLevel::Error));
}

} // namespace
} // namespace game
