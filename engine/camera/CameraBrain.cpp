/*
 * Chooses the live virtual camera each frame and writes its pose, or a mix during a blend, to the
 * main camera's node. PostLateUpdate first updates the enabled virtual cameras, then picks one,
 * then blends from the last output. The lists hold plain pointers without ownership, so cameras
 * must unregister before they are destroyed.
 */
#include "engine/camera/CameraBrain.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Node.h"

namespace engine {

float EaseInOut(float t) {
    t = math::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

void CameraBrain::Register(Camera& camera) {
    if (std::find(_cameras.begin(), _cameras.end(), &camera) == _cameras.end()) _cameras.push_back(&camera);
}
void CameraBrain::Unregister(Camera& camera) { std::erase(_cameras, &camera); }

void CameraBrain::Register(VirtualCamera& vcam) {
    if (std::find(_vcams.begin(), _vcams.end(), &vcam) == _vcams.end()) _vcams.push_back(&vcam);
}
void CameraBrain::Unregister(VirtualCamera& vcam) {
    std::erase(_vcams, &vcam);
    if (_live == &vcam) _live = nullptr; // the output keeps the last pose so the next live one blends from it
}

VirtualCamera* CameraBrain::PickLive() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : _vcams) {
        if (!v->IsActiveAndEnabled()) continue;
        if (!best || v->Priority() > best->Priority() ||
            (v->Priority() == best->Priority() && v->RiseSerial() > best->RiseSerial()))
            best = v;
    }
    return best;
}

float CameraBrain::BlendWeight() const {
    if (_blendDuration <= 0) return 1.0f;
    // With 0.2 of 0.8 seconds elapsed, t is 0.25: linear gives 0.25, the eased style about 0.156.
    const float t = math::Clamp01(_blendElapsed / _blendDuration);
    return _blendStyle == EBlendStyle::Linear ? t : EaseInOut(t);
}

void CameraBrain::PostLateUpdate(World& world) {
    const Time& time = world.GetTime();
    const float dt = _ignoreTimeScale ? time.UnscaledDeltaTime() : time.DeltaTime();

    // Copy: a camera's update may not, but a careless one could, change the list.
    for (size_t i = 0; i < _vcams.size(); ++i)
        if (_vcams[i]->IsActiveAndEnabled()) _vcams[i]->UpdateState(dt);

    VirtualCamera* next = PickLive();
    if (next != _live) {
        const bool cut = !_hasOutput || _cutNext || _defaultBlend.style == EBlendStyle::Cut ||
                         _defaultBlend.duration <= 0 || !next;
        // A requested cut stays pending while no camera is live, and is used up by the next one
        // that is.
        if (next) _cutNext = false;
        // Starts from the last output rather than the old camera's state, so a switch in mid-blend
        // carries on from the mixed pose without a jump.
        _blendFrom = _output;
        _blendElapsed = 0;
        _blendDuration = cut ? 0.0f : _defaultBlend.duration;
        _blendStyle = _defaultBlend.style;
        _live = next;
    } else if (_blendDuration > 0) {
        _blendElapsed += dt;
    }
    if (!_live) return;

    const CameraState& target = _live->State();
    _output = IsBlending() ? Lerp(_blendFrom, target, BlendWeight()) : target;
    // Zeroing the duration ends the blend: elapsed time is no longer counted and BlendWeight
    // returns 1.
    if (!IsBlending()) _blendDuration = 0;
    _hasOutput = true;

    if (Camera* cam = MainCamera()) {
        cam->GetNode().SetPose(_output.position, _output.rotation);
        cam->fieldOfView = _output.fieldOfView;
    }
}

} // namespace engine
