#pragma once
// Makes the live virtual camera drive the real one: every frame after
// LateUpdate it updates the enabled virtual cameras, picks the highest priority
// (ties: the most recent riser) and moves the main camera there, blending when
// the live camera changes.
//
//   world.AddSystem(std::make_unique<CameraBrain>(), system_order::Cameras);
//   brain.CutOnNextChange();   // the next switch jumps instead of blending
#include <cstdint>
#include <vector>

#include "engine/camera/CameraState.h"
#include "engine/scene/World.h"

namespace engine {

class Camera;
class VirtualCamera;

enum class EBlendStyle : int32_t { Cut = 0, EaseInOut = 1, Linear = 2 };

struct CameraBlendDefinition {
    EBlendStyle style = EBlendStyle::EaseInOut;
    float duration = 0.8f; // seconds
};

class CameraBrain : public WorldSystem {
public:
    void PostLateUpdate(World& world) override;

    void Register(Camera& camera);
    void Unregister(Camera& camera);
    void Register(VirtualCamera& vcam);
    void Unregister(VirtualCamera& vcam);

    // The camera the renderer draws from: the first enabled one.
    Camera* MainCamera() const { return _cameras.empty() ? nullptr : _cameras.front(); }
    VirtualCamera* LiveCamera() const { return _live; }
    // The winner by priority among the enabled virtual cameras, right now.
    VirtualCamera* PickLive() const;

    void SetDefaultBlend(CameraBlendDefinition blend) { _defaultBlend = blend; }
    const CameraBlendDefinition& DefaultBlend() const { return _defaultBlend; }
    void CutOnNextChange() { _cutNext = true; }
    // Blends follow unscaled time when set, so a paused game can still move the camera.
    void SetIgnoreTimeScale(bool ignore) { _ignoreTimeScale = ignore; }

    bool IsBlending() const { return _blendDuration > 0 && _blendElapsed < _blendDuration; }
    // 0 at the start of a blend, 1 once the live camera has full control.
    float BlendWeight() const;
    const CameraState& Output() const { return _output; }

private:
    std::vector<Camera*> _cameras;
    std::vector<VirtualCamera*> _vcams;
    VirtualCamera* _live = nullptr;
    CameraBlendDefinition _defaultBlend;
    CameraState _blendFrom;
    CameraState _output;
    float _blendElapsed = 0;
    float _blendDuration = 0;
    EBlendStyle _blendStyle = EBlendStyle::Cut;
    bool _cutNext = false;
    bool _ignoreTimeScale = false;
    bool _hasOutput = false;
};

// Smoothstep-shaped 0..1 ease used by camera blends.
float EaseInOut(float t);

} // namespace engine
