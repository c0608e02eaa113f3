/*
 * Checks sequences, which place tweens, gaps and callbacks on one time line and play them as a
 * unit. Append puts an entry at the end, while Join starts it together with the entry appended
 * before. Once in a sequence, a tween is driven and killed by it. The tests build a sequence,
 * advance the world in small fixed steps, and compare node transforms and logged callback times
 * with the planned ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 100;

struct SequenceFixture : ::testing::Test {
    World world;
    // Each of these members is built from the ones above it, so their order matters.
    TweenSystem& tweens = TweenSystem::Of(world);
    Scene& scene = world.Scenes().CreateScene("Test");
    Node* key = scene.CreateRoot("Key");
    std::vector<std::string> log;

    // Time (in world seconds) at which each log line was written.
    std::vector<double> times;
    // Fills both lists together, so an index means the same event in each.
    void Mark(const std::string& what) {
        log.push_back(what);
        times.push_back(world.GetTime().GameTime());
    }
};

} // namespace

// The move takes 0 to 1 s with the scale joined at 0, the interval lasts to 2 s, the callback
// fires there, and the last scale ends at 2.5 s.
TEST_F(SequenceFixture, AppendJoinIntervalAndCallbackTiming) {
    Sequence seq = tweens.CreateSequence();
    seq.Append(tweens.Move(*key, {0, 0, 10}, 1).SetEase(EEase::Linear).OnComplete([&] { Mark("moved"); }))
        .Join(tweens.Scale(*key, Vec3{2}, 0.5f).SetEase(EEase::Linear).OnComplete([&] { Mark("scaled"); }))
        .AppendInterval(1)
        .AppendCallback([&] { Mark("after interval"); })
        .Append(tweens.Scale(*key, Vec3{0}, 0.5f).OnComplete([&] { Mark("shrunk"); }));
    seq.OnComplete([&] { Mark("sequence"); });
    EXPECT_NEAR(seq.Duration(), 2.5f, 1e-5f);

    world.Advance(0.5f, kDt);
    EXPECT_NEAR(key->Position().z, 5.0f, 0.1f);
    EXPECT_NEAR(key->LocalScale().x, 2.0f, 1e-3f);
    world.Advance(2.1f, kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"scaled", "moved", "after interval", "shrunk", "sequence"}));
    const double expected[] = {0.5, 1.0, 2.0, 2.5, 2.5};
    // The tolerance is just over one 0.01 s frame, because a callback can only run on a frame.
    for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], expected[i], 0.011) << log[i];
    EXPECT_NEAR(key->LocalScale().x, 0.0f, 1e-4f);
    EXPECT_FALSE(seq.IsActive());
}

// The second move must read its start when its turn comes: x is then 4 and stays there, while y is
// halfway to 4 after half a second. A start read at creation would pull x back to 0.
TEST_F(SequenceFixture, EntriesStartFromWhereThePreviousEnded) {
    Sequence seq = tweens.CreateSequence();
    seq.Append(tweens.Move(*key, {4, 0, 0}, 1).SetEase(EEase::Linear))
        .Append(tweens.MoveLocal(*key, {4, 4, 0}, 1).SetEase(EEase::Linear));
    world.Advance(1.5f, kDt);
    EXPECT_NEAR(key->Position().x, 4.0f, 1e-3f);
    EXPECT_NEAR(key->Position().y, 2.0f, 0.05f);
}

TEST_F(SequenceFixture, KillingTheSequenceKillsItsEntriesSilently) {
    int calls = 0;
    Sequence seq = tweens.CreateSequence();
    TweenHandle move = tweens.Move(*key, {4, 0, 0}, 1).OnComplete([&] { ++calls; });
    seq.Append(move).AppendCallback([&] { ++calls; });
    seq.OnComplete([&] { ++calls; });
    world.Advance(0.5f, kDt);
    seq.Kill();
    // The entry's own handle goes dead with the sequence.
    EXPECT_FALSE(move.IsActive());
    world.Advance(2, kDt);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// The second callback is due at the same moment as the killing one, so the sequence has to notice
// its own end between two entries of one frame.
TEST_F(SequenceFixture, CallbackThatKillsItsOwnSequence) {
    int later = 0;
    Sequence seq = tweens.CreateSequence();
    seq.AppendInterval(0.2f)
        .AppendCallback([&] { seq.Kill(); })
        .AppendCallback([&] { ++later; })
        .Append(tweens.Move(*key, {1, 0, 0}, 0.1f));
    world.Advance(1, kDt);
    EXPECT_EQ(later, 0);
    EXPECT_NEAR(key->Position().x, 0.0f, 1e-6f);
}

TEST_F(SequenceFixture, EndlessLoopOfJoinedSpins) {
    // The double drill head: two parts turning together, looping forever.
    Node* right = scene.CreateRoot("Right");
    Node* left = scene.CreateRoot("Left");
    int loops = 0;
    Sequence seq = tweens.CreateSequence();
    seq.Append(tweens.RotateBy(*right, {0, -360, 0}, 0.5f).SetEase(EEase::Linear))
        .Join(tweens.RotateBy(*left, {0, 360, 0}, 0.5f).SetEase(EEase::Linear));
    seq.SetLoops(-1).SetEase(EEase::Linear).OnStepComplete([&] { ++loops; });
    // At 0.5 s a loop, 1.125 s is two full loops and a quarter of the third, so the parts stand at
    // 90 degrees to either side.
    world.Advance(1.125f, 1.0f / 80); // exactly 90 frames
    EXPECT_EQ(loops, 2);
    EXPECT_NEAR(math::SignedAngle(math::Forward, left->Forward(), math::Up), 90.0f, 2.0f);
    EXPECT_NEAR(math::SignedAngle(math::Forward, right->Forward(), math::Up), -90.0f, 2.0f);
    EXPECT_TRUE(seq.IsActive());
}

TEST_F(SequenceFixture, KeySequenceOfTheMonument) {
    // Move 1 s, wait 1 s, shrink 0.5 s, hide, wait 3 s, then hand control back.
    bool inputEnabled = false;
    Sequence seq = tweens.CreateSequence();
    seq.Append(tweens.Move(*key, {0, 5, 0}, 1).SetEase(EEase::InOutCubic))
        .AppendInterval(1)
        .Append(tweens.Scale(*key, Vec3{0}, 0.5f).SetEase(EEase::InOutCubic))
        .AppendCallback([&] { key->SetActive(false); })
        .AppendInterval(3)
        .AppendCallback([&] { inputEnabled = true; });
    // The key is hidden at 2.5 s and input comes back at 5.5 s, so the checks are made at 2.6 and
    // 5.55 s. Switching the node off must not stop the sequence that did it.
    world.Advance(2.6f, kDt);
    EXPECT_FALSE(key->ActiveSelf());
    EXPECT_FALSE(inputEnabled);
    world.Advance(2.95f, kDt);
    EXPECT_TRUE(inputEnabled);
}

// The second Append must change nothing: the tween stays with the first sequence and the other
// keeps zero length.
TEST_F(SequenceFixture, EntryAlreadyInASequenceIsRefused) {
    Sequence a = tweens.CreateSequence();
    Sequence b = tweens.CreateSequence();
    TweenHandle move = tweens.Move(*key, {1, 0, 0}, 1);
    a.Append(move);
    b.Append(move);
    EXPECT_NEAR(b.Duration(), 0.0f, 1e-6f);
    EXPECT_NEAR(a.Duration(), 1.0f, 1e-6f);
}
