#pragma once
// Owns the island's stack of platform layers. Only the active layer and
// pregenerateLayerCount layers below it exist; clearing the active layer
// generates one more at the bottom, activates the next and announces the depth.
// Below the modelled bounds the stack goes on forever, refilling the bottom row.
#include <memory>
#include <vector>

#include "engine/content/FieldVisitor.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/world/PlatformLayout.h"
#include "game/world/WorldSignals.h"
#include "game/world/drop/LyingItems.h"

namespace engine {
class Prefab;
class SignalBus;
} // namespace engine

namespace game {

class LevelPlatformsConfig;
class ObjectPool;
class Platform;
class PlatformBound;
class PlatformsDropConfig;
class PlatformsLayer;

class PlatformsController : public engine::Component {
public:
    PlatformsController();
    ~PlatformsController() override;

    // Layer indexes stay far below the int range, so "index + count" never
    // overflows; no island is dug a million layers deep.
    static constexpr int kDeepestLayer = 1'000'000;
    static constexpr int kMaxPregeneratedLayers = 16;

    engine::Node* container = nullptr;
    int pregenerateLayerCount = 1;
    engine::AssetRef<engine::Prefab> platformTemplate;
    std::vector<PlatformBound*> platformBounds; // top to bottom
    engine::AssetRef<LevelPlatformsConfig> levelPlatformsConfig;
    // Optional solid ground (a collider's node) kept at the underside of the
    // deepest generated layer: whatever slips past the layers lands on it
    // instead of falling for ever.
    engine::Node* groundBelow = nullptr;

    void StartGeneration(int startedLayer);
    int CalculateMaxLayersCount() const;
    // The standing platforms of the active layer (the live list); empty before
    // StartGeneration.
    std::vector<Platform*>& GetCurrentLayerPlatforms();
    float OffsetPerLayer() const { return -platformSize.y; }
    void SetData(const LevelPlatformsConfig* config);
    const LevelPlatformsConfig* GetLevelPlatformsConfig() const { return levelPlatformsConfig.get(); }
    void Wipe();

    void DebugDestructActiveLayer();
    void DebugDestructRandomPlatform();

    void ProcessPlatformDestructed(Platform* platform);
    void ProcessLayerDestructed(PlatformsLayer* layer);
    void ProcessLayerStartedDigging(PlatformsLayer* layer);

    int CurrentLayer() const { return currentLayer; }
    const engine::Vec3& PlatformSize() const { return platformSize; }
    // Generated layers not yet cleared; element 0 is the active one.
    const std::vector<PlatformsLayer*>& Layers() const { return _layers; }
    // World height of the underside of the deepest generated layer; false
    // before the first generation.
    bool DeepestLayerBottom(float& y) const;
    // The items lying awake in this island's pit, and their bound.
    LyingItems& Lying() { return _lying; }
    const LyingItems& Lying() const { return _lying; }

    // For owners built without a container (tests, tools, benchmarks).
    void SetServices(engine::SignalBus* signalBus, ObjectPool* pool, const PlatformsDropConfig* dropConfig);

    void Inject(engine::Resolver& r) override;
    void DescribeFields(engine::FieldVisitor& f) override;
    void Awake() override;

private:
    struct Generated {
        bool generated = false;
        bool belowLast = false;
    };
    Generated TryGenerateLayer(int layerIdx);
    PlatformsLayer& GenerateLayer(int layerIdx, int boundIdx, int idxInBound, bool isLastOrBelow);
    BoundIndexes LayerIndexToBoundIndexes(int layerIndex) const;
    PlatformsLayer& TakeLayerObject();
    void RetireLayerObject(PlatformsLayer* layer);
    void WarnOnceAboutEmptyBound(int boundIdx, int rows, int columns);
    bool CanGenerate() const;
    void PlaceGroundBelow();

    engine::SignalBus* _signalBus = nullptr;
    ObjectPool* _pool = nullptr;
    const PlatformsDropConfig* _platformsDropConfig = nullptr;

    PlatformLayerChangedSignal _platformLayerChangedSignal{};
    StartDiggingPlatformLayerSignal _startDiggingPlatformLayerSignal{};
    std::vector<PlatformsLayer*> _layers;
    int currentLayer = 0;
    engine::Vec3 platformSize{1, 1, 1};
    float _deepestBottom = 0;
    bool _hasDeepest = false;

    // Layer objects live here for the controller's life and are reused.
    std::vector<std::unique_ptr<PlatformsLayer>> _layerStore;
    std::vector<PlatformsLayer*> _freeLayers;
    std::vector<bool> _warnedBounds;
    LyingItems _lying;
    std::vector<Platform*> _noPlatforms;
};

} // namespace game
