#pragma once
// Internal to engine/content: a parsed content file. Only content sources
// include this (it brings in nlohmann/json).
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine::content_detail {

struct Document {
    std::string file; // as shown in messages: path relative to the content root
    nlohmann::json root;
};

// Parses JSON with // and /* */ comments. On failure returns null and sets
// `error` to "file: what is wrong".
std::shared_ptr<const Document> ParseDocument(const std::string& text, const std::string& file, std::string& error);

} // namespace engine::content_detail
