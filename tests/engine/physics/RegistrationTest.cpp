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
    EXPECT_NE(dynamic_cast<BoxCollider*>(registry.CreateComponent("BoxCollider").get()), nullptr);
    auto settings = registry.CreateAsset("PhysicsSettings");
    ASSERT_NE(settings, nullptr);
    EXPECT_NE(dynamic_cast<PhysicsSettings*>(settings.get()), nullptr);
}
