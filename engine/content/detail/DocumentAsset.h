#pragma once
// Internal to engine/content: assets that keep their parsed file and build from
// it on demand (prefabs, scenes) instead of reading DescribeFields once.
#include <memory>
#include <string>

namespace engine {
class AssetCatalogue;
}

namespace engine::content_detail {

struct Document;

class IDocumentAsset {
public:
    virtual ~IDocumentAsset() = default;
    // Checks the document's shape; false with `error` when it is unusable.
    virtual bool SetDocument(std::shared_ptr<const Document> document, AssetCatalogue& catalogue, std::string& error) = 0;
};

} // namespace engine::content_detail
