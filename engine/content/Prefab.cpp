/*
 * Keeps a parsed prefab document and turns it into a fresh node tree on request. SetDocument must
 * succeed first; Build then collects problems through BuildInto and logs them for the first copy
 * only.
 */
#include "engine/content/Prefab.h"

#include "engine/content/detail/Document.h"
#include "engine/content/detail/NodeBuilder.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {

Prefab::Prefab() = default;
Prefab::~Prefab() = default;

const std::string& Prefab::File() const {
    static const std::string none;
    return _document ? _document->file : none;
}

bool Prefab::SetDocument(std::shared_ptr<const content_detail::Document> document, AssetCatalogue& catalogue,
                         std::string& error) {
    const auto& root = document->root;
    auto it = root.find("root");
    if (it == root.end() || !it->is_object()) {
        error = document->file + ": root: a prefab needs a \"root\" node object";
        return false;
    }
    // Stored only after the shape check, so a refused document leaves the prefab as it was.
    // BuildInto relies on this check when it indexes "root" on a const document, which requires
    // the key to exist.
    _document = std::move(document);
    _catalogue = &catalogue;
    return true;
}

std::unique_ptr<Node> Prefab::BuildInto(std::vector<const Prefab*>& chain, std::vector<std::string>& errors,
                                        std::vector<std::string>* warnings) const {
    if (!_document) {
        errors.push_back("prefab '" + Key() + "' has no content");
        return nullptr;
    }
    // The entry must stay on the chain for the whole build, nested prefabs included, and come off
    // afterwards so that siblings may use the same prefab.
    chain.push_back(this);
    content_detail::NodeBuilder builder(*_catalogue, *_document, chain, errors, warnings);
    std::unique_ptr<Node> root = builder.Build(_document->root["root"], "root", Key());
    // References wait until the tree is complete, since a path may name a node built later.
    if (root) builder.ResolveInPrefab(*root);
    chain.pop_back();
    return root;
}

std::unique_ptr<Node> Prefab::Build(std::string* error) const {
    std::vector<const Prefab*> chain;
    std::vector<std::string> errors, warnings;
    // Unknown fields only need looking for on the copy that reports.
    std::unique_ptr<Node> root = BuildInto(chain, errors, _reported ? nullptr : &warnings);
    // Copies are made over and over (pools, bots); say what is wrong once.
    if (!_reported) {
        _reported = true;
        for (auto& w : warnings) Log::Warning(w);
        for (auto& e : errors) Log::Error(e);
    }
    if (error) *error = errors.empty() ? std::string() : errors.front();
    return root;
}

} // namespace engine
