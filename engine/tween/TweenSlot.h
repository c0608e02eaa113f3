#pragma once
// Storage record of one tween inside the TweenSystem (not for use outside the module).
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Spline.h"
#include "engine/tasks/TimeMode.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"
#include "engine/core/Handle.h"

namespace engine {

class Node;

enum class ETweenKind : uint8_t {
    Float = 0,
    Vector = 1,
    Color = 2,
    Move = 3,
    MoveLocal = 4,
    Rotate = 5,
    RotateLocal = 6,
    RotateBy = 7, // adds Euler degrees about the node's own axes
    Scale = 8,
    Path = 9,
    Delay = 10,    // a delayed call: fires its step callback at the end of every loop
    Callback = 11, // a sequence's callback entry
    Sequence = 12,
};

struct SequenceEntry {
    uint32_t slot;
    float start;
};

// Everything of a slot that a fresh tween starts from, copied in one go when a
// slot is reused (the callbacks were dropped when it died, the buffers below
// keep their capacity).
struct TweenSlotState {
    uint32_t generation = 1;
    bool alive = false;
    bool started = false; // start values captured
    bool paused = false;
    bool fixedUpdate = false;
    bool doneInSequence = false;
    ETweenKind kind = ETweenKind::Float;
    EEase ease = EEase::OutQuad;
    ETimeMode timeMode = ETimeMode::Scaled;
    ELoopType loopType = ELoopType::Restart;
    int32_t parent = -1; // owning sequence slot, or -1 when driven by the system
    int32_t loops = 1;   // -1: forever
    int32_t completedLoops = 0;
    float delay = 0;
    float duration = 0;
    float elapsed = 0; // since creation, delay included

    const void* target = nullptr;
    Node* node = nullptr;
    handle_detail::SlotId owner{}; // SetOwner: the tween dies with this component

    Vec4 from{0}, to{0};
    Quat qFrom{1, 0, 0, 0}, qTo{1, 0, 0, 0};
    Vec3 byEuler{0};
    EPathSpace space = EPathSpace::World;
    float lastStart = 0; // where Join places the next entry
};

struct TweenSlot : TweenSlotState {
    Spline path;

    std::function<void(float)> onFloat;
    std::function<void(const Vec3&)> onVector;
    std::function<void(const Color&)> onColor;
    std::function<void()> onUpdate, onStep, onComplete;

    std::vector<SequenceEntry> children;
};

} // namespace engine
