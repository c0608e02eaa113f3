/*
 * Passes the authored isShowed flag to the OnShowStateChange listeners whenever the animator
 * enters the state holding this behaviour.
 */
#include "game/ui/WindowChangeStateMachineBehaviour.h"

#include "engine/content/FieldVisitor.h"

namespace game {

void WindowChangeStateMachineBehaviour::DescribeFields(engine::FieldVisitor& f) { f("isShowed", isShowed); }

void WindowChangeStateMachineBehaviour::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&) {
    OnShowStateChange.Invoke(isShowed);
}

} // namespace game
