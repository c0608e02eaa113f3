#pragma once
// One outgoing edge of an authored state: on `trigger`, go to `state`.
#include "engine/content/FieldVisitor.h"
#include "game/core/states/EGameStatesTrigger.h"

namespace game {

class BaseGameState;

struct GameStateTransition {
    EGameStatesTrigger trigger = EGameStatesTrigger::Next;
    // Empty in bad data; the machine then warns instead of entering anything.
    engine::AssetRef<BaseGameState> state;

    // States are shared, mutable run-time objects owned by the catalogue; the
    // reference type is read-only only because most assets are.
    BaseGameState* Target() const { return const_cast<BaseGameState*>(state.get()); }

    void DescribeFields(engine::FieldVisitor& f) {
        f("trigger", trigger);
        f("state", state);
    }
};

} // namespace game
