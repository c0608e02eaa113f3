/*
 * Keeps the depth sign's text and visibility in step with the digging. On waking it takes the
 * layer from the saved progress of the current island, and from then on from layer signals; both
 * paths end in the same text update. Injection has to come before waking, as the bus and the save
 * model are used there.
 */
#include "game/world/scenery/ArchDepthText.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "engine/render/WorldText.h"
#include "engine/signals/SignalBus.h"
#include "game/world/WorldSignals.h"
#include "game/save/IProgressionSaveModel.h"

namespace game {

void ArchDepthText::Inject(engine::Resolver& r) {
    _signalBus = r.TryResolve<engine::SignalBus>();
    _progressionSaveModel = r.TryResolve<IProgressionSaveModel>();
}

void ArchDepthText::DescribeFields(engine::FieldVisitor& f) {
    f("text", text);
    f("rockFromLayer", rockFromLayer);
}

void ArchDepthText::Awake() {
    if (!text) engine::Log::Error("ArchDepthText: 'text' is not set on " + GetNode().Path());
    if (_signalBus)
        _layerChanged =
            _signalBus->Subscribe<PlatformLayerChangedSignal>(this, &ArchDepthText::ProcessPlatformLayerChanged);
    // Without a save model, or with an island index outside the saved list, the layer stays 0 and
    // the sign starts hidden.
    int32_t layer = 0;
    if (_progressionSaveModel) {
        const auto& levels = _progressionSaveModel->LevelsProgressionData();
        const int32_t island = _progressionSaveModel->CurrentLevelIdx();
        if (island >= 0 && static_cast<size_t>(island) < levels.size())
            layer = levels[static_cast<size_t>(island)].LayerIdx();
    }
    UpdateText(layer);
}

void ArchDepthText::ProcessPlatformLayerChanged(const PlatformLayerChangedSignal& signal) { UpdateText(signal.LayerIdx); }

std::string ArchDepthText::Format(int32_t layer, int32_t rockFrom) {
    std::string out;
    FormatInto(out, layer, rockFrom);
    return out;
}

void ArchDepthText::FormatInto(std::string& out, int32_t layer, int32_t rockFrom) {
    // The longest int32_t, -2147483648, takes 11 characters. No terminator is written, so the end
    // pointer marks the length.
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, layer);
    // With rockFrom 100, layer 99 is still warm and layer 100 is cold.
    out.assign(layer < rockFrom ? "<color=#1F0903>DEPTH</color> <color=#FF9460>"
                                : "<color=#1B2637>DEPTH</color> <color=#7D9ACA>");
    out.append(digits, ec == std::errc() ? end : digits);
    out.append("</color>");
}

void ArchDepthText::UpdateText(int32_t layer) {
    if (!text) return;
    text->GetNode().SetActive(layer > 0);
    FormatInto(text->text, layer, rockFromLayer); // the sign's own string, its storage kept
}

} // namespace game
