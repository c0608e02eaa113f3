#pragma once
// Short haptic cues for taps and pickups; five fixed presets.
namespace game {

class IVibrationManager {
public:
    virtual ~IVibrationManager() = default;
    virtual void LightVibrate() = 0;     // coin/gem or resource landing in the car
    virtual void MediumVibrate() = 0;    // car upgrade bought, car skin applied
    virtual void SoftVibrate() = 0;      // money reward claimed
    virtual void SelectionVibrate() = 0; // window buttons
    virtual void HeavyVibrate() = 0;
    virtual void StopAllVibration() = 0;
};

} // namespace game
