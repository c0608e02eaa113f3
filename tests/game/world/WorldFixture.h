#pragma once
// A small island for the digging-world tests: the real world content (platform
// and item templates, materials, drop table, game configuration) loaded through
// the catalogue, a container with the services platforms and items inject, a
// pool, physics and tweens, and a stand-in level controller that hands out the
// island's level data.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/AssetCatalogue.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/di/Container.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/signals/SignalBus.h"
#include "game/economy/GameConfig.h"
#include "game/save/ProgressionSaveModel.h"
#include "game/save/UserSaveModel.h"
#include "game/services/IVibrationManager.h"
#include "game/services/ObjectPool.h"
#include "game/world/CurrentLevel.h"
#include "game/world/LevelPlatformsConfig.h"
#include "game/world/PlatformsDropConfig.h"
#include "game/world/WorldSignals.h"
#include "game/world/testing/StandInLevelController.h"

namespace game::world_test {

// Documents that are never written to disk; the writes are counted.
struct MemoryUserSave : UserSaveModel {
    MemoryUserSave() { InitDefaultData(); }
    void Save() override { ++writes; }
    int writes = 0;
};
struct MemoryProgressionSave : ProgressionSaveModel {
    MemoryProgressionSave() { InitDefaultData(); }
    void Save() override { ++writes; }
    int writes = 0;
};

struct CountingVibration : IVibrationManager {
    int light = 0;
    void LightVibrate() override { ++light; }
    void MediumVibrate() override {}
    void SoftVibrate() override {}
    void SelectionVibrate() override {}
    void HeavyVibrate() override {}
    void StopAllVibration() override {}
};

// Every world signal, recorded in firing order ("changed 3 below", "digging 1", "count 2", "full").
struct SignalLog {
    std::vector<std::string> entries;
    void Changed(const PlatformLayerChangedSignal& s) {
        entries.push_back("changed " + std::to_string(s.LayerIdx) + (s.BelowLast ? " below" : ""));
    }
    void Digging(const StartDiggingPlatformLayerSignal& s) { entries.push_back("digging " + std::to_string(s.LayerIdx)); }
    void Count(const ChangeCarInventoryCountSignal& s) { entries.push_back("count " + std::to_string(s.Count)); }
    void Full() { entries.push_back("full"); }
    void Coin() { entries.push_back("coin"); }
    void Gem() { entries.push_back("gem"); }
};

// A bound given as (size, centre).
struct BoundSpec {
    engine::Vec3 size;
    engine::Vec3 centre;
};

class WorldFixture : public ::testing::Test {
protected:
    WorldFixture();
    ~WorldFixture() override;

    // A platforms controller on the island with the real platform template.
    PlatformsController& MakeController(const std::vector<BoundSpec>& bounds, const std::string& configKey,
                                        int pregenerateLayerCount = 1);
    // A solid floor on layer 8 whose top face is at `topY`.
    engine::Node* Floor(float topY, const engine::Vec3& centre = {0, 0, 0}, const engine::Vec3& size = {40, 1, 40});

    const engine::Prefab& PrefabOf(const std::string& key) { return catalogue->Get<engine::Prefab>(key); }
    // Adds an in-memory asset (a JSON text) to the catalogue under `key`.
    template <class T> const T& AddAsset(const std::string& key, const std::string& json) {
        catalogue->AddText(key, json, key + ".json");
        return catalogue->Get<T>(key);
    }

    void Frames(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) world.Frame(dt);
    }

    engine::ComponentRegistry registry;
    std::unique_ptr<engine::AssetCatalogue> catalogue;
    SignalLog signals;
    engine::SignalBus bus;
    GameDataModel gameModel;
    StandInLevelData levelData;
    StandInLevelController level;
    MemoryUserSave userSave;
    MemoryProgressionSave progression;
    CountingVibration vibration;
    engine::World world;
    std::unique_ptr<engine::Container> container;
    engine::PhysicsWorld* physics = nullptr;
    engine::Scene* scene = nullptr;
    engine::Node* island = nullptr;
    ObjectPool* pool = nullptr;
    const GameConfig* gameConfig = nullptr;
    const PlatformsDropConfig* dropConfig = nullptr;
};

} // namespace game::world_test
