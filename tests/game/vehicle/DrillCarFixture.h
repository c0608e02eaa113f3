#pragma once
// The drill car prefab from content on a small test island: the digging world's
// fixture (content, container, physics, tweens, platforms) plus the car's own
// bindings (input, catalogue) and signals.
#include <string>

#include "engine/physics/PhysicsTypes.h"
#include "game/save/SaveSignals.h"
#include "game/vehicle/VehicleRegistration.h"
#include "game/vehicle/car/DrillCarCharacter.h"
#include "game/world/Platform.h"
#include "game/world/PlatformsController.h"
#include "game/world/PlatformsLayer.h"
#include "tests/game/vehicle/VehicleTestSupport.h"
#include "tests/game/world/WorldFixture.h"

namespace game::vehicle_test {

// Grass on every layer, no drops; layer 0 (active) spans y -1..0.
inline constexpr const char* kGrassLayers = R"({
  "type": "LevelPlatformsConfig",
  "dropTypeMaterial": [
    { "MaterialType": "Grass", "ActiveMaterial": "world-platform-grass-active",
      "InactiveMaterial": "world-platform-grass-inactive",
      "ActiveDropMaterial": "world-drop-sleep-grass-active", "InactiveDropMaterial": "world-drop-sleep-grass-inactive" } ],
  "layerMaterials": ["Grass"],
  "tiersData": [ { "StartLayerIdx": 0, "Tier": 0 } ]
})";
inline constexpr const char* kNoDrops = R"({ "type": "PlatformsDropConfig", "dropItemsDatas": [
  { "PlatformMaterialType": "Grass", "ItemsWeights": [ { "DropItemType": "None", "Weight": 1 } ] } ] })";

class DrillCarFixture : public world_test::WorldFixture {
protected:
    ScriptedInput input;
    DrillCarCharacter* car = nullptr;
    PlatformsController* platforms = nullptr;

    DrillCarFixture() {
        RegisterVehicleComponents(registry);
        container->Bind<IInputController>().FromInstance(static_cast<IInputController*>(&input));
        container->Bind<engine::AssetCatalogue>().FromInstance(catalogue.get());
        bus.Declare<CarProgressionUpdatedSignal>();
        bus.Declare<CarSkinUpdateSignal>();
    }
    void TearDown() override { world.Shutdown(); } // the car lets go of `input` first

    GameConfig& Config() { return const_cast<GameConfig&>(*gameConfig); }

    DrillCarCharacter& SpawnCar(const engine::Vec3& position = {0, 0, 0}) {
        const engine::Prefab& prefab = PrefabOf("drill-car");
        engine::Node* node = container->Instantiate(prefab, island);
        node->GetComponent<engine::Rigidbody>()->GetNode().SetPosition(position);
        car = node->GetComponent<DrillCarCharacter>();
        return *car;
    }

    // Two layers of `width` x `width` grass platforms centred under the origin; layer 0 active.
    void MakePlatforms(int width = 4) {
        AddAsset<LevelPlatformsConfig>("test-car-grass", kGrassLayers);
        const auto& drops = AddAsset<PlatformsDropConfig>("test-car-no-drops", kNoDrops);
        const float w = float(width);
        platforms = &MakeController({{{w, 2, w}, {0, -1, 0}}}, "test-car-grass");
        platforms->SetServices(&bus, pool, &drops);
        platforms->StartGeneration(0);
    }
    // An active layer-0 platform refilled with the given hardness tier.
    Platform& ActivePlatform(int index, int tier) {
        Platform* p = platforms->Layers()[0]->Platforms()[static_cast<size_t>(index)];
        p->Init(EPlatformMaterialType::Grass, EDropItemType::None, 0, PlatformTierData{0, tier});
        p->Activate();
        return *p;
    }
};

} // namespace game::vehicle_test
