#pragma once
// Window templates from the asset catalogue, answered at the next container
// tick (the catalogue itself loads synchronously and caches, so this keeps the
// window manager's load asynchronous as its callers expect).
#include <vector>

#include "engine/di/ITickable.h"
#include "game/ui/IWindowTemplateLoader.h"

namespace engine {
class AssetCatalogue;
class Resolver;
} // namespace engine

namespace game {

class CatalogueWindowTemplateLoader : public IWindowTemplateLoader, public engine::ITickable {
public:
    explicit CatalogueWindowTemplateLoader(engine::AssetCatalogue& catalogue) : _catalogue(catalogue) {}
    // The container's way in: the catalogue must be bound (the composition root binds it).
    explicit CatalogueWindowTemplateLoader(engine::Resolver& r);

    void LoadTemplate(const std::string& key, std::function<void(const engine::Prefab*)> done) override;
    void Tick() override;
    size_t PendingCount() const { return _pending.size(); }

private:
    struct Request {
        std::string key;
        std::function<void(const engine::Prefab*)> done;
    };
    engine::AssetCatalogue& _catalogue;
    std::vector<Request> _pending;
};

} // namespace game
