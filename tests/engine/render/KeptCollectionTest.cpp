// The render system keeps what each renderer gave the frame while nothing of
// it changes. Whatever changes, the frame must be the one a collection from
// scratch gives: two copies of one scene, one keeping, one collecting afresh
// every frame, take the same changes and must hand the backend the same bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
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

// Materials both copies draw with: a change to one reaches both scenes.
struct Materials {
    Material stone, grass, glass, fill;
    Materials() {
        stone.baseColor = Color::Hex(0x8C94A3);
        grass.baseColor = Color::Hex(0x6CC24A);
        grass.bevel = 0.1f;
        glass.transparent = true;
        glass.alpha = 0.5f;
        fill.shader = EShader::Fill;
        fill.fill = 0.4f;
    }
};

// One world with its own systems and its own nodes, built the same way for both copies. Only the
// `keep` flag given to the constructor differs, so a difference between two frames comes from the
// keeping. The pointers are shortcuts for the changes below, which can then name the same object
// in either copy.
struct IslandCopy {
    World world;
    RenderSystem* rs = nullptr;
    Node* camera = nullptr;
    Node* light = nullptr;
    Node* stack = nullptr;              // a parent of blocks
    std::vector<MeshRenderer*> blocks;  // a 3 x 2 x 3 stack under `stack`, hiding each other's faces
    MeshRenderer* loose = nullptr;      // a block on its own
    MeshRenderer* ball = nullptr;
    MeshRenderer* twoSlots = nullptr;   // a cylinder with two materials
    MeshRenderer* pane = nullptr;       // see-through
    MeshRenderer* gapped[2] = {};       // 0.98 blocks on a 1.0 pitch, hiding each other's faces

    IslandCopy(Materials& m, bool keep) {
        world.AddSystem(std::make_unique<CameraBrain>(), system_order::Cameras);
        rs = &world.AddSystem(std::make_unique<RenderSystem>(), system_order::Renderer);
        rs->Settings().keepCollected = keep;
        // Kept low so that casters turn still within the few frames the test runs after each
        // change. The still casters' lists are then compared as well as the moving ones.
        rs->Settings().stillFrames = 3;
        Scene& s = world.Scenes().CreateScene("S");
        camera = s.CreateRoot("Camera");
        camera->AddComponent<Camera>();
        camera->SetPosition({0, 10, -12});
        camera->LookAt({0, 0, 0});
        light = s.CreateRoot("Sun");
        light->AddComponent<DirectionalLight>();
        light->LookAt(Vec3{0.4f, -0.8f, 0.45f});
        stack = s.CreateRoot("Stack");
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 2; ++y)
                for (int z = 0; z < 3; ++z) {
                    Node* n = stack->CreateChild("Block");
                    // The layers go downwards: y = 0 is the grass top at height 0, y = 1 the stone
                    // layer at -1. An entry's index in `blocks` is 6x + 3y + z, so blocks[7] is
                    // the middle of the top and blocks[10] the stone block right under it.
                    n->SetLocalPosition({x - 1.0f, -float(y), z - 1.0f});
                    blocks.push_back(n->AddComponent<MeshRenderer>(MeshDesc{EMeshShape::BevelledBox, {1, 1, 1}},
                                                                    y == 0 ? &m.grass : &m.stone));
                }
        auto root = [&](const char* name, Vec3 p, MeshDesc d, const Material* mat) {
            Node* n = s.CreateRoot(name);
            n->SetPosition(p);
            return n->AddComponent<MeshRenderer>(d, mat);
        };
        loose = root("Loose", {4, 0, 0}, MeshDesc{EMeshShape::Box, {1, 1, 1}}, &m.stone);
        ball = root("Ball", {-4, 0.5f, 1}, MeshDesc{EMeshShape::Sphere, {1, 1, 1}}, &m.stone);
        twoSlots = root("Drum", {0, 1.5f, 3}, MeshDesc{EMeshShape::Cylinder, {1, 2, 1}}, &m.stone);
        // Slot 0 keeps the stone given at creation, so the drum draws with a lit and a fill
        // material at once.
        twoSlots->SetSharedMaterial(&m.fill, 1);
        pane = root("Pane", {2, 1, -2}, MeshDesc{EMeshShape::Box, {2, 1, 0.2f}}, &m.glass);
        // The centres lie at x = -6 and x = -5. With a size of 0.98 that leaves a gap of 0.02
        // between the facing sides.
        for (int i = 0; i < 2; ++i)
            gapped[i] = root("Gapped", {-6.0f + float(i), 0, -1}, MeshDesc{EMeshShape::BevelledBox, {0.98f, 0.98f, 0.98f}}, &m.stone);
    }
};

