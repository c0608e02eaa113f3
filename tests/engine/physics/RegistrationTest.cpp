/*
 * Checks that physics types can be made by name through a ComponentRegistry and that
 * PhysicsSettings loads from JSON through an AssetCatalogue. RegisterPhysicsComponents has to fill
 * the registry before anything is created or loaded from it. The settings tests then scan a
 * folder, fetch the asset by its file name without the extension or by its id, and inspect the
 * resulting layer matrix or the logged error.
 */
#include <gtest/gtest.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

TEST(PhysicsRegistration, ContentCreatesEveryPhysicsTypeByName) {
    ComponentRegistry registry;
    RegisterPhysicsComponents(registry);
    for (const char* name : {"BoxCollider", "SphereCollider", "CapsuleCollider", "Rigidbody"}) {
        SCOPED_TRACE(name);
        auto c = registry.CreateComponent(name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(registry.NameOf(*c), name);
    }
    // The name check above would pass for any object registered under that name; the cast proves
    // the concrete class.
    EXPECT_NE(dynamic_cast<BoxCollider*>(registry.CreateComponent("BoxCollider").get()), nullptr);
    auto settings = registry.CreateAsset("PhysicsSettings");
    ASSERT_NE(settings, nullptr);
    EXPECT_NE(dynamic_cast<PhysicsSettings*>(settings.get()), nullptr);
}

#include <filesystem>
#include <fstream>

#include "engine/content/AssetCatalogue.h"
#include "engine/core/Log.h"

TEST(PhysicsSettingsContent, ShippedSettingsKeepItemsOffTheCar) {
    ComponentRegistry registry;
    RegisterPhysicsComponents(registry);
    AssetCatalogue catalogue(registry);
    catalogue.Scan(DRILL_CONTENT_DIR);
    std::string error;
    auto* settings = catalogue.TryGet<PhysicsSettings>("physics-settings", &error);
    ASSERT_NE(settings, nullptr) << error;
    const LayerCollisionMatrix m = settings->Matrix();
    EXPECT_FALSE(m.Collides(9, 10));
    // A pair that still collides shows that the matrix does not simply ignore everything.
    EXPECT_TRUE(m.Collides(10, 8));
}

TEST(PhysicsSettingsContent, LayerOutOfRangeIsReportedWithFileAndField) {
    const auto dir = std::filesystem::temp_directory_path() / "drill-physics-settings-test";
    std::filesystem::create_directories(dir);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Scan reads the folder.
    std::ofstream(dir / "bad-physics.json") << R"({ "type": "PhysicsSettings", "ignoredLayerPairs": [[9, 40]] })";
    ComponentRegistry registry;
    RegisterPhysicsComponents(registry);
    AssetCatalogue catalogue(registry);
    catalogue.Scan(dir);
    LogCapture capture;
    // The catalogue reports field errors and keeps the asset; the bad pair changes nothing.
    auto* settings = catalogue.TryGet<PhysicsSettings>("bad-physics");
    // Stops the test here if nothing was logged, since the next line reads the first entry.
    ASSERT_EQ(capture.Count(ELogLevel::Error), 1);
    const std::string& message = capture.Entries()[0].message;
    EXPECT_NE(message.find("bad-physics"), std::string::npos) << message;
    EXPECT_NE(message.find("ignoredLayerPairs"), std::string::npos) << message;
    EXPECT_NE(message.find("layer 40 is outside 0..31"), std::string::npos) << message;
    if (settings) {
        // Equality with a default matrix shows that layer 40 changed no other pair, for example by
        // wrapping round to a valid layer.
        EXPECT_EQ(settings->Matrix(), LayerCollisionMatrix{});
    }
    std::filesystem::remove_all(dir);
}
