#pragma once
// The depth sign over the shaft: "DEPTH" and the layer number, in warm earth
// colours down to `rockFromLayer` and in cold rock colours from there on;
// hidden at the surface (layer 0).
#include <string>

#include "engine/scene/Component.h"
#include "engine/signals/Connection.h"

namespace engine {
class SignalBus;
class WorldText;
} // namespace engine

namespace game {

class IProgressionSaveModel;
struct PlatformLayerChangedSignal;

class ArchDepthText : public engine::Component {
public:
    engine::WorldText* text = nullptr;
    int32_t rockFromLayer = 100;

    // The sign's text for `layer` (shown only when layer > 0).
    static std::string Format(int32_t layer, int32_t rockFromLayer);
    // The same written over `out`, reusing its storage (no heap once it has
    // held a sign's text).
    static void FormatInto(std::string& out, int32_t layer, int32_t rockFromLayer);
    void UpdateText(int32_t layer);
    void ProcessPlatformLayerChanged(const PlatformLayerChangedSignal& signal);

    void Inject(engine::Resolver& r) override;
    void DescribeFields(engine::FieldVisitor& f) override;
    void Awake() override;

private:
    engine::SignalBus* _signalBus = nullptr;
    engine::ScopedConnection _layerChanged;
    IProgressionSaveModel* _progressionSaveModel = nullptr;
};

} // namespace game
