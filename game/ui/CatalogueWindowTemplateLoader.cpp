/*
 * Queues template requests and answers them in the order they came on a later Tick.
 */
#include "game/ui/CatalogueWindowTemplateLoader.h"

#include "engine/content/AssetCatalogue.h"
#include "engine/content/Prefab.h"
#include "engine/core/Log.h"
#include "engine/di/Resolver.h"

namespace game {

CatalogueWindowTemplateLoader::CatalogueWindowTemplateLoader(engine::Resolver& r)
    : _catalogue(r.Resolve<engine::AssetCatalogue>()) {}

void CatalogueWindowTemplateLoader::LoadTemplate(const std::string& key, std::function<void(const engine::Prefab*)> done) {
    _pending.push_back({key, std::move(done)});
}

void CatalogueWindowTemplateLoader::Tick() {
    if (_pending.empty()) return;
    // The swap also keeps the loop valid, since a push into the vector being walked could
    // reallocate it.
    std::vector<Request> due;
    due.swap(_pending); // callbacks may ask for more templates: those wait a tick
    for (Request& r : due) {
        std::string error;
        const engine::Prefab* prefab = _catalogue.TryGet<engine::Prefab>(r.key, &error);
        if (!prefab && !error.empty()) engine::Log::Warning(error);
        // Called with null on failure too: UIManager clears its loading mark only in this
        // callback.
        r.done(prefab);
    }
}

} // namespace game
