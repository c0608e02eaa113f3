// Scenery that follows the digging: layer ranges, the mover's table, materials
// by depth, see-through walls, objects shown by layer, the depth sign and the
// water. Listeners are told about layers the way the island's environment does.
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldText.h"
#include "game/world/scenery/ArchDepthText.h"
#include "game/world/scenery/MovedArchs.h"
#include "game/world/scenery/ObjectByLayerMover.h"
#include "game/world/scenery/ObjectsByLayerActivator.h"
#include "game/world/scenery/TransparentWallVisualLayerListener.h"
#include "game/world/scenery/WaterController.h"
#include "tests/game/world/WorldFixture.h"

namespace game::world_test {
namespace {

using engine::Node;
using engine::Vec3;

// Supplies builders for the renderers, material entries, car and components that the tests below
// share. The controller is made first because movers take their offset per layer from it.
class Scenery : public WorldFixture {
protected:
    Scenery() {
        // Platforms of height 1: one layer moves scenery one unit.
        MakeController({{{2, 12, 2}, {0, -6, 0}}}, "level-platforms-island-0");
    }

    // A component on a new node, its fields set by `setUp` before it wakes.
    template <class T, class F> T& Make(const std::string& name, F&& setUp, Node* parent = nullptr) {
        Node* node = (parent ? parent : island)->CreateChild(name);
        // Adding a component to an active node could wake it with default fields. The node stays
        // off until `setUp` has filled them in, and switching it on afterwards lets the component
        // start with its final values.
        node->SetActive(false);
        T* c = node->AddComponent<T>();
        setUp(*c, *node);
        node->SetActive(true);
        return *c;
    }
    // Fills one material slot per key, in the given order. The number of keys therefore sets the
    // slot count that a listener has to dress.
    engine::MeshRenderer* Renderer(const std::string& name, const std::vector<std::string>& materials) {
        Node* node = island->CreateChild(name);
        auto* r = node->AddComponent<engine::MeshRenderer>();
        std::vector<const engine::Material*> slots;
        for (auto& key : materials) slots.push_back(&catalogue->Get<engine::Material>(key));
        r->SetSharedMaterials(slots);
        return r;
    }
    // Both ends of the range belong to it: an entry from 4 to 7 covers layers 4, 5, 6 and 7. Each
    // key is stored together with its loaded material.
    VisualLayerListenerData Entry(int from, int to, const std::vector<std::string>& keys) {
        VisualLayerListenerData d;
        d.IntVecVal = {from, to};
        for (auto& key : keys) d.Materials.push_back({key, &catalogue->Get<engine::Material>(key)});
        return d;
    }
    Node* Car(float y) {
        Node* car = island->CreateChild("Car");
        car->SetPosition({0, y, 0});
        // Registering the node with the level is what lets components follow it; a test then only
        // has to move it and run frames.
        level.SetCar(nullptr, car);
        return car;
    }
};

// Range ends are inclusive: 2 to 4 enables layers 2 and 4 but not 1 or 5. Init and LayerChanged
// must agree, so an island started at some depth looks the same as one dug down to it.
TEST_F(Scenery, ListenersAreEnabledOnlyInsideTheirRange) {
    struct Case {
        bool useRange;
        engine::IVec2 range;
        int layer;
        bool enabled;
    };
    const Case cases[] = {
        {true, {-1, -1}, 0, false}, {true, {-1, -1}, 7, false}, // the default range holds no real layer
        {false, {-1, -1}, 3, true},                             // unless the range is not used
        {true, {2, 4}, 1, false},   {true, {2, 4}, 2, true},   {true, {2, 4}, 4, true}, {true, {2, 4}, 5, false},
    };
    for (const Case& c : cases) {
        auto& listener = Make<BaseSceneLayerListener>("Listener", [&](auto& l, Node&) {
            l.useLayerRange = c.useRange;
            l.enableLayerRange = c.range;
        });
        listener.Init(c.layer, 20);
        EXPECT_EQ(listener.IsEnable(), c.enabled) << "Init at " << c.layer;
        listener.LayerChanged(c.layer);
        EXPECT_EQ(listener.IsEnable(), c.enabled) << "LayerChanged to " << c.layer;
        // The second argument of Init is kept as it was given, and later layer changes leave it
        // alone.
        EXPECT_EQ(listener.MaxLayerListenIdx(), 20);
    }
}

// The shift is the layer, limited to the range 5 to 10, minus 5, times one unit down. Layer 7
// gives 2 and layer 12 gives 10 - 5 = 5. Each root keeps its own starting height, so the two stay
// one unit apart.
TEST_F(Scenery, MoverKeepsItsRootsLevelWithTheLayersOfItsRangeOnly) {
    Node* a = island->CreateChild("ArchA");
    Node* b = island->CreateChild("ArchB");
    a->SetPosition({1, 0, 2});
    b->SetPosition({-3, -1, 0});
    // A lambda, because the second half of the test needs a fresh mover that has not already
    // counted any movement.
    auto make = [&] {
        return &Make<ObjectByLayerMover>("Mover", [&](auto& m, Node&) {
            m.enableLayerRange = {5, 10};
            m.additiveMove = true;
            m.moveRoots = {a, b};
        });
    };
    ObjectByLayerMover* mover = make();
    // Layer 0 lies before the range, so starting here must leave both roots where they were
    // placed.
    mover->Init(0, 30);
    EXPECT_FLOAT_EQ(mover->YOffsetPerLayer(), -1.0f);
    struct Step {
        int layer;
        float down;
    };
    // Before the range nothing moves; inside it the roots follow from its first layer; past it they stay.
    for (const Step s : {Step{3, 0}, Step{5, 0}, Step{7, 2}, Step{10, 5}, Step{12, 5}, Step{30, 5}}) {
        mover->LayerChanged(s.layer);
        EXPECT_FLOAT_EQ(a->Position().y, 0 - s.down) << "layer " << s.layer;
        EXPECT_FLOAT_EQ(b->Position().y, -1 - s.down) << "both roots move alike, layer " << s.layer;
        EXPECT_FLOAT_EQ(a->Position().x, 1);
    }

    // An island started past the range: placed as if its last layer was reached.
    a->SetPosition({1, 0, 2});
    b->SetPosition({-3, -1, 0});
    mover = make();
    // Layer 12 is past the range, so the whole shift of 5 is applied at once: 0 becomes -5 and -1
    // becomes -6.
    mover->Init(12, 30);
    EXPECT_FLOAT_EQ(a->Position().y, -5);
    EXPECT_FLOAT_EQ(b->Position().y, -6);
}

TEST_F(Scenery, MaterialsFollowTheDepthRangesAndFallBackToTheFirstEntry) {
    // Three slots are more than either entry has materials, which shows how the last material of
    // an entry is repeated for the remaining slots.
    engine::MeshRenderer* wall = Renderer("Wall", {"demo-cliff", "demo-cliff", "demo-cliff"});
    auto& listener = Make<BaseVisualLayerListener>("Walls", [&](auto& l, Node&) {
        l.useLayerRange = false;
        l.renderers = {wall};
        l.materials = {Entry(0, 3, {"demo-dirt"}), Entry(4, 7, {"demo-rock", "demo-stone"})};
    });
    // Reads the keys back from the renderer itself, so the checks see what is really on the wall
    // and not what the listener believes it has set.
    auto slots = [&] {
        std::vector<std::string> keys;
        for (size_t i = 0; i < wall->MaterialCount(); ++i) keys.push_back(wall->SharedMaterial(i)->Key());
        return keys;
    };
    listener.Init(2, 20);
    EXPECT_EQ(listener.MaterialIndex(), 0);
    EXPECT_EQ(slots(), (std::vector<std::string>{"demo-dirt", "demo-dirt", "demo-dirt"})) << "one material dresses every slot";
    // Layer 5 falls into the second entry, 4 to 7, whose two materials fill three slots: rock,
    // stone, stone.
    listener.LayerChanged(5);
    EXPECT_EQ(slots(), (std::vector<std::string>{"demo-rock", "demo-stone", "demo-stone"}));
    listener.LayerChanged(12); // no range holds it: the first entry
    EXPECT_EQ(listener.MaterialIndex(), 0);
    EXPECT_EQ(slots()[0], "demo-dirt");

    // The same entry again changes nothing (a material set meanwhile stays).
    wall->SetSharedMaterial(&catalogue->Get<engine::Material>("demo-gold"), 0);
    // Layer 1 selects entry 0, which is already current from the fallback at layer 12. The gold in
    // slot 0 proves that the slots are not written again.
    listener.LayerChanged(1);
    EXPECT_EQ(slots()[0], "demo-gold");

    // A disabled listener does not look at its materials.
    listener.useLayerRange = true;
    listener.enableLayerRange = {0, 3};
    // Layer 6 would select the rock entry if the listener were enabled, so gold staying in slot 0
    // shows that the lookup was skipped. UpdateVisual reports the same by returning false.
    listener.LayerChanged(6);
    EXPECT_FALSE(listener.UpdateVisual(6));
    EXPECT_EQ(slots()[0], "demo-gold");
}

// Only the arches receive Init and LayerChanged here; the mover gets its layers through them. At
// layer 3 the root must be both visible and three units down.
TEST_F(Scenery, ArchesHideOutsideTheirRangeAndStillMoveWithTheirMover) {
    Node* root = island->CreateChild("ArchRoot");
    auto& mover = Make<ObjectByLayerMover>("ArchMover", [&](auto& m, Node&) {
        // Visibility is limited by the range of the arches alone, while the mover follows the
        // layers without one.
        m.useLayerRange = false;
        m.moveRoots = {root};
    });
    auto& arches = Make<MovedArchs>("Arches", [&](auto& a, Node&) {
        a.enableLayerRange = {1, 4};
        a.visualRoot = root;
        a.mover = &mover;
    });
    arches.Init(0, 20);
    EXPECT_FALSE(root->ActiveSelf()) << "hidden at the surface";
    arches.LayerChanged(3);
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_FLOAT_EQ(root->Position().y, -3);
    arches.LayerChanged(5);
    // Layer 5 is just past the inclusive end of the range 1 to 4.
    EXPECT_FALSE(root->ActiveSelf());
}

// Alpha is written to the renderer's property block, not to the shared material, so other users of
// that material are unaffected. A car above the transition height makes the walls solid at 0.9,
// and one below it fades them to 0.2.
TEST_F(Scenery, WallsFadeWhenTheCarCrossesTheirHeight) {
    engine::MeshRenderer* glassWall = Renderer("Glass", {"demo-glass"});
    engine::MeshRenderer* solid = Renderer("Solid", {"demo-cliff"}); // no "_Alpha": left alone
    Node* car = Car(0);
    auto& walls = Make<TransparentWallVisualLayerListener>("Walls", [&](auto& w, Node&) {
        w.useLayerRange = false;
        w.renderers = {glassWall, solid};
        w.transitionHeight = -0.6f;
        w.minAlpha = 0.2f;
        w.maxAlpha = 0.9f;
    });
    // The default of -1 lies outside the alpha range, so a renderer whose alpha was never written
    // fails the checks instead of passing by accident.
    auto alpha = [](engine::MeshRenderer* r) { return r->PropertyBlock().GetFloat(engine::MaterialProperty::Alpha, -1); };
    Frames(1);
    EXPECT_FALSE(walls.IsAlphaEnabled()) << "the car starts above: the walls turn solid";
    Frames(40);
    EXPECT_NEAR(alpha(glassWall), 0.9f, 1e-4f);
    // A renderer whose material lacks the alpha property must not even be given a property block.
    EXPECT_FALSE(solid->HasPropertyBlock());

    car->SetPosition({0, -3, 0});
    // One frame is enough to switch the state but not to finish the fade, so the alpha has to lie
    // strictly between the two limits.
    Frames(1);
    EXPECT_TRUE(walls.IsAlphaEnabled());
    const float early = alpha(glassWall);
    EXPECT_LT(early, 0.9f);
    EXPECT_GT(early, 0.2f);
    Frames(30); // 0.5 s fade
    EXPECT_NEAR(alpha(glassWall), 0.2f, 1e-4f);

    // The same literal as `transitionHeight` is used, so the comparison really meets equality and
    // not a value slightly to one side.
    car->SetPosition({0, -0.6f, 0}); // exactly at the height counts as above
    Frames(31);
    EXPECT_FALSE(walls.IsAlphaEnabled());
    EXPECT_NEAR(alpha(glassWall), 0.9f, 1e-4f);
}

// The two entries listen to different sources: the lamp follows LayerChanged for layers 0 to 2,
// and the crystal follows the start-of-digging signal on the bus for layer 4 only.
TEST_F(Scenery, ActivatorShowsObjectsInTheirRangesByLayerOrByStartOfDigging) {
    Node* lamp = island->CreateChild("Lamp");
    Node* crystal = island->CreateChild("Crystal");
    auto& activator = Make<ObjectsByLayerActivator>("Activator", [&](auto& a, Node&) {
        a.useLayerRange = false;
        ActivatorLayerListenerData byLayer;
        byLayer.IntVecVal = {0, 2};
        byLayer.Objects = {lamp, nullptr}; // a missing object is skipped
        ActivatorLayerListenerData byDigging;
        byDigging.IntVecVal = {4, 4};
        byDigging.OnStartDigging = true;
        byDigging.Objects = {crystal};
        a.data = {byLayer, byDigging};
    });
    // At start both kinds are judged by the given layer. Layer 0 is inside the lamp's range and
    // outside the crystal's.
    activator.Init(0, 20);
    EXPECT_TRUE(lamp->ActiveSelf());
    EXPECT_FALSE(crystal->ActiveSelf()) << "every entry applies at island start";

    bus.TryFire(StartDiggingPlatformLayerSignal{3}); // looks one layer ahead: 4
    EXPECT_TRUE(crystal->ActiveSelf());
    EXPECT_TRUE(lamp->ActiveSelf()) << "layer entries do not follow the start of digging";
    // Digging layer 4 looks ahead to 5, which is past the crystal's range of 4 to 4, so it is
    // hidden again.
    bus.TryFire(StartDiggingPlatformLayerSignal{4});
    EXPECT_FALSE(crystal->ActiveSelf());

    activator.LayerChanged(4);
    EXPECT_FALSE(lamp->ActiveSelf());
    // Digging layer 3 is what showed the crystal earlier. An entry that applied the same
    // look-ahead to layer changes would show it again here.
    activator.LayerChanged(3);
    EXPECT_FALSE(crystal->ActiveSelf()) << "digging entries do not follow layer changes";

    island->Find("Activator")->Destroy();
    // The frame lets the destruction take effect before the signal is fired. Layer 3 is used again
    // because a subscription still alive would show the crystal.
    Frames(1);
    bus.TryFire(StartDiggingPlatformLayerSignal{3});
    EXPECT_FALSE(crystal->ActiveSelf()) << "destroyed activators stop listening";
}

TEST_F(Scenery, DepthSignShowsTheLayerInEarthOrRockColours) {
    // The layer is stored before the sign exists, because the sign reads it once when it wakes and
    // no signal has been fired by then.
    progression.UpdateLevelLayerIdx(progression.CurrentLevelIdx(), 99);
    engine::WorldText* label = nullptr;
    auto& sign = Make<ArchDepthText>("Sign", [&](auto& s, Node& node) {
        label = node.CreateChild("Text")->AddComponent<engine::WorldText>();
        s.text = label;
    });
    EXPECT_TRUE(label->GetNode().ActiveSelf()) << "the stored layer is shown at creation";
    EXPECT_EQ(label->text, "<color=#1F0903>DEPTH</color> <color=#FF9460>99</color>");
    // By default the rock colours begin at layer 100, so 99 and 100 are the two sides of the
    // switch.
    bus.TryFire(PlatformLayerChangedSignal{100});
    EXPECT_EQ(label->text, "<color=#1B2637>DEPTH</color> <color=#7D9ACA>100</color>");
    bus.TryFire(PlatformLayerChangedSignal{0});
    EXPECT_FALSE(label->GetNode().ActiveSelf()) << "nothing to show at the surface";
    // The threshold is inclusive and read at each update: with 8 set, layer 8 already takes the
    // rock colours.
    sign.rockFromLayer = 8;
    sign.UpdateText(8);
    EXPECT_EQ(label->text, "<color=#1B2637>DEPTH</color> <color=#7D9ACA>8</color>");
}

// The three meshes behave differently on an island with water: the sea is always shown, while the
// front water and the arch disappear as long as the car is below 0.6.
TEST_F(Scenery, WaterHidesInFrontWhileTheCarIsUnderTheSurfaceAndEverywhereOnTheDryIsland) {
    engine::MeshRenderer* sea = Renderer("Sea", {"demo-water"});
    engine::MeshRenderer* front = Renderer("Front", {"demo-water"});
    engine::MeshRenderer* arch = Renderer("Arch", {"demo-rock"});
    Node* car = Car(1); // the surface is at 0.6
    Make<WaterController>("Water", [&](auto& w, Node&) {
        w.waterGlobalMesh = sea;
        w.waterFrontMesh = front;
        w.archMesh = arch;
    });
    // Asks for visibility in the hierarchy, so a mesh also counts as hidden when a parent node is
    // switched off.
    auto shown = [](engine::MeshRenderer* r) { return r->GetNode().ActiveInHierarchy(); };
    Frames(3);
    EXPECT_TRUE(shown(sea) && shown(front) && shown(arch));
    car->SetPosition({0, -2, 0});
    Frames(3);
    EXPECT_TRUE(shown(sea));
    EXPECT_FALSE(shown(front));
    EXPECT_FALSE(shown(arch));
    car->SetPosition({0, 1, 0});
    Frames(3);
    EXPECT_TRUE(shown(front));
    // The node is shown at once, but its alpha still has to climb. Three frames are too few to
    // finish, and the thirty after them bring it to exactly 1.
    EXPECT_LT(front->AnimatedAlpha(), 1.0f) << "the water fades back in";
    Frames(30);
    EXPECT_FLOAT_EQ(front->AnimatedAlpha(), 1.0f);

    // Island index 3 has no water at all, whatever the car does.
    progression.IncrementMaxAvailableLevelIdx();
    progression.IncrementMaxAvailableLevelIdx();
    progression.IncrementMaxAvailableLevelIdx();
    progression.SetCurrentLevelIdx(3);
    // The car goes above, below and above the surface again, since coming up is what brought the
    // front water back on the first island.
    for (float y : {1.0f, -2.0f, 1.0f}) {
        car->SetPosition({0, y, 0});
        Frames(3);
        EXPECT_FALSE(shown(sea) || shown(front) || shown(arch)) << "car at " << y;
    }
}

} // namespace
} // namespace game::world_test
