// Renders two drill cars (first tiers, and later tiers with a twin drill and
// bigger wheels) through the real window shell offscreen, for looking at.
// The picture goes to drill-car-look.png in the working folder, or to the
// path in DRILL_CAR_LOOK_PNG.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/platform/Application.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/IRenderBackend.h"
#include "engine/render/Image.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/content/Prefab.h"
#include "engine/di/Container.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenSystem.h"
#include "game/world/inventory/CarInventory.h"
#include "game/world/inventory/Trunk3DGrid.h"
#include "tests/game/vehicle/DrillCarFixture.h"

using namespace engine;
using namespace game;
using namespace game::vehicle_test;

namespace {

// Adds nothing to the fixture; it gives the picture test a suite name of its own.
class DrillCarLook : public DrillCarFixture {};

// Adds a bevelled box under the parent. The renderer is given the material's address, so pass one
// that outlives the node, as the catalogue's materials do here, and not a temporary.
Node* Block(Node* parent, const std::string& name, const Vec3& pos, const Vec3& size, const Material& material) {
    Node* n = parent->CreateChild(name);
    n->SetPosition(pos);
    n->AddComponent<MeshRenderer>(MeshDesc{EMeshShape::BevelledBox, size}, &material);
    return n;
}

// Counts pixels with strong red, middling green and little blue: (230, 120, 40) counts, while
// white fails on green and blue. Adding 3 to the index, instead of subtracting it from the
// unsigned size, keeps the bound right for an empty image, which gives 0.
int OrangePixels(const Image& shot) {
    int orange = 0;
    for (size_t i = 0; i + 3 < shot.rgba.size(); i += 4) {
        const int r = shot.rgba[i], g = shot.rgba[i + 1], b = shot.rgba[i + 2];
        orange += r > 180 && g > 70 && g < 170 && b < 90;
    }
    return orange;
}

TEST_F(DrillCarLook, TwoCarsOnAGrassyDig) {
    Application app;
    ApplicationConfig config;
    config.hidden = true;
    config.size = {960, 640};
    std::string error;
    ASSERT_TRUE(app.Init(config, &error)) << error;
    auto backend = app.CreateRenderBackend(&error);
    ASSERT_TRUE(backend) << error;

    // A world of its own, so that its renderer goes before the window shell.
    World look;
    look.AddSystem(std::make_unique<PhysicsWorld>(), system_order::Physics);
    TweenSystem::Of(look);
    look.AddSystem(std::make_unique<CameraBrain>(), system_order::Cameras);
    RenderSystem& rs = look.AddSystem(std::make_unique<RenderSystem>(std::move(backend)), system_order::Renderer);
    // Takes the size from the drawable, because on high-density screens it can differ from the
    // window size asked for.
    rs.SetViewportSize(app.DrawableSize());
    Scene& scene = look.Scenes().CreateScene("Look");
    // Lends the fixture's config, bus, input, progression and catalogue to a second container, so
    // the cars can resolve them in this world too. The bindings are all made before
    // FinishInstallation, and the cars are instantiated only after it.
    Container c(&look);
    c.Bind<GameConfig>().FromInstance(&Config());
    c.Bind<SignalBus>().FromInstance(&bus);
    c.Bind<IInputController>().FromInstance(static_cast<IInputController*>(&input));
    c.Bind<IProgressionSaveModel>().FromInstance(static_cast<IProgressionSaveModel*>(&progression));
    c.Bind<AssetCatalogue>().FromInstance(catalogue.get());
    c.FinishInstallation();
    c.AttachTo(look);

    Node* root = scene.CreateRoot("Island");
    root->CreateChild("Environment")->AddComponent<RenderEnvironment>();
    Node* sun = root->CreateChild("Sun");
    sun->SetEulerAngles(Vec3{50, 35, 0});
    sun->AddComponent<DirectionalLight>();
    Node* cam = root->CreateChild("Camera");
    cam->AddComponent<Camera>()->fieldOfView = 45;

    // One unit thick and centred at -0.5, so its top lies at y = 0, the height both cars are
    // placed at.
    Block(root, "Ground", Vec3{0, -0.5f, 0}, Vec3{30, 1, 30}, catalogue->Get<Material>("demo-island-grass"));
    // Unit cubes 1.02 apart, from x = -3 to 1.08, which leaves a gap of 0.02 between neighbours.
    // Even indices are rock and odd ones dirt.
    for (int i = 0; i < 5; ++i)
        Block(root, "Dirt", Vec3{-3.0f + 1.02f * float(i), 0.5f, 3.2f}, Vec3{1, 1, 1},
              catalogue->Get<Material>(i % 2 ? "demo-dirt" : "demo-rock"));

    const Prefab& prefab = PrefabOf("drill-car");
    Node* firstNode = c.Instantiate(prefab, root);
    firstNode->SetPosition(Vec3{1.8f, 0, 0});
    firstNode->SetEulerAngles(Vec3{0, 20, 0});
    Node* laterNode = c.Instantiate(prefab, root);
    laterNode->SetPosition(Vec3{-1.6f, 0, -0.6f});
    laterNode->SetEulerAngles(Vec3{0, 35, 0});
    auto* later = laterNode->GetComponent<DrillCarCharacter>();
    // Handed straight to the second car, so the first keeps the tiers it was created with and the
    // picture shows both looks.
    CarProgressionData tiers;
    tiers.SpeedTier = 5;
    tiers.PowerTier = 6;
    tiers.CapacityTier = 1;
    later->UpdateCarProgression(tiers);
    later->StartPlay(); // guide arrow off on this one
    // A trunk full of crystals, with its full effect.
    later->_carInventory->SetCapacity(0);
    const Material& crystal = catalogue->Get<Material>("demo-crystal");
    // All ten are created at the same position, and the layout call after the loop gives them
    // their places in the trunk.
    for (int i = 0; i < 10; ++i) Block(&later->TrunkTrunk3DGrid()->GetNode(), "Crystal", Vec3{0}, Vec3{0.28f}, crystal);
    later->TrunkTrunk3DGrid()->UpdateLayout();

    struct Shot {
        const char* file;
        Vec3 eye;
        Vec3 at;
    };
    const char* out = std::getenv("DRILL_CAR_LOOK_PNG");
    // Kept in a named string because the shot stores only a raw pointer; the characters must live
    // until the last picture is written. The environment variable moves this front picture only,
    // and the rear one keeps its fixed name.
    const std::string front = out ? out : "drill-car-look.png";
    const Shot shots[] = {{front.c_str(), {4.2f, 3.4f, 5.2f}, {0.3f, 0.5f, 0.2f}},
                          {"drill-car-look-rear.png", {-5.0f, 3.0f, -4.6f}, {0.0f, 0.5f, -0.2f}}};
    for (const Shot& s : shots) {
        cam->SetPosition(s.eye);
        cam->LookAt(s.at);
        // Twenty frames are a third of a second, so each picture is taken after the world has run
        // a little from the new camera position. The second picture shows the cars that much
        // later.
        for (int i = 0; i < 20; ++i) {
            look.Frame(1.0f / 60.0f);
            rs.FinishFrame();
        }
        Image shot;
        ASSERT_TRUE(rs.ReadPixels(shot));
        ASSERT_TRUE(WritePng(s.file, shot, &error)) << error;
        // Asks for more than one percent of the picture: at 960 x 640 that is over 6144 orange
        // pixels.
        EXPECT_GT(OrangePixels(shot), shot.width * shot.height / 100) << "the body paint is on screen in " << s.file;
    }
    // Locals are destroyed in reverse order, so the container would go before the world it is
    // attached to. Shutting down here ends the world's contents while the container still exists.
    look.Shutdown();
}

} // namespace
