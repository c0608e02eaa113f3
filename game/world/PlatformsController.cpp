/*
 * Builds layers of pooled platforms at the bottom of the stack and reacts to the events those
 * layers raise. StartGeneration checks its inputs, fills _layers from top to bottom and activates
 * the front one. From then on a cleared layer drives the work: ProcessLayerDestructed removes it,
 * generates a replacement below, activates the new front and fires the signal. Services and the
 * platform size from Awake must be in place before generation, since rows, columns and positions
 * are all computed from that size.
 */
#include "game/world/PlatformsController.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/content/Prefab.h"
#include "engine/di/Resolver.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/signals/SignalBus.h"
#include "game/services/ObjectPool.h"
#include "game/world/LevelPlatformsConfig.h"
#include "game/world/Platform.h"
#include "game/world/PlatformBound.h"
#include "game/world/PlatformsDropConfig.h"
#include "game/world/PlatformsLayer.h"

namespace game {

PlatformsController::PlatformsController() = default;
PlatformsController::~PlatformsController() = default;

// Any of the three services may be null. CanGenerate refuses to run without the pool, signals are
// skipped without the bus, and platforms carry no item without the drop config.
void PlatformsController::Inject(engine::Resolver& r) {
    _signalBus = r.TryResolve<engine::SignalBus>();
    _pool = r.TryResolve<ObjectPool>();
    _platformsDropConfig = r.TryResolve<PlatformsDropConfig>();
}

void PlatformsController::SetServices(engine::SignalBus* signalBus, ObjectPool* pool,
                                      const PlatformsDropConfig* dropConfig) {
    _signalBus = signalBus;
    _pool = pool;
    _platformsDropConfig = dropConfig;
}

void PlatformsController::DescribeFields(engine::FieldVisitor& f) {
    f("container", container);
    f("pregenerateLayerCount", pregenerateLayerCount, 0, kMaxPregeneratedLayers);
    f("platformTemplate", platformTemplate);
    f("platformBounds", platformBounds);
    f("levelPlatformsConfig", levelPlatformsConfig);
    f("groundBelow", groundBelow);
    f("lyingCurrencyCap", _lying.currencyCap);
    f("lyingResourceCap", _lying.resourceCap);
}

// The template is only data until copied: a detached copy (no hooks run) tells
// its authored size once.
void PlatformsController::Awake() {
    // Without a template, or with one that has no Platform component, platformSize keeps its
    // default of 1 x 1 x 1.
    if (!platformTemplate) return;
    std::unique_ptr<engine::Node> probe = platformTemplate->Build();
    if (const Platform* proto = probe ? probe->GetComponent<Platform>() : nullptr) platformSize = proto->Size();
}

void PlatformsController::SetData(const LevelPlatformsConfig* config) {
    // Asset and key change together so that the reference stays consistent; null clears both.
    // Layers that already exist keep the config they were filled from.
    levelPlatformsConfig.asset = config;
    levelPlatformsConfig.key = config ? config->Key() : std::string();
}

int PlatformsController::CalculateMaxLayersCount() const {
    return platform_layout::MaxLayersCount(platformBounds, platformSize.y);
}

BoundIndexes PlatformsController::LayerIndexToBoundIndexes(int layerIndex) const {
    return platform_layout::LayerIndexToBoundIndexes(platformBounds, platformSize.y, layerIndex);
}

// The reference belongs to the layer that is active at the call. Fetch it again after breaking a
// platform, because clearing the layer puts another one at the front.
std::vector<Platform*>& PlatformsController::GetCurrentLayerPlatforms() {
    return _layers.empty() ? _noPlatforms : _layers.front()->Platforms();
}

bool PlatformsController::CanGenerate() const {
    const char* problem = nullptr;
    // Declared outside the chain because problem may point into this string's buffer until the
    // message has been formatted.
    std::string detail;
    if (!levelPlatformsConfig) problem = "no levelPlatformsConfig is set";
    else if (detail = levelPlatformsConfig->Validate(); !detail.empty()) problem = detail.c_str();
    else if (!platformTemplate) problem = "no platformTemplate is set";
    else if (!_pool) problem = "no ObjectPool was injected";
    if (!problem) return true;
    engine::Log::Error(fmt::format("PlatformsController '{}': cannot generate layers: {}", GetNode().Path(), problem),
                       this);
    return false;
}

// Layers are appended, so _layers must be empty here for the start layer to become the front one
// that is activated.
void PlatformsController::StartGeneration(int startedLayer) {
    if (!CanGenerate()) return;
    if (startedLayer < 0) {
        engine::Log::Warning(fmt::format("PlatformsController: start layer {} is negative; starting at 0", startedLayer),
                             this);
        startedLayer = 0;
    } else if (startedLayer > kDeepestLayer) {
        engine::Log::Error(fmt::format("PlatformsController: start layer {} is beyond the deepest layer {}; starting there",
                                       startedLayer, kDeepestLayer),
                           this);
        startedLayer = kDeepestLayer;
    }
    currentLayer = startedLayer;
    // This fails when there is no non-null bound. Returning here also protects the front() call
    // below from an empty stack.
    if (!TryGenerateLayer(startedLayer).generated) return;
    // Start layer 5 with a pregenerateLayerCount of 2 builds layers 5, 6 and 7, in that order.
    for (int k = 1; k <= pregenerateLayerCount; ++k)
        if (!TryGenerateLayer(startedLayer + k).generated) break;
    PlaceGroundBelow();
    _layers.front()->Activate();
}

bool PlatformsController::DeepestLayerBottom(float& y) const {
    if (_hasDeepest) y = _deepestBottom;
    return _hasDeepest;
}

void PlatformsController::PlaceGroundBelow() {
    // A layer's platforms all stand in one row of the bound; the deepest
    // layer is never the one being dug unless nothing is pregenerated.
    for (auto it = _layers.rbegin(); it != _layers.rend(); ++it) {
        // Searches upwards from the deepest layer, because a layer in a bound too small for one
        // platform has no position to measure. If no layer has platforms, the previous height
        // stays.
        const auto& platforms = (*it)->Platforms();
        if (platforms.empty()) continue;
        // Position is the platform's centre, so half a height comes off: a centre at y -2.5 with
        // height 1 gives an underside at -3.
        _deepestBottom = platforms.front()->Position().y - platformSize.y * 0.5f;
        _hasDeepest = true;
        break;
    }
    if (!groundBelow || !_hasDeepest) return;
    const engine::Vec3 p = groundBelow->Position();
    groundBelow->SetPosition(engine::Vec3{p.x, _deepestBottom, p.z});
}

PlatformsController::Generated PlatformsController::TryGenerateLayer(int layerIdx) {
    const BoundIndexes at = LayerIndexToBoundIndexes(layerIdx);
    if (at.boundIdx < 0) return {};
    // For a bound of 3 rows, an index past the end maps to row 2 and is built at row 3, just under
    // the bound. Activate later lifts it by one platform height into row 2, which is free by then.
    PlatformsLayer& layer = GenerateLayer(layerIdx, at.boundIdx, at.idxInBound + (at.belowLast ? 1 : 0), at.belowLast);
    _layers.push_back(&layer);
    return {true, at.belowLast};
}

PlatformsLayer& PlatformsController::GenerateLayer(int layerIdx, int boundIdx, int idxInBound, bool isLastOrBelow) {
    PlatformsLayer& layer = TakeLayerObject();
    engine::Random* random = TryGetWorld() ? &GetWorld().GetRandom() : nullptr;
    // Reset has to come before the subscriptions because it clears the layer's event lists, and
    // before AddPlatform because it empties the platform list. Without a world, random is null and
    // the platforms get no items.
    layer.Reset(levelPlatformsConfig.get(), _platformsDropConfig, layerIdx, random);
    layer.OnPlatformDestructed.Subscribe<&PlatformsController::ProcessPlatformDestructed>(this);
    layer.OnLayerDestructed.Subscribe<&PlatformsController::ProcessLayerDestructed>(this);
    layer.OnLayerStartedDigging.Subscribe<&PlatformsController::ProcessLayerStartedDigging>(this);

    const PlatformBound& bound = *platformBounds[static_cast<size_t>(boundIdx)];
    const int rows = bound.CalculateLayerRows(platformSize.z);
    const int columns = bound.CalculateLayerColumns(platformSize.x);
    if (rows <= 0 || columns <= 0) WarnOnceAboutEmptyBound(boundIdx, rows, columns);
    const engine::Vec3 corner = bound.FURCorner();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            Platform* platform = _pool->GetOrCreate<Platform>(*platformTemplate, container);
            if (!platform) continue; // the pool logged why
            platform->SetPosition(platform_layout::PlatformPosition(corner, platformSize, c, r, idxInBound));
            layer.AddPlatform(platform);
        }
    }
    // Init comes after the loop because it gives material, tier and item only to platforms already
    // added.
    layer.Init(isLastOrBelow);
    return layer;
}

