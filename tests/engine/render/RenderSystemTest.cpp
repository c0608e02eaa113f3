#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {
struct RenderFixture : testing::Test {
    World world;
    RenderSystem* rs = nullptr;
    Scene* scene = nullptr;
    Material stone, glass;
    void SetUp() override {
        world.AddSystem(std::make_unique<CameraBrain>(), system_order::Cameras);
        rs = &world.AddSystem(std::make_unique<RenderSystem>(), system_order::Renderer);
        scene = &world.Scenes().CreateScene("S");
        Node* cam = scene->CreateRoot("Camera");
        cam->AddComponent<Camera>();
        cam->SetPosition({0, 12, -14});
        cam->LookAt({0, 0, 0});
        glass.transparent = true;
        glass.baseColor = Color(0.5f, 0.7f, 1.0f, 1.0f);
        glass.alpha = 0.5f;
    }
    MeshRenderer* Block(Vec3 p, const Material* m, EMeshShape shape = EMeshShape::BevelledBox) {
        Node* n = scene->CreateRoot("Block");
        n->SetPosition(p);
        return n->AddComponent<MeshRenderer>(MeshDesc{shape, {1, 1, 1}}, m);
    }
};
} // namespace

TEST_F(RenderFixture, FacesBetweenNeighbouringBlocksAreSkipped) {
    // A 3 x 3 x 2 stack: 18 blocks, 108 faces, of which only the outer shell shows.
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y)
            for (int z = 0; z < 3; ++z) Block({x - 1.0f, -float(y), z - 1.0f}, &stone);
    world.Frame(1.0f / 60);
    const RenderStats& s = rs->Stats();
    EXPECT_EQ(s.renderers, 18u);
    const uint32_t shell = 2 * (3 * 3) + 4 * (3 * 2); // top+bottom, four sides
    EXPECT_EQ(s.facesHidden, 108u - shell);
    // Of the shell the camera (above, towards -z) sees the top and the -z side;
    // the rest it would see from behind.
    EXPECT_EQ(s.facesDrawn, 3u * 3u + 3u * 2u);
    EXPECT_EQ(s.facesTurnedAway, shell - s.facesDrawn);
}

TEST_F(RenderFixture, SeeThroughRotatedOrDisabledNeighboursHideNothing) {
    MeshRenderer* a = Block({0, 0, 0}, &stone);
    MeshRenderer* b = Block({1, 0, 0}, &stone);
    world.Frame(1.0f / 60);
    EXPECT_EQ(rs->Stats().facesHidden, 2u);
    b->SetSharedMaterial(&glass);
    world.Frame(1.0f / 60);
    EXPECT_EQ(rs->Stats().facesHidden, 0u);
    EXPECT_EQ(rs->Stats().transparentInstances, 1u);
    b->SetSharedMaterial(&stone);
    b->GetNode().SetEulerAngles({0, 30, 0});
    world.Frame(1.0f / 60);
    EXPECT_EQ(rs->Stats().facesHidden, 0u);
    b->GetNode().SetEulerAngles({0, 0, 0});
    b->SetEnabled(false);
    world.Frame(1.0f / 60);
    EXPECT_EQ(rs->Stats().facesHidden, 0u);
    EXPECT_EQ(rs->Stats().facesDrawn + rs->Stats().facesTurnedAway, 6u);
    (void)a;
}

TEST_F(RenderFixture, TransparentDrawsBackToFrontAndOverridesReachTheInstances) {
    MeshRenderer* nearOne = Block({0, 0, -4}, &glass, EMeshShape::Sphere);
    Block({0, 0, 4}, &glass, EMeshShape::Sphere);
    MaterialPropertyBlock b;
    b.SetFloat("_Alpha", 0.2f);
    nearOne->SetPropertyBlock(b);
    world.Frame(1.0f / 60);
    const RenderFrame& f = rs->LastFrame();
    ASSERT_EQ(f.transparent.size(), 2u);
    EXPECT_FLOAT_EQ(f.transparent[0].color.a, 0.5f); // the far one first
    EXPECT_FLOAT_EQ(f.transparent[1].color.a, 0.2f); // the override replaces the material alpha
}

