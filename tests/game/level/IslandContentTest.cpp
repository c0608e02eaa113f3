// The four shipped islands: each loads without a problem in the log and hands
// over complete level data with the buildings of its story and the pier, its
// index selects it, it has its own palette and dig, water
// around islands 0 to 2 and none on island 3, its trees grow on the beach off
// the top where the car drives, and island 0 earns the statue by depth. The
// generator's output must match what it would write now.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/economy/ILevelLoadData.h"
#include "game/economy/buildings/BuyZone.h"
#include "game/economy/buildings/EnvironmentManager.h"
#include "game/economy/buildings/ShipDepartureBuilding.h"
#include "game/core/loading/LevelLoadingManager.h"
#include "game/world/LevelPlatformsConfig.h"
#include "game/world/PlatformsController.h"
#include "tests/game/level/LevelFixture.h"

namespace game::level_test {
namespace {

class IslandContent : public LevelFixture {
protected:
    engine::Scene* LoadIsland(int index) {
        std::string error;
        engine::Scene* scene =
            World().Scenes().LoadScene("island-" + std::to_string(index), engine::ELoadSceneMode::Additive, &error);
        EXPECT_NE(scene, nullptr) << error;
        return scene;
    }
    static const engine::Material* MaterialOf(engine::Scene& scene, const char* path) {
        engine::Node* n = scene.Find(path);
        auto* r = n ? n->GetComponent<engine::MeshRenderer>() : nullptr;
        return r && r->MaterialCount() > 0 ? r->SharedMaterial(0) : nullptr;
    }
};

TEST_F(IslandContent, EveryIslandLoadsCleanlyWithCompleteLevelData) {
    Boot();
    Step(2);
    std::set<const engine::Material*> turfs;
    std::set<std::string> topLayers;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("island " + std::to_string(i));
        progression->IncrementMaxAvailableLevelIdx();
        progression->SetCurrentLevelIdx(i);
        EXPECT_EQ(Resolve<LevelLoadingManager>().GetCurrentLevelLoadData().LoadValue(), "island-" + std::to_string(i));

        log.Clear();
        engine::Scene* scene = LoadIsland(i);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(log.Count(engine::ELogLevel::Error), 0) << testing::PrintToString(log.Messages());
        EXPECT_EQ(log.Count(engine::ELogLevel::Warning), 0) << testing::PrintToString(log.Messages());
        LevelData* data = scene->Roots().front()->GetComponent<LevelData>();
        ASSERT_NE(data, nullptr) << "the level data sits on the first root";
        EXPECT_NE(data->levelRoot, nullptr);
        EXPECT_NE(data->playerSpawnPoint, nullptr);
        EXPECT_NE(data->botSpawnPoint, nullptr);
        EXPECT_NE(data->drillCarSpawnPoint, nullptr);
        for (engine::VirtualCamera* camera : {data->playerCamera, data->carCameraSurface, data->carCameraUnderground,
                                              data->upgradesCamera, data->holeCamera})
            EXPECT_NE(camera, nullptr);
        ASSERT_TRUE(data->carTemplate);
        EXPECT_TRUE(data->coinsFXTemplate);
        ASSERT_NE(data->platformsController, nullptr);
        EXPECT_EQ(data->platformsController->GetLevelPlatformsConfig(), data->GetLevelPlatformsConfig());
        EXPECT_EQ(data->GetLevelPlatformsConfig()->Key(), "level-platforms-island-" + std::to_string(i));
        ASSERT_NE(data->holeCupCollider, nullptr);
        EXPECT_GT(data->firstExchangeReward.payValue, 0);
        EXPECT_FALSE(data->heightRewardsData.empty());
        EXPECT_FALSE(data->rewardDatas.empty());
        // The factory stands at the top of the cutting out of the shaft.
        engine::Node* factory = scene->Find("Island/Factory");
        ASSERT_NE(factory, nullptr);
        EXPECT_LT(glm::distance(factory->Position(), data->platformsController->GetNode().Position()), 22.0f);

        // The building story: the environment manager with its buy zones and
        // buildings, the pier with the map and its tour cameras.
        ASSERT_NE(data->environmentManager, nullptr);
        EXPECT_NE(data->environmentManager->factoryBuilding, nullptr);
        for (BuyZone* zone : {data->environmentManager->upgradeBuyZone, data->environmentManager->officeBuyZone,
                              data->environmentManager->monumentBuyZone})
            EXPECT_NE(zone, nullptr);
        ASSERT_NE(data->shipDepartureBuilding, nullptr);
        EXPECT_NE(data->shipDepartureBuilding->guideCameraMap, nullptr);
        EXPECT_NE(data->shipDepartureBuilding->guideCameraMonument, nullptr);

        // The dig starts in the island's own ground: meadow, beach, snow, red sand.
        const LevelPlatformsConfig* dig = data->GetLevelPlatformsConfig();
        ASSERT_FALSE(dig->LayerMaterials().empty());
        topLayers.insert(dig->GetPlatformLinkDataBy(dig->LayerMaterials().front()).ActiveMaterial.key);

        turfs.insert(MaterialOf(*scene, "Island/Ground/South/Turf"));
        // Water around islands 0 to 2; a sea of dunes around island 3.
        const engine::Material* sea = MaterialOf(*scene, "Island/Shore/WaterS");
        ASSERT_NE(sea, nullptr);
        EXPECT_EQ(sea->shader == engine::EShader::Water, i < 3) << sea->Key();

        World().Scenes().UnloadScene(*scene);
        Step();
    }
    EXPECT_EQ(turfs.size(), 4u) << "each island has its own ground";
    EXPECT_EQ(topLayers.size(), 4u) << "each island's dig starts in its own ground";
}

// The car's camera looks down from high up south of the car: a crown on the
// island's top hides the car whenever it drives a few metres north of it. Trees
// and bushes stand on the beach outside the walls round the top instead (never
// out over the water); only low rocks lie on the top.
TEST_F(IslandContent, TreesGrowOnTheBeachOffTheTopWhereTheCarDrives) {
    Boot();
    Step(2);
    const char* kVegetation[] = {"Pine", "Fir", "Palm", "Bush", "Cactus", "Barrel"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("island " + std::to_string(i));
        engine::Scene* scene = LoadIsland(i);
        ASSERT_NE(scene, nullptr);
        // The top's inner edges: the west, east and north walls' inner faces.
        auto inner = [&](const char* wall, int axis, float side) {
            engine::Node* n = scene->Find(std::string("Island/Ground/Edge/") + wall);
            EXPECT_NE(n, nullptr) << wall;
            auto* box = n ? n->GetComponent<engine::BoxCollider>() : nullptr;
            return box ? n->Position()[axis] - side * box->Size()[axis] / 2 : 0.0f;
        };
        const float west = inner("EdgeW", 0, -1), east = inner("EdgeE", 0, 1), north = inner("EdgeN", 2, 1);
        ASSERT_LT(west, east);
        engine::Node* scenery = scene->Find("Island/Scenery");
        ASSERT_NE(scenery, nullptr);
        int plants = 0;
        for (engine::Node* n : scenery->Children()) {
            bool plant = false;
            for (const char* kind : kVegetation) plant = plant || n->Name().rfind(kind, 0) == 0;
            if (!plant) continue;
            ++plants;
            const engine::Vec3 p = n->Position();
            EXPECT_TRUE(p.x < west || p.x > east || p.z > north)
                << n->Name() << " stands on the top at (" << p.x << ", " << p.z << ")";
            EXPECT_TRUE(p.x > west - 2.5f && p.x < east + 2.5f && p.z < north + 2.5f)
                << n->Name() << " stands off the beach, out at sea, at (" << p.x << ", " << p.z << ")";
        }
        EXPECT_GE(plants, 15) << "each island keeps its trees";
        World().Scenes().UnloadScene(*scene);
        Step();
    }
}

TEST_F(IslandContent, IslandZeroEarnsTheStatueByDepthAndTheLaterIslandsDoNot) {
    Boot();
    Step(2);
    for (int i = 0; i < 4; ++i) {
        engine::Scene* scene = LoadIsland(i);
        ASSERT_NE(scene, nullptr);
        LevelData* data = scene->Roots().front()->GetComponent<LevelData>();
        int statues = 0;
        for (auto& r : data->rewardDatas) statues += r.Reward == ELevelProgressionReward::UnlockStatue && r.UnlockLayer > 0;
        EXPECT_EQ(statues, i == 0 ? 1 : 0) << "island " << i;
        World().Scenes().UnloadScene(*scene);
        Step();
    }
}

// The sea round every island (water, or dunes round island 3) lies in flat
// tiles that abut exactly, so the renderer can tell the water a shadow falls
// on from the open sea: together they cover the 400 x 400 sea but for the
// island and its beach, none overlaps another, the ones by the shore are at
// most 40 units a side, and there are no more than 150 of them.
TEST_F(IslandContent, TheSeaLiesInTilesThatAbutExactlyAndAreSmallByTheShore) {
    Boot();
    Step(2);
    struct Tile {
        float x0, x1, z0, z1;
    };
    const Tile hole{-15.5f, 15.5f, -15.5f, 26.5f}; // the island with its beach
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("island " + std::to_string(i));
        engine::Scene* scene = LoadIsland(i);
        ASSERT_NE(scene, nullptr);
        std::vector<Tile> tiles;
        float y = 0;
        for (const char* part : {"Island/Shore/WaterS", "Island/Shore/WaterN"}) {
            engine::Node* n = scene->Find(part);
            ASSERT_NE(n, nullptr) << part;
            for (engine::MeshRenderer* r : n->GetComponentsInChildren<engine::MeshRenderer>(true)) {
                const engine::Vec3 c = r->GetNode().Position();
                const engine::Vec3 half = 0.5f * r->GetNode().LossyScale() * r->mesh.size;
                EXPECT_EQ(r->mesh.shape, engine::EMeshShape::Plane);
                tiles.push_back({c.x - half.x, c.x + half.x, c.z - half.z, c.z + half.z});
                if (tiles.size() == 1) y = c.y;
                EXPECT_FLOAT_EQ(c.y, y) << "every tile at the sea's height";
            }
        }
        EXPECT_LE(tiles.size(), 150u);
        double area = 0;
        for (size_t a = 0; a < tiles.size(); ++a) {
            const Tile& t = tiles[a];
            area += double(t.x1 - t.x0) * double(t.z1 - t.z0);
            const bool byTheShore = t.x0 < hole.x1 + 20 && t.x1 > hole.x0 - 20 && t.z0 < hole.z1 + 20 && t.z1 > hole.z0 - 20;
            if (byTheShore) {
                EXPECT_LE(t.x1 - t.x0, 40.0f);
                EXPECT_LE(t.z1 - t.z0, 40.0f);
            }
            for (size_t b = a + 1; b < tiles.size(); ++b) {
                const Tile& o = tiles[b];
                const float w = std::min(t.x1, o.x1) - std::max(t.x0, o.x0);
                const float d = std::min(t.z1, o.z1) - std::max(t.z0, o.z0);
                EXPECT_FALSE(w > 1e-3f && d > 1e-3f) << "tiles " << a << " and " << b << " overlap";
            }
        }
        const double hollow = double(hole.x1 - hole.x0) * double(hole.z1 - hole.z0);
        EXPECT_NEAR(area, 400.0 * 400.0 - hollow, 1.0) << "the tiles leave no gap";
        World().Scenes().UnloadScene(*scene);
        Step();
    }
}

TEST(IslandGenerator, WrittenFilesMatchTheDescription) {
    const std::string content = DRILL_CONTENT_DIR;
    const std::string command =
        "python3 " + content + "/../scripts/islands/generate.py --check --content " + content;
    EXPECT_EQ(std::system(command.c_str()), 0) << "run scripts/islands/generate.py and commit what it writes";
}

} // namespace
} // namespace game::level_test
