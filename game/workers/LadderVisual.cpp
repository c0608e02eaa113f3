/*
 * Fits a ladder's rails and rungs to the depth of the layer being dug. Start shapes the ladder
 * once without asking the level for anything; from then on Update reads the current layer and
 * calls Apply when it differs from _shownLayer. Apply records the layer, works out the lowest
 * height to reach, then stretches the rails and switches the rungs to match.
 */
#include "game/workers/LadderVisual.h"

#include <algorithm>

#include "engine/di/Resolver.h"
#include "engine/scene/Node.h"
#include "game/core/GameDataModel.h"
#include "game/core/ILevelController.h"
#include "game/core/loading/ILevelData.h"
#include "game/workers/PathNode.h"
#include "game/world/PlatformsController.h"

namespace game {

void LadderVisual::Inject(engine::Resolver& r) { _gameDataModel = r.TryResolve<GameDataModel>(); }

void LadderVisual::DescribeFields(engine::FieldVisitor& f) {
    f("bottom", bottom);
    f("rails", rails);
    f("rungs", rungs);
    f("railTopY", railTopY);
    f("surfaceY", surfaceY);
    f("bottomOffset", bottomOffset);
}

// Asks the level for the real layer height and falls back to 1 while no controller is available.
// Apply holds the same formula with the height passed in, so the two must change together.
float LadderVisual::ReachFor(int layer) const {
    const float lowest = bottom ? bottom->Position().y + bottomOffset : surfaceY;
    PlatformsController* controller = nullptr;
    if (ILevelController* level = _gameDataModel ? _gameDataModel->CurrentLevelController() : nullptr)
        if (ILevelData* data = level->LevelData()) controller = data->GetPlatformsController();
    const float height = controller ? controller->PlatformSize().y : 1.0f;
    return std::max(lowest, surfaceY - height * static_cast<float>(layer + 1));
}

void LadderVisual::Start() { Apply(0, 1.0f); }

// Polled: a layer index compare a frame is cheaper than a subscription's
// bookkeeping, and it also catches the layer the island started on.
void LadderVisual::Update() {
    PlatformsController* controller = nullptr;
    if (ILevelController* level = _gameDataModel ? _gameDataModel->CurrentLevelController() : nullptr)
        if (ILevelData* data = level->LevelData()) controller = data->GetPlatformsController();
    // Until the platforms exist the ladder keeps the shape it has, and _shownLayer stays
    // unchanged.
    if (!controller || controller->Layers().empty()) return;
    const int layer = controller->CurrentLayer();
    if (layer != _shownLayer) Apply(layer, controller->PlatformSize().y);
}

void LadderVisual::Apply(int layer, float layerHeight) {
    _shownLayer = layer;
    const float lowest = bottom ? bottom->Position().y + bottomOffset : surfaceY;
    // The higher of the two heights wins. With surfaceY 0, layer height 1 and layer 2 the dug
    // depth is -3; a lower end at -10.5 leaves -3, one at -2.5 stops the ladder there.
    const float reach = std::max(lowest, surfaceY - layerHeight * static_cast<float>(layer + 1));
    // The minimum keeps the rails' scale above zero when the reach is at or above railTopY.
    const float length = std::max(railTopY - reach, 0.01f);
    for (engine::Node* rail : rails) {
        if (!rail) continue;
        const engine::Vec3 p = rail->Position();
        // Stretching works from the mesh's middle, so the centre sits half a length below the top:
        // railTopY 1 and reach -3 give length 4 and centre -1.
        rail->SetPosition({p.x, railTopY - length * 0.5f, p.z});
        const engine::Vec3 s = rail->LocalScale();
        rail->SetLocalScale({s.x, length, s.z});
    }
    for (engine::Node* rung : rungs)
        if (rung) rung->SetActive(rung->Position().y >= reach);
}

} // namespace game
