// The shipped factory prefab, read through the catalogue as
// the game reads them: every reference the factory needs is in place.
#include <gtest/gtest.h>

#include "engine/EngineTypes.h"
#include "engine/content/AssetCatalogue.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Prefab.h"
#include "engine/content/SceneAsset.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/DevelopmentTypes.h"
#include "game/economy/buildings/BuildingLabelAnchor.h"
#include "game/economy/buildings/FactoryBuilding.h"

namespace game {
namespace {

class FactoryContentTest : public ::testing::Test {
protected:
    FactoryContentTest() {
        engine::RegisterEngineTypes(registry);
        RegisterDevelopmentTypes(registry);
        catalogue = std::make_unique<engine::AssetCatalogue>(registry);
        catalogue->Scan(DRILL_CONTENT_DIR);
    }
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::AssetCatalogue> catalogue;
};

TEST_F(FactoryContentTest, FactoryPrefabBuildsWithHopperTriggerAndPriceSign) {
    engine::LogCapture log;
    std::string error;
    const engine::Prefab* prefab = catalogue->TryGet<engine::Prefab>("factory", &error);
    ASSERT_NE(prefab, nullptr) << error;
    std::unique_ptr<engine::Node> root = prefab->Build(&error);
    ASSERT_NE(root, nullptr) << error;
    EXPECT_EQ(log.Count(engine::ELogLevel::Error), 0) << (log.Messages().empty() ? "" : log.Messages().front());

    auto* factory = root->GetComponent<FactoryBuilding>();
    ASSERT_NE(factory, nullptr);
    ASSERT_NE(factory->hopperTransform, nullptr);
    ASSERT_NE(factory->hopperTopPos, nullptr);
    ASSERT_NE(factory->hopperBottomPos, nullptr);
    ASSERT_NE(factory->costsLabel, nullptr);
    EXPECT_FLOAT_EQ(factory->delayBetweenCarUnloading, 0.1f);
    // Pressing moves the hopper down from its rest position.
    EXPECT_LT(factory->hopperBottomPos->Position().y, factory->hopperTopPos->Position().y);
    EXPECT_EQ(factory->hopperTransform->Position(), factory->hopperTopPos->Position());

    // Contacts reach the components of the collider's own node: the zone is on the factory's.
    bool zone = false;
    for (const auto& c : root->Components())
        if (auto* collider = dynamic_cast<engine::Collider*>(c.get())) zone = zone || collider->IsTrigger();
    EXPECT_TRUE(zone) << "the unloading zone must be a trigger on the factory's own node";

    auto* sign = root->GetComponentInChildren<BuildingLabelAnchor>(true);
    ASSERT_NE(sign, nullptr);
    EXPECT_NE(sign->anchor, nullptr);
    EXPECT_NE(sign->label, nullptr);
}

} // namespace
} // namespace game
