#include <functional>

#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace physics_test;

namespace {
using Events = std::vector<std::string>;

// A static trigger zone and a kinematic probe the test moves by hand.
struct ZoneAndProbeScene : PhysicsScene {
    Node* zone = nullptr;
    Node* probe = nullptr;
    ZoneAndProbeScene() {
        zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
        zone->AddComponent<TriggerLog>(&log, "zone");
        probe = Sphere("Probe", {-5, 0, 0});
        AddBody(probe, true);
        probe->AddComponent<TriggerLog>(&log, "probe");
    }
};
struct ZoneAndProbe : ::testing::Test, ZoneAndProbeScene {};
} // namespace

TEST_F(ZoneAndProbe, EnterOnceStayEveryStepExitOnceOnLeaving) {
    Step();
    EXPECT_TRUE(log.empty());
    probe->SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(log, (Events{"zone enter Probe", "probe enter Zone"}));
    log.clear();
    Step(3);
    EXPECT_EQ(log, (Events{"zone stay Probe", "probe stay Zone", "zone stay Probe", "probe stay Zone",
                        "zone stay Probe", "probe stay Zone"}));
    log.clear();
    probe->SetPosition({5, 0, 0});
    Step();
    EXPECT_EQ(log, (Events{"zone exit Probe", "probe exit Zone"}));
    log.clear();
    Step(3);
    EXPECT_TRUE(log.empty());
}

TEST_F(ZoneAndProbe, TouchingWithoutOverlapIsNoContact) {
    // Zone spans x in [-1, 1]; a sphere of radius 0.5 centred at 1.5 only touches it.
    probe->SetPosition({1.5f, 0, 0});
    Step(2);
    EXPECT_TRUE(log.empty());
    probe->SetPosition({1.45f, 0, 0});
    Step();
    EXPECT_EQ(log, (Events{"zone enter Probe", "probe enter Zone"}));
}

