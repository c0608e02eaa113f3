/*
 * On Awake, gives a virtual camera its target and offset and then snaps it into place, an order
 * that matters because the snap uses those values; with either reference missing, the camera is
 * left untouched.
 */
#include "game/level/CameraAim.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"

namespace game {

void CameraAim::DescribeFields(engine::FieldVisitor& f) {
    f("camera", camera);
    f("target", target);
    f("followOffset", followOffset);
}

void CameraAim::Awake() {
    if (!camera || !target) {
        engine::Log::Error("CameraAim: both camera and target must be set; the camera keeps its own aim", this);
        return;
    }
    camera->follow = target;
    camera->lookAt = target;
    camera->followOffset = followOffset;
    camera->SnapToTargets();
}

} // namespace game
