#pragma once
// Draws a procedural mesh with one material per slot. Overrides (a property
// block) change how this renderer looks without touching the material, which
// stays shared; MaterialInstance() gives the renderer its own copy instead,
// for the few places that really want one (the drill heads' heat tint).
//
//   renderer->SetSharedMaterial(config.ActiveMaterial);
//   MaterialPropertyBlock b; b.SetColor(MaterialProperty::BaseColor, activeColour);
//   renderer->SetPropertyBlock(b);
//   renderer->MaterialInstance(0)->SetColor(MaterialProperty::BaseColor, heat);
#include <memory>
#include <vector>

#include "engine/anim/IAnimatedAlpha.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialProperty.h"
#include "engine/render/MeshShape.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderSystem;

class MeshRenderer : public Component, public IAnimatedAlpha {
public:
    MeshDesc mesh;
    bool castShadows = true;

    MeshRenderer() = default;
    explicit MeshRenderer(const MeshDesc& desc, const Material* material = nullptr);
    ~MeshRenderer() override;

    void DescribeFields(FieldVisitor& f) override;
    void OnEnable() override;
    void OnDisable() override;
    bool OnlyDraws() const override { return true; }

    // ---- Materials -----------------------------------------------------------
    size_t MaterialCount() const { return _materials.size(); }
    const Material* SharedMaterial(size_t slot = 0) const;
    void SetSharedMaterial(const Material* material, size_t slot = 0);
    void SetSharedMaterials(const std::vector<const Material*>& materials);
    // The renderer's own copy of the slot's material, made on first use from the
    // shared one; from then on the slot draws the copy.
    Material* MaterialInstance(size_t slot = 0);
    bool HasMaterialInstance(size_t slot = 0) const;
    // What the slot draws with: its instance if it has one, else the shared material.
    const Material* EffectiveMaterial(size_t slot = 0) const;

    // ---- Overrides -----------------------------------------------------------
    // The block applies to every slot; a slot block (below) wins over it.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = _block; }
    const MaterialPropertyBlock& PropertyBlock() const { return _block; }
    void SetPropertyBlock(const MaterialPropertyBlock& block, size_t slot);
    void ClearPropertyBlocks();
    bool HasPropertyBlock() const { return !_block.IsEmpty(); }

    // Fades (the animator's Fade clip): below 1 the renderer draws see-through,
    // even with an opaque material, by "_Alpha" in its property block (the
    // authored alpha times `alpha`); 1 removes the override again.
    void SetAnimatedAlpha(float alpha) override;
    float AnimatedAlpha() const { return _animatedAlpha; }
    bool IsFaded() const { return _animatedAlpha < 1.0f; }

    // Value the shader sees for the slot, after overrides.
    Color ResolvedColor(int propertyId, size_t slot = 0) const;
    float ResolvedFloat(int propertyId, size_t slot = 0) const;

    // Changes whenever the slots' materials are swapped or added, an instance is made or
    // the overrides or the fade change (writes into a material itself show in
    // Material::Version). Setting what is already set changes nothing, so the
    // render system keeps what it collected of a renderer set the same each frame.
    uint32_t LookVersion() const { return _lookVersion; }

private:
    friend class RenderSystem;
    const MaterialPropertyBlock* SlotBlock(size_t slot) const;
    [[gnu::noinline]] void GrowMaterialSlots(size_t count);

    std::vector<AssetRef<Material>> _materials;
    std::vector<std::unique_ptr<Material>> _instances; // by slot, null where shared
    MaterialPropertyBlock _block;
    std::vector<MaterialPropertyBlock> _slotBlocks;
    float _animatedAlpha = 1.0f;
    uint32_t _lookVersion = 0;

    // Bookkeeping of the render system.
    RenderSystem* _system = nullptr;
    int32_t _systemIndex = -1;
    int32_t _meshId = -1;
    MeshDesc _meshIdDesc;
    // How long the renderer's pose and mesh have stayed as they are: a shadow
    // caster that stood still long enough is kept in the cached shadow map.
    uint32_t _seenTransformVersion = ~0u;
    uint32_t _stillFrames = 0;
};

} // namespace engine
