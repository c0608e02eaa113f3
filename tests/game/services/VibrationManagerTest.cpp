/*
 * Checks VibrationManager against a fake rumble device that records what it is asked to play, and
 * once with no device, where the calls simply have to return.
 */
#include "game/services/VibrationManager.h"

#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace game {
namespace {

struct RecordingRumble : engine::IRumble {
    std::vector<VibrationPreset> played;
    int stops = 0;
    bool Rumble(float low, float high, uint32_t ms) override {
        played.push_back({low, high, ms});
        return true;
    }
    void StopRumble() override { ++stops; }
};

TEST(VibrationManager, FivePresetsAreDistinctAndPlayAtOnce) {
    RecordingRumble device;
    VibrationManager v(&device);
    v.LightVibrate();
    v.MediumVibrate();
    v.SoftVibrate();
    v.SelectionVibrate();
    v.HeavyVibrate();
    v.StopAllVibration();
    ASSERT_EQ(device.played.size(), 5u);
    EXPECT_EQ(device.played[0], VibrationManager::kLight);
    EXPECT_EQ(device.played[4], VibrationManager::kHeavy);
    // The set drops equal triples, so a size of five means no two presets agree in all three
    // values; sharing one or two is allowed.
    std::set<std::tuple<float, float, uint32_t>> distinct;
    for (auto& p : device.played) distinct.insert({p.lowFrequency, p.highFrequency, p.durationMs});
    EXPECT_EQ(distinct.size(), 5u);
    EXPECT_EQ(device.stops, 1);
}

TEST(VibrationManager, SilentWithoutADevice) {
    // No device is passed here, so reaching SUCCEED is the whole check.
    VibrationManager v;
    v.HeavyVibrate();
    v.StopAllVibration();
    SUCCEED();
}

} // namespace
} // namespace game
