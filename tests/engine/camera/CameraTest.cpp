/*
 * Checks the geometry under the cameras with numbers that can be worked out by hand: node
 * matrices, projection to the screen and back, damping, and the follow behaviour of a virtual
 * camera. The follow tests call UpdateState themselves and read State, so no world frame or brain
 * takes part and the time step is exactly the one passed in.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(TransformMatrix, WorldMatrixIsTranslateRotateScale) {
    World world;
    Node* parent = world.Scenes().CreateScene("S").CreateRoot("P");
    parent->SetLocalPosition({1, 2, 3});
    parent->SetLocalEulerAngles({0, 90, 0});
    Node* child = parent->CreateChild("C");
    child->SetLocalPosition({0, 0, 2});
    child->SetLocalScale({2, 2, 2});
    // Yaw 90 turns +Z (forward) into +X (right) in a left-handed world.
    ExpectNear(child->Position(), {3, 2, 3});
    // Traced for the point (0, 0, 1): scale makes it (0, 0, 2), the child's offset (0, 0, 4), the
    // parent's yaw (4, 0, 0), and the parent's position (5, 2, 3). Another order of the three
    // steps would land elsewhere. Column 3 holds the translation.
    const Mat4& m = child->WorldMatrix();
    ExpectNear(Vec3(m * Vec4(0, 0, 1, 1)), {5, 2, 3});
    ExpectNear(Vec3(m[3]), child->Position());
}

TEST(CameraMaths, PointAheadProjectsToScreenCentre) {
    World world;
    Node* n = world.Scenes().CreateScene("S").CreateRoot("Cam");
    auto* cam = n->AddComponent<Camera>();
    cam->SetViewportSize({540, 960});
    n->SetPosition({0, 5, -10});
    n->LookAt({0, 0, 0});
    const Vec3 s = cam->WorldToScreenPoint({0, 0, 0});
    // The centre of 540 by 960 is (270, 480). The camera is 5 up and 10 back, so the point lies
    // sqrt(25 + 100), about 11.18, ahead. Screen y grows downwards, and a negative z marks a point
    // behind the camera.
    EXPECT_NEAR(s.x, 270, 0.01);
    EXPECT_NEAR(s.y, 480, 0.01);
    EXPECT_NEAR(s.z, std::sqrt(125.0f), 1e-3);
    // Up in the world is up on screen (smaller y), right is right.
    EXPECT_LT(cam->WorldToScreenPoint({0, 1, 0}).y, 480);
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 0}).x, 270);
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -20}).z, 0); // behind
}

TEST(CameraMaths, ScreenRayRoundTrips) {
    World world;
    Node* n = world.Scenes().CreateScene("S").CreateRoot("Cam");
    auto* cam = n->AddComponent<Camera>();
    n->SetPosition({3, 4, -6});
    n->SetEulerAngles({30, 20, 0});
    const Vec3 p{5, 1, 4};
    const Vec3 s = cam->WorldToScreenPoint(p);
    const Ray r = cam->ScreenPointToRay({s.x, s.y});
    // A screen point without its depth cannot give p back, only the line it lies on, so the test
    // compares directions. A dot product of 0.99999 allows about a quarter of a degree.
    const Vec3 toP = glm::normalize(p - r.origin);
    EXPECT_GT(glm::dot(toP, r.direction), 0.99999f);
}

TEST(CameraMaths, DampFractionIsFrameRateIndependent) {
    // Two half steps cover as much as one whole step.
    const float whole = DampFraction(0.5f, 0.1f);
    const float half = DampFraction(0.5f, 0.05f);
    // Each step covers a fraction of what is left, so the remainders multiply: after two half
    // steps (1 - half) squared is left. Adding the fractions instead would overshoot. Zero damping
    // arrives at once, and a step as long as the damping time covers 99 %.
    EXPECT_NEAR(1 - (1 - half) * (1 - half), whole, 1e-5);
    EXPECT_FLOAT_EQ(DampFraction(0.0f, 0.016f), 1.0f);
    EXPECT_NEAR(DampFraction(1.0f, 1.0f), 0.99f, 1e-4);
}

TEST(VirtualCameraFollow, FollowsWithOffsetAndLooksAtTarget) {
    World world;
    Scene& s = world.Scenes().CreateScene("S");
    Node* target = s.CreateRoot("Target");
    Node* camNode = s.CreateRoot("VCam");
    auto* vcam = camNode->AddComponent<VirtualCamera>();
    vcam->follow = target;
    vcam->lookAt = target;
    vcam->followOffset = {0, 6, -8};
    vcam->positionDamping = {0, 0, 0};
    vcam->rotationDamping = 0;
    target->SetPosition({2, 0, 1});
    vcam->UpdateState(1.0f / 60);
    // With damping at zero one update is enough: (2, 0, 1) + (0, 6, -8) = (2, 6, -7). The view
    // direction is the reverse of the offset.
    ExpectNear(vcam->State().position, {2, 6, -7});
    ExpectNear(vcam->State().rotation * math::Forward, glm::normalize(Vec3{0, -6, 8}));

    vcam->followSpace = EFollowSpace::TargetLocal;
    // In the target's own space a half turn swings the offset to (0, 6, 8), which puts the camera
    // at z = 1 + 8 = 9.
    target->SetEulerAngles({0, 180, 0});
    vcam->UpdateState(1.0f / 60);
    ExpectNear(vcam->State().position, {2, 6, 9});
}

TEST(VirtualCameraFollow, DampingLagsThenArrives) {
    World world;
    Scene& s = world.Scenes().CreateScene("S");
    Node* target = s.CreateRoot("Target");
    auto* vcam = s.CreateRoot("VCam")->AddComponent<VirtualCamera>();
    vcam->follow = target;
    vcam->followOffset = {0, 0, 0};
    vcam->positionDamping = {1, 1, 1};
    // This update must come before the target moves; otherwise the snap would go straight to 10
    // and there would be no lag to measure.
    vcam->UpdateState(1.0f / 60); // first update snaps
    target->SetPosition({10, 0, 0});
    vcam->UpdateState(0.1f);
    EXPECT_GT(vcam->State().position.x, 0.5f);
    EXPECT_LT(vcam->State().position.x, 5.0f);
    // Ten steps of 0.1 s fill the 1 s damping time and leave 1 % of 10. Each step thus keeps about
    // 0.63 of the distance, which puts the first one near 3.7, inside the bounds above.
    for (int i = 0; i < 9; ++i) vcam->UpdateState(0.1f);
    EXPECT_NEAR(vcam->State().position.x, 9.9f, 0.01f); // 99 % after the damping time
}
