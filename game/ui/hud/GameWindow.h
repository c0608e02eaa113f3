#pragma once
// The in-play HUD: the trunk bar, the coin and gem counters and the island's
// progress, plus the short effects of coins and gems flying from the middle of
// the screen to their counters and of the "+N" of each sale rising.
#include <vector>

#include "engine/content/FieldVisitor.h"
#include "engine/content/Prefab.h"
#include "engine/core/Math.h"
#include "game/ui/BaseWidget.h"
#include "game/ui/BaseWindow.h"
#include "engine/signals/Connection.h"

namespace engine {
class RectTransform;
class SignalBus;
} // namespace engine

namespace game {

class CustomTemplateFactory;
struct ResourceItemExchangedSignal;

class GameWindow : public BaseWindow {
public:
    static constexpr float kFxDuration = 0.4f;
    static constexpr float kExchangeRise = 512.0f; // canvas units the "+N" climbs

    std::vector<BaseWidget*> widgets;
    engine::AssetRef<engine::Prefab> coinFXTemplate;
    engine::AssetRef<engine::Prefab> gemFXTemplate;
    engine::AssetRef<engine::Prefab> resourceExchangeFXTemplate; // has a SellFxView
    engine::RectTransform* centerAnchor = nullptr;
    engine::RectTransform* resourceExchangeFXBounds = nullptr;
    engine::RectTransform* coinsAnchor = nullptr;
    engine::RectTransform* gemsAnchor = nullptr;

    EWindowType WindowType() const override { return EWindowType::Game; }
    void DescribeFields(engine::FieldVisitor& f) override;
    void Inject(engine::Resolver& r) override;
    void Show() override;
    void Hide() override;
    void VirtualDestroy() override;

    void PlayCoinFX();
    void PlayGemFx();
    void PlayExchangeFx(const ResourceItemExchangedSignal& signal);

    // Effects currently flying (tests, the debug panel).
    int FlyingEffects() const { return _flying; }

private:
    engine::Node* SpawnFx(const engine::Prefab* prefab);
    void FlyToCounter(const engine::AssetRef<engine::Prefab>& prefab, engine::RectTransform* target);

    engine::SignalBus* signalBus = nullptr;
    CustomTemplateFactory* _factory = nullptr;
    // Held while shown: hiding or destroying disconnects them.
    std::vector<engine::ScopedConnection> _subscriptions;
    int _flying = 0;
};

// 0.5 at both ends of a flight and 1 in its middle.
float FxScale(float v);

} // namespace game
