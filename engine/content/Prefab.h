#pragma once
// An object template: a node tree with components and their authored fields,
// copied on demand. Copies are built detached and whole (children, nested
// prefabs, references by path) before anyone attaches them, so injection and
// Awake always see a complete object.
#include <memory>
#include <string>

#include "engine/content/Asset.h"

namespace engine {

class AssetCatalogue;
class Node;

namespace content_detail {
struct PrefabSource;
}

class Prefab : public Asset {
public:
    Prefab();
    ~Prefab() override;

    // A new detached copy; no hooks run until it is attached to a loaded scene.
    // Field problems are logged ("file: json path: what is wrong") and the copy
    // keeps the defaults of those fields; null only when the template is unusable,
    // with the reason in `error` when given.
    std::unique_ptr<Node> Build(std::string* error = nullptr) const;

    // Where the template came from, for messages.
    const std::string& File() const;

private:
    friend class AssetCatalogue;
    friend class PrefabLoader;
    std::unique_ptr<content_detail::PrefabSource> _source;
};

} // namespace engine