TEST_F(RenderFixture, OutOfViewRenderersAreCulledAndHeadlessDrawsNothing) {
    Block({0, 0, 0}, &stone, EMeshShape::Cylinder);
    Block({0, 0, -300}, &stone, EMeshShape::Cylinder); // behind the camera
    world.Frame(1.0f / 60);
    EXPECT_EQ(rs->Stats().meshInstances, 1u);
    EXPECT_EQ(rs->Stats().culled, 1u);
    EXPECT_TRUE(rs->IsHeadless());
    Image img;
    EXPECT_FALSE(rs->ReadPixels(img));
    EXPECT_NE(rs->CreateTexture(4, 4, ETextureFormat::Rgba8, nullptr), 0u);
}

TEST_F(RenderFixture, DestroyedRendererLeavesTheSystem) {
    MeshRenderer* a = Block({0, 0, 0}, &stone);
    Block({3, 0, 0}, &stone);
    world.Frame(1.0f / 60);
    EXPECT_EQ(rs->Stats().renderers, 2u);
    a->GetNode().Destroy();
    world.Frame(1.0f / 60);
    world.Frame(1.0f / 60);
    EXPECT_EQ(rs->Stats().renderers, 1u);
}

TEST_F(RenderFixture, AnimatedAlphaFadesOpaqueAndTransparentRenderersAndOneRestoresThem) {
    MeshRenderer* a = Block({0, 0, 0}, &stone);
    MeshRenderer* b = Block({1, 0, 0}, &stone);
    MeshRenderer* pane = Block({-3, 0, 0}, &glass, EMeshShape::Box);
    IAnimatedAlpha& fade = *a; // what the Fade clip sees
    fade.SetAnimatedAlpha(0.25f);
    pane->SetAnimatedAlpha(0.8f);
    world.Frame(1.0f / 60);
    const RenderFrame& f = rs->LastFrame();
    ASSERT_EQ(f.transparent.size(), 2u);
    // The faded block no longer hides its neighbour's face, and draws see-through.
    EXPECT_EQ(rs->Stats().facesHidden, 0u);
    std::vector<float> alphas{f.transparent[0].color.a, f.transparent[1].color.a};
    std::sort(alphas.begin(), alphas.end());
    EXPECT_NEAR(alphas[0], 0.25f, 1e-5f);       // opaque: 1 x 0.25
    EXPECT_NEAR(alphas[1], 0.5f * 0.8f, 1e-5f); // glass: its own 0.5 x 0.8
    EXPECT_FALSE(stone.transparent) << "the shared material is never touched";
    EXPECT_FLOAT_EQ(glass.alpha, 0.5f);

    a->SetAnimatedAlpha(1.0f);
    pane->SetAnimatedAlpha(1.0f);
    world.Frame(1.0f / 60);
    EXPECT_FALSE(a->HasPropertyBlock());
    EXPECT_EQ(rs->LastFrame().transparent.size(), 1u);
    EXPECT_NEAR(rs->LastFrame().transparent[0].color.a, 0.5f, 1e-5f);
    EXPECT_EQ(rs->Stats().facesHidden, 2u);
    (void)b;
}

TEST_F(RenderFixture, BlocksOnASlightlyWiderGridStillHideTheirSharedFaces) {
    struct Case {
        float size;
        uint32_t hidden;
    };
    // Two blocks one unit apart: touching, a 2 % gap (hidden), a 10 % gap (a real gap, drawn).
    for (const Case c : {Case{1.0f, 2u}, Case{0.98f, 2u}, Case{0.9f, 0u}}) {
        World w;
        w.AddSystem(std::make_unique<CameraBrain>(), system_order::Cameras);
        RenderSystem& r = w.AddSystem(std::make_unique<RenderSystem>(), system_order::Renderer);
        Scene& s = w.Scenes().CreateScene("S");
        Node* cam = s.CreateRoot("Camera");
        cam->AddComponent<Camera>();
        cam->SetPosition({0, 8, -8});
        cam->LookAt({0, 0, 0});
        for (float x : {0.0f, 1.0f}) {
            Node* n = s.CreateRoot("Block");
            n->SetPosition({x, 0, 0});
            n->AddComponent<MeshRenderer>(MeshDesc{EMeshShape::BevelledBox, {c.size, c.size, c.size}}, &stone);
        }
        w.Frame(1.0f / 60);
        EXPECT_EQ(r.Stats().facesHidden, c.hidden) << "size " << c.size;
    }
}

