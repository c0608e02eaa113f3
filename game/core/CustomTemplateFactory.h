#pragma once
// Makes copies of object templates through the container, so every component
// of the copy and its children has its dependencies before Awake.
#include <string>

#include "engine/content/FieldVisitor.h"
#include "engine/content/Prefab.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {
class Container;
}

namespace game {

class CustomTemplateFactory {
public:
    explicit CustomTemplateFactory(engine::Container& container) : container(container) {}

    // The copy's component T (on its root, else the first below it); null, with
    // an error, when the copy could not be made or has no T. Without a parent
    // the copy goes to the root of the last loaded scene.
    template <class T> T* Create(const engine::Prefab& prefab, engine::Node* parent = nullptr) {
        engine::Node* copy = Instantiate(prefab, parent);
        if (!copy) return nullptr;
        T* found = copy->GetComponent<T>();
        if (!found) found = copy->GetComponentInChildren<T>(true);
        if (!found) MissingComponent(prefab, copy);
        return found;
    }
    template <class T> T* Create(const engine::AssetRef<engine::Prefab>& prefab, engine::Node* parent = nullptr) {
        if (!prefab) {
            engine::Log::Error("CustomTemplateFactory: the template '" + prefab.key + "' is not loaded");
            return nullptr;
        }
        return Create<T>(*prefab, parent);
    }

    engine::Node* Instantiate(const engine::Prefab& prefab, engine::Node* parent = nullptr);

private:
    void MissingComponent(const engine::Prefab& prefab, engine::Node* copy);

    engine::Container& container; // the container that created this factory
};

} // namespace game
