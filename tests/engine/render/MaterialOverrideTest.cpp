/*
 * Follows a colour or number from the shared material to what a renderer finally draws with. A
 * property block overrides the material for one renderer, a block on a slot overrides that one,
 * and a material instance gives the renderer a copy of its own to edit. None of these may alter
 * the shared material or another renderer using it.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {
// Both renderers point at the same `grass`. The tests change `a` and read `b` as the control: if
// `b` moves too, the change leaked into the shared material.
struct SharedMaterialFixture : testing::Test {
    World world;
    Material grass;
    MeshRenderer* a = nullptr;
    MeshRenderer* b = nullptr;
    void SetUp() override {
        grass.baseColor = Color::Hex(0x6CC24A);
        Scene& s = world.Scenes().CreateScene("S");
        a = s.CreateRoot("A")->AddComponent<MeshRenderer>(MeshDesc{}, &grass);
        b = s.CreateRoot("B")->AddComponent<MeshRenderer>(MeshDesc{}, &grass);
    }
};
} // namespace

TEST(MaterialProperty, NamesMapToStableIds) {
    EXPECT_EQ(MaterialProperty::Id("_BaseColor"), MaterialProperty::BaseColor);
    EXPECT_EQ(MaterialProperty::Id("_Alpha"), MaterialProperty::Alpha);
    EXPECT_EQ(MaterialProperty::Id("_FILL"), MaterialProperty::Fill);
    // A name that is not built in gets an id on first use, and asking again must return the same
    // one.
    const int custom = MaterialProperty::Id("_Custom");
    EXPECT_EQ(MaterialProperty::Id("_Custom"), custom);
    EXPECT_EQ(MaterialProperty::Name(custom), "_Custom");
}

TEST_F(SharedMaterialFixture, OverrideChangesOneRendererAndNeverTheMaterial) {
    MaterialPropertyBlock block;
    block.SetColor("_BaseColor", Color::White());
    a->SetPropertyBlock(block);
    EXPECT_EQ(a->ResolvedColor(MaterialProperty::BaseColor), Color::White());
    EXPECT_EQ(b->ResolvedColor(MaterialProperty::BaseColor), Color::Hex(0x6CC24A));
    EXPECT_EQ(grass.baseColor, Color::Hex(0x6CC24A));
    EXPECT_EQ(a->SharedMaterial(), &grass); // still shared, not copied
    EXPECT_FALSE(a->HasMaterialInstance());
    // Changing the shared material shows through everywhere it is not overridden.
    grass.baseColor = Color::Hex(0x8B5A2B);
    EXPECT_EQ(b->ResolvedColor(MaterialProperty::BaseColor), Color::Hex(0x8B5A2B));
    EXPECT_EQ(a->ResolvedColor(MaterialProperty::BaseColor), Color::White());
    // With the block gone the renderer reads the material as it is now, so it shows the brown set
    // above and not the green it had when the block was set.
    a->ClearPropertyBlocks();
    EXPECT_EQ(a->ResolvedColor(MaterialProperty::BaseColor), Color::Hex(0x8B5A2B));
}

TEST_F(SharedMaterialFixture, FloatOverridesAlphaAndFill) {
    // Both settings are needed for the last two checks: a material has "_Alpha" when it is
    // transparent and "_FILL" when it uses the fill shader.
    grass.transparent = true;
    grass.shader = EShader::Fill;
    MaterialPropertyBlock block;
    block.SetFloat("_Alpha", 0.25f);
    block.SetFloat("_FILL", 0.5f);
    a->SetPropertyBlock(block);
    EXPECT_FLOAT_EQ(a->ResolvedFloat(MaterialProperty::Alpha), 0.25f);
    EXPECT_FLOAT_EQ(a->ResolvedFloat(MaterialProperty::Fill), 0.5f);
    // The other renderer still reads the material's own alpha, which was left at its default of 1.
    EXPECT_FLOAT_EQ(b->ResolvedFloat(MaterialProperty::Alpha), 1.0f);
    EXPECT_FLOAT_EQ(grass.alpha, 1.0f);
    EXPECT_TRUE(grass.HasProperty("_Alpha"));
    EXPECT_TRUE(grass.HasProperty("_FILL"));
}

TEST_F(SharedMaterialFixture, SlotBlockWinsOverRendererBlock) {
    MaterialPropertyBlock all, slot;
    all.SetColor(MaterialProperty::BaseColor, Color::Black());
    slot.SetColor(MaterialProperty::BaseColor, Color::White());
    // Both blocks set the same property, so only their rank can decide between black and white.
    a->SetPropertyBlock(all);
    a->SetPropertyBlock(slot, 0);
    EXPECT_EQ(a->ResolvedColor(MaterialProperty::BaseColor, 0), Color::White());
}

TEST_F(SharedMaterialFixture, MaterialInstanceIsTheRenderersOwnCopy) {
    Material* mine = a->MaterialInstance(0);
    ASSERT_NE(mine, &grass);
    EXPECT_EQ(mine, a->MaterialInstance(0)); // made once
    EXPECT_EQ(mine->Source(), &grass);
    // Editing the instance changes what `a` resolves to, while SharedMaterial() still answers with
    // the original.
    mine->SetColor(MaterialProperty::BaseColor, Color::Hex(0xFF3300));
    EXPECT_EQ(a->ResolvedColor(MaterialProperty::BaseColor), Color::Hex(0xFF3300));
    EXPECT_EQ(b->ResolvedColor(MaterialProperty::BaseColor), Color::Hex(0x6CC24A));
    EXPECT_EQ(grass.baseColor, Color::Hex(0x6CC24A));
    EXPECT_EQ(a->SharedMaterial(), &grass);
}

TEST(MaterialProperties, WhichMaterialsHaveWhichProperty) {
    struct Case {
        EShader shader;
        bool transparent;
        bool alpha, fill;
    } cases[] = {
        {EShader::Lit, false, false, false},
        {EShader::Lit, true, true, false},
        {EShader::Fill, false, false, true},
        {EShader::Unlit, true, true, false},
    };
    // In these rows "_Alpha" follows the transparent flag whatever the shader, and "_FILL" follows
    // the fill shader.
    for (const Case& c : cases) {
        Material m;
        m.shader = c.shader;
        m.transparent = c.transparent;
        EXPECT_TRUE(m.HasProperty("_BaseColor"));
        EXPECT_EQ(m.HasProperty("_Alpha"), c.alpha);
        EXPECT_EQ(m.HasProperty("_FILL"), c.fill);
        EXPECT_FALSE(m.HasProperty("_NoSuchThing"));
    }
}
