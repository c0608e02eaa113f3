/*
 * Ties each worker component type to the string name it is registered under, in one function that
 * takes the registry from its caller.
 */
#include "game/workers/WorkersRegistration.h"

#include "engine/content/ComponentRegistry.h"
#include "game/workers/BotAnimationComponent.h"
#include "game/workers/BotCharacter.h"
#include "game/workers/LadderVisual.h"
#include "game/workers/LevelPathData.h"
#include "game/workers/MasterBotCharacter.h"
#include "game/workers/PotCharacter.h"
#include "game/workers/PathCurve.h"
#include "game/workers/PathNode.h"

namespace game {

// Each string is a literal separate from the C++ type, so renaming a class leaves its registered
// name as it was.
void RegisterWorkersComponents(engine::ComponentRegistry& registry) {
    registry.Register<PathCurve>("PathCurve");
    registry.Register<PathNode>("PathNode");
    registry.Register<LevelPathData>("LevelPathData");
    registry.Register<BotAnimationComponent>("BotAnimationComponent");
    registry.Register<BotCharacter>("BotCharacter");
    registry.Register<MasterBotCharacter>("MasterBotCharacter");
    registry.Register<PotCharacter>("PotCharacter");
    registry.Register<LadderVisual>("LadderVisual");
}

} // namespace game
