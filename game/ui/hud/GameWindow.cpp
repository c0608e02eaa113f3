/*
 * Drives the HUD's widgets and plays its short effects. Show brings up the widgets and subscribes
 * to the pickup and exchange signals. A signal spawns a copy of a prefab, which a tween moves and
 * scales for kFxDuration and then destroys on completion. The count of flying effects rises when a
 * flight starts and falls when its tween completes.
 */
#include "game/ui/hud/GameWindow.h"

#include <cmath>
#include <string>

#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/di/Resolver.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/signals/SignalBus.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CustomTemplateFactory.h"
#include "game/economy/buildings/BuildingSignals.h"
#include "game/ui/hud/SellFxView.h"
#include "game/world/WorldSignals.h"

namespace game {

// A straight ramp up and back down: v = 0.25 gives 1 - |0.5 - 1| = 0.5 and so a scale of 0.75, the
// same as v = 0.75. The clamp holds the scale at 0.5 for a v outside 0 to 1.
float FxScale(float v) { return engine::math::Lerp(0.5f, 1.0f, engine::math::Clamp01(1.0f - std::fabs(2.0f * v - 1.0f))); }

namespace {
// A missing anchor counts as the canvas origin, so callers need no null check.
engine::Vec2 CenterOf(const engine::RectTransform* rt) { return rt ? rt->CanvasRect().Center() : engine::Vec2{0, 0}; }

// Puts an effect's pivot on a canvas point. The point is taken into the frame
// the effect is laid out in, its parent's: the effect's own scale (which grows
// and shrinks it about that pivot, from nothing at the start) must not move it.
void PlaceAt(engine::Node& fx, engine::Vec2 canvasPoint) {
    auto* rt = fx.GetComponent<engine::RectTransform>();
    if (!rt) return;
    const engine::RectTransform* parent = rt->ParentTransform();
    rt->SetPivotPosition(parent ? parent->CanvasToLocal(canvasPoint) : canvasPoint);
}
} // namespace

void GameWindow::DescribeFields(engine::FieldVisitor& f) {
    BaseWindow::DescribeFields(f);
    f("widgets", widgets);
    f("coinFXTemplate", coinFXTemplate);
    f("gemFXTemplate", gemFXTemplate);
    f("resourceExchangeFXTemplate", resourceExchangeFXTemplate);
    f("centerAnchor", centerAnchor);
    f("resourceExchangeFXBounds", resourceExchangeFXBounds);
    f("coinsAnchor", coinsAnchor);
    f("gemsAnchor", gemsAnchor);
}

void GameWindow::Inject(engine::Resolver& r) {
    BaseWindow::Inject(r);
    signalBus = r.TryResolve<engine::SignalBus>();
    _factory = r.TryResolve<CustomTemplateFactory>();
}

void GameWindow::Show() {
    BaseWindow::Show();
    for (BaseWidget* w : widgets)
        if (w) w->Show();
    // Filled only when empty: a second Show would otherwise subscribe again and play each effect
    // twice.
    if (signalBus && _subscriptions.empty()) {
        _subscriptions.push_back(signalBus->Subscribe<CoinPickupSignal>(this, &GameWindow::PlayCoinFX));
        _subscriptions.push_back(signalBus->Subscribe<GemPickupSignal>(this, &GameWindow::PlayGemFx));
        _subscriptions.push_back(signalBus->Subscribe<ResourceItemExchangedSignal>(this, &GameWindow::PlayExchangeFx));
    }
}

void GameWindow::Hide() {
    for (BaseWidget* w : widgets)
        if (w) w->Hide();
    BaseWindow::Hide();
    _subscriptions.clear();
}

void GameWindow::VirtualDestroy() {
    // Disconnected before the base class tears the window down, so no signal starts an effect
    // during that.
    _subscriptions.clear();
    BaseWindow::VirtualDestroy();
}

engine::Node* GameWindow::SpawnFx(const engine::Prefab* prefab) {
    if (!prefab) return nullptr;
    // Without a factory the prefab is built directly and a failure is logged. On that path this
    // window's node takes ownership of the copy, and the caller gets a plain pointer to it.
    if (_factory) return _factory->Instantiate(*prefab, &GetNode());
    std::string error;
    std::unique_ptr<engine::Node> copy = prefab->Build(&error);
    if (!copy) {
        engine::Log::Error(error, this);
        return nullptr;
    }
    return GetNode().AddChild(std::move(copy));
}

void GameWindow::FlyToCounter(const engine::AssetRef<engine::Prefab>& prefab, engine::RectTransform* target) {
    engine::Node* fx = SpawnFx(prefab.get());
    if (!fx) return;
    // Equal to FxScale(0), so the size does not jump when the tween takes over.
    fx->SetLocalScale(engine::Vec3(0.5f));
    PlaceAt(*fx, CenterOf(centerAnchor));
    // Counted only once the effect exists; a missing prefab leaves the count as it was.
    ++_flying;
    // Both ends are read anew every frame: the counters may move with the layout.
    engine::TweenSystem::Of(GetWorld())
        .Float(0, 1, kFxDuration,
               [this, fx, target](float v) {
                   // Mixing with a value outside 0 to 1 would carry the effect past its ends.
                   // FxScale does its own clamping, so it gets v as it is.
                   const float t = engine::math::Clamp01(v);
                   fx->SetLocalScale(engine::Vec3(FxScale(v)));
                   PlaceAt(*fx, glm::mix(CenterOf(centerAnchor), CenterOf(target), t));
               })
        .SetEase(engine::EEase::InOutCubic)
        .SetTarget(fx)
        .OnComplete([this, fx] {
            --_flying;
            fx->Destroy();
        });
}

void GameWindow::PlayCoinFX() { FlyToCounter(coinFXTemplate, coinsAnchor); }
void GameWindow::PlayGemFx() { FlyToCounter(gemFXTemplate, gemsAnchor); }

void GameWindow::PlayExchangeFx(const ResourceItemExchangedSignal& signal) {
    const engine::UiRect bounds =
        resourceExchangeFXBounds ? resourceExchangeFXBounds->CanvasRect() : engine::UiRect{{0, 0}, {0, 0}};
    // Half the shorter side keeps the random start inside the bounds: a 300 by 200 rectangle gives
    // a radius of 100 around its centre. With no bounds set, both the radius and the centre are
    // zero.
    const float r = std::min(bounds.size.x, bounds.size.y) * 0.5f;
    const engine::Vec2 p = GetWorld().GetRandom().InsideUnitCircle();
    const engine::Vec2 start = bounds.Center() + p * r;
    // Both ends are fixed here and captured by value, so this flight does not follow later layout
    // changes, unlike FlyToCounter.
    const engine::Vec2 end = start + engine::Vec2{0, kExchangeRise};
    engine::Node* fx = SpawnFx(resourceExchangeFXTemplate.get());
    if (!fx) return;
    // Keeps the effect invisible until the tween first sets its scale.
    fx->SetLocalScale(engine::Vec3(0.0f));
    PlaceAt(*fx, start);
    // An effect without this view still flies, with its text untouched.
    if (auto* view = fx->GetComponentInChildren<SellFxView>()) view->SetupText(signal.Value);
    ++_flying;
    engine::TweenSystem::Of(GetWorld())
        .Float(0, 1, kFxDuration,
               [fx, start, end](float v) {
                   fx->SetLocalScale(engine::Vec3(FxScale(v)));
                   PlaceAt(*fx, glm::mix(start, end, engine::math::Clamp01(v)));
               })
        .SetEase(engine::EEase::InOutCubic)
        .SetTarget(fx)
        .OnComplete([this, fx] {
            --_flying;
            fx->Destroy();
        });
}

} // namespace game
