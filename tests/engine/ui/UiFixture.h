#pragma once
// A world with the UI system and one 1080 × 1920 canvas (scale 1, so canvas
// units equal pixels with y flipped), plus helpers to build rects and press.
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::test {

class UiFixture : public ::testing::Test {
protected:
    World world;
    UiSystem& ui = UiSystem::Install(world);
    Scene& scene = world.Scenes().CreateScene("Ui");
    Node* canvasNode = nullptr;
    Canvas* canvas = nullptr;

    UiFixture() {
        ui.SetScreen({1080, 1920});
        canvasNode = scene.CreateRoot("Canvas");
        canvas = canvasNode->AddComponent<Canvas>();
    }

    // A fixed-size rect whose centre sits at `center` (canvas units) inside `parent`'s bottom-left.
    Node* Box(Node* parent, const char* name, Vec2 center, Vec2 size) {
        Node* n = parent->CreateChild(name);
        n->AddComponent<RectTransform>()->Place({0, 0}, center, size);
        return n;
    }
    Node* Box(const char* name, Vec2 center, Vec2 size) { return Box(canvasNode, name, center, size); }

    Vec2 Px(Vec2 canvasPoint) const { return canvas->CanvasToScreen(canvasPoint); }
    void Down(Vec2 c, int id = 0) { ui.PointerDown(id, Px(c)); }
    void Move(Vec2 c, int id = 0) { ui.PointerMove(id, Px(c)); }
    void Up(Vec2 c, int id = 0) { ui.PointerUp(id, Px(c)); }
    void Tap(Vec2 c) {
        Down(c);
        Up(c);
    }
};

} // namespace engine::test
