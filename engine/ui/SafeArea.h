#pragma once
// Shrinks a full-canvas child to the window's safe area (notches, rounded
// corners, home bars) so HUD elements stay reachable. Applied with the layout
// pass, before the children's own layout.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class SafeArea : public LayoutGroup {
public:
    void Rebuild() override;
};

} // namespace engine
