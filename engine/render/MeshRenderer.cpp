/*
 * Keeps what one renderer looks like in layers: a shared material or private copy per slot, then a
 * block of overrides for the whole renderer, then one per slot. ResolvedColor and ResolvedFloat
 * read through those layers, and the render system bakes the results into the instances it keeps.
 * It builds them again when _lookVersion differs from the one it stored, so a setter that alters
 * the look must raise that counter. Enabling registers the renderer with the world's render
 * system, if there is one.
 */
#include "engine/render/MeshRenderer.h"

#include <bit>

#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"

namespace engine {

MeshRenderer::MeshRenderer(const MeshDesc& desc, const Material* material) : mesh(desc) {
    if (material) SetSharedMaterial(material, 0);
}

// The render system holds a bare pointer to this renderer, so it must let go first. If the system
// died earlier, its destructor has set _system to null.
MeshRenderer::~MeshRenderer() {
    if (_system) _system->Unregister(*this);
}

void MeshRenderer::DescribeFields(FieldVisitor& f) {
    // Slots set from code carry their asset only (see SetSharedMaterial): name it for the visitor.
    for (auto& m : _materials)
        if (m.asset && m.key != m.asset->Key()) m.key = m.asset->Key();
    f("mesh", mesh);
    f("materials", _materials);
    f("castShadows", castShadows);
    ++_lookVersion; // the visitor may have written the slots
}

void MeshRenderer::OnEnable() {
    if (auto* rs = GetWorld().FindSystem<RenderSystem>()) rs->Register(*this);
}

void MeshRenderer::OnDisable() {
    if (_system) _system->Unregister(*this);
}

const Material* MeshRenderer::SharedMaterial(size_t slot) const {
    return slot < _materials.size() ? _materials[slot].asset : nullptr;
}

void MeshRenderer::GrowMaterialSlots(size_t count) {
    _materials.resize(count);
    ++_lookVersion;
}

void MeshRenderer::SetSharedMaterial(const Material* material, size_t slot) {
    // Growing is rare and kept out of line: swapping a look stays a few stores.
    if (slot >= _materials.size()) GrowMaterialSlots(slot + 1);
    // Compared before the slot is written. Dropping a private copy counts as a change even when
    // the shared material stays the same.
    if (_materials[slot].asset != material || HasMaterialInstance(slot)) ++_lookVersion;
    _materials[slot].asset = material;
    // Looks are swapped many times a second (a layer of platforms at once): the
    // key is only read when the fields are visited, which names it then.
    if (!material) _materials[slot].key.clear();
    // A new shared material replaces the slot's own copy, as assigning one does in editors.
    if (slot < _instances.size()) _instances[slot].reset();
}

void MeshRenderer::SetSharedMaterials(const std::vector<const Material*>& materials) {
    _materials.clear();
    _instances.clear();
    ++_lookVersion;
    for (size_t i = 0; i < materials.size(); ++i) SetSharedMaterial(materials[i], i);
}

// The pointer survives growth of the slot list, but setting a shared material on the slot destroys
// the copy.
Material* MeshRenderer::MaterialInstance(size_t slot) {
    if (slot >= _materials.size()) GrowMaterialSlots(slot + 1);
    if (slot >= _instances.size()) _instances.resize(slot + 1);
    if (!_instances[slot]) {
        const Material* shared = _materials[slot].asset;
        _instances[slot] = shared ? std::make_unique<Material>(*shared) : std::make_unique<Material>();
        _instances[slot]->SetSource(shared);
        ++_lookVersion;
    }
    return _instances[slot].get();
}

bool MeshRenderer::HasMaterialInstance(size_t slot) const { return slot < _instances.size() && _instances[slot]; }

const Material* MeshRenderer::EffectiveMaterial(size_t slot) const {
    if (HasMaterialInstance(slot)) return _instances[slot].get();
    return SharedMaterial(slot);
}

void MeshRenderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    if (_block.SameBits(block)) return;
    _block = block;
    ++_lookVersion;
}

void MeshRenderer::SetPropertyBlock(const MaterialPropertyBlock& block, size_t slot) {
    if (slot >= _slotBlocks.size()) _slotBlocks.resize(slot + 1);
    if (_slotBlocks[slot].SameBits(block)) return;
    _slotBlocks[slot] = block;
    ++_lookVersion;
}

void MeshRenderer::ClearPropertyBlocks() {
    if (_block.IsEmpty() && _slotBlocks.empty()) return;
    _block.Clear();
    _slotBlocks.clear();
    ++_lookVersion;
}

// The pointer goes stale when _slotBlocks grows or is cleared.
const MaterialPropertyBlock* MeshRenderer::SlotBlock(size_t slot) const {
    return slot < _slotBlocks.size() && !_slotBlocks[slot].IsEmpty() ? &_slotBlocks[slot] : nullptr;
}

// TryGetColor leaves c alone when a block lacks the id, so the last layer that has it wins: a red
// material under a blue block gives blue.
Color MeshRenderer::ResolvedColor(int id, size_t slot) const {
    Color c = Color::White();
    if (const Material* m = EffectiveMaterial(slot)) c = m->GetColor(id);
    _block.TryGetColor(id, c);
    if (auto* b = SlotBlock(slot)) b->TryGetColor(id, c);
    return c;
}

float MeshRenderer::ResolvedFloat(int id, size_t slot) const {
    // Without a material, alpha and fill start at 1, so the slot is opaque and full, not invisible
    // or empty.
    float v = id == MaterialProperty::Alpha || id == MaterialProperty::Fill ? 1.0f : 0.0f;
    if (const Material* m = EffectiveMaterial(slot)) v = m->GetFloat(id);
    _block.TryGetFloat(id, v);
    if (auto* b = SlotBlock(slot)) b->TryGetFloat(id, v);
    return v;
}

void MeshRenderer::SetAnimatedAlpha(float alpha) {
    const float before = _animatedAlpha;
    _animatedAlpha = math::Clamp01(alpha);
    if (_animatedAlpha >= 1.0f) {
        if (before < 1.0f || _block.Has(MaterialProperty::Alpha)) ++_lookVersion;
        _block.Remove(MaterialProperty::Alpha);
        return;
    }
    // Only a transparent material's alpha counts: 0.8 faded to 0.5 stores 0.4, while an opaque
    // material stores 0.5.
    const Material* m = EffectiveMaterial(0);
    const float authored = m && m->transparent ? m->alpha : 1.0f;
    float set = 0.0f;
    const float value = authored * _animatedAlpha;
    // The fade is compared as well as the product: with an authored alpha of 0 the product stays
    // 0, yet going from 1 to 0.5 turns IsFaded on.
    if (!_block.TryGetFloat(MaterialProperty::Alpha, set) || std::bit_cast<uint32_t>(set) != std::bit_cast<uint32_t>(value) ||
        before != _animatedAlpha)
        ++_lookVersion;
    _block.SetFloat(MaterialProperty::Alpha, value);
}

} // namespace engine
