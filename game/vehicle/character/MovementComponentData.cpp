/*
 * Freezing saves the body's constraints before overwriting them, which is what lets unfreezing
 * restore them; without a body both do nothing.
 */
#include "game/vehicle/character/MovementComponentData.h"

#include "engine/physics/Rigidbody.h"

namespace game {

void BaseMovementComponentData::FreezeRigidbody(bool value) {
    if (!Rigidbody) return;
    if (value) {
        _savedConstraints = Rigidbody->Constraints();
        Rigidbody->SetConstraints(engine::ERigidbodyConstraints::FreezeAll);
        return;
    }
    Rigidbody->SetConstraints(_savedConstraints.value_or(engine::ERigidbodyConstraints::None));
}

} // namespace game
