#include "game/world/scenery/WaterController.h"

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

// Water fades in rather than popping up and goes at once; a renderer already
// as it should be is left alone, so the calls of every step cost nothing.
void WaterController::Show(engine::MeshRenderer* renderer, bool visible) {
    if (!renderer || renderer->Enabled() == visible) return;
    engine::Node* node = &renderer->GetNode();
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    tweens.KillTweensOf(node);
    if (!visible) {
        renderer->SetEnabled(false);
        renderer->SetAnimatedAlpha(1.0f);
        return;
    }
    renderer->SetAnimatedAlpha(0.01f);
    renderer->SetEnabled(true);
    tweens.Float(0.01f, 1.0f, kFadeDuration, [renderer](float a) { renderer->SetAnimatedAlpha(a); }).SetTarget(node);
}

} // namespace game
