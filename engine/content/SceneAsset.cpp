/*
 * Keeps a parsed scene document and builds its root nodes from it. SetDocument must accept the
 * document before BuildRoots can work; BuildRoots then logs all collected problems on each call
 * and still returns true when individual nodes had errors.
 */
#include "engine/content/SceneAsset.h"

#include "engine/content/detail/Document.h"
#include "engine/content/detail/NodeBuilder.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {

SceneAsset::SceneAsset() = default;
SceneAsset::~SceneAsset() = default;

bool SceneAsset::SetDocument(std::shared_ptr<const content_detail::Document> document, AssetCatalogue& catalogue,
                             std::string& error) {
    auto it = document->root.find("roots");
    if (it == document->root.end() || !it->is_array()) {
        error = document->file + ": roots: a scene needs a \"roots\" array of nodes";
        return false;
    }
    _document = std::move(document);
    _catalogue = &catalogue;
    return true;
}

bool SceneAsset::BuildRoots(std::vector<std::unique_ptr<Node>>& roots, std::vector<std::string>* errorsOut) const {
    if (!_document) {
        if (errorsOut) errorsOut->push_back("scene '" + Key() + "' has no content");
        return false;
    }
    // Starts empty because a scene is not itself a prefab.
    std::vector<const Prefab*> chain;
    std::vector<std::string> errors, warnings;
    content_detail::NodeBuilder builder(*_catalogue, *_document, chain, errors, &warnings);
    const auto& list = _document->root["roots"];
    // A root that fails to build is skipped, so positions can shift: if roots[1] fails, roots[2]
    // from the file lands one place earlier in the output.
    for (size_t i = 0; i < list.size(); ++i)
        if (auto root = builder.Build(list[i], "roots[" + std::to_string(i) + "]", "Node"))
            roots.push_back(std::move(root));
    // Runs after the loop so that a reference in one root can reach a node in any other.
    builder.ResolveInScene(roots);
    for (auto& w : warnings) Log::Warning(w);
    for (auto& e : errors) Log::Error(e);
    if (errorsOut) errorsOut->insert(errorsOut->end(), errors.begin(), errors.end());
    return true;
}

} // namespace engine
