#pragma once
// Root component of every window template. Shows and hides through the
// window's animator ("ShowWindow" / "HideWindow" triggers) and learns that an
// animation has ended from the WindowChangeStateMachineBehaviours on its
// states; a window without an animator changes state at once.
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/ui/Event.h"
#include "game/common/EWindowType.h"
#include "game/common/IBaseWindowData.h"

namespace game {

class UIManager;

class BaseWindow : public engine::Component {
public:
    static constexpr int kShowWindowTrigger = engine::Animator::StringToHash("ShowWindow");
    static constexpr int kHideWindowTrigger = engine::Animator::StringToHash("HideWindow");

    engine::Animator* animator = nullptr; // may be absent
    float showAnimationSpeed = 1;
    float hideAnimationSpeed = 1;
    // (type, shown): raised when the show or the hide animation has ended.
    engine::Event<EWindowType, bool> OnChangeShowState;

    void DescribeFields(engine::FieldVisitor& f) override;
    void Inject(engine::Resolver& r) override;
    void Awake() final;
    void OnDestroy() final;

    virtual EWindowType WindowType() const = 0;
    virtual void VirtualAwake();
    virtual void VirtualDestroy();
    virtual void Show();
    virtual void Show(std::shared_ptr<IBaseWindowData> data);
    virtual void UpdateWindow(std::shared_ptr<IBaseWindowData> data);
    virtual void Hide();
    virtual void ProcessShowed() {}
    virtual void ProcessHided() {}

    void ProcessChangeShowState(bool isShowed);
    // The manager is going away before this window: stop reporting to it.
    void ReleaseManager() { uiManager = nullptr; }

protected:
    UIManager* uiManager = nullptr;

private:
    // One per show-state behaviour of the animator; they go with the window.
    std::vector<engine::ScopedConnection> _showStateChanges;
};

} // namespace game