// A see-through material at full alpha (a fade material at rest) draws with the
// opaque geometry, writing depth; it still casts no shadow and shows no bevel,
// and once its alpha drops it blends again.
TEST_F(RenderFixture, FadeMaterialAtFullAlphaDrawsWithTheOpaqueOnesAndCastsNothing) {
    Material fadeable;
    fadeable.transparent = true;
    fadeable.alpha = 1.0f;
    fadeable.bevel = 0.15f;
    MeshRenderer* box = Block({0, 0, 0}, &fadeable);
    MeshRenderer* ball = Block({3, 0, 0}, &fadeable, EMeshShape::Sphere);
    Block({-3, 0, 0}, &stone, EMeshShape::Sphere); // an opaque caster beside them
    world.Frame(1.0f / 60);
    const RenderFrame& f = rs->LastFrame();
    EXPECT_TRUE(f.transparent.empty());
    EXPECT_EQ(f.faces.size(), 2u); // the top and the side towards the camera
    EXPECT_EQ(f.meshes.size(), 2u);
    for (const GpuInstance& face : f.faces) EXPECT_EQ(int(face.params.w), int(ESceneVariant::Lit));
    EXPECT_TRUE(f.shadowFaces.empty());
    EXPECT_EQ(f.shadowMeshes.size(), 1u) << "only the opaque sphere casts";

    MaterialPropertyBlock half;
    half.SetFloat("_Alpha", 0.6f);
    box->SetPropertyBlock(half);
    ball->SetAnimatedAlpha(0.5f);
    world.Frame(1.0f / 60);
    EXPECT_EQ(rs->LastFrame().transparent.size(), 2u);
    EXPECT_TRUE(rs->LastFrame().faces.empty());
    EXPECT_EQ(rs->LastFrame().meshes.size(), 1u);
}

// The shadow map covers the view to the shadow distance and nothing behind the
// camera; its texels lie on a grid fixed in the sun's frame, so a point of the
// world keeps its place inside its texel when the camera moves (no crawling edges).
TEST_F(RenderFixture, ShadowMapCoversTheViewOnAGridThatStaysPut) {
    Block({0, 0, 0}, &stone);
    Node* cam = scene->Find("Camera");
    const float reach = rs->Settings().shadowDistance;
    const int mapSize = rs->Settings().shadowMapSize;
    auto texelOf = [&](Vec3 p) {
        const RenderLighting& L = rs->LastFrame().lighting;
        const Vec4 q = L.shadowViewProjection * Vec4(p, 1.0f);
        return (Vec2(q) * 0.5f + 0.5f) * float(L.shadowMapSize);
    };
    auto inRegion = [&](Vec3 p) {
        const Vec2 t = texelOf(p);
        const IVec2 region = rs->LastFrame().lighting.shadowRegion;
        return t.x >= 1 && t.y >= 1 && t.x <= float(region.x - 1) && t.y <= float(region.y - 1);
    };
    world.Frame(1.0f / 60);
    const IVec2 region = rs->LastFrame().lighting.shadowRegion;
    EXPECT_LE(region.x, mapSize);
    EXPECT_LE(region.y, mapSize);
    EXPECT_LT(region.x * region.y, mapSize * mapSize) << "only the part the view needs is drawn";
    const Vec3 fwd = cam->Forward();
    EXPECT_TRUE(inRegion(cam->Position() + fwd * 5.0f));
    EXPECT_TRUE(inRegion(cam->Position() + fwd * (reach - 1.0f)));
    EXPECT_TRUE(inRegion({0, 0, 0}));
    EXPECT_FALSE(inRegion(cam->Position() - fwd * 20.0f)) << "behind the camera nothing is shaded";

    const Vec3 probe{1.3f, 0.2f, 2.7f};
    const Vec2 before = texelOf(probe);
    cam->SetPosition(cam->Position() + Vec3{0.37f, 0.0f, 0.81f});
    world.Frame(1.0f / 60);
    const Vec2 after = texelOf(probe);
    const Vec2 shift = after - before;
    EXPECT_NEAR(shift.x, std::round(shift.x), 0.02f);
    EXPECT_NEAR(shift.y, std::round(shift.y), 0.02f);
}

