#include "game/core/loading/LevelLoaderLinker.h"

#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "game/core/BaseShipController.h"
#include "game/core/GameDataModel.h"
#include "game/core/loading/ILevelLoader.h"

namespace game {

void LevelLoaderLinker::DescribeFields(engine::FieldVisitor& f) {
    f("root", root);
    f("ship", ship);
}

void LevelLoaderLinker::Inject(engine::Resolver& r) {
    levelLoader = &r.Resolve<ILevelLoader>();
    gameDataModel = r.TryResolve<GameDataModel>();
}

void LevelLoaderLinker::Awake() {
    if (!levelLoader) {
        engine::Log::Error("LevelLoaderLinker was not injected (no project container); template islands have no root",
                           this);
        return;
    }
    levelLoader->SetRoot(root ? root : &GetNode());
    if (!gameDataModel) {
        engine::Log::Error("LevelLoaderLinker: no GameDataModel is bound; the ship states cannot reach the ship", this);
        return;
    }
    if (!ship) engine::Log::Error("LevelLoaderLinker: 'ship' is not set; the ship states will find no ship", this);
    gameDataModel->SetShip(ship);
}

// The game scene lives for the whole run, but a test world may take it down:
// the model must not keep a dead ship.
void LevelLoaderLinker::OnDestroy() {
    if (gameDataModel && ship && gameDataModel->Ship() == ship) gameDataModel->SetShip(nullptr);
}

} // namespace game
