#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/di/Container.h"
#include "engine/scene/World.h"
#include "engine/signals/SignalBus.h"
#include "game/economy/buildings/BuildingSignals.h"
#include "game/save/SaveSignals.h"
#include "game/world/WorldSignals.h"
#include "game/ui/GameSounds.h"

namespace game {
namespace {

struct SoundWorld {
    explicit SoundWorld(bool withSound) : container(&world) {
        if (withSound) audio = &world.AddSystem(std::make_unique<engine::AudioSystem>(), engine::AudioSystem::kOrder);
        bus.Declare<CurrencyChangedSignal>();
        bus.Declare<ChangeCarInventoryCountSignal>();
        bus.Declare<BuyZonePaidSignal>();
        bus.Declare<MonumentFedSignal>();
        container.Bind<engine::World>().FromInstance(&world);
        container.Bind<engine::SignalBus>().FromInstance(&bus);
        container.BindInterfacesAndSelfTo<GameSounds>().AsSingle().NonLazy();
        container.FinishInstallation();
    }
    void Frame() {
        world.Frame(1.0f / 60.0f);
        container.Resolve<GameSounds>().Tick(); // the state machine's tick, without the boot
    }
    int Plays(const char* cue) { return audio->GetMixer().PlayCount(audio->GetMixer().Find(cue)); }

    engine::World world;
    engine::SignalBus bus;
    engine::Container container;
    engine::AudioSystem* audio = nullptr;
};

TEST(GameSounds, GameEventsQueueTheirEffects) {
    SoundWorld w(true);
    w.Frame();
    ASSERT_NE(w.audio->GetMixer().Find(sound_cue::kAmbient), engine::kNoSound);

    // Three items land, then the factory takes one back out: ticks only for landings.
    for (int count : {1, 2, 3, 2}) w.bus.TryFire(ChangeCarInventoryCountSignal{count});
    EXPECT_EQ(w.Plays(sound_cue::kTick), 3);

    // Coins paid in chink, coins paid out (a buy zone, every frame) play the
    // softer pay sound at most once per 60 ms; gems are not coins.
    w.bus.TryFire(CurrencyChangedSignal{ECurrencyType::Coin, 10, 1});
    for (int frame = 0; frame < 12; ++frame) {
        w.bus.TryFire(CurrencyChangedSignal{ECurrencyType::Coin, 9 - frame, -1});
        w.Frame();
    }
    w.bus.TryFire(CurrencyChangedSignal{ECurrencyType::Gem, 1, 1});
    EXPECT_EQ(w.Plays(sound_cue::kChink), 1);
    EXPECT_GE(w.Plays(sound_cue::kPay), 3);
    EXPECT_LE(w.Plays(sound_cue::kPay), 4);

    engine::AudioSystem::PlayCue(w.world, sound_cue::kHorn);
    EXPECT_EQ(w.Plays(sound_cue::kHorn), 1);
}

TEST(GameSounds, HeadlessWorldsBuildNoSoundsAndIgnoreEvents) {
    SoundWorld w(false);
    w.Frame();
    w.bus.TryFire(ChangeCarInventoryCountSignal{1});
    w.bus.TryFire(CurrencyChangedSignal{ECurrencyType::Coin, 10, 1});
    EXPECT_EQ(w.world.FindSystem<engine::AudioSystem>(), nullptr);
}

} // namespace
} // namespace game
