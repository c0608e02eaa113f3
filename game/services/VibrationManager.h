#pragma once
// Haptics over a game controller's rumble motors. The device is optional: with
// none attached (headless runs, no controller) every call does nothing.
#include <cstdint>

#include "engine/platform/IRumble.h"
#include "game/services/IVibrationManager.h"

namespace game {

struct VibrationPreset {
    float lowFrequency;
    float highFrequency;
    uint32_t durationMs;
    bool operator==(const VibrationPreset&) const = default;
};

class VibrationManager : public IVibrationManager {
public:
    // Tuned so each cue is told apart by feel: light and selection are short
    // high-frequency ticks, soft a longer low rumble, medium and heavy both motors.
    static constexpr VibrationPreset kLight{0.0f, 0.35f, 25};
    static constexpr VibrationPreset kMedium{0.45f, 0.55f, 45};
    static constexpr VibrationPreset kSoft{0.3f, 0.0f, 70};
    static constexpr VibrationPreset kSelection{0.0f, 0.2f, 12};
    static constexpr VibrationPreset kHeavy{0.9f, 1.0f, 90};

    VibrationManager() = default;
    explicit VibrationManager(engine::IRumble* device) : _device(device) {}
    void SetDevice(engine::IRumble* device) { _device = device; }

    void LightVibrate() override { Play(kLight); }
    void MediumVibrate() override { Play(kMedium); }
    void SoftVibrate() override { Play(kSoft); }
    void SelectionVibrate() override { Play(kSelection); }
    void HeavyVibrate() override { Play(kHeavy); }
    void StopAllVibration() override;

private:
    void Play(const VibrationPreset& preset);
    engine::IRumble* _device = nullptr; // not owned
};

} // namespace game
