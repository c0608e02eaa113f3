#include "game/core/loading/LevelLoaderLinker.h"

#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "game/core/loading/ILevelLoader.h"

namespace game {

void LevelLoaderLinker::DescribeFields(engine::FieldVisitor& f) { f("root", root); }

void LevelLoaderLinker::Inject(engine::Resolver& r) {
    levelLoader = &r.Resolve<ILevelLoader>();
}

void LevelLoaderLinker::Awake() {
    if (!levelLoader) {
        engine::Log::Error("LevelLoaderLinker was not injected (no project container); template islands have no root",
                           this);
        return;
    }
    levelLoader->SetRoot(root ? root : &GetNode());
}

} // namespace game
