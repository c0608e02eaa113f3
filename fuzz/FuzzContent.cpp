// libFuzzer target: any bytes as one content file, loaded by the game's own
// catalogue (every game type registered, the real content beside it, so the
// input may refer to real prefabs and configurations) and, when it is a prefab
// or a scene, built as the game builds it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/content/AssetCatalogue.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Prefab.h"
#include "engine/content/SceneAsset.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "game/GameTypes.h"

namespace {

struct Content {
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::AssetCatalogue> catalogue;
    Content() {
        engine::Log::SetStderrEnabled(false);
        engine::RegisterEngineTypes(registry);
        game::RegisterGameTypes(registry);
        catalogue = std::make_unique<engine::AssetCatalogue>(registry);
        catalogue->Scan(DRILL_CONTENT_DIR);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Content content;
    // Replaces the previous input (and drops what was loaded from it).
    content.catalogue->AddText("fuzz-input", std::string(reinterpret_cast<const char*>(data), size));
    engine::Asset* asset = content.catalogue->Load("fuzz-input");
    if (auto* prefab = dynamic_cast<engine::Prefab*>(asset)) {
        std::unique_ptr<engine::Node> node = prefab->Build();
    } else if (auto* scene = dynamic_cast<engine::SceneAsset*>(asset)) {
        std::vector<std::unique_ptr<engine::Node>> roots;
        scene->BuildRoots(roots);
    }
    return 0;
}
