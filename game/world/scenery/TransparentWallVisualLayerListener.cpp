/*
 * Fades the inherited renderers between two alpha values when the car crosses a height. Update
 * compares the car's side with _isAlphaEnabled and calls FadeAll just on a change, so one crossing
 * starts one fade. FadeAll writes the alpha through property blocks, which leaves the shared
 * material untouched, and hands the rest of the fade to the tween system.
 */
#include "game/world/scenery/TransparentWallVisualLayerListener.h"

#include "engine/di/Resolver.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialProperty.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/GameDataModel.h"
#include "game/core/ILevelController.h"

namespace game {

void TransparentWallVisualLayerListener::Inject(engine::Resolver& r) {
    _gameDataModel = r.TryResolve<GameDataModel>();
    alphaPropertyID = engine::MaterialProperty::Id("_Alpha");
}

void TransparentWallVisualLayerListener::DescribeFields(engine::FieldVisitor& f) {
    BaseVisualLayerListener::DescribeFields(f);
    f("transitionHeight", transitionHeight);
    f("minAlpha", minAlpha);
    f("maxAlpha", maxAlpha);
}

void TransparentWallVisualLayerListener::Update() {
    ILevelController* level = _gameDataModel ? _gameDataModel->CurrentLevelController() : nullptr;
    if (!level) return;
    const bool above = level->IsCarAbove(transitionHeight);
    // As the flag starts out true, a car first seen above gets the fade to maxAlpha, while one
    // first seen below gets none until it has climbed over and dropped back.
    if (_isAlphaEnabled && above) {
        _isAlphaEnabled = false;
        FadeAll(minAlpha, maxAlpha);
    } else if (!_isAlphaEnabled && !above) {
        _isAlphaEnabled = true;
        FadeAll(maxAlpha, minAlpha);
    }
}

void TransparentWallVisualLayerListener::FadeAll(float from, float to) {
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    for (engine::MeshRenderer* renderer : renderers) {
        if (!renderer) continue;
        const engine::Material* material = renderer->EffectiveMaterial(0);
        if (!material || !material->HasProperty(alphaPropertyID)) continue;
        // A fade still running from the last crossing would fight this one.
        engine::Node* wall = &renderer->GetNode();
        tweens.KillTweensOf(wall);
        engine::MaterialPropertyBlock block;
        // The start value is set at once, so the wall does not wait for the tween's first step to
        // show it.
        block.SetFloat(alphaPropertyID, from);
        renderer->SetPropertyBlock(block);
        const int id = alphaPropertyID;
        tweens
            .Float(from, to, kFadeDuration,
                   [renderer, id](float alpha) {
                       // Reading the block back first keeps the other properties set in it.
                       engine::MaterialPropertyBlock b;
                       renderer->GetPropertyBlock(b);
                       b.SetFloat(id, alpha);
                       renderer->SetPropertyBlock(b);
                   })
            .SetEase(engine::EEase::OutCubic)
            .SetTarget(wall); // dies with the wall
    }
}

} // namespace game
