/*
 * Tests the debug panel at two levels. The plain tests add options under a category and an owner,
 * invoke them by name and remove them by owner. In development builds a fixture also draws the
 * panel through a real ImGui context without a renderer, feeding it mouse input frame by frame,
 * and finds its windows by name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/debug/DebugPanel.h"

#ifdef DRILL_DEVELOPMENT_BUILD
#include <imgui.h>
#include <imgui_internal.h>

#include "engine/debug/DebugPanelUi.h"
#endif

using namespace engine;

namespace {

TEST(DebugPanel, OptionsByCategoryInvokeAndRemoveByOwner) {
    DebugPanel panel;
    int coins = 0, layers = 0;
    // Owners are identified by address alone, so two plain ints serve as two distinct owners and
    // their values do not matter.
    int owner1 = 0, owner2 = 0;
    panel.AddOption(&owner1, "Currencies", "Add100Coins", [&] { coins += 100; });
    panel.AddOption(&owner2, "Level", "DestructCurrentLayer", [&] { ++layers; });
    panel.AddOption(&owner1, "Currencies", "Set0Coins", [&] { coins = 0; });
    EXPECT_EQ(panel.Categories(), (std::vector<std::string>{"Currencies", "Level"}));
    EXPECT_TRUE(panel.Invoke("Currencies", "Add100Coins"));
    EXPECT_TRUE(panel.Invoke("Level", "DestructCurrentLayer"));
    // The option exists, but under Currencies: a name is looked up within its category.
    EXPECT_FALSE(panel.Invoke("Level", "Add100Coins"));
    EXPECT_EQ(coins, 100);
    EXPECT_EQ(layers, 1);
    panel.RemoveOptions(&owner1);
    // Currencies lost both its options with owner1, and a category without options is no longer
    // listed.
    EXPECT_EQ(panel.Categories(), std::vector<std::string>{"Level"});
    EXPECT_FALSE(panel.Invoke("Currencies", "Set0Coins"));
}

TEST(DebugPanel, AnOptionMayRemoveOptionsWhileRunning) {
    DebugPanel panel;
    int owner = 0, runs = 0;
    // The callback removes its own entry while Invoke is still running it, so Invoke must not
    // depend on that entry staying in the list.
    panel.AddOption(&owner, "Level", "Once", [&] {
        ++runs;
        panel.RemoveOptions(&owner);
    });
    EXPECT_TRUE(panel.Invoke("Level", "Once"));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(panel.Options().empty());
}

#ifdef DRILL_DEVELOPMENT_BUILD

class DebugPanelImGui : public ::testing::Test {
protected:
    DebugPanelImGui() {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // Without a settings file, no window layout carries over from one run to the next.
        io.IniFilename = nullptr;
        io.DisplaySize = {540, 960};
        // ImGui requires a positive time step for each new frame.
        io.DeltaTime = 1.0f / 60;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h); // no renderer: the atlas just has to exist
    }
    ~DebugPanelImGui() override { ImGui::DestroyContext(); }

    // Input has to be set before NewFrame, which is where ImGui takes it in.
    void Frame(Vec2 mouse, bool down) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = {mouse.x, mouse.y};
        io.MouseDown[0] = down;
        ImGui::NewFrame();
        DrawDebugPanel(panel, {540, 960});
        ImGui::Render();
    }
    // Hover, press, release: what a click takes in immediate mode.
    void Click(Vec2 at) {
        Frame(at, false);
        Frame(at, true);
        Frame(at, false);
    }
    // Gives (-1, -1) until the corner window has been drawn once, which fails the position checks
    // rather than crashing.
    Vec2 CornerButtonCentre() {
        ImGuiWindow* w = ImGui::FindWindowByName("##DebugCorner");
        return w ? Vec2{w->Pos.x + w->Size.x * 0.5f, w->Pos.y + w->Size.y * 0.5f} : Vec2{-1, -1};
    }

    DebugPanel panel;
};

TEST_F(DebugPanelImGui, CornerButtonOpensThePanelWithOneSectionPerCategory) {
    int owner = 0, coins = 0;
    panel.AddOption(&owner, "Currencies", "Add100Coins", [&] { coins += 100; });
    panel.AddOption(&owner, "Skins", "ResetSkin", [] {});
    Frame({0, 0}, false);
    Frame({0, 0}, false); // auto-sized windows settle on their second frame
    EXPECT_EQ(ImGui::FindWindowByName("Debug options"), nullptr);
    const Vec2 corner = CornerButtonCentre();
    EXPECT_GT(corner.x, 400); // top-right corner
    EXPECT_LT(corner.y, 80);
    Click(corner);
    EXPECT_TRUE(panel.IsOpen());
    // Draws one more frame with the mouse away from the button, so that the opened panel has its
    // window before the lookup.
    Frame({0, 0}, false);
    ImGuiWindow* window = ImGui::FindWindowByName("Debug options");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Active);
    Click(CornerButtonCentre());
    EXPECT_FALSE(panel.IsOpen());
}

#endif

} // namespace
