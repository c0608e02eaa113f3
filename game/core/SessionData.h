#pragma once
// Facts about this run of the program, not saved.
namespace game {

struct SessionData {
    // Set by the start-up scene: the game scene was reached through loading, so
    // the state machine waits to be started instead of starting itself.
    static inline bool LoadFromLoading = false;
};

} // namespace game
