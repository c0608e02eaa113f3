/*
 * Renders sound into plain memory and checks the samples, so no audio device is needed. The mixer
 * tests register sounds, play them and pull blocks through Render, which makes playing time
 * advance only by the frames asked for. The ring and the audio system are then tested as a pair:
 * each world frame tops the ring up, and a fake output lets the test decide when samples are taken
 * out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioRing.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Synth.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// The buffer starts at 9.0, a value outside the unit range, so a sample that Mix failed to
// overwrite would fail the silence and peak checks instead of passing as zero.
std::vector<float> Render(Mixer& m, int frames) {
    std::vector<float> out(std::size_t(frames), 9.0f);
    m.Mix(out.data(), frames);
    return out;
}

// Everything at once, as loud as it goes: a coin shower over the drill.
void Overload(Mixer& m) {
    // The wave flips sign every 20 samples between full-scale values. Forty plays at 3.0 on top of
    // a loop and a hum ask for far more than 1.0, so the unit range can only hold if the mixer
    // limits its sum.
    std::vector<float> square(4410);
    for (std::size_t i = 0; i < square.size(); ++i) square[i] = (i / 20) % 2 ? 1.0f : -1.0f;
    const SoundId id = m.Register("square", square);
    const SoundId bed = m.Register("bed", synth::AmbientLoop(m.SampleRate(), {110, 220}, 1.0f));
    for (int i = 0; i < 40; ++i) m.Play(id, 3.0f, 1.0f + 0.05f * float(i % 7));
    m.SetLoop(bed, 2.0f);
    m.SetHum(1.0f, 150.0f);
}

// Two mixers given the same calls must agree bit for bit, hence the exact comparison of floats.
// The lower bound on the peak matters as much as the upper one: a silent mix would also stay
// within range.
TEST(Mixer, OutputStaysWithinUnitRangeAndRepeatsExactly) {
    Mixer a, b;
    Overload(a);
    Overload(b);
    const std::vector<float> outA = Render(a, 8000), outB = Render(b, 8000);
    EXPECT_EQ(outA, outB);
    float peak = 0;
    for (float v : outA) {
        ASSERT_TRUE(std::isfinite(v));
        peak = std::max(peak, std::fabs(v));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.5f); // it really was loud
    EXPECT_LE(a.ActiveVoices(), Mixer::kMaxVoices);
}

TEST(Mixer, OneShotsEndAndUnknownIdsAreIgnored) {
    Mixer m;
    const SoundId id = m.Register("blip", std::vector<float>(100, 0.5f));
    m.Play(id);
    m.Play(kNoSound);
    m.Play(42);
    EXPECT_EQ(m.ActiveVoices(), 1);
    EXPECT_EQ(m.PlayCount(id), 1);
    // The sound is 100 samples long, so 150 frames run 50 past its end and the voice must be gone.
    Render(m, 150);
    EXPECT_EQ(m.ActiveVoices(), 0);
    const std::vector<float> after = Render(m, 10);
    for (float v : after) EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(m.Find("blip"), id);
    EXPECT_EQ(m.Find("nope"), kNoSound);
}

TEST(Mixer, MutedIsSilentButTimeGoesOn) {
    Mixer m;
    const SoundId id = m.Register("tone", synth::Bell(m.SampleRate(), {{440, 1}}, 0.2f, 0.5f));
    m.SetMuted(true);
    m.Play(id);
    for (float v : Render(m, 1000)) EXPECT_EQ(v, 0.0f);
    m.SetMuted(false);
    Render(m, m.SampleRate()); // past the end of the tone
    EXPECT_EQ(m.ActiveVoices(), 0);
}

TEST(Synth, AmbientLoopJoinsWithoutAClick) {
    const int rate = 8000;
    // Two seconds of 164.81 Hz is 329.62 cycles, so simply cutting the tone there would leave a
    // jump at the join. The step from the last sample to the first is therefore measured against
    // the largest step inside the loop.
    const std::vector<float> loop = synth::AmbientLoop(rate, {110, 164.81f, 220}, 2.0f);
    ASSERT_EQ(loop.size(), std::size_t(2 * rate));
    float largestStep = 0;
    for (std::size_t i = 1; i < loop.size(); ++i) largestStep = std::max(largestStep, std::fabs(loop[i] - loop[i - 1]));
    const float seam = std::fabs(loop.front() - loop.back());
    EXPECT_LE(seam, largestStep * 1.5f);
}

TEST(AudioRing, ReaderGetsSilenceWhenShortAndWriterNeverOverruns) {
    AudioRing ring(8);
    const float in[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(ring.Write(in, 10), 8u); // full: the rest waits for the next frame
    EXPECT_EQ(ring.FreeSpace(), 0u);
    float out[12];
    // Twelve are asked for and eight are there: the return value counts real samples, and slots 8
    // to 11 are filled with zeros.
    EXPECT_EQ(ring.Read(out, 12), 8u);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[7], 8);
    EXPECT_EQ(out[8], 0);
    EXPECT_EQ(out[11], 0);
    EXPECT_EQ(ring.Write(in + 8, 2), 2u); // wraps around
    EXPECT_EQ(ring.Read(out, 2), 2u);
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(out[1], 10);
}

// Keeps a borrowed pointer to the ring and never reads from it by itself, so the fill level
// changes only when the test plays the device.
class CountingOutput : public IAudioOutput {
public:
    bool Start(AudioRing& ring, int, std::string*) override {
        ring_ = &ring;
        return true;
    }
    void Stop() override { ring_ = nullptr; }
    AudioRing* ring_ = nullptr;
};

TEST(AudioSystem, KeepsTheRingALittleAheadOfTheDevice) {
    World world;
    auto output = std::make_unique<CountingOutput>();
    // Ownership moves into the audio system below, so the raw pointer is taken first and is valid
    // only while the world lives.
    CountingOutput* device = output.get();
    AudioSystem& audio = world.AddSystem(std::make_unique<AudioSystem>(std::move(output), 0.05f), AudioSystem::kOrder);
    ASSERT_TRUE(audio.HasOutput());
    const std::size_t ahead = std::size_t(0.05f * float(Mixer::kDefaultRate));
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(audio.Ring().Ready(), ahead);
    world.Frame(1.0f / 60.0f); // the device played nothing: nothing more to mix
    EXPECT_EQ(audio.Ring().Ready(), ahead);
    std::vector<float> played(735);
    device->ring_->Read(played.data(), played.size());
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(audio.Ring().Ready(), ahead);
}

TEST(AudioSystem, CuesWithoutASoundSystemDoNothing) {
    World world;
    AudioSystem::PlayCue(world, "anything"); // headless: no system, no crash
    auto& audio = world.AddSystem(std::make_unique<AudioSystem>(), AudioSystem::kOrder);
    EXPECT_FALSE(audio.HasOutput());
    const SoundId id = audio.GetMixer().Register("horn", std::vector<float>(10, 0.1f));
    // The count of 1 at the end shows that a cue reaches the mixer by name even with no output
    // attached.
    AudioSystem::PlayCue(world, "horn");
    AudioSystem::PlayCue(world, "unknown");
    EXPECT_EQ(audio.GetMixer().PlayCount(id), 1);
}

} // namespace
} // namespace engine
