#pragma once
// A candidate camera shot. The brain lets the enabled one with the highest
// priority drive the real camera; equal priorities go to the one that rose
// (was enabled or had its priority raised) most recently.
//
//   vcam->SetPriority(std::numeric_limits<int32_t>::max()); // take over the shot
//   vcam->follow = car; vcam->followOffset = {0, 9, -8}; vcam->lookAt = car;
#include <cstdint>

#include "engine/camera/CameraState.h"
#include "engine/content/FieldVisitor.h"
#include "engine/scene/Component.h"

namespace engine {

// How followOffset is read: fixed in the world, or turning with the target.
enum class EFollowSpace : int32_t { World = 0, TargetLocal = 1 };
template <> struct EnumInfo<EFollowSpace> {
    static constexpr const char* names[] = {"World", "TargetLocal"};
    static constexpr int32_t values[] = {0, 1};
};

class VirtualCamera : public Component {
public:
    // Without a follow target the node's own position is used; without a look-at
    // target, the node's own rotation.
    Node* follow = nullptr;
    Node* lookAt = nullptr;
    Vec3 followOffset{0, 8, -10};
    EFollowSpace followSpace = EFollowSpace::World;
    Vec3 lookAtOffset{0, 0, 0};
    // Seconds to cover most of the way to the target (0: rigid), per world axis.
    Vec3 positionDamping{0.5f, 0.5f, 0.5f};
    float rotationDamping = 0.2f;
    float fieldOfView = 50.0f;

    void DescribeFields(FieldVisitor& f) override;
    void OnEnable() override;
    void OnDisable() override;

    int32_t Priority() const { return _priority; }
    void SetPriority(int32_t priority);
    // Serial of the last rise; larger is more recent.
    uint64_t RiseSerial() const { return _riseSerial; }

    // Moves the camera's own state towards its targets by dt seconds. The first
    // update after enabling (or after SnapToTargets) jumps straight there.
    void UpdateState(float dt);
    void SnapToTargets() { _hasState = false; }
    const CameraState& State() const { return _state; }

    // The pose this camera would take with no damping at all.
    CameraState TargetState() const;

private:
    void MarkRisen();

    int32_t _priority = 10;
    uint64_t _riseSerial = 0;
    CameraState _state;
    bool _hasState = false;
};

// Fraction of the remaining distance to cover this step, so that about 99 %
// is covered after `dampTime` seconds whatever the frame rate.
float DampFraction(float dampTime, float dt);

} // namespace engine
