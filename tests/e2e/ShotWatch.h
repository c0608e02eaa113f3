#pragma once
// Watches the picture a player sees, every frame after the cameras have moved:
// whether the drill car's body is inside it, and how far the real camera went
// since the frame before. A cut between two shots shows up as one long step.
//
//   auto& watch = world.AddSystem(std::make_unique<ShotWatch>(), 1000);
//   watch.car = [&] { return car; };            // null: nothing to watch this frame
//   ... play ...
//   EXPECT_EQ(watch.framesOutOfView, 0) << watch.firstOutOfView;
//   EXPECT_LT(watch.longestStep, 1.0f) << watch.longestStepAt;
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "game/vehicle/car/DrillCarCharacter.h"

namespace game::e2e_test {

class ShotWatch : public engine::WorldSystem {
public:
    // The car to keep in view; null while there is none to watch (loading, sailing).
    std::function<DrillCarCharacter*()> car;
    // The car's body in its own space: the collider's box, wheels and drill included.
    engine::Vec3 bodyCenter{0, 0.47f, 0.1f};
    engine::Vec3 bodyHalfSize{0.7f, 0.45f, 1.2f};

    int framesWatched = 0;
    int framesOutOfView = 0;
    std::string firstOutOfView;
    float longestStep = 0;       // metres the camera moved in one frame
    float widestTurn = 0;        // degrees it turned in one frame
    std::string longestStepAt, widestTurnAt;

    void Render(engine::World& world) override {
        DrillCarCharacter* watched = car ? car() : nullptr;
        auto* brain = world.FindSystem<engine::CameraBrain>();
        engine::Camera* camera = brain ? brain->MainCamera() : nullptr;
        if (!watched || !camera) {
            _last.reset();
            return;
        }
        ++framesWatched;
        const double now = world.GetTime().UnscaledTime();
        const engine::Node& cam = camera->GetNode();
        const std::string live = brain->LiveCamera() ? brain->LiveCamera()->GetNode().Name() : "none";
        if (_last) {
            const float step = glm::length(cam.Position() - _last->position);
            const float dot = std::min(1.0f, std::abs(glm::dot(cam.Rotation(), _last->rotation)));
            const float turn = glm::degrees(2.0f * std::acos(dot));
            if (step > longestStep) {
                longestStep = step;
                longestStepAt = fmt::format("{:.2f} m at {:.2f} s (live {}, from {})", step, now, live, _last->live);
            }
            if (turn > widestTurn) {
                widestTurn = turn;
                widestTurnAt = fmt::format("{:.1f} degrees at {:.2f} s (live {}, from {})", turn, now, live, _last->live);
            }
        }
        _last = Pose{cam.Position(), cam.Rotation(), live};

        const engine::IVec2 view = camera->ViewportSize();
        const engine::Node& body = watched->GetNode();
        for (int corner = 0; corner < 8; ++corner) {
            const engine::Vec3 local = bodyCenter + engine::Vec3{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                                                                 corner & 4 ? 1.0f : -1.0f} * bodyHalfSize;
            const engine::Vec3 s = camera->WorldToScreenPoint(body.TransformPoint(local));
            if (s.z > 0 && s.x >= 0 && s.x <= float(view.x) && s.y >= 0 && s.y <= float(view.y)) continue;
            if (framesOutOfView++ == 0) {
                const engine::Vec3 p = body.Position();
                firstOutOfView = fmt::format("at {:.2f} s the car at ({:.2f} {:.2f} {:.2f}) reaches ({:.0f}, {:.0f}) "
                                             "on a {}x{} screen (live {})",
                                             now, p.x, p.y, p.z, s.x, s.y, view.x, view.y, live);
            }
            break;
        }
    }

private:
    struct Pose {
        engine::Vec3 position;
        engine::Quat rotation;
        std::string live;
    };
    std::optional<Pose> _last;
};

} // namespace game::e2e_test
