#pragma once
// The island cycle's first step: the island of the saved current index loads
// (the previous one unloads) and its level data goes to the level controller,
// which fires Next. A failed load is reported once, in the log and on the
// loading window, and the machine stays here.
#include <string>

#include "engine/tasks/Task.h"
#include "game/core/states/BaseGameState.h"

namespace game {

class LoadingIslandState : public BaseGameState {
public:
    // The loading window's text when an island cannot be loaded.
    static constexpr const char* kLoadFailedText = "Could not load the island";

    EGameState StateType() const override { return EGameState::LoadingIslandState; }
    void OnEnter(EGameState previousState) override;
    void OnTick() override {}
    void OnExit(EGameState nextState) override {}

private:
    engine::Task<> LoadIsland();
    void ReportLoadFailed(int32_t islandIndex, const std::string& sceneKey, const std::string& reason);
};

} // namespace game
