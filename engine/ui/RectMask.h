#pragma once
// Clips drawing and presses of the subtree to this node's rect (scroll view
// viewports): a button scrolled out of sight cannot be pressed.
#include "engine/scene/Component.h"

namespace engine {

class RectMask : public Component {};

} // namespace engine