// Compares raw memory, so even a last-bit difference in a float counts, and so does padding if T
// has it. The sizes are compared first to keep memcmp from reading past the shorter vector. Empty
// vectors skip the call, since data() may then be null, which memcmp does not allow even for a
// length of zero.
template <class T> bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// The whole of what a backend is handed, bit for bit.
void ExpectSameFrame(const RenderFrame& kept, const RenderFrame& fresh) {
    EXPECT_TRUE(SameBytes(kept.faces, fresh.faces)) << kept.faces.size() << " faces vs " << fresh.faces.size();
    EXPECT_TRUE(SameBytes(kept.faceBatches, fresh.faceBatches));
    EXPECT_TRUE(SameBytes(kept.meshes, fresh.meshes)) << kept.meshes.size() << " meshes vs " << fresh.meshes.size();
    EXPECT_TRUE(SameBytes(kept.meshBatches, fresh.meshBatches));
    EXPECT_TRUE(SameBytes(kept.shadowFaces, fresh.shadowFaces));
    EXPECT_TRUE(SameBytes(kept.shadowMeshes, fresh.shadowMeshes));
    EXPECT_TRUE(SameBytes(kept.shadowBatches, fresh.shadowBatches));
    EXPECT_TRUE(SameBytes(kept.stillShadowFaces, fresh.stillShadowFaces));
    EXPECT_TRUE(SameBytes(kept.stillShadowMeshes, fresh.stillShadowMeshes));
    EXPECT_TRUE(SameBytes(kept.stillShadowBatches, fresh.stillShadowBatches));
    // The backend redraws its kept shadow map by this number, so both copies must raise it on the
    // same frames, not merely hold equal lists.
    EXPECT_EQ(kept.stillShadowVersion, fresh.stillShadowVersion);
    EXPECT_TRUE(SameBytes(kept.transparent, fresh.transparent));
    EXPECT_TRUE(SameBytes(kept.transparentBatches, fresh.transparentBatches));
}

} // namespace

