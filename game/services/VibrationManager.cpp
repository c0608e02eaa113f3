#include "game/services/VibrationManager.h"

namespace game {

void VibrationManager::Play(const VibrationPreset& preset) {
    // A newer cue replaces a running one; nothing is queued.
    if (_device) _device->Rumble(preset.lowFrequency, preset.highFrequency, preset.durationMs);
}

void VibrationManager::StopAllVibration() {
    if (_device) _device->StopRumble();
}

} // namespace game
