/*
 * Binds content names to asset classes; "Scene" creates a SceneAsset, so the two names differ on
 * purpose.
 */
#include "engine/content/ContentRegistration.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Prefab.h"
#include "engine/content/SceneAsset.h"

namespace engine {

void RegisterContentTypes(ComponentRegistry& registry) {
    registry.RegisterAsset<Prefab>("Prefab");
    registry.RegisterAsset<SceneAsset>("Scene");
}

} // namespace engine
