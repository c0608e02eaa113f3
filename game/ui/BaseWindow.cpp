/*
 * A show or hide sets the animator speed and fires a trigger; the state behaviours connected in
 * Awake later report the end to ProcessChangeShowState, which runs the window's own hook and then
 * raises OnChangeShowState. Without an animator, both reach that step inside the call itself.
 */
#include "game/ui/BaseWindow.h"

#include "engine/content/FieldVisitor.h"
#include "engine/di/Resolver.h"
#include "game/ui/UIManager.h"
#include "game/ui/WindowChangeStateMachineBehaviour.h"

namespace game {

void BaseWindow::DescribeFields(engine::FieldVisitor& f) {
    f("animator", animator);
    f("showAnimationSpeed", showAnimationSpeed);
    f("hideAnimationSpeed", hideAnimationSpeed);
}

void BaseWindow::Inject(engine::Resolver& r) { uiManager = r.TryResolve<UIManager>(); }

void BaseWindow::Awake() { VirtualAwake(); }

void BaseWindow::VirtualAwake() {
    if (!animator) return;
    for (auto* b : animator->GetBehaviours<WindowChangeStateMachineBehaviour>())
        _showStateChanges.push_back(b->OnShowStateChange.Connect(this, &BaseWindow::ProcessChangeShowState));
}

void BaseWindow::VirtualDestroy() {}

void BaseWindow::OnDestroy() {
    // Here, not in VirtualDestroy: an override that forgets to chain must not
    // leave the behaviours calling into a window on its way out.
    _showStateChanges.clear();
    if (uiManager) uiManager->ForgetWindow(*this);
}

void BaseWindow::Show() {
    if (!animator) {
        ProcessChangeShowState(true);
        return;
    }
    animator->SetSpeed(showAnimationSpeed);
    animator->SetTrigger(kShowWindowTrigger);
}

void BaseWindow::Show(std::shared_ptr<IBaseWindowData>) { Show(); }

void BaseWindow::UpdateWindow(std::shared_ptr<IBaseWindowData>) {}

void BaseWindow::Hide() {
    if (!animator) {
        ProcessChangeShowState(false);
        return;
    }
    animator->SetSpeed(hideAnimationSpeed);
    animator->SetTrigger(kHideWindowTrigger);
}

void BaseWindow::ProcessChangeShowState(bool isShowed) {
    // Show and Hide each set the speed for their own animation, so it returns to 1 once either has
    // ended.
    if (animator) animator->SetSpeed(1);
    if (isShowed) ProcessShowed();
    else ProcessHided();
    // Raised last: after a hide, UIManager's listener destroys this window's node, so nothing here
    // may touch the window afterwards.
    OnChangeShowState.Invoke(WindowType(), isShowed);
}

} // namespace game
