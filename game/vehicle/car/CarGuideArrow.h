#pragma once
// The arrow over a car that waits for its driver: it faces the camera and bobs
// between 2 and 3 units above the car (a period of about 1.57 s). The car
// hides it when it is started.
#include "engine/scene/Component.h"

namespace engine {
class Camera;
}

namespace game {

class CarGuideArrow : public engine::Component {
public:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Camera* _mainCamera = nullptr;
};

} // namespace game
