#pragma once
// Internal to engine/content: turns NODE objects of a prefab or scene file into
// a detached node tree, then resolves the references collected on the way.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/detail/Document.h"
#include "engine/content/detail/JsonFieldReader.h"

namespace engine {
class AssetCatalogue;
class Node;
class Prefab;
}

namespace engine::content_detail {

class NodeBuilder {
public:
    NodeBuilder(AssetCatalogue& catalogue, const Document& document, std::vector<const Prefab*>& chain,
                std::vector<std::string>& errors, std::vector<std::string>* warnings);

    std::unique_ptr<Node> Build(const nlohmann::json& node, const std::string& path, const std::string& defaultName);
    // Paths relative to `root` ("" or "." is the root itself).
    void ResolveInPrefab(Node& root);
    // Paths starting with a root's name.
    void ResolveInScene(const std::vector<std::unique_ptr<Node>>& roots);

private:
    std::unique_ptr<Node> BuildNested(const nlohmann::json& node, const std::string& path);
    void ReadTransform(const nlohmann::json& node, const std::string& path, Node& target, bool nested);
    template <class Lookup> void Resolve(Lookup&& find, const char* where);

    AssetCatalogue& _catalogue;
    const Document& _document;
    std::vector<const Prefab*>& _chain;
    std::vector<std::string>& _errors;
    std::vector<std::string>* _warnings; // null: unknown fields are not looked for
    std::vector<PendingRef> _pending;
    ReadContext _context;
    JsonFieldReader _reader;
};

} // namespace engine::content_detail
