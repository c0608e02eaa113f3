#include "game/core/loading/LevelLoaderLinker.h"

#include "engine/content/FieldVisitor.h"
#include "engine/di/Resolver.h"
#include "game/core/loading/ILevelLoader.h"

namespace game {

void LevelLoaderLinker::DescribeFields(engine::FieldVisitor& f) { f("root", root); }

void LevelLoaderLinker::Inject(engine::Resolver& r) {
    levelLoader = &r.Resolve<ILevelLoader>();
}

void LevelLoaderLinker::Awake() { levelLoader->SetRoot(root ? root : &GetNode()); }

} // namespace game
