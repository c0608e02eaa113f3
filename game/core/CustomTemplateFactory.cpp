/*
 * Does the parts of the factory that need no template parameter: Create calls Instantiate first,
 * and MissingComponent only when the copy lacks the requested type.
 */
#include "game/core/CustomTemplateFactory.h"

#include "engine/di/Container.h"

namespace game {

engine::Node* CustomTemplateFactory::Instantiate(const engine::Prefab& prefab, engine::Node* parent) {
    return container.Instantiate(prefab, parent);
}

void CustomTemplateFactory::MissingComponent(const engine::Prefab& prefab, engine::Node* copy) {
    engine::Log::Error("CustomTemplateFactory: the template '" + prefab.Key() +
                           "' has no component of the requested type; the copy is destroyed",
                       copy);
    // Create returns null after this, so the caller would have no pointer through which to remove
    // the copy itself.
    copy->Destroy();
}

} // namespace game
