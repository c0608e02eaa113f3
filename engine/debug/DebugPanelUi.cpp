/*
 * Draws the corner button on each call and, while the panel is open, a window rebuilt from the
 * panel's current options. The corner button and the window's close box both write back to the
 * DebugPanel, which holds the open state between frames.
 */
#include "engine/debug/DebugPanelUi.h"

#include <imgui.h>

#include <string>

#include "engine/debug/DebugPanel.h"

namespace engine {

void DrawDebugPanel(DebugPanel& panel, Vec2 display) {
    // The corner button is big enough for a thumb on a phone-sized window.
    ImGui::SetNextWindowPos({display.x - 8, 8}, ImGuiCond_Always, {1, 0});
    ImGui::SetNextWindowBgAlpha(0.35f);
    const ImGuiWindowFlags cornerFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                         ImGuiWindowFlags_NoMove;
    if (ImGui::Begin("##DebugCorner", nullptr, cornerFlags)) {
        if (ImGui::Button(panel.IsOpen() ? "Close debug" : "Debug", {0, 36})) panel.Toggle();
    }
    ImGui::End();

    // Read after the corner button, so a press opens or closes the panel within the same frame.
    if (!panel.IsOpen()) return;
    ImGui::SetNextWindowPos({8, 56}, ImGuiCond_FirstUseEver);
    // Only a starting size: a 1000 by 500 display gives 700 by 300, and later resizing by the user
    // is kept.
    ImGui::SetNextWindowSize({display.x * 0.7f, display.y * 0.6f}, ImGuiCond_FirstUseEver);
    bool open = true;
    if (ImGui::Begin("Debug options", &open, ImGuiWindowFlags_NoSavedSettings)) {
        const auto categories = panel.Categories();
        if (categories.empty()) ImGui::TextUnformatted("No options registered.");
        for (const std::string& category : categories) {
            if (!ImGui::CollapsingHeader(category.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
            // Puts the category on the ID stack, so equal option names in two categories get
            // different widget IDs.
            ImGui::PushID(category.c_str());
            // Copy the names first: a pressed option may add or remove options.
            std::vector<std::string> names;
            for (auto& o : panel.Options())
                if (o.category == category) names.push_back(o.name);
            for (const std::string& name : names)
                if (ImGui::Button(name.c_str(), {-1, 0})) panel.Invoke(category, name);
            ImGui::PopID();
        }
    }
    ImGui::End();
    if (!open) panel.SetOpen(false);
}

} // namespace engine
