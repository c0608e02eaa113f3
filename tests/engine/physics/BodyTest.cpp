#include <functional>

#include "engine/physics/PhysicsSettings.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace physics_test;

TEST_F(PhysicsTest, BodyFallsUnderGravityAndRestsOnTheGround) {
    Ground(0);
    Node* crate = Box("Crate", {0, 5, 0});
    Rigidbody* rb = AddBody(crate);
    Step(10);
    EXPECT_LT(crate->Position().y, 5.0f);
    EXPECT_LT(rb->Velocity().y, -1.0f);
    Step(150);
    EXPECT_NEAR(crate->Position().y, 0.5f, 0.01f);
    EXPECT_NEAR(glm::length(rb->Velocity()), 0.0f, 0.05f);
}

TEST_F(PhysicsTest, SphereAndCapsuleRestOnTheirShapes) {
    Ground(0);
    Node* ball = Sphere("Ball", {0, 3, 0}, 0.25f);
    AddBody(ball)->SetConstraints(ERigidbodyConstraints::FreezeRotation);
    Node* figure = scene->CreateRoot("Figure");
    figure->SetPosition({3, 3, 0});
    auto* capsule = figure->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.8f);
    AddBody(figure)->SetConstraints(ERigidbodyConstraints::FreezeRotation);
    Step(150);
    EXPECT_NEAR(ball->Position().y, 0.25f, 0.01f);
    EXPECT_NEAR(figure->Position().y, 0.9f, 0.01f);
}

// Sphere and box meet whichever is the body: a box dropped on a ball held in
// place rests on top of it, and a ball dropped on a turned box rolls off.
TEST_F(PhysicsTest, BoxesAndSpheresRestOnOneAnotherWhicheverIsTheBody) {
    Ground(0);
    Sphere("Dome", {0, 1, 0}, 1.0f);
    Node* crate = Box("Crate", {0, 4, 0}, Vec3{0.5f});
    AddBody(crate)->SetConstraints(ERigidbodyConstraints::FreezeRotation);
    Node* ramp = Box("Ramp", {6, 1, 0}, {4, 0.2f, 2});
    ramp->SetRotation(math::Euler({0, 0, 30}));
    Node* ball = Sphere("Ball", {6, 3, 0}, 0.25f);
    AddBody(ball);
    Step(200);
    EXPECT_NEAR(crate->Position().y, 2.25f, 0.02f);
    EXPECT_NEAR(ball->Position().y, 0.25f, 0.02f) << "rolled down the ramp to the ground";
    EXPECT_LT(ball->Position().x, 4.0f);
}