// An empty layer can never be cleared, so digging would silently stop there.
void PlatformsController::WarnOnceAboutEmptyBound(int boundIdx, int rows, int columns) {
    // The flags grow on demand: bound 2 extends the list to 3 entries, the new ones false.
    if (_warnedBounds.size() <= static_cast<size_t>(boundIdx)) _warnedBounds.resize(static_cast<size_t>(boundIdx) + 1);
    if (_warnedBounds[static_cast<size_t>(boundIdx)]) return;
    _warnedBounds[static_cast<size_t>(boundIdx)] = true;
    const PlatformBound& bound = *platformBounds[static_cast<size_t>(boundIdx)];
    engine::Log::Warning(
        fmt::format("PlatformBound '{}' (platformBounds[{}], size {} x {} x {}) holds {} rows x {} columns of "
                    "platforms of size {} x {} x {}: its layers are empty and can never be cleared, so digging "
                    "stops there. Make the bound at least one platform wide and deep.",
                    bound.GetNode().Path(), boundIdx, bound.size.x, bound.size.y, bound.size.z, rows, columns,
                    platformSize.x, platformSize.y, platformSize.z),
        &bound);
}

// _layerStore owns the objects while _layers and _freeLayers hold plain pointers, which stay valid
// when the store grows because each object has its own allocation. A reused object still holds its
// old state until Reset.
PlatformsLayer& PlatformsController::TakeLayerObject() {
    if (_freeLayers.empty()) {
        _layerStore.push_back(std::make_unique<PlatformsLayer>());
        return *_layerStore.back();
    }
    PlatformsLayer* layer = _freeLayers.back();
    _freeLayers.pop_back();
    return *layer;
}

