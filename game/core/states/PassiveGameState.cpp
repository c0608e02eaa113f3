/*
 * Adds the authored stateType to the fields BaseGameState describes.
 */
#include "game/core/states/PassiveGameState.h"

namespace game {

void PassiveGameState::DescribeFields(engine::FieldVisitor& f) {
    BaseGameState::DescribeFields(f);
    f("stateType", stateType);
}

} // namespace game
