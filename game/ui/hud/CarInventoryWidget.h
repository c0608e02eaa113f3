#pragma once
// The trunk bar: how full the car's trunk is against its capacity tier. Hidden
// while the trunk is empty, pulsing ("IsFull") once it is full.
#include <cstdint>
#include <string>

#include "game/ui/BaseWidget.h"
#include <vector>
#include "engine/signals/Connection.h"

namespace engine {
class Animator;
class Node;
class SignalBus;
class Slider;
class Text;
} // namespace engine

namespace game {

class GameConfig;
class IProgressionSaveModel;
struct CarProgressionUpdatedSignal;
struct ChangeCarInventoryCountSignal;

class CarInventoryWidget : public BaseWidget {
public:
    engine::Node* root = nullptr;
    engine::Slider* slider = nullptr;
    engine::Text* label = nullptr;
    std::string labelFormat = "{0}/{1}";
    engine::Animator* animator = nullptr;

    void DescribeFields(engine::FieldVisitor& f) override;
    void Inject(engine::Resolver& r) override;
    void Show() override;
    void Hide() override;
    void OnDestroy() override { Hide(); }

    void ProcessCountChanged(const ChangeCarInventoryCountSignal& signal);
    void ProcessCarProgressionUpdate(const CarProgressionUpdatedSignal& signal);

    int32_t CurrentMaxCapacity() const { return currentMaxCapacity; }
    int32_t CurrentCount() const { return currentCount; }
    bool IsShowed() const { return isShowed; }

private:
    int32_t CapacityOf(int32_t capacityTier) const;
    void UpdateVisual();
    void SetShowed(bool showed);

    IProgressionSaveModel* progressionSaveModel = nullptr;
    const GameConfig* gameConfig = nullptr;
    engine::SignalBus* signalBus = nullptr;
    int32_t currentMaxCapacity = 0;
    int32_t currentCount = 0;
    bool isShowed = false;
    // Held while shown: hiding or destroying disconnects them.
    std::vector<engine::ScopedConnection> _subscriptions;
};

} // namespace game
