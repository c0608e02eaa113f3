#pragma once
// The game's sound: effects made in code, played on the events a player should
// hear (items landing in the trunk, coins paid in and out, windows, the ship)
// and a soft ambient bed. Other components play named cues through
// engine::AudioSystem::PlayCue with the names in game/common/SoundCues.h. Headless worlds have no
// AudioSystem, so this service then does nothing at all and builds no sounds.
#include <cstdint>

#include "engine/audio/Mixer.h"
#include "engine/di/IInitializable.h"
#include "engine/di/ITickable.h"
#include "engine/signals/Connection.h"
#include "game/common/SoundCues.h"

namespace engine {
class Resolver;
class SignalBus;
class World;
} // namespace engine

namespace game {

struct BuyZonePaidSignal;
struct ChangeCarInventoryCountSignal;
struct CurrencyChangedSignal;
struct MonumentFedSignal;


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
    void ProcessBuyZonePaid(const BuyZonePaidSignal& signal);
    void ProcessMonumentFed(const MonumentFedSignal& signal);
    void PlayComplete();
    engine::Mixer* ActiveMixer() const;

    engine::World* _world;         // null in containers without a world: then silent
    engine::SignalBus* _signalBus;
    engine::ScopedConnection _inventoryCount;
    engine::ScopedConnection _currencyChanged;
    engine::ScopedConnection _buyZonePaid;
    engine::ScopedConnection _monumentFed;
    int32_t _lastCount = 0;
    double _lastPayTime = -1;   // buy zones pay every frame: one "pay" per 60 ms is plenty
    double _lastChinkTime = -1;
    bool _registered = false;
};

} // namespace game
