/*
 * Picks a material entry by layer and writes it to the renderers. The base call comes first in
 * both layer callbacks because it settles the enabled state that the visual update then tests.
 */
#include "game/world/scenery/BaseVisualLayerListener.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void BaseVisualLayerListener::DescribeFields(engine::FieldVisitor& f) {
    BaseSceneLayerListener::DescribeFields(f);
    f("materials", materials);
    f("renderers", renderers);
}

void BaseVisualLayerListener::Init(int32_t startLayerIdx, int32_t maxLayerIdx) {
    BaseSceneLayerListener::Init(startLayerIdx, maxLayerIdx);
    UpdateVisual(startLayerIdx);
}

void BaseVisualLayerListener::LayerChanged(int32_t newLayerIdx) {
    BaseSceneLayerListener::LayerChanged(newLayerIdx);
    UpdateVisual(newLayerIdx);
}

bool BaseVisualLayerListener::UpdateVisual(int32_t layerIdx) {
    // The applied entry is left as it was, so the next enabled update compares against what the
    // renderers really wear.
    if (!IsEnable()) return false;
    if (materials.empty()) return true;
    int32_t entry = 0;
    for (size_t i = 0; i < materials.size(); ++i) {
        // Where ranges overlap, the earlier entry wins.
        if (InLayerRange(materials[i].IntVecVal, layerIdx)) {
            entry = static_cast<int32_t>(i);
            break;
        }
    }
    // The index starts at -1, which matches no entry, so the first enabled update always applies.
    if (entry == materialIndex) return true;
    materialIndex = entry;
    const auto& chosen = materials[static_cast<size_t>(entry)].Materials;
    std::vector<const engine::Material*> slots;
    for (engine::MeshRenderer* renderer : renderers) {
        if (!renderer) continue;
        // Slots past the entry's list repeat the last material written, so a
        // one-material entry dresses a renderer of any slot count.
        slots.assign(renderer->MaterialCount(), nullptr);
        const engine::Material* last = nullptr;
        for (size_t k = 0; k < slots.size(); ++k) {
            // Materials A and B on four slots give A, B, B, B; an empty list leaves every slot
            // null.
            if (k < chosen.size()) last = chosen[k].get();
            slots[k] = last;
        }
        renderer->SetSharedMaterials(slots);
    }
    return true;
}

} // namespace game
