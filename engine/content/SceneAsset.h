#pragma once
// A scene as authored: { "type": "Scene", "roots": [NODE, ...] }. Node paths in
// references start with a root's name ("Level/Platforms").
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/detail/DocumentAsset.h"

namespace engine {

class AssetCatalogue;
class Node;

class SceneAsset : public Asset, public content_detail::IDocumentAsset {
public:
    SceneAsset();
    ~SceneAsset() override;

    // Builds every root detached, references resolved. Problems are logged and
    // appended to `errors` when given; false only when the scene is unusable.
    bool BuildRoots(std::vector<std::unique_ptr<Node>>& roots, std::vector<std::string>* errors = nullptr) const;

    bool SetDocument(std::shared_ptr<const content_detail::Document> document, AssetCatalogue& catalogue,
                     std::string& error) override;

private:
    std::shared_ptr<const content_detail::Document> _document;
    AssetCatalogue* _catalogue = nullptr;
};

} // namespace engine
