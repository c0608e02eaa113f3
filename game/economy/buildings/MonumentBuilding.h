#pragma once
// The island's goal: the car feeds the statue from its trunk, one resource at
// a time (at most one a frame and one every duration / price seconds), until
// 500 + 125 x island index resources are in. Then the next island opens, the
// key flies out of the statue and the camera shows the map. The statue fills
// from the bottom as it is fed ("_FILL" on its renderers, overridden per
// renderer so the shared material stays as it is). Whether it is complete is
// derived at every start from the saved count against the price. Each item
// fed and the completion are raised as MonumentFedSignal.
#include <cstdint>
#include <vector>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Collider;
class SignalBus;
class MeshRenderer;
class Text;
class VirtualCamera;
} // namespace engine

namespace game {

class AInventory;
class DrillCarCharacter;
class IInputController;
class IInventoryCollector;
class IProgressionSaveModel;

class MonumentBuilding : public engine::Component {
public:
    static constexpr int32_t kBasePrice = 500;
    static constexpr int32_t kPricePerIsland = 125;
    static constexpr float kKeyFlight = 1.0f;
    static constexpr float kKeyHold = 1.0f;
    static constexpr float kKeyShrink = 0.5f;
    static constexpr float kMapShot = 3.0f;

    static int32_t PriceFor(int32_t levelIdx) { return levelIdx * kPricePerIsland + kBasePrice; }

    int32_t price = kBasePrice; // replaced at start by PriceFor(island)
    float duration = 1.5f;
    engine::Text* priceText = nullptr;
    engine::Node* priceDisplay = nullptr; // holds priceText; hidden once complete
    engine::Collider* trigger = nullptr;
    engine::MeshRenderer* fillObject = nullptr;
    // More pieces of the statue that fill with it, as one body from its lowest
    // point to its highest (each renderer's own "_FILL" follows that level).
    std::vector<engine::MeshRenderer*> fillParts;
    engine::VirtualCamera* mapCamera = nullptr;
    engine::Node* keyObject = nullptr;
    engine::Node* keyObjectStartAnchor = nullptr;
    engine::Node* keyObjectEndAnchor = nullptr;

    float ResourceTransferDelay() const { return duration / static_cast<float>(price); }
    bool IsBought() const { return isBought; }
    bool HasCarInZone() const { return hasCarInZone; }
    int32_t ResourcesSpent() const { return resourcesSpent; }
    float FillFraction() const;

    void Inject(engine::Resolver& r) override;
    void DescribeFields(engine::FieldVisitor& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    // Price and resources fed so far, from the save of the island in play.
    void LoadProgress();
    void SetNotBought();
    void SetBought(bool onStart);
    void PlayKeySequence();
    void RefreshFill();
    void RefreshText();
    void FeedStep();
    void Complete();
    void SetInputActive(bool value);
    void ForgetCarrier();
    void RaiseFed(bool completed);

    IProgressionSaveModel* _progressionSaveModel = nullptr;
    engine::SignalBus* _signalBus = nullptr;
    IInputController* _inputController = nullptr;

    bool hasCarInZone = false;
    bool isBought = false;
    bool started = false;
    float transferTimer = 0;
    int32_t resourcesSpent = 0;
    IInventoryCollector* carrier = nullptr;
    engine::Collider* carrierCollider = nullptr;
    AInventory* carInventory = nullptr;
    DrillCarCharacter* car = nullptr;
    float lastFill = -1;
    engine::TweenHandle _keySequence;
};

} // namespace game
