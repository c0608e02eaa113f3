#include "game/workers/WorkersRegistration.h"

#include "engine/content/ComponentRegistry.h"
#include "game/workers/LevelPathData.h"
#include "game/workers/PathCurve.h"
#include "game/workers/PathNode.h"

namespace game {

void RegisterWorkersComponents(engine::ComponentRegistry& registry) {
    registry.Register<PathCurve>("PathCurve");
    registry.Register<PathNode>("PathNode");
    registry.Register<LevelPathData>("LevelPathData");
}

} // namespace game
