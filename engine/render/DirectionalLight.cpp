/*
 * Hands the settings of the light and the environment to a FieldVisitor by name, and keeps both
 * components registered with the RenderSystem while they are enabled. OnEnable and OnDisable
 * mirror each other, and in a world without a RenderSystem they do nothing.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/content/FieldVisitor.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"

namespace engine {

void DirectionalLight::DescribeFields(FieldVisitor& f) {
    f("color", color);
    f("intensity", intensity);
    f("shadowStrength", shadowStrength);
}

void DirectionalLight::OnEnable() {
    if (auto* rs = GetWorld().FindSystem<RenderSystem>()) rs->Register(*this);
}

void DirectionalLight::OnDisable() {
    // Unlike OnEnable, this copes with there being no world at all.
    if (World* w = TryGetWorld())
        if (auto* rs = w->FindSystem<RenderSystem>()) rs->Unregister(*this);
}

void RenderEnvironment::DescribeFields(FieldVisitor& f) {
    f("skyTop", skyTop);
    f("skyHorizon", skyHorizon);
    f("ground", ground);
    f("ambient", ambient);
    f("fogStart", fogStart);
    f("fogEnd", fogEnd);
}

void RenderEnvironment::OnEnable() {
    if (auto* rs = GetWorld().FindSystem<RenderSystem>()) rs->Register(*this);
}

void RenderEnvironment::OnDisable() {
    if (World* w = TryGetWorld())
        if (auto* rs = w->FindSystem<RenderSystem>()) rs->Unregister(*this);
}

} // namespace engine
