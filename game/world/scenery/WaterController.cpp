#include "game/world/scenery/WaterController.h"

#include <vector>

#include "engine/di/Resolver.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/GameDataModel.h"
#include "game/core/ILevelController.h"
#include "game/save/IProgressionSaveModel.h"

namespace game {

void WaterController::Inject(engine::Resolver& r) {
    _gameDataModel = r.TryResolve<GameDataModel>();
    _progressionSaveModel = r.TryResolve<IProgressionSaveModel>();
}

void WaterController::DescribeFields(engine::FieldVisitor& f) {
    f("waterGlobalMesh", waterGlobalMesh);
    f("waterFrontMesh", waterFrontMesh);
    f("archMesh", archMesh);
}

void WaterController::Start() {
    _oldValue = false;
    Show(waterGlobalMesh, true);
    Show(archMesh, true);
    Show(waterFrontMesh, true);
}

void WaterController::FixedUpdate() {
    ILevelController* level = _gameDataModel ? _gameDataModel->CurrentLevelController() : nullptr;
    if (!level) return;
    if (_progressionSaveModel && _progressionSaveModel->CurrentLevelIdx() == kDryIslandIdx) {
        _oldValue = true;
        Show(archMesh, false);
        Show(waterFrontMesh, false);
        Show(waterGlobalMesh, false);
        return;
    }
    Show(waterGlobalMesh, true);
    const bool under = level->IsCarUnderSurface();
    if (under == _oldValue) return;
    Show(archMesh, !under);
    Show(waterFrontMesh, !under);
    _oldValue = under;
}

// Each piece is a node with its renderer (and any parts under it). It fades in
// rather than popping up and goes at once; a piece already as it should be is
// left alone, so the calls of every step cost nothing.
void WaterController::Show(engine::MeshRenderer* renderer, bool visible) {
    if (!renderer) return;
    engine::Node* node = &renderer->GetNode();
    if (node->ActiveSelf() == visible) return;
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    tweens.KillTweensOf(node);
    std::vector<engine::MeshRenderer*> parts = node->GetComponentsInChildren<engine::MeshRenderer>(true);
    for (engine::MeshRenderer* part : parts) part->SetAnimatedAlpha(visible ? 0.01f : 1.0f);
    node->SetActive(visible);
    if (!visible) return;
    tweens
        .Float(0.01f, 1.0f, kFadeDuration,
               [parts = std::move(parts)](float a) {
                   for (engine::MeshRenderer* part : parts) part->SetAnimatedAlpha(a);
               })
        .SetTarget(node);
}

} // namespace game