TEST_F(ZoneAndProbe, EndingTheContactAnyWayGivesOneExit) {
    struct Case {
        const char* name;
        std::function<void(ZoneAndProbeScene&)> end;
        Events expected;
    };
    const std::vector<Case> cases = {
        {"disable zone collider", [](ZoneAndProbeScene& t) { t.zone->GetComponent<BoxCollider>()->SetEnabled(false); },
         {"zone exit Probe", "probe exit Zone"}},
        {"deactivate zone node", [](ZoneAndProbeScene& t) { t.zone->SetActive(false); }, {"probe exit Zone"}},
        // Destruction waits for the end of the frame, after that frame's step.
        {"destroy zone node", [](ZoneAndProbeScene& t) { t.zone->Destroy(); },
         {"zone stay Probe", "probe stay Zone", "probe exit Zone"}},
        {"zone leaves trigger mode",
         [](ZoneAndProbeScene& t) { t.zone->GetComponent<BoxCollider>()->SetIsTrigger(false); },
         {"zone exit Probe", "probe exit Zone"}},
        {"disable probe collider", [](ZoneAndProbeScene& t) { t.probe->GetComponent<SphereCollider>()->SetEnabled(false); },
         {"zone exit Probe", "probe exit Zone"}},
        {"destroy probe node", [](ZoneAndProbeScene& t) { t.probe->Destroy(); },
         {"zone stay Probe", "probe stay Zone", "zone exit Probe"}},
        {"disable probe body", [](ZoneAndProbeScene& t) { t.probe->GetComponent<Rigidbody>()->SetEnabled(false); },
         {"zone exit Probe", "probe exit Zone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZoneAndProbeScene t;
        t.probe->SetPosition({0, 0, 0});
        t.Step(2);
        t.log.clear();
        c.end(t);
        t.Step(3); // exits come at once or with the next step, never twice
        EXPECT_EQ(t.log, c.expected);
    }
}

TEST_F(ZoneAndProbe, HandlerDisablingItsOwnColliderOnEnterGetsNoStay) {
    struct DisableOnEnter : Component {
        void OnTriggerEnter(Collider&) override { GetComponent<SphereCollider>()->SetEnabled(false); }
    };
    probe->AddComponent<DisableOnEnter>();
    probe->SetPosition({0, 0, 0});
    Step(3);
    // The zone heard the enter first (lower id), then the probe's handler ended the contact.
    EXPECT_EQ(log, (Events{"zone enter Probe", "probe enter Zone", "zone exit Probe", "probe exit Zone"}));
}

TEST_F(PhysicsTest, TriggerAgainstColliderWithoutRigidbodyReportsNothing) {
    Box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true)->AddComponent<TriggerLog>(&log, "zone");
    Box("Wall", {0.5f, 0, 0}, {1, 1, 1})->AddComponent<TriggerLog>(&log, "wall");
    Box("OtherZone", {-0.5f, 0, 0}, {1, 1, 1}, 0, true)->AddComponent<TriggerLog>(&log, "other");
    Step(3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(physics->TriggerContactCount(), 0u);
}

TEST_F(PhysicsTest, SolidBodyInStaticTriggerAndTriggerOnBodyAgainstWall) {
    Box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true)->AddComponent<TriggerLog>(&log, "zone");
    Node* car = Box("Car", {0, 0, 0});
    AddBody(car, true)->SetUseGravity(false);
    car->AddComponent<TriggerLog>(&log, "car");
    // A trigger on a child of the body: both the child and the body node hear it.
    Node* drill = Box("Drill", {0, 0, 3}, {1, 1, 1}, 0, true, car);
    drill->AddComponent<TriggerLog>(&log, "drill");
    Box("Wall", {0, 0, 3.5f}, {4, 4, 1});
    Step();
    EXPECT_EQ(log, (Events{"zone enter Car", "car enter Zone", "drill enter Wall", "car enter Wall"}));
}

// A trigger carried about in small steps meets what lay on its way from the
// start, what was switched on or moved just ahead of it after it set off, and
// not what was switched off before it arrived.
TEST_F(PhysicsTest, ACarriedTriggerMeetsWhatAppearsOnItsWayAndNotWhatWent) {
    Node* probe = Sphere("Feeler", {-5, 0, 0}, 0.5f, 0, true);
    AddBody(probe, true);
    probe->AddComponent<TriggerLog>(&log, "probe");
    const Vec3 small{0.4f, 0.4f, 0.4f};
    Box("Early", {-4, 0, 0}, small);
    Node* gone = Box("Gone", {-2.1f, 0, 0}, small);
    Node* moved = Box("Moved", {0, 0, 30}, small);
    Events enters;
    for (int i = 0; i <= 300; ++i) {
        const float x = -5 + 0.02f * float(i);
        probe->SetPosition({x, 0, 0});
        // Each appears 0.1 short of touching: met a few steps later.
        if (i == 100) {
            Box("Late", {x + 0.8f, 0, 0}, small);
            gone->GetComponent<BoxCollider>()->SetEnabled(false);
        }
        if (i == 170) moved->SetPosition({x + 0.8f, 0, 0});
        Step();
        for (const std::string& e : log)
            if (e.rfind("probe enter", 0) == 0) enters.push_back(e + " at " + std::to_string(i));
        log.clear();
    }
    EXPECT_EQ(enters, (Events{"probe enter Early at 16", "probe enter Late at 106", "probe enter Moved at 176"}));
}

TEST_F(PhysicsTest, LayerMatrixFiltersTriggers) {
    physics->SetLayerCollision(3, 4, false);
    Box("Zone", {0, 0, 0}, {2, 2, 2}, 3, true)->AddComponent<TriggerLog>(&log, "zone");
    Node* a = Sphere("OnFour", {0, 0, 0}, 0.5f, 4);
    AddBody(a, true);
    Node* b = Sphere("OnFive", {0, 0, 0}, 0.5f, 5);
    AddBody(b, true);
    Step();
    EXPECT_EQ(log, (Events{"zone enter OnFive"}));
}

// Each component of the two nodes hears the events it handles, in component
// order, whatever sits between: components without trigger handlers, a
// handler of the exit alone, one handed to its node as a plain component.
TEST_F(ZoneAndProbe, EveryComponentHearsTheEventsItHandlesWhateverSitsBetween) {
    struct Quiet : Component {};
    struct ExitOnly : Component {
        Events* log;
        explicit ExitOnly(Events* l) : log(l) {}
        void OnTriggerExit(Collider& o) override { log->push_back("exit-only exit " + o.GetNode().Name()); }
    };
    zone->AddComponent<Quiet>();
    zone->AddComponent<ExitOnly>(&log);
    zone->AddComponent(std::unique_ptr<Component>(new TriggerLog(&log, "plain")));
    probe->SetPosition({0, 0, 0});
    Step(2);
    probe->SetPosition({5, 0, 0});
    Step();
    EXPECT_EQ(log, (Events{"zone enter Probe", "plain enter Probe", "probe enter Zone",
                           "zone stay Probe", "plain stay Probe", "probe stay Zone", "zone exit Probe",
                           "exit-only exit Probe", "plain exit Probe", "probe exit Zone"}));
}

// A trigger placed again every step exactly where it stands keeps its
// contacts, meets what is switched on beside it and leaves all once it goes.
TEST_F(PhysicsTest, ATriggerPlacedAgainWhereItStandsKeepsItsContactsAndMeetsNewcomers) {
    Node* feeler = Sphere("Feeler", {0, 0, 0}, 0.5f, 0, true);
    AddBody(feeler, true);
    feeler->AddComponent<TriggerLog>(&log, "feeler");
    Box("Block", {0.6f, 0, 0}, Vec3{0.5f});
    Step();
    EXPECT_EQ(log, (Events{"feeler enter Block"}));
    Events seen;
    for (int i = 0; i < 4; ++i) {
        feeler->SetPose({0, 0, 0}, Quat{1, 0, 0, 0});
        if (i == 1) Box("Late", {-0.6f, 0, 0}, Vec3{0.5f});
        if (i == 3) feeler->SetPose({5, 0, 0}, Quat{1, 0, 0, 0});
        log.clear();
        Step();
        for (const std::string& e : log) seen.push_back(e + " at " + std::to_string(i));
    }
    EXPECT_EQ(seen, (Events{"feeler stay Block at 0", "feeler stay Block at 1", "feeler enter Late at 1",
                            "feeler stay Block at 2", "feeler stay Late at 2", "feeler exit Block at 3",
                            "feeler exit Late at 3"}));
}

// A trigger meets a collider only while the collider's layer is one the
// trigger meets: moved to such a layer it is met, moved back it is left,
// switched off and on again on another layer it is met there, and a contact
// holds across a move between two layers the trigger meets. Whether the
// trigger moves every step or rests while the collider does.
TEST(PhysicsTriggers, ATriggerMeetsAColliderOnlyWhileOnALayerItMeets) {
    for (bool feelerMoves : {true, false}) {
        SCOPED_TRACE(feelerMoves ? "the trigger moves" : "the collider moves");
        PhysicsScene s;
        s.physics->SetLayerCollision(3, 5, false);
        Node* feeler = s.Sphere("Feeler", {0, 0, 0}, 0.5f, 3, true);
        feeler->AddComponent<TriggerLog>(&s.log, "feeler");
        Node* block = s.Box("Block", {0.6f, 0, 0}, Vec3{1}, 5);
        PhysicsScene::AddBody(feelerMoves ? feeler : block, true);
        Node* mover = feelerMoves ? feeler : block;
        const Vec3 start = mover->Position();
        Events seen;
        for (int i = 0; i < 9; ++i) {
            mover->SetPosition(start + Vec3{0.01f * float(i), 0, 0}); // moving every step
            if (i == 2) block->SetLayer(4);
            if (i == 4) block->SetLayer(5);
            if (i == 6) {
                auto* box = block->GetComponent<BoxCollider>();
                box->SetEnabled(false);
                block->SetLayer(4);
                box->SetEnabled(true);
            }
            if (i == 8) block->SetLayer(3);
            s.Step();
            for (const std::string& e : s.log) seen.push_back(e + " at " + std::to_string(i));
            s.log.clear();
        }
        EXPECT_EQ(seen, (Events{"feeler enter Block at 2", "feeler stay Block at 3", "feeler exit Block at 4",
                                "feeler enter Block at 6", "feeler stay Block at 7", "feeler stay Block at 8"}));
    }
}

// Between steps only what moved is tested again: contacts between things at
// rest (a sleeping body in a zone, a resting feeler touching both) keep
// reporting stay every step, a probe moving in and out is met and left, and a
// change of the layer matrix ends a contact between two things that never
// moved. With a few bodies and with many (another way through the broadphase).
TEST(PhysicsTriggers, ContactsAtRestHoldAndOnlyWhatMovesMeetsOrLeaves) {
    for (int crowd : {0, 80}) {
        SCOPED_TRACE(crowd);
        PhysicsScene s;
        s.Ground();
        for (int i = 0; i < crowd; ++i) PhysicsScene::AddBody(s.Sphere("Far" + std::to_string(i), {30.0f, 5.0f + float(i), 30.0f}, 0.2f), true);
        s.Box("Zone", {0, 1, 0}, {2, 2, 2}, 0, true)->AddComponent<TriggerLog>(&s.log, "zone");
        Node* sleeper = s.Sphere("Sleeper", {0.5f, 0.3f, 0}, 0.3f, 4);
        PhysicsScene::AddBody(sleeper);
        Node* feeler = s.Box("Feeler", {0.4f, 1, 0}, {0.6f, 1.4f, 0.6f}, 0, true);
        PhysicsScene::AddBody(feeler, true);
        Node* probe = s.Sphere("Probe", {-6, 1, 0}, 0.3f);
        PhysicsScene::AddBody(probe, true);
        s.Step(200);
        ASSERT_TRUE(sleeper->GetComponent<Rigidbody>()->IsSleeping());
        s.log.clear();
        s.Step(2);
        const Events resting{"zone stay Sleeper", "zone stay Feeler", "zone stay Sleeper", "zone stay Feeler"};
        EXPECT_EQ(s.log, resting);
        EXPECT_EQ(s.physics->TriggerContactCount(), 3u) << "zone-sleeper, zone-feeler, feeler-sleeper";

        probe->SetPosition({-0.5f, 1, 0});
        s.Step();
        EXPECT_EQ(s.log.back(), "zone enter Probe");
        s.log.clear();
        probe->SetPosition({-6, 1, 0});
        s.Step();
        EXPECT_EQ(s.log, (Events{"zone exit Probe", "zone stay Sleeper", "zone stay Feeler"}));
        s.log.clear();

        s.physics->SetLayerCollision(0, 4, false);
        s.Step();
        EXPECT_EQ(s.log, (Events{"zone exit Sleeper", "zone stay Feeler"}));
        EXPECT_EQ(s.physics->TriggerContactCount(), 1u) << "the feeler, on layer 0 too, left the sleeper as well";
    }
}

// A collider that moved and was switched off, and another switched on in its
// place before the next step (it may be handed the same bookkeeping), is met
// by the zone it stands in like any newcomer.
TEST_F(PhysicsTest, AColliderSwitchedOnWhereAnotherJustLeftIsMetByAZoneAtRest) {
    Box("Zone", {0, 0, 0}, {4, 2, 4}, 0, true)->AddComponent<TriggerLog>(&log, "zone");
    Node* first = Sphere("First", {-1, 0, 0}, 0.3f);
    AddBody(first, true);
    Step(3);
    log.clear();
    first->SetPosition({-1.2f, 0, 0});
    physics->SyncTransforms();
    first->GetComponent<SphereCollider>()->SetEnabled(false);
    Node* second = Sphere("Second", {1, 0, 0}, 0.3f);
    AddBody(second, true);
    Step();
    EXPECT_EQ(log, (Events{"zone exit First", "zone enter Second"}));
}

TEST(PhysicsTriggers, PairOrderIsTheSameEveryRun) {
    auto run = [] {
        std::vector<std::string> log;
        World world;
        world.AddSystem(std::make_unique<PhysicsWorld>(), system_order::Physics);
        Scene& scene = world.Scenes().CreateScene("S");
        for (int i = 0; i < 4; ++i) {
            Node* z = scene.CreateRoot("Z" + std::to_string(i));
            z->SetPosition({float(i), 0, 0});
            z->AddComponent<BoxCollider>()->SetIsTrigger(true);
            z->AddComponent<TriggerLog>(&log, z->Name());
        }
        for (int i = 0; i < 3; ++i) {
            Node* b = scene.CreateRoot("B" + std::to_string(i));
            b->SetPosition({0.5f + float(i), 0, 0});
            b->AddComponent<SphereCollider>()->SetRadius(0.3f);
            b->AddComponent<Rigidbody>()->SetIsKinematic(true);
        }
        world.Frame(Time::kFixedStep);
        return log;
    };
    const auto first = run();
    EXPECT_EQ(first, (Events{"Z0 enter B0", "Z1 enter B0", "Z1 enter B1", "Z2 enter B1", "Z2 enter B2",
                          "Z3 enter B2"}));
    EXPECT_EQ(run(), first);
}

TEST(PhysicsWithoutSystem, CollidersLogOnceAndDoNothing) {
    LogCapture capture;
    auto world = std::make_unique<World>();
    Scene& scene = world->Scenes().CreateScene("S");
    for (int i = 0; i < 3; ++i) {
        Node* n = scene.CreateRoot("Crate");
        n->AddComponent<BoxCollider>();
        n->AddComponent<Rigidbody>();
    }
    world->Advance(0.1f);
    EXPECT_EQ(capture.Count(ELogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains("has no PhysicsWorld", ELogLevel::Error));
    EXPECT_EQ(scene.Roots()[0]->Position(), Vec3(0, 0, 0));
}
