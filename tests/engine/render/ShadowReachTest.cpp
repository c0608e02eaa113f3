// Which meshes the backend may draw without the shadow-map lookup: only those
// no caster's shadow can reach, worked out from the frame the render system
// builds (headless), still and moving casters alike.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShadowReach.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

struct ShadowReachFixture : testing::Test {
    World world;
    RenderSystem* rs = nullptr;
    Scene* scene = nullptr;
    Material stone;
    void SetUp() override {
        world.AddSystem(std::make_unique<CameraBrain>(), system_order::Cameras);
        rs = &world.AddSystem(std::make_unique<RenderSystem>(), system_order::Renderer);
        scene = &world.Scenes().CreateScene("S");
        Node* cam = scene->CreateRoot("Camera");
        cam->AddComponent<Camera>();
        cam->SetPosition({0, 12, -14});
        cam->LookAt({0, 0, 0});
    }
    MeshRenderer* Add(EMeshShape shape, Vec3 size, Vec3 at, bool casts) {
        Node* n = scene->CreateRoot("Thing");
        n->SetPosition(at);
        MeshRenderer* r = n->AddComponent<MeshRenderer>(MeshDesc{shape, size}, &stone);
        r->castShadows = casts;
        return r;
    }
    // The receiver's instance in the last frame (it is the only mesh of its shape there).
    bool InSun(const MeshRenderer& receiver) {
        const RenderFrame& f = rs->LastFrame();
        SunlitReceivers sun;
        sun.Begin(f, rs->Meshes());
        for (const MeshBatch& b : f.meshBatches)
            for (uint32_t i = b.first; i < b.first + b.count; ++i)
                if (glm::distance(Vec3(f.meshes[i].model[3]), receiver.GetNode().Position()) < 1e-3f)
                    return sun.MeshInSun(f.meshes[i], rs->Meshes().Get(b.meshId));
        ADD_FAILURE() << "receiver not in the frame";
        return false;
    }
};

} // namespace

TEST_F(ShadowReachFixture, OnlyMeshesACasterCanShadeTakeTheLookup) {
    // The sun stands up and to -x, -z: a slab 3 units up shades the ground about 1.5 to +x and 1.7 to +z.
    Add(EMeshShape::Box, {2, 0.5f, 2}, {0, 3, 0}, true);
    Node& mover = Add(EMeshShape::Box, {2, 0.5f, 2}, {-3, 3, 0}, true)->GetNode();
    struct Case {
        const char* what;
        Vec3 at;
        bool inSun;
    } cases[] = {
        {"under the still slab", {1.5f, 0, 1.7f}, false},
        {"beside it, towards the sun", {-4, 0, -4}, true},
        {"above it", {0, 6, 0}, true},
        {"under the moving slab", {-1.5f, 0, 1.7f}, false},
        {"beside the moving slab, towards the sun", {-1.5f, 0, -2.5f}, true},
    };
    std::vector<MeshRenderer*> receivers;
    for (const Case& c : cases) receivers.push_back(Add(EMeshShape::Sphere, {0.6f, 0.6f, 0.6f}, c.at, false));
    // The first slab stands still long enough to join the still casters; the second never does.
    for (int i = 0; i < 40; ++i) {
        mover.SetPosition({-3.0f + 0.01f * float(i % 2), 3, 0});
        world.Frame(1.0f / 60);
    }
    ASSERT_GT(rs->Stats().stillCasters, 0u);
    ASSERT_GT(rs->Stats().movingCasters, 0u);
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(InSun(*receivers[i]), cases[i].inSun) << cases[i].what;

    // Without shadows the map is clear: nothing needs the lookup.
    rs->Settings().shadows = false;
    world.Frame(1.0f / 60);
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_TRUE(InSun(*receivers[i])) << cases[i].what << ", shadows off";
}
