#pragma once
// One box-shaped block of the underground. Filled and placed by its layer, made
// diggable when the layer becomes the active one, broken in one step on contact.
// A broken platform keeps its trigger on for a moment (whatever touches it keeps
// feeling it) and goes back to the pool once the trigger is off.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MaterialProperty.h"
#include "game/services/PooledComponent.h"
#include "game/common/EDropItemType.h"
#include "game/world/EPlatformMaterialType.h"
#include "game/world/PlatformConfigData.h"
#include "game/world/PlatformFracturedData.h"
#include "game/world/WorldTweens.h"
#include "game/world/WorldEvent.h"

namespace engine {
class Collider;
class Material;
class MeshRenderer;
class Node;
} // namespace engine

namespace game {

class BaseDropItem;
class GameConfig;
class GameDataModel;
class LevelPlatformsConfig;
class ObjectPool;
struct PlatformLinkData;

class Platform : public PooledComponent {
public:
    engine::Vec3 size{1, 1, 1};
    engine::Node* dustFX = nullptr;
    engine::MeshRenderer* solidCubeMeshRenderer = nullptr;
    std::vector<PlatformFracturedData> _fracturedObjects;
    engine::Collider* triggerCollider = nullptr; // layer 6, on while active
    engine::Collider* landCollider = nullptr;    // layer 8, solid floor while waiting
    float disableTriggerTime = 0.6666667f;       // real seconds from breaking to trigger off

    const engine::Vec3& Size() const { return size; }
    engine::Vec3 Position() const;
    bool IsActive() const { return _isActive; }
    const PlatformTierData& TierData() const { return _tierData; }
    EPlatformMaterialType Material() const { return _platformMaterial; }
    BaseDropItem* DropItem() const { return _dropItem; }
    int FractureVariant() const { return _fractureVariant; }
    bool TriggerIsActive() const;
    // Enabled and in trigger mode: the platform can still be dug. A waiting
    // platform has its trigger disabled, a finished one too.
    bool TriggerIsTrulyActive() const;

    void Init(EPlatformMaterialType platformMaterial, EDropItemType dropItemType, int layerIdx,
              const PlatformTierData& tierData);
    void SetPosition(const engine::Vec3& position);
    void Activate();
    void TryUpdateDropItemPosition();
    void Destruct(bool immediate);
    void Dispose() override;

    WorldEvent<Platform*> OnTriggerDisabled;
    WorldEvent<Platform*> OnDestructed;

    void Inject(engine::Resolver& r) override;
    void DescribeFields(engine::FieldVisitor& f) override;
    void OnDestroy() override;

private:
    const LevelPlatformsConfig* CurrentConfig() const;
    void SetBlockColor(const engine::Color& color);
    void ProcessDisableTrigger();
    void KillDelayedTrigger();
    void ForgetListeners();

    GameDataModel* _gameModel = nullptr;
    const GameConfig* _gameConfig = nullptr;
    ObjectPool* _pool = nullptr;

    bool _isActive = false;
    PlatformTierData _tierData;
    EPlatformMaterialType _platformMaterial = EPlatformMaterialType::Grass;
    BaseDropItem* _dropItem = nullptr;
    engine::TweenHandle _delayedTrigger;
    engine::TweenHandle _fadeTween; // the block's fade-in from white; weak
    int _fractureVariant = 0;
    bool _forgetListenersAfterRaise = false; // disposed by a handler of one of its own events
    engine::Color _activeColor;
    engine::MaterialPropertyBlock _colorOverride;
};

} // namespace game
