#pragma once
// A world with physics and one loaded scene, plus helpers to build bodies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace physics_test {

using namespace engine;

inline constexpr int kGroundLayer = 8;
inline constexpr int kPlatformTriggerLayer = 6;

// Records trigger callbacks as "<tag> enter <other node>".
struct TriggerLog : Component {
    std::vector<std::string>* log;
    std::string tag;
    TriggerLog(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
    void OnTriggerEnter(Collider& o) override { log->push_back(tag + " enter " + o.GetNode().Name()); }
    void OnTriggerStay(Collider& o) override { log->push_back(tag + " stay " + o.GetNode().Name()); }
    void OnTriggerExit(Collider& o) override { log->push_back(tag + " exit " + o.GetNode().Name()); }
};

// Usable on its own (several independent worlds in one test) or as a fixture.
struct PhysicsScene {
    // Declared before the world: teardown still delivers exits into it.
    std::vector<std::string> log;
    World world;
    PhysicsWorld* physics = nullptr;
    Scene* scene = nullptr;

    PhysicsScene() {
        physics = &world.AddSystem(std::make_unique<PhysicsWorld>(), system_order::Physics);
        scene = &world.Scenes().CreateScene("Physics");
    }

    // One frame of exactly one fixed step.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) world.Frame(Time::kFixedStep);
    }

    Node* Box(const std::string& name, const Vec3& pos, const Vec3& size = Vec3{1}, int layer = 0,
              bool trigger = false, Node* parent = nullptr) {
        Node* n = parent ? parent->CreateChild(name) : scene->CreateRoot(name);
        n->SetLayer(layer);
        n->SetPosition(pos);
        auto* c = n->AddComponent<BoxCollider>();
        c->SetSize(size);
        c->SetIsTrigger(trigger);
        return n;
    }
    Node* Ground(float topY = 0, int layer = kGroundLayer) {
        return Box("Ground", {0, topY - 0.5f, 0}, {40, 1, 40}, layer);
    }
    Node* Sphere(const std::string& name, const Vec3& pos, float radius = 0.5f, int layer = 0, bool trigger = false) {
        Node* n = scene->CreateRoot(name);
        n->SetLayer(layer);
        n->SetPosition(pos);
        auto* c = n->AddComponent<SphereCollider>();
        c->SetRadius(radius);
        c->SetIsTrigger(trigger);
        return n;
    }
    static Rigidbody* AddBody(Node* n, bool kinematic = false) {
        auto* rb = n->AddComponent<Rigidbody>();
        rb->SetIsKinematic(kinematic);
        return rb;
    }
};

class PhysicsTest : public ::testing::Test, public PhysicsScene {};

} // namespace physics_test
