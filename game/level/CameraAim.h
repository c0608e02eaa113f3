#pragma once
// Points a virtual camera of a prefab at something of the island the prefab
// stands on: the pier's tour ends on the monument, but the pier cannot know
// where the island has put it.
//
//   { "type": "CameraAim", "camera": "Pier/MonumentCamera:VirtualCamera",
//     "target": "Monument/Bought/Plinth", "followOffset": [4, 7, -11] }
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class VirtualCamera;
}

namespace game {

class CameraAim : public engine::Component {
public:
    engine::VirtualCamera* camera = nullptr;
    engine::Node* target = nullptr;   // followed and looked at
    engine::Vec3 followOffset{0, 8, -10};

    void DescribeFields(engine::FieldVisitor& f) override;
    void Awake() override;
};

} // namespace game
