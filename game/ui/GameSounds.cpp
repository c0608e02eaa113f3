#include "game/ui/GameSounds.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synth.h"
#include "engine/di/Resolver.h"
#include "engine/scene/World.h"
#include "engine/signals/SignalBus.h"
#include "game/economy/buildings/BuildingSignals.h"
#include "game/save/SaveSignals.h"
#include "game/world/WorldSignals.h"

namespace game {

using namespace engine::synth;

GameSounds::GameSounds(engine::Resolver& r)
    : _world(r.TryResolve<engine::World>()), _signalBus(r.TryResolve<engine::SignalBus>()) {}

// The bus and this service both belong to the project container, in either
// order of going; the connections are safe both ways.
void GameSounds::Initialize() {
    if (!_signalBus) return;
    _inventoryCount = _signalBus->Subscribe<ChangeCarInventoryCountSignal>(this, &GameSounds::ProcessInventoryCount);
    _currencyChanged = _signalBus->Subscribe<CurrencyChangedSignal>(this, &GameSounds::ProcessCurrencyChanged);
    _buyZonePaid = _signalBus->Subscribe<BuyZonePaidSignal>(this, &GameSounds::ProcessBuyZonePaid);
    _monumentFed = _signalBus->Subscribe<MonumentFedSignal>(this, &GameSounds::ProcessMonumentFed);
}

engine::Mixer* GameSounds::ActiveMixer() const {
    engine::AudioSystem* audio = _world ? engine::AudioSystem::Find(*_world) : nullptr;
    return audio ? &audio->GetMixer() : nullptr;
}

void GameSounds::Tick() {
    if (_registered) return;
    // The world gets its sound system while the window boots, possibly after
    // the container: build the sounds on the first frame that has one.
    if (engine::Mixer* mixer = ActiveMixer()) {
        RegisterSounds(*mixer);
        _registered = true;
    }
}

void GameSounds::RegisterSounds(engine::Mixer& mixer) {
    if (mixer.Find(sound_cue::kTick) != engine::kNoSound) return;
    const int rate = mixer.SampleRate();
    std::vector<float> tick = Click(rate, 2200.0f, 0.035f, 3);
    Normalize(tick, 0.35f);
    mixer.Register(sound_cue::kTick, std::move(tick));

    // A coin: two bright, inharmonic partials, like small metal on metal.
    std::vector<float> chink = Bell(rate, {{2637.0f, 1.0f}, {3951.0f, 0.6f}, {5274.0f, 0.25f}}, 0.09f, 0.22f);
    Normalize(chink, 0.4f);
    mixer.Register(sound_cue::kChink, std::move(chink));

    std::vector<float> pay = Bell(rate, {{1760.0f, 1.0f}, {2637.0f, 0.4f}}, 0.05f, 0.12f);
    Normalize(pay, 0.22f);
    mixer.Register(sound_cue::kPay, std::move(pay));

    // C major arpeggio, each note a soft bell.
    std::vector<float> complete;
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i)
        MixInto(complete, Bell(rate, {{notes[i], 1.0f}, {notes[i] * 2.0f, 0.3f}}, 0.25f, 0.45f), rate, 0.09f * float(i));
    Normalize(complete, 0.55f);
    mixer.Register(sound_cue::kComplete, std::move(complete));

    std::vector<float> open = Sweep(rate, 480.0f, 880.0f, 0.11f);
    Normalize(open, 0.25f);
    mixer.Register(sound_cue::kWindowOpen, std::move(open));
    std::vector<float> close = Sweep(rate, 880.0f, 440.0f, 0.11f);
    Normalize(close, 0.22f);
    mixer.Register(sound_cue::kWindowClose, std::move(close));

    // A steamer's horn: a low minor third held for a moment.
    std::vector<float> horn = Drone(rate, {110.0f, 130.8f}, 7, 1.6f, 0.12f, 0.5f, 4.5f, 0.003f);
    Normalize(horn, 0.6f);
    mixer.Register(sound_cue::kHorn, std::move(horn));

    // The bed: an open A chord breathing over the surf, eight seconds round.
    std::vector<float> ambient = AmbientLoop(rate, {110.0f, 164.81f, 220.0f, 277.18f}, 8.0f);
    const engine::SoundId bed = mixer.Register(sound_cue::kAmbient, std::move(ambient));
    mixer.SetLoop(bed, 0.12f);
}

void GameSounds::ProcessInventoryCount(const ChangeCarInventoryCountSignal& signal) {
    const bool landed = signal.Count > _lastCount;
    _lastCount = signal.Count;
    if (!landed) return;
    if (engine::Mixer* mixer = ActiveMixer()) {
        // A fuller trunk ticks a little higher: the player hears it filling.
        const float pitch = 1.0f + 0.01f * float(signal.Count % 40);
        mixer->Play(mixer->Find(sound_cue::kTick), 1.0f, pitch);
    }
}

void GameSounds::ProcessCurrencyChanged(const CurrencyChangedSignal& signal) {
    if (signal.CurrencyType != ECurrencyType::Coin || signal.Delta == 0) return;
    engine::Mixer* mixer = ActiveMixer();
    if (!mixer) return;
    const double now = _world->GetTime().UnscaledTime();
    if (signal.Delta > 0) {
        if (now - _lastChinkTime < 0.03) return;
        _lastChinkTime = now;
        mixer->Play(mixer->Find(sound_cue::kChink));
    } else {
        if (now - _lastPayTime < 0.06) return;
        _lastPayTime = now;
        mixer->Play(mixer->Find(sound_cue::kPay));
    }
}

// A buy zone paid in full or a monument fed its whole price.
void GameSounds::ProcessBuyZonePaid(const BuyZonePaidSignal& signal) {
    if (signal.Completed) PlayComplete();
}
void GameSounds::ProcessMonumentFed(const MonumentFedSignal& signal) {
    if (signal.Completed) PlayComplete();
}
void GameSounds::PlayComplete() {
    if (engine::Mixer* mixer = ActiveMixer()) mixer->Play(mixer->Find(sound_cue::kComplete));
}

} // namespace game