// A single pair of scenes goes through the whole list, so each case starts from what the ones
// before it left behind. Adding, removing or reordering a case changes the starting point of the
// later ones.
TEST(KeptCollection, EveryChangeGivesTheFrameAFreshCollectionGives) {
    struct Case {
        const char* what;
        // Called once for each copy, while the materials are common to both. A change to a
        // material therefore has to set a value; adding to one would take effect twice. Nodes and
        // renderers must be reached through the copy passed in.
        std::function<void(IslandCopy&, Materials&)> change;
    };
    // Most changes undone here are undone by a case of their own, which tests the way back too.
    // blocks[5] is destroyed on the way, and no later case may use its pointer.
    const Case cases[] = {
        {"a block moved", [](IslandCopy& c, Materials&) { c.blocks[4]->GetNode().SetLocalPosition({0, 2, 0}); }},
        {"a block moved back", [](IslandCopy& c, Materials&) { c.blocks[4]->GetNode().SetLocalPosition({-1, -1, 1}); }},
        {"the parent moved", [](IslandCopy& c, Materials&) { c.stack->SetPosition({0.5f, 0, 0}); }},
        {"the parent turned", [](IslandCopy& c, Materials&) { c.stack->SetEulerAngles({0, 20, 0}); }},
        {"the parent turned back", [](IslandCopy& c, Materials&) { c.stack->SetEulerAngles({0, 0, 0}); }},
        {"the mesh resized", [](IslandCopy& c, Materials&) { c.loose->mesh.size = {1, 2, 1}; }},
        {"the mesh reshaped", [](IslandCopy& c, Materials&) { c.ball->mesh.shape = EMeshShape::Capsule; }},
        {"a colour through the instance",
         [](IslandCopy& c, Materials&) { c.blocks[0]->MaterialInstance(0)->SetColor(MaterialProperty::BaseColor, Color(1, 0, 0)); }},
        {"the instance written again",
         [](IslandCopy& c, Materials&) { c.blocks[0]->MaterialInstance(0)->emission = Color(0.2f, 0.1f, 0, 1); }},
        {"a shared material's field", [](IslandCopy&, Materials& m) { m.stone.baseColor = Color::Hex(0x556070); }},
        {"a shared material turned see-through", [](IslandCopy&, Materials& m) { m.grass.transparent = true; }},
        {"and opaque again", [](IslandCopy&, Materials& m) { m.grass.transparent = false; }},
        {"the fill level", [](IslandCopy&, Materials& m) { m.fill.SetFloat(MaterialProperty::Fill, 0.8f); }},
        {"a property block",
         [](IslandCopy& c, Materials&) {
             MaterialPropertyBlock b;
             b.SetColor(MaterialProperty::BaseColor, Color(0, 1, 0));
             // Goes to the whole renderer, unlike the next block, which is set on a single slot.
             c.blocks[7]->SetPropertyBlock(b);
         }},
        {"a slot's property block",
         [](IslandCopy& c, Materials&) {
             MaterialPropertyBlock b;
             b.SetFloat(MaterialProperty::Fill, 0.1f);
             // Slot 1 draws with the fill material, whose own level an earlier case raised to 0.8.
             // The block has to bring this drum to 0.1 without a change to the material.
             c.twoSlots->SetPropertyBlock(b, 1);
         }},
        {"the blocks cleared", [](IslandCopy& c, Materials&) { c.blocks[7]->ClearPropertyBlocks(); }},
        {"a fade", [](IslandCopy& c, Materials&) { c.blocks[10]->SetAnimatedAlpha(0.4f); }},
        {"the fade over", [](IslandCopy& c, Materials&) { c.blocks[10]->SetAnimatedAlpha(1.0f); }},
        {"a renderer disabled", [](IslandCopy& c, Materials&) { c.blocks[13]->SetEnabled(false); }},
        {"and enabled", [](IslandCopy& c, Materials&) { c.blocks[13]->SetEnabled(true); }},
        {"a node inactive", [](IslandCopy& c, Materials&) { c.blocks[2]->GetNode().SetActive(false); }},
        {"the whole stack inactive", [](IslandCopy& c, Materials&) { c.stack->SetActive(false); }},
        {"the stack back", [](IslandCopy& c, Materials&) { c.stack->SetActive(true); }},
        {"a material swapped", [](IslandCopy& c, Materials& m) { c.blocks[1]->SetSharedMaterial(&m.glass); }},
        {"a slot swapped", [](IslandCopy& c, Materials& m) { c.twoSlots->SetSharedMaterial(&m.grass, 1); }},
        {"no shadow cast", [](IslandCopy& c, Materials&) { c.ball->castShadows = false; }},
        {"a block destroyed", [](IslandCopy& c, Materials&) { c.blocks[5]->GetNode().Destroy(); }},
        {"a gapped block away", [](IslandCopy& c, Materials&) { c.gapped[1]->GetNode().SetPosition({-4, 0, -3}); }},
        {"and back", [](IslandCopy& c, Materials&) { c.gapped[1]->GetNode().SetPosition({-5, 0, -1}); }},
        {"a gapped block grown", [](IslandCopy& c, Materials&) { c.gapped[0]->mesh.size = {1, 1, 1}; }},
        {"a block on another's place", [](IslandCopy& c, Materials&) { c.loose->GetNode().SetPosition({-1, 0, -1}); }},
        {"the camera moved", [](IslandCopy& c, Materials&) { c.camera->SetPosition({1, 9, -12}); }},
        {"the camera turned", [](IslandCopy& c, Materials&) { c.camera->LookAt({2, 0, 1}); }},
        {"the sun turned", [](IslandCopy& c, Materials&) { c.light->LookAt(c.light->Position() + Vec3{-0.5f, -0.7f, 0.3f}); }},
        {"nothing at all", [](IslandCopy&, Materials&) {}},
    };
    // Declared before the copies so that it is destroyed after them: their renderers hold pointers
    // to these materials.
    Materials m;
    IslandCopy kept(m, true), fresh(m, false);
    auto frame = [&] {
        // Both worlds take the same fixed step the same number of times, so time cannot set them
        // apart.
        kept.world.Frame(1.0f / 60);
        fresh.world.Frame(1.0f / 60);
    };
    for (int i = 0; i < 6; ++i) frame(); // some casters still, the map cached
    ExpectSameFrame(kept.rs->LastFrame(), fresh.rs->LastFrame());
    // Comparing bytes alone would also pass if the keeping copy quietly collected everything again
    // each frame. This count proves that it really reuses what it kept.
    EXPECT_EQ(kept.rs->Stats().recollected, 0u) << "a scene standing still builds nothing again";
    EXPECT_FALSE(kept.rs->Stats().solidBoxesChanged);
    for (const Case& c : cases) {
        // The comparison sits in a helper shared by all cases, so without the trace a failure
        // would not say which change caused it.
        SCOPED_TRACE(c.what);
        // Both copies are changed before either draws. A material edit reaches both scenes at
        // once, so the two must be compared from the same frame on.
        c.change(kept, m);
        c.change(fresh, m);
        for (int i = 0; i < 5; ++i) { // the change, and the frames it takes to settle
            frame();
            // Compared after each of the five frames and not only the last, so a kept piece that
            // catches up one frame late still fails.
            ExpectSameFrame(kept.rs->LastFrame(), fresh.rs->LastFrame());
            // The counters are not part of the frame's lists, so they are compared separately:
            // faces left out must be counted the same whether kept or collected.
            EXPECT_EQ(kept.rs->Stats().facesHidden, fresh.rs->Stats().facesHidden);
            EXPECT_EQ(kept.rs->Stats().facesDrawn, fresh.rs->Stats().facesDrawn);
        }
        // Overrides, fades and disabled renderers stay in place after their case. They may cause
        // collecting when they change, but by the fifth frame their mere presence must not.
        EXPECT_EQ(kept.rs->Stats().recollected, 0u) << "settled again";
    }
}
