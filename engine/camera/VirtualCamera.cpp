/*
 * Computes the shot a virtual camera wants and eases its own state towards it. UpdateState, called
 * by the brain, takes the undamped pose from TargetState, closes part of the gap and writes the
 * result to the node. Enabling and priority rises stamp a serial from one shared counter, which
 * the brain uses to settle ties.
 */
#include "engine/camera/VirtualCamera.h"

#include <cmath>

#include "engine/camera/CameraBrain.h"
#include "engine/content/FieldVisitor.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
// Ordering only; shared by all worlds of the process, which is harmless.
uint64_t g_riseCounter = 0;
} // namespace

// Exponential decay makes the result independent of step size: with a dampTime of 0.5, one step of
// 0.5 covers 0.99, while two of 0.25 cover 0.9 each and also leave 0.01. A zero dampTime gives 1
// even when dt is 0; otherwise a zero dt gives 0 and holds still.
float DampFraction(float dampTime, float dt) {
    if (dampTime <= 0.0f || dt <= 0.0f) return dt <= 0.0f && dampTime > 0.0f ? 0.0f : 1.0f;
    constexpr float kLogResidual = 4.605170186f; // -ln(0.01)
    return 1.0f - std::exp(-kLogResidual * dt / dampTime);
}

void VirtualCamera::DescribeFields(FieldVisitor& f) {
    f("priority", _priority);
    f("follow", follow);
    f("lookAt", lookAt);
    f("followOffset", followOffset);
    f("followSpace", followSpace);
    f("lookAtOffset", lookAtOffset);
    f("positionDamping", positionDamping);
    f("rotationDamping", rotationDamping);
    f("fieldOfView", fieldOfView);
}

void VirtualCamera::MarkRisen() { _riseSerial = ++g_riseCounter; }

void VirtualCamera::SetPriority(int32_t priority) {
    // Setting the same or a lower priority is not a rise and keeps the old place among equals.
    if (priority > _priority) MarkRisen();
    _priority = priority;
}

void VirtualCamera::OnEnable() {
    MarkRisen();
    _hasState = false;
    if (auto* brain = GetWorld().FindSystem<CameraBrain>()) brain->Register(*this);
}

void VirtualCamera::OnDisable() {
    if (World* w = TryGetWorld())
        if (auto* brain = w->FindSystem<CameraBrain>()) brain->Unregister(*this);
}

CameraState VirtualCamera::TargetState() const {
    const Node& self = GetNode();
    CameraState s;
    s.fieldOfView = fieldOfView;
    if (follow) {
        const Vec3 offset = followSpace == EFollowSpace::TargetLocal ? follow->Rotation() * followOffset : followOffset;
        s.position = follow->Position() + offset;
    } else {
        s.position = self.Position();
    }
    if (lookAt) {
        // Aims from the undamped position, so position lag does not affect the wanted rotation. A
        // target at almost the same point gives no usable direction, so the node's rotation is
        // kept.
        const Vec3 dir = lookAt->Position() + lookAtOffset - s.position;
        s.rotation = glm::length(dir) > 1e-5f ? math::LookRotation(dir) : self.Rotation();
    } else {
        s.rotation = self.Rotation();
    }
    return s;
}

void VirtualCamera::UpdateState(float dt) {
    const CameraState target = TargetState();
    if (!_hasState) {
        _state = target;
        _hasState = true;
    } else {
        for (int i = 0; i < 3; ++i)
            _state.position[i] += (target.position[i] - _state.position[i]) * DampFraction(positionDamping[i], dt);
        _state.rotation = glm::slerp(_state.rotation, target.rotation, DampFraction(rotationDamping, dt));
        // The lens is not damped: a new field of view applies at once.
        _state.fieldOfView = target.fieldOfView;
    }
    // The node shows where the shot is, for tools and for children such as a guide arrow.
    GetNode().SetPose(_state.position, _state.rotation);
}

} // namespace engine
