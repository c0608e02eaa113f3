#pragma once
// A sub-panel of a window; the window shows and hides its widgets with itself.
#include "engine/scene/Component.h"

namespace game {

class BaseWidget : public engine::Component {
public:
    virtual void Show() {}
    virtual void Hide() {}
};

} // namespace game
