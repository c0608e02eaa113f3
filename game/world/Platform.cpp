#include "game/world/Platform.h"

#include "engine/anim/Animator.h"
#include "engine/di/Resolver.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialProperty.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "game/economy/GameConfig.h"
#include "game/services/ObjectPool.h"
#include "game/world/CurrentLevel.h"
#include "game/world/LevelPlatformsConfig.h"
#include "game/world/drop/BaseDropItem.h"

namespace game {

namespace {
const engine::Color kWhite = engine::Color::White();

engine::Color ColorOf(const engine::Material* material) {
    return material ? material->baseColor : kWhite;
}

// `block` is the platform's reused override: setting an existing entry and
// copying it into a renderer that already holds one allocates nothing.
void ApplyLook(engine::MeshRenderer* renderer, const engine::Material* material, engine::MaterialPropertyBlock& block,
               const engine::Color& color) {
    if (!renderer) return;
    if (material && renderer->SharedMaterial() != material) renderer->SetSharedMaterial(material);
    block.SetColor(engine::MaterialProperty::BaseColor, color);
    renderer->SetPropertyBlock(block);
}
} // namespace

const int PlatformFracturedData::DESTRUCTED_ANIM = engine::Animator::StringToHash("Destructed");

void PlatformFracturedData::Enable() {
    if (parent) parent->SetActive(true);
    if (animator) animator->SetBool(DESTRUCTED_ANIM, true);
}

void PlatformFracturedData::Disable() {
    if (animator && animator->GetBool(DESTRUCTED_ANIM)) animator->SetBool(DESTRUCTED_ANIM, false);
    if (parent) parent->SetActive(false);
}

void PlatformFracturedData::DescribeFields(engine::FieldVisitor& f) {
    f("parent", parent);
    f("animator", animator);
    f("pieceMeshRenderers", pieceMeshRenderers);
}

void Platform::Inject(engine::Resolver& r) {
    PooledComponent::Inject(r);
    _gameModel = r.TryResolve<GameDataModel>();
    _gameConfig = r.TryResolve<GameConfig>();
    _pool = r.TryResolve<ObjectPool>();
}

void Platform::DescribeFields(engine::FieldVisitor& f) {
    f("size", size);
    f("dustFX", dustFX);
    f.Required("solidCubeMeshRenderer", solidCubeMeshRenderer);
    f("fracturedObjects", _fracturedObjects);
    f.Required("triggerCollider", triggerCollider);
    f("landCollider", landCollider);
    f("disableTriggerTime", disableTriggerTime);
}

engine::Vec3 Platform::Position() const { return GetNode().Position(); }
void Platform::SetPosition(const engine::Vec3& position) { GetNode().SetPosition(position); }

bool Platform::TriggerIsActive() const { return triggerCollider && triggerCollider->Enabled(); }
bool Platform::TriggerIsTrulyActive() const { return TriggerIsActive() && triggerCollider->IsTrigger(); }

// The island's configuration comes through the current level's data; both the
// level data and the controller name the same asset.
const LevelPlatformsConfig* Platform::CurrentConfig() const { return CurrentLevelPlatformsConfig(_gameModel); }

void Platform::Init(EPlatformMaterialType platformMaterial, EDropItemType dropItemType, int /*layerIdx*/,
                    const PlatformTierData& tierData) {
    engine::World& world = GetWorld();
    StartNewLife();
    // A fade-in still running from a short earlier life would paint over this one's look.
    _fadeTween.Kill();
    const int variants = static_cast<int>(_fracturedObjects.size());
    _fractureVariant = variants > 0 ? world.GetRandom().Range(0, variants) : 0;
    const bool dusty = platformMaterial == EPlatformMaterialType::Gold || platformMaterial == EPlatformMaterialType::Crystal;
    if (dustFX) dustFX->SetActive(dusty);

    _platformMaterial = platformMaterial;
    _isActive = false;
    const LevelPlatformsConfig* config = CurrentConfig();
    const PlatformLinkData* link = config ? &config->GetPlatformLinkDataBy(platformMaterial) : nullptr;
    const engine::Material* inactive = link ? link->InactiveMaterial.get() : nullptr;
    const engine::Color inactiveColor = ColorOf(inactive);

    // The trigger is switched off below, before anything could touch it: it is
    // left alone here rather than registered and dropped again within one call.
    if (solidCubeMeshRenderer) {
        solidCubeMeshRenderer->GetNode().SetActive(true);
        ApplyLook(solidCubeMeshRenderer, inactive, _colorOverride, inactiveColor);
    }
    // Only the variant drawn for this life can be seen before the next Init.
    // A variant switched off went through Disable (or is fresh from the
    // template): its animator flag is down already.
    for (auto& variant : _fracturedObjects)
        if (!variant.parent || variant.parent->ActiveSelf()) variant.Disable();
    if (variants > 0)
        for (engine::MeshRenderer* piece : _fracturedObjects[static_cast<size_t>(_fractureVariant)].pieceMeshRenderers)
            ApplyLook(piece, inactive, _colorOverride, inactiveColor);

    _dropItem = nullptr;
    if (dropItemType != EDropItemType::None && _pool && _gameConfig) {
        const auto& itemData = _gameConfig->GetDropItemDataBy(dropItemType);
        if (itemData.baseDropTemplate) {
            _dropItem = _pool->GetOrCreate<BaseDropItem>(*itemData.baseDropTemplate, GetNode().Parent());
        }
        if (_dropItem) {
            if (dropItemType == EDropItemType::Default && config)
                _dropItem->SetDropItemNormalMaterial(config->DefaultDropItemNormalMat());
            _dropItem->Init();
            _dropItem->UpdateSleepMaterial(link ? link->InactiveDropMaterial.get() : nullptr);
            TryUpdateDropItemPosition();
        }
    }

    _tierData = tierData;
    // Off before leaving trigger mode: a disabled collider changes mode without
    // leaving and rejoining the simulation.
    if (triggerCollider) {
        triggerCollider->SetEnabled(false);
        triggerCollider->SetIsTrigger(false);
    }
    if (landCollider) landCollider->SetEnabled(true);
}

void Platform::TryUpdateDropItemPosition() {
    if (!_dropItem) return;
    const engine::Vec2 p = GetWorld().GetRandom().InsideUnitCircle();
    const engine::Vec3 at = Position();
    _dropItem->GetNode().SetPosition({at.x + 0.5f * p.x, at.y, at.z + 0.5f * p.y});
}

void Platform::Activate() {
    KillDelayedTrigger();
    _isActive = true;
    if (triggerCollider) {
        triggerCollider->SetIsTrigger(true);
        triggerCollider->SetEnabled(true);
    }
    if (landCollider) landCollider->SetEnabled(false);

    const LevelPlatformsConfig* config = CurrentConfig();
    const PlatformLinkData* link = config ? &config->GetPlatformLinkDataBy(_platformMaterial) : nullptr;
    const engine::Material* active = link ? link->ActiveMaterial.get() : nullptr;
    _activeColor = ColorOf(active);
    if (!_fracturedObjects.empty()) {
        auto& variant = _fracturedObjects[static_cast<size_t>(_fractureVariant)];
        for (engine::MeshRenderer* piece : variant.pieceMeshRenderers) ApplyLook(piece, active, _colorOverride, _activeColor);
    }
    if (solidCubeMeshRenderer) {
        ApplyLook(solidCubeMeshRenderer, active, _colorOverride, kWhite);
        _fadeTween = world_tweens::Float01(GetWorld(), solidCubeMeshRenderer->GetNode(), 0.5f,
                              [this](float t) { SetBlockColor(engine::Lerp(kWhite, _activeColor, engine::math::Clamp01(t))); });
    }
    if (_dropItem) _dropItem->UpdateSleepMaterial(link ? link->ActiveDropMaterial.get() : nullptr);
}

void Platform::SetBlockColor(const engine::Color& color) {
    if (!solidCubeMeshRenderer) return;
    _colorOverride.SetColor(engine::MaterialProperty::BaseColor, color);
    solidCubeMeshRenderer->SetPropertyBlock(_colorOverride);
}

void Platform::Destruct(bool immediate) {
    _isActive = false;
    if (solidCubeMeshRenderer) solidCubeMeshRenderer->GetNode().SetActive(false);
    if (!_fracturedObjects.empty()) _fracturedObjects[static_cast<size_t>(_fractureVariant)].Enable();
    // Once on the floor the item is no longer the platform's: a bot or the car
    // may carry it off within the trigger's last moments, and a teardown then
    // must not reach for it through this platform.
    if (BaseDropItem* item = _dropItem) {
        _dropItem = nullptr;
        item->DropOnGround();
    }
    OnDestructed.Raise(this);
    if (_forgetListenersAfterRaise) ForgetListeners();
    if (immediate) {
        ProcessDisableTrigger();
        return;
    }
    // A repeated Destruct replaces the handle; the first switch-off still runs
    // and its Dispose kills this one.
    _delayedTrigger = world_tweens::DelayedCall(GetWorld(), disableTriggerTime, [self = engine::HandleOf(*this)] {
        if (Platform* platform = self.Get()) platform->ProcessDisableTrigger();
    });
}

void Platform::ProcessDisableTrigger() {
    if (triggerCollider) triggerCollider->SetEnabled(false);
    OnTriggerDisabled.Raise(this);
    if (_forgetListenersAfterRaise) ForgetListeners();
}

void Platform::KillDelayedTrigger() {
    _delayedTrigger.Kill();
    _delayedTrigger = {};
}

// The layer disposes a platform from inside its trigger switch-off; the
// listeners after the layer's (the drill car) must still hear that raise, and
// a listener dropped during a raise is not called, so forgetting them waits
// for the raise to end.
void Platform::ForgetListeners() {
    _forgetListenersAfterRaise = OnTriggerDisabled.IsRaising() || OnDestructed.IsRaising();
    if (_forgetListenersAfterRaise) return;
    OnTriggerDisabled.Clear();
    OnDestructed.Clear();
}

void Platform::Dispose() {
    KillDelayedTrigger();
    // The pieces have had their moment; switched off now, the pool's switch-off
    // and the next life's switch-on do not walk them twice more.
    if (!_fracturedObjects.empty()) _fracturedObjects[static_cast<size_t>(_fractureVariant)].Disable();
    ForgetListeners();
    _dropItem = nullptr;
    PooledComponent::Dispose();
}

// Island teardown. The item still sleeping inside goes back to the pool, unless
// it lies in the same torn-down subtree and goes with it (it tells the pool itself).
// Reparenting a sibling now would upset the walk over the dying subtree.
void Platform::OnDestroy() {
    KillDelayedTrigger();
    if (BaseDropItem* item = _dropItem) {
        _dropItem = nullptr;
        if (item->GetNode().ActiveInHierarchy()) item->Dispose();
    }
    PooledComponent::OnDestroy();
}

} // namespace game
