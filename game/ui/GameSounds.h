#pragma once
// The game's sound: effects made in code, played on the events a player should
// hear (items landing in the trunk, coins paid in and out, windows, the ship)
// and a soft ambient bed. Other components play named cues through
// engine::AudioSystem::PlayCue with the names below. Headless worlds have no
// AudioSystem, so this service then does nothing at all and builds no sounds.
#include <cstdint>

#include "engine/audio/Mixer.h"
#include "engine/di/IInitializable.h"
#include "engine/di/ITickable.h"
#include "engine/signals/Connection.h"

namespace engine {
class Resolver;
class SignalBus;
class World;
} // namespace engine

namespace game {

struct ChangeCarInventoryCountSignal;
struct CurrencyChangedSignal;

namespace sound_cue {
inline constexpr const char* kTick = "tick";                 // an item lands in a trunk
inline constexpr const char* kChink = "chink";               // a coin paid to the player
inline constexpr const char* kPay = "pay";                   // a coin paid away (buy zones)
inline constexpr const char* kComplete = "complete";         // a buy zone or a monument done
inline constexpr const char* kWindowOpen = "window-open";
inline constexpr const char* kWindowClose = "window-close";
inline constexpr const char* kHorn = "ship-horn";
inline constexpr const char* kAmbient = "ambient";
} // namespace sound_cue

class GameSounds : public engine::IInitializable, public engine::ITickable {
public:
    explicit GameSounds(engine::Resolver& r);

    void Initialize() override;
    void Tick() override;

    // Builds the effects into `mixer` and starts the ambience (tests use their own mixer).
    static void RegisterSounds(engine::Mixer& mixer);

private:
    void ProcessInventoryCount(const ChangeCarInventoryCountSignal& signal);
    void ProcessCurrencyChanged(const CurrencyChangedSignal& signal);
    engine::Mixer* ActiveMixer() const;

    engine::World* _world;         // null in containers without a world: then silent
    engine::SignalBus* _signalBus;
    engine::ScopedConnection _inventoryCount;
    engine::ScopedConnection _currencyChanged;
    int32_t _lastCount = 0;
    double _lastPayTime = -1;   // buy zones pay every frame: one "pay" per 60 ms is plenty
    double _lastChinkTime = -1;
    bool _registered = false;
};

} // namespace game
