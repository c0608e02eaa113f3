/*
 * Registers the loading window component with the given registry under the string "LoadingWindow".
 */
#include "game/ui/loading/LoadingWindowRegistration.h"

#include "engine/content/ComponentRegistry.h"
#include "game/ui/loading/LoadingWindow.h"

namespace game {

void RegisterLoadingWindowComponents(engine::ComponentRegistry& registry) {
    registry.Register<LoadingWindow>("LoadingWindow");
}

} // namespace game
