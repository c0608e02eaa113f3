#pragma once
// The debug panel's widgets, drawn into the current ImGui frame: a small
// corner button that opens and closes the panel, and the panel itself with a
// collapsible section per category and a button per option. Needs no
// platform backend, so tests can drive it headless.
#include "engine/core/Math.h"

namespace engine {

class DebugPanel;

// Call between ImGui::NewFrame and ImGui::Render; `display` in pixels.
void DrawDebugPanel(DebugPanel& panel, Vec2 display);

} // namespace engine