TEST_F(PhysicsTest, WithoutGravityABodyKeepsItsVelocity) {
    Node* n = Sphere("Drifter", {0, 0, 0});
    Rigidbody* rb = AddBody(n);
    rb->SetUseGravity(false);
    rb->SetVelocity({2, 0, 0});
    Step(50);
    EXPECT_NEAR(n->Position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(n->Position().y, 0.0f, 1e-5f);
    EXPECT_NEAR(rb->Velocity().x, 2.0f, 1e-4f);
}

TEST_F(PhysicsTest, KinematicMovePositionArrivesAtTheNextStepAndPushesDynamics) {
    Ground(0);
    Node* pusher = Box("Pusher", {0, 0.5f, 0});
    Rigidbody* k = AddBody(pusher, true);
    Node* crate = Box("Crate", {1.2f, 0.5f, 0});
    AddBody(crate);
    Step(5);
    k->MovePosition({0.1f, 0.5f, 0});
    EXPECT_NEAR(pusher->Position().x, 0.0f, 1e-6f); // not before the step
    Step();
    EXPECT_NEAR(pusher->Position().x, 0.1f, 1e-6f);
    for (int i = 2; i <= 20; ++i) {
        k->MovePosition({0.1f * float(i), 0.5f, 0});
        Step();
    }
    EXPECT_NEAR(pusher->Position().x, 2.0f, 1e-5f);
    EXPECT_GT(crate->Position().x, 2.45f); // pushed ahead of the pusher's face at 2.5
    k->MoveRotation(math::Euler(0, 90, 0));
    Step();
    EXPECT_NEAR(glm::abs(glm::dot(pusher->Rotation(), math::Euler(0, 90, 0))), 1.0f, 1e-5f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsParent) {
    Node* trunk = scene->CreateRoot("Trunk");
    Node* item = Box("Item", {0, 0, 0}, Vec3{0.5f}, 0, false, trunk);
    AddBody(item, true);
    trunk->SetPosition({10, 0, 0});
    Step();
    auto hit = physics->Raycast({10, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->collider->GetNode(), item);
    EXPECT_NEAR(item->Position().x, 10.0f, 1e-6f);
}

TEST_F(PhysicsTest, FrozenAxesStayPutAndConstraintsCanBeRestored) {
    Node* n = Box("Car", {0, 3, 0});
    Rigidbody* rb = AddBody(n);
    rb->SetConstraints(ERigidbodyConstraints::FreezePositionY | ERigidbodyConstraints::FreezeRotation);
    rb->SetVelocity({1, 5, 0});
    rb->SetAngularVelocity({0, 3, 0});
    EXPECT_EQ(rb->Velocity(), Vec3(1, 0, 0));
    Step(50);
    EXPECT_NEAR(n->Position().y, 3.0f, 1e-5f);
    EXPECT_NEAR(n->Position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(glm::abs(n->Rotation().w), 1.0f, 1e-6f);

    // Freeze everything, then give back exactly what was set before.
    const ERigidbodyConstraints saved = rb->Constraints();
    rb->SetConstraints(ERigidbodyConstraints::FreezeAll);
    rb->SetVelocity({1, 1, 1});
    const Vec3 before = n->Position();
    Step(10);
    EXPECT_EQ(n->Position(), before);
    rb->SetConstraints(saved);
    EXPECT_EQ(rb->Constraints(), ERigidbodyConstraints::FreezePositionY | ERigidbodyConstraints::FreezeRotation);
    rb->SetConstraints(ERigidbodyConstraints::None);
    Step(10);
    EXPECT_LT(n->Position().y, 3.0f);
}

TEST_F(PhysicsTest, SwitchingBetweenKinematicAndDynamic) {
    Ground(0);
    Node* item = Box("Item", {0, 4, 0}, Vec3{0.5f});
    Rigidbody* rb = AddBody(item, true);
    rb->SetUseGravity(false);
    Step(20);
    EXPECT_FLOAT_EQ(item->Position().y, 4.0f);
    rb->SetIsKinematic(false);
    rb->SetUseGravity(true);
    Step(150);
    EXPECT_NEAR(item->Position().y, 0.25f, 0.01f);
    rb->SetIsKinematic(true);
    item->SetPosition({0, 6, 0});
    Step(20);
    EXPECT_FLOAT_EQ(item->Position().y, 6.0f);
}

TEST_F(PhysicsTest, RemovingTheGroundUnderASleepingBodyLetsItFall) {
    Node* ground = Ground(0);
    Node* crate = Box("Crate", {0, 0.5f, 0});
    Rigidbody* rb = AddBody(crate);
    Step(200);
    ASSERT_TRUE(rb->IsSleeping());
    ground->SetActive(false);
    Step(25);
    EXPECT_LT(crate->Position().y, -0.5f);
}

// A kinematic body that stands still sleeps like any other, so what rests on
// it can come to rest too; moved again, it follows its node at once and wakes
// what rests on it.
TEST_F(PhysicsTest, AStillKinematicBodyLetsWhatRestsOnItSleepUntilItMoves) {
    Node* lift = Box("Lift", {0, -0.5f, 0}, {4, 1, 4});
    AddBody(lift, true);
    Node* crate = Box("Crate", {0, 0.5f, 0});
    Rigidbody* rb = AddBody(crate);
    Step(400);
    ASSERT_TRUE(rb->IsSleeping()) << "a crate on a lift that stands still comes to rest";
    EXPECT_NEAR(crate->Position().y, 0.5f, 0.01f);

    // Up: the lift pushes the crate along.
    for (int i = 0; i < 60; ++i) {
        lift->SetPosition(lift->Position() + Vec3{0, 0.01f, 0});
        Step();
    }
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_NEAR(crate->Position().y, 1.1f, 0.05f);

    // Still again, both go to sleep; then the lift drops away and the crate falls.
    Step(400);
    ASSERT_TRUE(rb->IsSleeping());
    lift->SetPosition(lift->Position() + Vec3{0, -5, 0});
    Step(30);
    EXPECT_LT(crate->Position().y, 0.5f);
}

// A body at rest that is told every frame to stay where it is, at no speed (a
// car held on the ground), sleeps on; told to move, it wakes and moves.
TEST_F(PhysicsTest, ABodyAtRestHeldStillSleepsOnUntilToldToMove) {
    Ground();
    Node* car = Box("Car", {0, 0.5f, 0});
    Rigidbody* rb = AddBody(car);
    Step(200);
    ASSERT_TRUE(rb->IsSleeping());
    for (int i = 0; i < 10; ++i) {
        rb->MovePosition(rb->Position());
        rb->SetVelocity(Vec3{0, 0, 0});
        Step();
    }
    EXPECT_TRUE(rb->IsSleeping());
    rb->SetVelocity(Vec3{0, 0, 2});
    Step(25);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_GT(car->Position().z, 0.5f);
}

// A body with a short sleep delay of its own sleeps soon after it came to
// rest, where another sleeps only after the usual two seconds; falling, it
// stays awake however long that takes.
TEST_F(PhysicsTest, ABodyWithAShortSleepDelaySleepsSoonAfterComingToRest) {
    Ground();
    Node* quick = Sphere("Quick", {0, 3, 0}, 0.2f);
    Rigidbody* q = AddBody(quick);
    q->SetSleepDelay(0.25f);
    Node* usual = Sphere("Usual", {3, 3, 0}, 0.2f);
    Rigidbody* u = AddBody(usual);
    Step(40); // 0.8 s: the fall (about 0.75 s) is just over
    EXPECT_FALSE(q->IsSleeping());
    Step(40); // 0.8 s more: settled on the ground and a quarter second still
    EXPECT_TRUE(q->IsSleeping());
    EXPECT_FALSE(u->IsSleeping());
    EXPECT_NEAR(quick->Position().y, 0.2f, 0.02f);
    Step(100);
    EXPECT_TRUE(u->IsSleeping());
}

TEST_F(PhysicsTest, LayerMatrixLetsItemsPassThroughTheCar) {
    constexpr int kCar = 9, kItem = 10;
    physics->SetLayerCollision(kCar, kItem, false);
    Box("CarRoof", {0, 0, 0}, {4, 1, 4}, kCar);
    Node* item = Box("Item", {0, 2, 0}, Vec3{0.5f}, kItem);
    AddBody(item);
    Node* other = Box("Crate", {1, 2, 0}, Vec3{0.5f}, 0);
    AddBody(other);
    Step(50);
    EXPECT_LT(item->Position().y, -1.0f);
    EXPECT_NEAR(other->Position().y, 0.75f, 0.01f);
}

TEST_F(PhysicsTest, CollidersOnChildrenFormOneBody) {
    Ground(0);
    // A body whose only solid is a child box offset below and to the side.
    Node* body = scene->CreateRoot("Body");
    body->SetPosition({0, 5, 0});
    Box("Foot", {0, -1, 0}, Vec3{1}, 0, false, body)->SetLocalPosition({0, -1, 0});
    Box("Head", {0, 1, 0}, Vec3{1}, 0, false, body)->SetLocalPosition({0, 1, 0});
    AddBody(body)->SetConstraints(ERigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(physics->BodyCount(), 1u);
    Step(150);
    // The foot's bottom (1.5 below the body) rests on the ground.
    EXPECT_NEAR(body->Position().y, 1.5f, 0.01f);
    EXPECT_EQ(body->Find("Head")->GetComponent<BoxCollider>()->AttachedRigidbody(), body->GetComponent<Rigidbody>());
}

// A body of one collider rests on that collider wherever its centre is put,
// and on all of them once it has company, and on the one again when that goes.
TEST_F(PhysicsTest, ABodyRestsOnItsOneColliderWhereverItsCentreIsAndOnAllOnceJoined) {
    Ground(0);
    Node* ball = Sphere("Ball", {0, 2, 0}, 0.25f);
    AddBody(ball)->SetConstraints(ERigidbodyConstraints::FreezeRotation);
    auto* sphere = ball->GetComponent<SphereCollider>();
    Node* leg = nullptr;
    struct Stage {
        const char* name;
        std::function<void()> change;
        float restingY;
    };
    const std::vector<Stage> stages = {
        {"alone", [] {}, 0.25f},
        {"centred below the node", [&] { sphere->SetCenter({0, -0.5f, 0}); }, 0.75f},
        {"centred on the node again", [&] { sphere->SetCenter({0, 0, 0}); }, 0.25f},
        {"with a leg",
         [&] {
             ball->SetPosition({0, 3, 0});
             leg = Box("Leg", {0, 2, 0}, Vec3{1}, 0, false, ball);
             leg->SetLocalPosition({0, -1, 0});
         },
         1.5f},
        {"the leg switched off", [&] { leg->GetComponent<BoxCollider>()->SetEnabled(false); }, 0.25f},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.name);
        stage.change();
        Step(150);
        EXPECT_NEAR(ball->Position().y, stage.restingY, 0.01f);
    }
}

TEST_F(PhysicsTest, ScaledNodeScalesItsCollider) {
    Ground(0);
    Node* crate = Box("Crate", {0, 3, 0});
    crate->SetLocalScale({2, 2, 2});
    AddBody(crate)->SetConstraints(ERigidbodyConstraints::FreezeRotation);
    Step(150);
    EXPECT_NEAR(crate->Position().y, 1.0f, 0.01f);
}

TEST(PhysicsDeterminism, SameInputsSameResults) {
    auto run = [] {
        World world;
        world.AddSystem(std::make_unique<PhysicsWorld>(), system_order::Physics);
        Scene& scene = world.Scenes().CreateScene("S");
        Node* g = scene.CreateRoot("Ground");
        g->SetPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        std::vector<Node*> crates;
        for (int i = 0; i < 30; ++i) {
            Node* n = scene.CreateRoot("Crate");
            n->SetPosition({float(i % 3) * 0.3f, 1.0f + float(i) * 0.8f, float(i % 5) * 0.2f});
            n->SetEulerAngles({float(i * 7), float(i * 13), 0});
            n->AddComponent<BoxCollider>()->SetSize({0.6f, 0.6f, 0.6f});
            n->AddComponent<Rigidbody>();
            crates.push_back(n);
        }
        world.Advance(4.0f, 1.0f / 60.0f);
        std::vector<float> out;
        for (Node* n : crates) {
            const Vec3 p = n->Position();
            const Quat r = n->Rotation();
            out.insert(out.end(), {p.x, p.y, p.z, r.w, r.x, r.y, r.z});
        }
        return out;
    };
    const auto a = run();
    EXPECT_EQ(a, run());
}

TEST(PhysicsSettingsAsset, IgnoredPairsBuildTheMatrix) {
    PhysicsSettings s;
    s.ignoredLayerPairs = {{9, 10}, {10, 10}};
    const LayerCollisionMatrix m = s.Matrix();
    EXPECT_FALSE(m.Collides(9, 10));
    EXPECT_FALSE(m.Collides(10, 9));
    EXPECT_FALSE(m.Collides(10, 10));
    EXPECT_TRUE(m.Collides(9, 9));
    EXPECT_TRUE(m.Collides(0, 10));
    PhysicsWorld physics(s);
    EXPECT_FALSE(physics.LayersCollide(10, 9));
    EXPECT_EQ(physics.Gravity(), Vec3(0, -9.81f, 0));
}
