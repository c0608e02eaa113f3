#pragma once
// Put on the animator state that ends a window's show animation (isShowed
// true) or its hide animation (isShowed false); tells the window when the
// animator gets there.
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/ui/Event.h"

namespace game {

class WindowChangeStateMachineBehaviour : public engine::StateMachineBehaviour {
public:
    bool isShowed = false;
    engine::Event<bool> OnShowStateChange;

    WindowChangeStateMachineBehaviour() = default;
    // Copies are made per animator from the authored prototype: the flag
    // travels, listeners do not.
    WindowChangeStateMachineBehaviour(const WindowChangeStateMachineBehaviour& other) : isShowed(other.isShowed) {}

    void DescribeFields(engine::FieldVisitor& f) override;
    void OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&) override;
};

} // namespace game
