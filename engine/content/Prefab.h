#pragma once
// An object template: a node tree with components and their authored fields,
// copied on demand. Copies are built detached and whole (children, nested
// prefabs, references by path) before anyone attaches them, so injection and
// Awake always see a complete object.
//
//   { "type": "Prefab", "root": { "name": "Car", "components": [...], "children": [...] } }
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/detail/DocumentAsset.h"

namespace engine {

class AssetCatalogue;
class Node;

namespace content_detail {
class NodeBuilder;
}

class Prefab : public Asset, public content_detail::IDocumentAsset {
public:
    Prefab();
    ~Prefab() override;

    // A new detached copy; no hooks run until it is attached to a loaded scene.
    // Field problems are logged once per template ("file: json path: what is
    // wrong") and the copy keeps the defaults of those fields. Null only when
    // the template is unusable, with the reason in `error` when given.
    std::unique_ptr<Node> Build(std::string* error = nullptr) const;

    // Where the template came from, for messages.
    const std::string& File() const;

    bool SetDocument(std::shared_ptr<const content_detail::Document> document, AssetCatalogue& catalogue,
                     std::string& error) override;

private:
    friend class content_detail::NodeBuilder;
    friend class AssetCatalogue;
    // Builds with the caller's problem lists; `chain` holds the prefabs being
    // built around this one, to stop a prefab that contains itself.
    std::unique_ptr<Node> BuildInto(std::vector<const Prefab*>& chain, std::vector<std::string>& errors,
                                    std::vector<std::string>* warnings) const;

    std::shared_ptr<const content_detail::Document> _document;
    AssetCatalogue* _catalogue = nullptr;
    mutable bool _reported = false;
};

} // namespace engine
