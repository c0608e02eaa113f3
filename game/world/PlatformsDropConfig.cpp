#include "game/world/PlatformsDropConfig.h"

#include "engine/core/Random.h"

namespace game {

namespace {
const PlatformDropItemsData* FindRow(const std::vector<PlatformDropItemsData>& rows, EPlatformMaterialType material) {
    for (const auto& row : rows)
        if (row.PlatformMaterialType == material) return &row;
    return nullptr;
}
} // namespace

EDropItemType PlatformsDropConfig::GetRandomDropType(EPlatformMaterialType layerMaterial, engine::Random& random) const {
    const PlatformDropItemsData* row = FindRow(dropItemsDatas, layerMaterial);
    // No number is drawn for a material without a row, so such layers do not
    // shift the random sequence of the rest.
    if (!row || row->ItemsWeights.empty()) return EDropItemType::None;
    return DropTypeFor(layerMaterial, random.Value());
}

EDropItemType PlatformsDropConfig::DropTypeFor(EPlatformMaterialType layerMaterial, float r) const {
    const PlatformDropItemsData* row = FindRow(dropItemsDatas, layerMaterial);
    if (!row || row->ItemsWeights.empty()) return EDropItemType::None;

    // Weights between 0 and 1 count towards the total yet are never drawn, which
    // is what the authored tables were tuned against.
    float total = 0;
    for (const auto& w : row->ItemsWeights)
        if (w.Weight >= 0) total += static_cast<float>(w.Weight);

    float running = 0;
    const DropItemWeightData* lastDrawable = nullptr;
    for (const auto& w : row->ItemsWeights) {
        if (w.Weight < 1) continue;
        running += static_cast<float>(w.Weight) / total;
        if (running >= r) return w.DropItemType;
        lastDrawable = &w;
    }
    // Only rounding leaves the final sum just under r; the draw then belongs to
    // the last drawable entry, not to "nothing".
    return lastDrawable ? lastDrawable->DropItemType : EDropItemType::None;
}

void PlatformsDropConfig::DescribeFields(engine::FieldVisitor& f) {
    f("dropItemsDatas", dropItemsDatas);
}

} // namespace game
