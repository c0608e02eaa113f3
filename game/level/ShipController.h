#pragma once
// The ship that carries the player between islands. It lives in the game
// scene, sails off from the island when another one is chosen and sails in
// once the next island has loaded; its camera is the live one from the start
// of a departure to the end of the arrival, so it stays on screen while the
// island changes underneath. On deck stands a model of the car of every
// unlocked island. Until island 0 has been dug to layer 100 the ship sails
// invisibly.
#include <cstdint>
#include <vector>

#include "game/core/BaseShipController.h"

namespace engine {
class MeshRenderer;
class VirtualCamera;
} // namespace engine

namespace game {

class DummyCarController;
class IGameStateMachine;
class IProgressionSaveModel;

class ShipController : public BaseShipController {
public:
    static constexpr int32_t kVisibleFromLayer = 100; // island 0's saved layer

    float shipSpeed = 10;                  // world units per second
    engine::MeshRenderer* shipMesh = nullptr;
    engine::Node* carsParent = nullptr;    // holds the deck cars
    engine::VirtualCamera* virtualCamera = nullptr;
    engine::Node* arriveAnchor = nullptr;  // where an arrival starts
    engine::Node* islandAnchor = nullptr;  // where the ship lies at the island
    engine::Node* departAnchor = nullptr;  // where a departure ends
    std::vector<DummyCarController*> cars; // element i shows island i's car

    void Arrive() override;
    void Depart() override;

    // Deck after an arrival: the cars of the unlocked islands except the current one.
    void UpdateCars();
    // Deck for a departure: every unlocked island's car, the current one included.
    void ShowAllAvailableCars();

    float ArriveDuration() const;
    float DepartDuration() const;
    bool IsVisible() const { return _visible; }

    void Inject(engine::Resolver& r) override;
    void DescribeFields(engine::FieldVisitor& f) override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void ShowCars(bool includeCurrent);
    void UpdateVisibility();
    float Duration(const engine::Node* from, const engine::Node* to) const;

    IGameStateMachine* stateMachine = nullptr;
    IProgressionSaveModel* progressionSaveModel = nullptr;
    bool _visible = true;
    bool _visibilityKnown = false;
};

} // namespace game
