/*
 * Drives a World through HeadlessApplication with a fixed time step and scripted input, then reads
 * the outcome back from the UI, the renderer and the clock. Rumble calls are checked through the
 * counts and last values the application keeps.
 */
#include <gtest/gtest.h>

#include "engine/platform/HeadlessApplication.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

TEST(HeadlessApplication, FixedFramesScriptedInputReachesTheUi) {
    World world;
    UiSystem& ui = UiSystem::Install(world);
    auto& rs = world.AddSystem(std::make_unique<RenderSystem>(), system_order::Renderer);
    HeadlessApplication app(world, 0.02f, {540, 960});
    app.Input().KeyDown(EKey::Left);
    app.Step();
    EXPECT_EQ(ui.ScreenSize(), Vec2(540, 960));
    EXPECT_EQ(ui.AxisInput(), Vec2(-1, 0));
    EXPECT_EQ(rs.ViewportSize(), IVec2(540, 960));
    app.RunFor(1.0f);
    // One Step plus 1.0 / 0.02 = 50 frames from RunFor make 51, and 51 * 0.02 = 1.02 seconds.
    EXPECT_EQ(world.GetTime().FrameCount(), 51u);
    EXPECT_NEAR(world.GetTime().UnscaledTime(), 1.02, 1e-4);
    EXPECT_TRUE(app.Input().Events().empty()); // consumed by the frame
}

TEST(HeadlessApplication, RumbleIsRecordedNotPlayed) {
    World world;
    HeadlessApplication app(world);
    IRumble& rumble = app;
    rumble.Rumble(0.5f, 0.5f, 40);
    rumble.StopRumble();
    EXPECT_EQ(app.RumbleCount(), 1);
    EXPECT_EQ(app.StopCount(), 1);
    // The strength and duration outlast the StopRumble call above.
    EXPECT_FLOAT_EQ(app.LastRumbleStrength(), 0.5f);
    EXPECT_EQ(app.LastRumbleDurationMs(), 40u);
}
