/*
 * Blends each material slot of a renderer from its own colour to HeatColor. The first Update that
 * has a curve and a renderer looks up the property and records the starting colours; later ones
 * ease the level and recompute the blend from those records, so tinting does not build up from
 * frame to frame.
 */
#include "game/vehicle/boer/HeatColorization.h"

#include <algorithm>

#include "engine/core/Curve.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void HeatColorization::DescribeFields(engine::FieldVisitor& f) {
    f("Renderer", Renderer);
    f("HeatColor", HeatColor);
    f("COLORFIELDNAME", COLORFIELDNAME);
}

void HeatColorization::Update(float deltaTime) {
    if (!_interpolationCurve || !Renderer) return;
    if (_propertyId < 0) _propertyId = engine::MaterialProperty::Id(COLORFIELDNAME);
    const size_t slots = Renderer->MaterialCount();
    // White stands in for a slot without the property, to keep indexes aligned with the slots.
    if (NormColors.empty()) {
        NormColors.reserve(slots);
        for (size_t i = 0; i < slots; ++i) {
            const engine::Material* m = Renderer->EffectiveMaterial(i);
            NormColors.push_back(m && m->HasProperty(_propertyId) ? m->GetColor(_propertyId) : engine::Color::White());
        }
    }
    // A 0.02 s frame closes 0.1 of the gap; from 0.2 s on the clamp closes all of it without
    // overshooting.
    _curLevel += (_targetLevel - _curLevel) * std::clamp(deltaTime * LERPSPEED, 0.0f, 1.0f);
    const float c = std::clamp(_interpolationCurve->Evaluate(_curLevel), 0.0f, 1.0f);
    for (size_t i = 0; i < slots && i < NormColors.size(); ++i) {
        const engine::Material* m = Renderer->EffectiveMaterial(i);
        if (!m || !m->HasProperty(_propertyId)) continue;
        const engine::Color& n = NormColors[i];
        const engine::Color tinted{n.r + (HeatColor.r - n.r) * c, n.g + (HeatColor.g - n.g) * c,
                                   n.b + (HeatColor.b - n.b) * c, n.a + (HeatColor.a - n.a) * c};
        Renderer->MaterialInstance(i)->SetColor(_propertyId, tinted);
    }
}

} // namespace game