// Box faces come one run per fragment program, near to far inside each run.
TEST_F(RenderFixture, FacesRunByProgramAndNearToFar) {
    Material bevelled;
    bevelled.bevel = 0.1f;
    for (int i = 0; i < 12; ++i) Block({float(i % 3) * 2.5f - 2.5f, 0, float(i) * 1.7f - 6.0f}, i % 2 ? &bevelled : &stone);
    world.Frame(1.0f / 60);
    const RenderFrame& f = rs->LastFrame();
    const Vec3 camPos = f.view.cameraPosition, camFwd = f.view.cameraForward;
    ASSERT_GE(f.faceBatches.size(), 2u);
    uint32_t next = 0;
    std::vector<int> programs;
    for (const MeshBatch& b : f.faceBatches) {
        EXPECT_EQ(b.first, next);
        next += b.count;
        programs.push_back(int(b.variant));
        float depth = -1e30f;
        for (uint32_t k = b.first; k < b.first + b.count; ++k) {
            EXPECT_EQ(int(f.faces[k].params.w), int(b.variant));
            const float d = glm::dot(Vec3(f.faces[k].model[3]) - camPos, camFwd);
            EXPECT_GE(d, depth);
            depth = d;
        }
    }
    EXPECT_EQ(next, f.faces.size());
    EXPECT_TRUE(std::is_sorted(programs.begin(), programs.end()));
    EXPECT_EQ(std::adjacent_find(programs.begin(), programs.end()), programs.end()) << "one run per program";
}

