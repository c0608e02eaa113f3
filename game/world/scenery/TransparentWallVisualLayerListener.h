#pragma once
// Shaft walls that turn see-through while the car is below them, so the
// camera looks into the dig: when the car drops under `transitionHeight` the
// walls fade to `minAlpha`, when it climbs back over they fade to `maxAlpha`
// (0.5 s each). Only renderers whose material has "_Alpha" (transparent
// materials) take part. Dressed by depth like any visual listener.
#include "game/world/scenery/BaseVisualLayerListener.h"

namespace game {

class GameDataModel;

class TransparentWallVisualLayerListener : public BaseVisualLayerListener {
public:
    static constexpr float kFadeDuration = 0.5f;

    float transitionHeight = 0;
    float minAlpha = 0.25f;
    float maxAlpha = 1;

    bool IsAlphaEnabled() const { return _isAlphaEnabled; }

    void Inject(engine::Resolver& r) override;
    void DescribeFields(engine::FieldVisitor& f) override;
    void Update() override;

private:
    void FadeAll(float from, float to);

    GameDataModel* _gameDataModel = nullptr;
    int alphaPropertyID = 0;
    bool _isAlphaEnabled = true; // taken to be see-through until the car is seen above
};

} // namespace game
