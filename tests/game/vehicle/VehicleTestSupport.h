#pragma once
// Shared pieces of the vehicle tests: an input controller driven by the test,
// and a small world with physics, tweens and one scene.
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "game/vehicle/input/IInputController.h"

namespace game::vehicle_test {

inline constexpr float kFrame = 1.0f / 60.0f;

// Events are raised by the test; Direction2D is whatever was last set.
struct ScriptedInput : IInputController {
    engine::Vec2 direction{0, 0};
    bool active = true;
    engine::Event<engine::Vec2> held;
    engine::Event<> touchStart;
    engine::Event<> touchEnd;

    engine::Vec2 Direction2D() const override { return direction; }
    void SetActive(bool isActive) override { active = isActive; }
    engine::Event<engine::Vec2>& OnHeld() override { return held; }
    engine::Event<>& OnTouchStart() override { return touchStart; }
    engine::Event<>& OnTouchEnd() override { return touchEnd; }

    void Down() { touchStart.Invoke(); }
    void Hold(engine::Vec2 d) {
        direction = d;
        held.Invoke(d);
    }
    void Up() {
        direction = {0, 0};
        touchEnd.Invoke();
    }
};

struct MotionWorld {
    engine::World world;
    engine::PhysicsWorld* physics = nullptr;
    engine::TweenSystem* tweens = nullptr;
    engine::Scene* scene = nullptr;

    MotionWorld() {
        physics = &world.AddSystem(std::make_unique<engine::PhysicsWorld>(), engine::system_order::Physics);
        tweens = &engine::TweenSystem::Of(world);
        scene = &world.Scenes().CreateScene("Vehicle");
    }
    ~MotionWorld() { world.Shutdown(); }

    // A dynamic 1x1x1 body on layer 0, its origin at its bottom face.
    engine::Rigidbody* Body(const engine::Vec3& position, bool gravity = true) {
        engine::Node* n = scene->CreateRoot("Body");
        n->SetPosition(position);
        auto* c = n->AddComponent<engine::BoxCollider>();
        c->SetSize(engine::Vec3{1, 1, 1});
        c->SetCenter(engine::Vec3{0, 0.5f, 0});
        auto* rb = n->AddComponent<engine::Rigidbody>();
        rb->SetUseGravity(gravity);
        rb->SetConstraints(engine::ERigidbodyConstraints::FreezeRotation);
        return rb;
    }
    // A static floor on layer 8 whose top face is at `topY`.
    engine::Node* Ground(float topY) {
        engine::Node* n = scene->CreateRoot("Ground");
        n->SetLayer(8);
        n->SetPosition(engine::Vec3{0, topY - 0.5f, 0});
        n->AddComponent<engine::BoxCollider>()->SetSize(engine::Vec3{40, 1, 40});
        return n;
    }
    void Frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) world.Frame(dt);
    }
};

inline float AngleDegrees(const engine::Quat& a, const engine::Quat& b) {
    const float d = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return glm::degrees(2.0f * std::acos(std::min(1.0f, d)));
}

} // namespace game::vehicle_test
