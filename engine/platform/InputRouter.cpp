/*
 * Replays the frame's recorded pointer events into the UI in order, then hands over a single
 * direction; a world without a UI drops the input.
 */
#include "engine/platform/InputRouter.h"

#include "engine/platform/InputState.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void DeliverInput(const InputState& input, World& world) {
    UiSystem* ui = world.FindSystem<UiSystem>();
    if (!ui) return;
    const IVec2 s = input.ScreenSize();
    // Set before the events, since their positions are pixels of this screen.
    if (ui->ScreenSize() != Vec2(s)) ui->SetScreen(Vec2(s));
    bool cancelled = false;
    for (const PointerInputEvent& e : input.Events()) {
        switch (e.phase) {
        case EPointerPhase::Down: ui->PointerDown(e.id, e.position); break;
        case EPointerPhase::Move: ui->PointerMove(e.id, e.position); break;
        case EPointerPhase::Up: ui->PointerUp(e.id, e.position); break;
        case EPointerPhase::Cancel: cancelled = true; break;
        }
    }
    // The call takes no pointer id, so several cancels collapse into one.
    if (cancelled) ui->CancelPointers();
    // Keys and the stick drive the same direction; the stronger one wins.
    const Vec2 keys = input.KeyboardAxis();
    const Vec2 stick = input.LeftStick();
    // A stick at (0.3, 0) loses to a held key's (1, 0); a tie goes to the keys.
    ui->SetAxisInput(glm::length(stick) > glm::length(keys) ? stick : keys);
}

} // namespace engine
