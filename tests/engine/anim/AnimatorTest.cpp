/*
 * Drives animators through whole world frames and checks which state they are in, what their
 * behaviours report and how their clocks run. Most controllers are built in code and must be
 * resolved before an animator plays them. The usual order is to create a node, give its animator
 * the controller, run one frame to enter the default state, then change a parameter and run
 * further frames. Later tests check the errors Resolve gives, and compare animators that have
 * nothing to play with ones kept busy by a clip.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/anim/ProceduralClips.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60;

// Stands in for the window manager's behaviour: reports entries and exits.
struct RecordingBehaviour : StateMachineBehaviour {
    // Null in the controller's own copy; the fixture fills it in on the instances each animator
    // owns.
    std::vector<std::string>* log = nullptr;
    std::string tag;
    // Writes the tag, an arrow and the state name, so entering Shown reads "shown>Shown" and
    // leaving it "shown<Shown".
    void OnStateEnter(Animator&, const AnimatorStateInfo& s) override {
        if (log) log->push_back(tag + ">" + std::string(s.name));
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& s) override {
        if (log) log->push_back(tag + "<" + std::string(s.name));
    }
};

// Hidden --ShowWindow--> Showing --exit time--> Shown --HideWindow--> Hiding --exit time--> Gone
AnimatorController MakeWindowController() {
    // Showing and Hiding leave when their clip has run out, the other moves wait for a trigger.
    // Only Shown and Gone carry a recording behaviour, so passing through the other states leaves
    // no trace in the log.
    AnimatorController c;
    c.AddParameter("ShowWindow", EAnimatorParameterType::Trigger);
    c.AddParameter("HideWindow", EAnimatorParameterType::Trigger);
    c.AddParameter("IsRunning", EAnimatorParameterType::Bool);
    // The default must be 1: Showing multiplies its speed by this parameter, and tests that don't
    // set it count on the clip's plain length.
    c.AddParameter("Speed", EAnimatorParameterType::Float).defaultFloat = 1;
    AnimatorState& hidden = c.AddState("Hidden");
    hidden.AddTransition("Showing").conditions.push_back({"ShowWindow", EConditionMode::If});
    AnimatorState& showing = c.AddState("Showing");
    showing.AddClip<PopInClip>().duration = 0.5f;
    showing.speedParameter = "Speed";
    auto& toShown = showing.AddTransition("Shown");
    // The exit time itself keeps its default, which the tests below expect to be the end of the
    // clip: 30 frames for 0.5 s.
    toShown.hasExitTime = true;
    AnimatorState& shown = c.AddState("Shown");
    shown.AddBehaviour<RecordingBehaviour>().tag = "shown";
    shown.AddTransition("Hiding").conditions.push_back({"HideWindow", EConditionMode::If});
    AnimatorState& hiding = c.AddState("Hiding");
    hiding.AddClip<PopOutClip>().duration = 0.25f;
    hiding.AddTransition("Gone").hasExitTime = true;
    c.AddState("Gone").AddBehaviour<RecordingBehaviour>().tag = "gone";
    std::string error;
    // An expectation only, so a controller that fails to resolve is still returned, and the tests
    // that use it fail after this message.
    EXPECT_TRUE(c.Resolve(&error)) << error;
    return c;
}

// The scene is a reference into the world, so the world must be declared before it. All animators
// from Make share one controller and one log.
struct AnimatorFixture : ::testing::Test {
    World world;
    Scene& scene = world.Scenes().CreateScene("Test");
    AnimatorController controller = MakeWindowController();
    std::vector<std::string> log;

    Animator* Make(const char* name) {
        Node* n = scene.CreateRoot(name);
        auto* a = n->AddComponent<Animator>();
        a->SetController(&controller);
        // The behaviours exist once the controller is set. Hooking up the log here, before any
        // frame, catches the very first entry too.
        for (auto* b : a->GetBehaviours<RecordingBehaviour>()) b->log = &log;
        return a;
    }
};

} // namespace

TEST(AnimatorHash, IdsAreStableAndDistinct) {
    // Also proves that the hash can be worked out at compile time.
    static_assert(Animator::StringToHash("IsRunning") == Animator::StringToHash("IsRunning"));
    const char* names[] = {"IsRunning", "IsDrilling", "heatLevel", "Destructed", "Enabled", "IdlePos", "Drive",
                           "Dig", "IsFull", "Bouncing", "Slowdown", "ShowWindow", "HideWindow"};
    for (const char* a : names)
        for (const char* b : names)
            if (std::string(a) != b) {
                // The check above compares the text and not the pointers, so a name is skipped
                // only against itself.
                EXPECT_NE(Animator::StringToHash(a), Animator::StringToHash(b));
            }
}

TEST_F(AnimatorFixture, ShowAndHideProtocolThroughBehaviours) {
    Animator* a = Make("Window");
    // The first frame enters the default state, here the first one added.
    world.Frame(kDt);
    EXPECT_TRUE(a->IsInState("Hidden"));
    a->SetTrigger("ShowWindow");
    world.Frame(kDt);
    EXPECT_TRUE(a->IsInState("Showing"));
    EXPECT_FALSE(a->GetBool("ShowWindow")) << "a trigger is consumed by the transition it fires";
    // Hidden and Showing have no recording behaviour, so nothing is logged yet.
    EXPECT_TRUE(log.empty());
    // 30 frames, exactly the length of the 0.5 s clip, counted after the frame that entered
    // Showing.
    world.Advance(0.5f, kDt);
    EXPECT_TRUE(a->IsInState("Shown"));
    EXPECT_EQ(log, (std::vector<std::string>{"shown>Shown"}));
    EXPECT_NEAR(a->GetNode().LocalScale().x, 1.0f, 1e-4f);
    a->SetTrigger("HideWindow");
    // Twice the 0.25 s clip, which leaves room for the frame that takes the trigger.
    world.Advance(0.5f, kDt);
    EXPECT_TRUE(a->IsInState("Gone"));
    EXPECT_EQ(log, (std::vector<std::string>{"shown>Shown", "shown<Shown", "gone>Gone"}));
    // Gone plays no clip, yet the node must keep the zero scale that the pop-out ended on.
    EXPECT_NEAR(a->GetNode().LocalScale().x, 0.0f, 1e-4f);
}

TEST_F(AnimatorFixture, SpeedScalesExitTime) {
    struct Case {
        float animatorSpeed, parameterSpeed;
        int framesToShown;
    };
    // Both speeds multiply: 30 frames at normal speed become 30 / 2 = 15 at double and 30 / 0.5 =
    // 60 at half. At speed 0 the clip never ends, which the count shows as -1.
    for (Case c : {Case{1, 1, 30}, Case{2, 1, 15}, Case{1, 0.5f, 60}, Case{0, 1, -1}}) {
        log.clear();
        Animator* a = Make("W");
        a->SetSpeed(c.animatorSpeed);
        a->SetFloat("Speed", c.parameterSpeed);
        world.Frame(kDt);
        a->SetTrigger("ShowWindow");
        world.Frame(kDt); // enters Showing
        int frames = -1;
        // 120 frames is twice the slowest case, so a count still at -1 means the state was not
        // reached. The frame that entered Showing is not counted.
        for (int i = 1; i <= 120 && frames < 0; ++i) {
            world.Frame(kDt);
            if (a->IsInState("Shown")) frames = i;
        }
        EXPECT_EQ(frames, c.framesToShown) << c.animatorSpeed << " x " << c.parameterSpeed;
        // Takes the old animator out before the next case makes another under the same name.
        a->GetNode().Destroy();
    }
}

TEST_F(AnimatorFixture, EachAnimatorHasItsOwnBehaviours) {
    Animator* a = Make("A");
    Animator* b = Make("B");
    auto ba = a->GetBehaviours<RecordingBehaviour>();
    auto bb = b->GetBehaviours<RecordingBehaviour>();
    // One from Shown and one from Gone, in the order the states were added.
    ASSERT_EQ(ba.size(), 2u);
    ASSERT_EQ(bb.size(), 2u);
    EXPECT_NE(ba[0], bb[0]);
    // A change through one animator must not show in the other, although both were made from the
    // same controller.
    ba[0]->tag = "changed";
    EXPECT_EQ(bb[0]->tag, "shown");
}

TEST_F(AnimatorFixture, BoolConditionsBothWaysAndUnknownParameterWarnsOnce) {
    AnimatorController c;
    c.AddParameter("IsRunning", EAnimatorParameterType::Bool);
    c.AddState("Idle").AddTransition("Run").conditions.push_back({"IsRunning", EConditionMode::If});
    c.AddState("Run").AddTransition("Idle").conditions.push_back({"IsRunning", EConditionMode::IfNot});
    ASSERT_TRUE(c.Resolve());
    Node* n = scene.CreateRoot("Figure");
    auto* a = n->AddComponent<Animator>();
    a->SetController(&c);
    world.Frame(kDt);
    a->SetBool("IsRunning", true);
    world.Frame(kDt);
    EXPECT_TRUE(a->IsInState("Run"));
    a->SetBool("IsRunning", false);
    world.Frame(kDt);
    EXPECT_TRUE(a->IsInState("Idle"));

    // Starts only now, so that nothing logged during the state changes is counted.
    LogCapture capture;
    a->SetFloat("Typo", 1);
    a->SetFloat("Typo", 2);
    EXPECT_EQ(capture.Count(ELogLevel::Warning), 1);
    // The unknown name is warned about once, but its value is still stored and the second write
    // counts.
    EXPECT_EQ(a->GetFloat("Typo"), 2.0f);
}

TEST_F(AnimatorFixture, ReenabledAnimatorStartsFromTheDefaultState) {
    Animator* a = Make("W");
    world.Frame(kDt);
    a->SetTrigger("ShowWindow");
    // Well past the 0.5 s clip, so the animator is in Shown before it is switched off.
    world.Advance(1.0f, kDt);
    EXPECT_TRUE(a->IsInState("Shown"));
    a->GetNode().SetActive(false);
    // No frame runs between off and on, so the restart must come from the switching itself and not
    // from a missed update.
    a->GetNode().SetActive(true);
    world.Frame(kDt);
    EXPECT_TRUE(a->IsInState("Hidden"));
}

// States with nothing to play (a sleeping item's "Still") wait for a
// parameter: long waits, then each kind of change still moves them on the
// next tick, and their clock keeps running.
TEST_F(AnimatorFixture, AWaitingStateMovesOnAtTheFirstTickAfterAnyParameterChange) {
    AnimatorController c;
    c.AddParameter("Awake", EAnimatorParameterType::Trigger);
    c.AddParameter("Depth", EAnimatorParameterType::Int);
    c.AddParameter("Heat", EAnimatorParameterType::Float);
    c.AddState("Still").AddTransition("Lying").conditions.push_back({"Awake", EConditionMode::If});
    AnimatorState& lying = c.AddState("Lying");
    // Strictly greater: a Depth of 2 stays in Lying, 3 moves on.
    lying.AddTransition("Deep").conditions.push_back({"Depth", EConditionMode::Greater, 2});
    AnimatorState& deep = c.AddState("Deep");
    // Heat starts at 0, which is not less than 0, so Deep holds until the value goes negative.
    deep.AddTransition("Still").conditions.push_back({"Heat", EConditionMode::Less, 0});
    ASSERT_TRUE(c.Resolve());
    Node* n = scene.CreateRoot("Item");
    auto* a = n->AddComponent<Animator>();
    a->SetController(&c);
    world.Advance(2.0f, kDt);
    ASSERT_TRUE(a->IsInState("Still"));
    // The first frame enters the state with its clock at zero, so 120 frames give 119 steps, about
    // 1.983 s.
    EXPECT_NEAR(a->CurrentState().time, 2.0f - kDt, 1e-3f) << "the clock runs while waiting";

    struct Step {
        void (*change)(Animator&);
        const char* before; // still here after a long wait with nothing changed
        const char* after;  // one tick after the change
    };
    // The steps run on one animator and build on each other, so their order matters. Depth is
    // still 3 at the last step, so Lying would lead on to Deep a tick later; finding Lying there
    // also shows that one tick takes a single transition. A step added after it would have to
    // start from Deep.
    const Step steps[] = {
        {[](Animator& x) { x.SetTrigger("Awake"); }, "Still", "Lying"},
        {[](Animator& x) { x.SetInteger("Depth", 2); }, "Lying", "Lying"}, // not past the threshold
        {[](Animator& x) { x.SetInteger("Depth", 3); }, "Lying", "Deep"},
        {[](Animator& x) { x.SetFloat("Heat", -1); }, "Deep", "Still"},
        // Back in the first state, the trigger that led out of it was consumed.
        {[](Animator&) {}, "Still", "Still"},
        // A trigger set and taken back before a tick moves nothing.
        {[](Animator& x) {
             x.SetTrigger("Awake");
             x.ResetTrigger("Awake");
         },
         "Still", "Still"},
        {[](Animator& x) { x.SetTrigger("Awake"); }, "Still", "Lying"},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        // A full second with no change, so the animator is truly waiting when the change comes.
        world.Advance(1.0f, kDt);
        EXPECT_TRUE(a->IsInState(steps[i].before)) << "step " << i;
        steps[i].change(*a);
        // Exactly one frame; a wake-up that came a tick late would fail here.
        world.Frame(kDt);
        EXPECT_TRUE(a->IsInState(steps[i].after)) << "step " << i;
    }
}

TEST(AnimatorControllerResolve, ReportsTheBadField) {
    struct Case {
        const char* what;
        void (*build)(AnimatorController&);
        const char* expected;
    };
    // Each case has just one fault, so the message can't come from another. The unknown target
    // gets an exit time, for example, as a transition without conditions or exit time is an error
    // of its own.
    const Case cases[] = {
        {"no states", [](AnimatorController&) {}, "at least one state"},
        {"unknown target", [](AnimatorController& c) { c.AddState("A").AddTransition("B").hasExitTime = true; },
         "unknown state 'B'"},
        {"unknown parameter",
         [](AnimatorController& c) {
             // The target is the state itself, which exists, leaving the parameter as the only
             // unknown name.
             c.AddState("A").AddTransition("A").conditions.push_back({"Nope", EConditionMode::If});
         },
         "unknown parameter 'Nope'"},
        {"never-ending transition", [](AnimatorController& c) { c.AddState("A").AddTransition("A"); },
         "needs conditions or an exit time"},
        {"bad default",
         [](AnimatorController& c) {
             c.AddState("A");
             c.defaultState = "Z";
         },
         "defaultState"},
    };
    for (const Case& k : cases) {
        AnimatorController c;
        k.build(c);
        std::string error;
        EXPECT_FALSE(c.Resolve(&error)) << k.what;
        // Looks for a part of the message, so the rest of the wording is free to change.
        EXPECT_NE(error.find(k.expected), std::string::npos) << k.what << ": " << error;
    }
}

namespace {

// Runs `once` from its own Update, in its place in the update order.
struct Poke : Component {
    std::function<void()> once;
    void Update() override {
        if (!once) return;
        // Moved out and cleared before the call, so the callback may set `once` again for a later
        // frame without having that wiped. A moved-from function is not sure to be empty, hence
        // the explicit null.
        auto run = std::move(once);
        once = nullptr;
        run();
    }
};

// "Wait" -> "Gone" on the trigger "Go", at the speed parameter "Rate". With
// `busy` the waiting state plays a clip, so its animator never has nothing to do.
AnimatorController MakeWaitController(bool busy) {
    // Both kinds share parameters, speed and transition, so a difference between their animators
    // can only come from the clip.
    AnimatorController c;
    c.AddParameter("Go", EAnimatorParameterType::Trigger);
    c.AddParameter("Rate", EAnimatorParameterType::Float).defaultFloat = 1;
    AnimatorState& wait = c.AddState("Wait");
    wait.speedParameter = "Rate";
    if (busy) wait.AddClip<PulseClip>();
    wait.AddTransition("Gone").conditions.push_back({"Go", EConditionMode::If});
    // Has no way out, so an animator that got here stays here and can be checked at leisure.
    c.AddState("Gone");
    EXPECT_TRUE(c.Resolve());
    return c;
}

} // namespace

// A waiting animator keeps out of the frame's updates; what anyone can see of
// it (its clock, the frame a change takes effect) stays what an animator that
// ticks every frame shows.
TEST_F(AnimatorFixture, AWaitingAnimatorKeepsTheClockAndTheFrameOfAnAnimatorThatTicks) {
    const AnimatorController quietController = MakeWaitController(false);
    const AnimatorController busyController = MakeWaitController(true);
    // The order of creation matters: this node comes before the animators and "Late" after them,
    // and the test relies on updates running in that order.
    auto* early = scene.CreateRoot("Early")->AddComponent<Poke>();
    Animator* quiet[2];
    Animator* busy[2];
    for (int i = 0; i < 2; ++i) {
        quiet[i] = scene.CreateRoot("Quiet")->AddComponent<Animator>();
        quiet[i]->SetController(&quietController);
        // Each quiet animator has a busy partner that ticks every frame and serves as the measure
        // for its clock.
        busy[i] = scene.CreateRoot("Busy")->AddComponent<Animator>();
        busy[i]->SetController(&busyController);
    }
    auto* late = scene.CreateRoot("Late")->AddComponent<Poke>();
    const auto sameClocks = [&](const char* when) {
        for (int i = 0; i < 2; ++i) {
            // An ASSERT leaves only this lambda, so the test itself goes on after a failure.
            ASSERT_TRUE(quiet[i]->IsInState("Wait")) << when;
            EXPECT_NEAR(quiet[i]->CurrentState().time, busy[i]->CurrentState().time, 1e-4f) << when << " " << i;
        }
    };

    // Time scale and speed changes while waiting.
    struct Leg {
        float timeScale;
        float speed;
        float rate;
        float seconds;
    };
    // The three factors multiply to 1, 0.5, 0, 6 and 0.25, so the clock runs at normal pace,
    // slows, stops, races and crawls. The last leg also puts time scale and speed back to 1 for
    // the checks that follow.
    const Leg legs[] = {{1, 1, 1, 1.5f}, {0.5f, 1, 1, 1}, {0, 1, 1, 0.5f}, {2, 3, 1, 0.75f}, {1, 1, 0.25f, 1}};
    for (const Leg& leg : legs) {
        world.GetTime().SetTimeScale(leg.timeScale);
        for (Animator* a : {quiet[0], quiet[1], busy[0], busy[1]}) {
            a->SetSpeed(leg.speed);
            a->SetFloat("Rate", leg.rate);
        }
        world.Advance(leg.seconds, kDt);
        sameClocks("after a leg");
    }
    // Two clocks that both stood still would agree as well; this shows that they ran.
    EXPECT_GT(quiet[0]->CurrentState().time, 2.0f);

    // Woken in the middle of a frame, before and after its place in the order.
    early->once = [&] {
        // The rate goes from 0.25 to 2 before the pair's turn, so this frame already counts at the
        // new rate. A clock caught up wrongly on waking would drift from its busy partner.
        quiet[0]->SetFloat("Rate", 2);
        busy[0]->SetFloat("Rate", 2);
    };
    late->once = [&] {
        // Here the pair has had its turn, so this frame still belongs to the old rate and the new
        // one starts with the next.
        quiet[1]->SetFloat("Rate", 2);
        busy[1]->SetFloat("Rate", 2);
    };
    world.Advance(0.5f, kDt);
    sameClocks("woken mid-frame");

    // A change from earlier in the order moves it on this very frame; from
    // later, on the next one.
    early->once = [&] { quiet[0]->SetTrigger("Go"); };
    late->once = [&] { quiet[1]->SetTrigger("Go"); };
    world.Frame(kDt);
    EXPECT_TRUE(quiet[0]->IsInState("Gone"));
    // Its trigger was set after its turn in this frame, so it can't have moved yet.
    EXPECT_TRUE(quiet[1]->IsInState("Wait"));
    world.Frame(kDt);
    EXPECT_TRUE(quiet[1]->IsInState("Gone"));
}