// Casters that stood still for a while go to the still casters' list, which the
// backend keeps drawn; its version changes only when what it holds changes: a
// still caster moving, going or coming, or the map's frame moving because the
// view left it. A colour change or a small camera move leaves it as it is.
TEST_F(RenderFixture, StillShadowCastersAreKeptUntilOneOfThemChanges) {
    MeshRenderer* a = Block({0, 0, 0}, &stone);
    MeshRenderer* b = Block({2.5f, 0, 0}, &stone);
    MeshRenderer* ball = Block({-2.5f, 0, 0}, &stone, EMeshShape::Sphere);
    Node* cam = scene->Find("Camera");
    const RenderFrame& f = rs->LastFrame();
    const int settle = int(rs->Settings().stillFrames) + 1;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 60);
        return f.stillShadowVersion;
    };
    frames(1);
    EXPECT_EQ(f.stillShadowFaces.size() + f.stillShadowMeshes.size(), 0u) << "new casters count as moving";
    EXPECT_FALSE(f.shadowFaces.empty());
    EXPECT_EQ(f.shadowMeshes.size(), 1u);
    const uint64_t settled = frames(settle);
    EXPECT_TRUE(f.shadowFaces.empty());
    EXPECT_TRUE(f.shadowMeshes.empty());
    EXPECT_FALSE(f.stillShadowFaces.empty());
    EXPECT_EQ(f.stillShadowMeshes.size(), 1u);
    EXPECT_EQ(frames(5), settled);

    struct Case {
        const char* what;
        std::function<void()> change;
        bool redraws;    // within the time it takes to settle
        bool movingNext; // the next frame draws a caster as moving
    };
    const Case cases[] = {
        {"a colour override", [&] { MaterialPropertyBlock p; p.SetColor(MaterialProperty::BaseColor, Color(1, 0, 0, 1)); a->SetPropertyBlock(p); }, false, false},
        {"a small camera move", [&] { cam->SetPosition(cam->Position() + Vec3{0.2f, 0, 0.1f}); }, false, false},
        {"a still caster moving", [&] { b->GetNode().SetPosition({2.5f, 0, 0.5f}); }, true, true},
        {"a still caster going", [&] { ball->SetEnabled(false); }, true, false},
        {"a caster coming back", [&] { ball->SetEnabled(true); }, true, true},
        {"the camera moving away", [&] { cam->SetPosition(cam->Position() + Vec3{0, 0, 12}); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t before = frames(settle);
        c.change();
        frames(1);
        EXPECT_EQ(f.shadowFaces.size() + f.shadowMeshes.size() > 0, c.movingNext);
        const uint64_t after = frames(settle);
        EXPECT_EQ(after != before, c.redraws);
        EXPECT_TRUE(f.shadowFaces.empty() && f.shadowMeshes.empty()) << "all still again";
        EXPECT_EQ(frames(3), after) << "and kept";
    }
}

namespace {
// The programs a frame actually drew with, as bits like RenderPrograms'.
RenderPrograms DrawnWith(const RenderFrame& f) {
    RenderPrograms drawn;
    for (const MeshBatch& b : f.faceBatches) drawn.faces |= 1u << int(b.variant);
    for (const MeshBatch& b : f.meshBatches) drawn.meshes |= 1u << int(b.variant);
    for (const MeshBatch& b : f.transparentBatches) drawn.meshes |= 1u << int(b.variant);
    drawn.shadows = !f.shadowFaces.empty() || !f.shadowMeshes.empty() || !f.stillShadowFaces.empty() ||
                    !f.stillShadowMeshes.empty();
    drawn.text = !f.textBatches.empty();
    return drawn;
}

class PreparingBackend final : public NullRenderBackend {
public:
    void Prepare(const RenderPrograms& programs) override { prepared.push_back(programs); }
    std::vector<RenderPrograms> prepared;
};
} // namespace

// The shaders built behind the loading window are the ones the first frames
// draw with, no more (each costs the driver memory) and no fewer (each one
// missing stalls a frame).
TEST_F(RenderFixture, ProgramsInUseAreTheOnesAFrameShowingEverythingDrawsWith) {
    Material bevelled, unlit, water, fill, fading;
    bevelled.bevel = 0.1f;
    unlit.shader = EShader::Unlit;
    water.shader = EShader::Water;
    fill.shader = EShader::Fill;
    fading.transparent = true; // a fade material at rest covers like an opaque one
    struct Case {
        const char* what;
        std::vector<std::pair<const Material*, EMeshShape>> renderers;
        bool shadows;
    };
    const Case cases[] = {
        {"nothing", {}, true},
        {"lit and bevelled boxes, with their faces in shade", {{&stone, EMeshShape::Box}, {&bevelled, EMeshShape::BevelledBox}}, true},
        {"the same without shadows", {{&stone, EMeshShape::Box}, {&bevelled, EMeshShape::BevelledBox}}, false},
        {"meshes of every kind", {{&stone, EMeshShape::Sphere}, {&water, EMeshShape::Plane}, {&fill, EMeshShape::Cylinder}, {&unlit, EMeshShape::Cone}}, true},
        {"see-through boxes draw as meshes, a fade material at rest as faces", {{&glass, EMeshShape::BevelledBox}, {&fading, EMeshShape::Box}}, true},
        {"unlit and fill boxes", {{&unlit, EMeshShape::Box}, {&fill, EMeshShape::BevelledBox}}, true},
    };
    for (const Case& c : cases) {
        World w;
        w.AddSystem(std::make_unique<CameraBrain>(), system_order::Cameras);
        auto backend = std::make_unique<PreparingBackend>();
        PreparingBackend& preparing = *backend;
        RenderSystem& r = w.AddSystem(std::make_unique<RenderSystem>(std::move(backend)), system_order::Renderer);
        r.Settings().shadows = c.shadows;
        Scene& s = w.Scenes().CreateScene("S");
        Node* cam = s.CreateRoot("Camera");
        cam->AddComponent<Camera>();
        cam->SetPosition({0, 12, -14});
        cam->LookAt({0, 0, 0});
        float x = -3;
        for (auto [m, shape] : c.renderers) {
            Node* n = s.CreateRoot("R");
            n->SetPosition({x, 0, 0});
            x += 2;
            n->AddComponent<MeshRenderer>(MeshDesc{shape, {1, 1, 1}}, m);
        }
        // Out of the way and switched off: draws nothing, needs nothing.
        Node* off = s.CreateRoot("Off");
        off->AddComponent<MeshRenderer>(MeshDesc{EMeshShape::Sphere, {1, 1, 1}}, &water)->SetEnabled(false);

        w.Frame(1.0f / 60);
        const RenderPrograms drawn = DrawnWith(r.LastFrame());
        const RenderPrograms used = r.ProgramsInUse();
        EXPECT_EQ(used.faces, drawn.faces) << c.what;
        EXPECT_EQ(used.meshes, drawn.meshes) << c.what;
        EXPECT_EQ(used.shadows, drawn.shadows) << c.what;
        EXPECT_FALSE(used.text) << c.what;
        r.PrepareShaders();
        ASSERT_EQ(preparing.prepared.size(), 1u) << c.what;
        EXPECT_TRUE(preparing.prepared[0] == used) << c.what;
    }
}
