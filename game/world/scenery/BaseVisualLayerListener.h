#pragma once
// A layer listener that dresses its renderers by depth: each entry names a
// layer range and the materials for it (slot by slot). A layer no range
// holds takes the first entry; the same entry twice changes nothing.
//
//   { "type": "BaseVisualLayerListener", "useLayerRange": false, "renderers": ["Wall:MeshRenderer"],
//     "materials": [ { "IntVecVal": [0, 7], "Materials": ["shaft-earth"] },
//                    { "IntVecVal": [8, 15], "Materials": ["shaft-rock"] } ] }
#include <vector>

#include "engine/content/FieldVisitor.h"
#include "engine/render/Material.h"
#include "game/world/scenery/BaseSceneLayerListener.h"

namespace engine {
class MeshRenderer;
}

namespace game {

struct VisualLayerListenerData {
    engine::IVec2 IntVecVal{-1, -1}; // layer range
    std::vector<engine::AssetRef<engine::Material>> Materials;

    void DescribeFields(engine::FieldVisitor& f) {
        DescribeLayerRange(f, "IntVecVal", IntVecVal);
        f("Materials", Materials);
    }
};

class BaseVisualLayerListener : public BaseSceneLayerListener {
public:
    std::vector<VisualLayerListenerData> materials;
    std::vector<engine::MeshRenderer*> renderers;

    int32_t MaterialIndex() const { return materialIndex; }

    void Init(int32_t startLayerIdx, int32_t maxLayerListenIdx) override;
    void LayerChanged(int32_t newLayerIdx) override;
    // false when the listener is disabled (nothing looked at).
    virtual bool UpdateVisual(int32_t layerIdx);

    void DescribeFields(engine::FieldVisitor& f) override;

protected:
    int32_t materialIndex = -1; // the entry applied last
};

} // namespace game