// A retired layer still forwards the trigger switch-offs of its broken
// platforms until it is reused, whose Reset keeps this controller subscribed.
void PlatformsController::RetireLayerObject(PlatformsLayer* layer) { _freeLayers.push_back(layer); }

// Raised when the platform's trigger is switched off, not when it breaks, so its layer may already
// have been cleared and retired.
void PlatformsController::ProcessPlatformDestructed(Platform* platform) { platform->Dispose(); }

void PlatformsController::ProcessLayerStartedDigging(PlatformsLayer* layer) {
    // This index is clamped to the material list: with 10 materials, layer 25 reports 9. The
    // layer-changed signal carries the unclamped currentLayer instead.
    _startDiggingPlatformLayerSignal.LayerIdx = layer->LayerIdx();
    if (_signalBus) _signalBus->TryFire(_startDiggingPlatformLayerSignal);
}

void PlatformsController::ProcessLayerDestructed(PlatformsLayer* layer) {
    auto it = std::find(_layers.begin(), _layers.end(), layer);
    // A layer no longer in the stack has been handled already; going on would advance currentLayer
    // twice for one layer.
    if (it == _layers.end()) return;
    _layers.erase(it);
    // Normally empty by now; a layer cleared some other way must not leak platforms.
    auto& left = layer->Platforms();
    while (!left.empty()) {
        Platform* platform = left.back();
        left.pop_back();
        platform->Dispose();
    }
    // The increment comes first so the stack keeps its depth: with 2 pregenerated layers and layer
    // 5 cleared, currentLayer becomes 6 and layer 8 joins 6 and 7.
    ++currentLayer;
    TryGenerateLayer(currentLayer + pregenerateLayerCount);
    PlaceGroundBelow();
    // The stack can be empty here when nothing is pregenerated and no new layer could be built.
    // Activation precedes the signal so that handlers find the new layer ready to dig.
    if (!_layers.empty()) {
        _layers.front()->Activate();
        _platformLayerChangedSignal.LayerIdx = currentLayer;
        _platformLayerChangedSignal.BelowLast = _layers.front()->BelowLast();
        if (_signalBus) _signalBus->TryFire(_platformLayerChangedSignal);
    }
    // Only now: handlers of the signal above may clear the next layer at once,
    // and this object is still raising its own event.
    RetireLayerObject(layer);
}

void PlatformsController::DebugDestructActiveLayer() {
    if (_layers.empty()) return;
    // Counts down because a broken platform leaves the list, which would shift later indexes. The
    // list is fetched again and the index checked on each pass, since a Destruct call can change
    // both the list and the front layer.
    for (int i = static_cast<int>(_layers.front()->Platforms().size()) - 1; i >= 0; --i) {
        auto& platforms = _layers.front()->Platforms();
        if (static_cast<size_t>(i) < platforms.size()) platforms[static_cast<size_t>(i)]->Destruct(false);
    }
}

void PlatformsController::DebugDestructRandomPlatform() {
    if (_layers.empty() || _layers.front()->Platforms().empty()) return;
    auto& platforms = _layers.front()->Platforms();
    // Uses the same world random as the item draws, so calling this shifts the items of layers
    // generated later.
    const int pick = GetWorld().GetRandom().Range(0, static_cast<int>(platforms.size()));
    platforms[static_cast<size_t>(pick)]->Destruct(false);
}

void PlatformsController::Wipe() {
    if (_pool) _pool->Wipe();
}

} // namespace game
