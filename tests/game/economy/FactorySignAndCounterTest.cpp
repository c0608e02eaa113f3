// The factory's price sign over the hopper.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/buildings/BuildingLabelAnchor.h"
#include "tests/game/economy/FactoryFixture.h"

namespace game::factory_test {
namespace {

class FactorySignTest : public FactoryFixture {
protected:
    FactorySignTest() {
        world.AddSystem(std::make_unique<engine::CameraBrain>(), engine::system_order::Cameras);
        engine::Node* cam = island->CreateChild("Camera");
        cam->SetPosition({0, 0, -10}); // looking along +z at the origin
        camera = cam->AddComponent<engine::Camera>();
        camera->SetViewportSize({540, 960});
    }

    // A canvas of the reference size 1080 x 1920 on a 540 x 960 screen, with
    // a label the anchor keeps over `point`.
    engine::RectTransform& Sign(engine::Node& point) {
        engine::Node* node = island->CreateChild("Sign");
        node->SetActive(false);
        auto* canvas = node->AddComponent<engine::Canvas>();
        canvas->SetScreen({540, 960});
        node->AddComponent<engine::RectTransform>();
        auto* label = node->CreateChild("Panel")->AddComponent<engine::RectTransform>();
        auto* anchor = node->AddComponent<BuildingLabelAnchor>();
        anchor->anchor = &point;
        anchor->label = label;
        anchor->screenOffset = {0, 20};
        node->SetActive(true);
        return *label;
    }

    engine::Camera* camera = nullptr;
};

TEST_F(FactorySignTest, LabelSitsOverTheAnchorPointAndHidesBehindTheCamera) {
    engine::Node* point = island->CreateChild("SignPoint");
    engine::RectTransform& label = Sign(*point);
    Frame();
    // The origin projects to the screen's centre: canvas (540, 960), plus the offset.
    EXPECT_NEAR(label.anchoredPosition.x, 540.0f, 0.5f);
    EXPECT_NEAR(label.anchoredPosition.y, 980.0f, 0.5f);
    EXPECT_EQ(label.anchorMin, engine::Vec2(0, 0));

    point->SetPosition({0, 0, -20});
    Frame();
    EXPECT_FALSE(label.GetNode().ActiveSelf());
    point->SetPosition({0, 0, 0});
    Frame();
    EXPECT_TRUE(label.GetNode().ActiveSelf());
}

// A label kept clear of the HUD's band at the top of the screen hides while
// any of it would reach in, and shows again once it is below; a label without
// a clearance stays wherever its point is.
TEST_F(FactorySignTest, LabelHidesWhileItWouldReachUnderTheHudsTopBand) {
    engine::Node* point = island->CreateChild("SignPoint");
    engine::RectTransform& label = Sign(*point);
    auto* anchor = label.GetNode().Parent()->GetComponent<BuildingLabelAnchor>();
    label.pivot = {0.5f, 0};
    label.sizeDelta = {260, 80};
    anchor->topClearance = 300;
    // On a 1920 canvas whose safe area is the whole screen the band starts at
    // 1620; the label is 80 tall, so its bottom may rise to 1540.
    struct Case {
        float canvasY; // where the label's bottom lands
        bool shown;
    };
    const Case cases[] = {{980, true}, {1500, true}, {1560, false}, {1900, false}, {1200, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.canvasY);
        // Move the point until its label's bottom lands at canvasY: the sign's
        // offset is 20, the centre of the screen is 960.
        const float ndc = (c.canvasY - 20 - 960) / 960;
        const float tanHalf = std::tan(glm::radians(camera->fieldOfView * 0.5f));
        point->SetPosition({0, ndc * tanHalf * 10, 0});
        Frame();
        EXPECT_NEAR(label.anchoredPosition.y, c.canvasY, 2.0f);
        EXPECT_EQ(label.GetNode().ActiveSelf(), c.shown);
    }
    anchor->topClearance = 0;
    point->SetPosition({0, 0.95f * std::tan(glm::radians(camera->fieldOfView * 0.5f)) * 10, 0});
    Frame();
    EXPECT_TRUE(label.GetNode().ActiveSelf()) << "no clearance: shown right up to the top";
}

} // namespace
} // namespace game::factory_test
