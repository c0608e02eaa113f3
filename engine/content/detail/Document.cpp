#include "engine/content/detail/Document.h"

namespace engine::content_detail {

std::shared_ptr<const Document> ParseDocument(const std::string& text, const std::string& file, std::string& error) {
    auto doc = std::make_shared<Document>();
    doc->file = file;
    try {
        doc->root = nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::parse_error& e) {
        // e.what() reads "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
        std::string what = e.what();
        const auto at = what.find("] ");
        error = file + ": " + (at == std::string::npos ? what : what.substr(at + 2));
        return nullptr;
    }
    return doc;
}

} // namespace engine::content_detail
