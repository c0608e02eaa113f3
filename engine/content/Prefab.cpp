#include "engine/content/Prefab.h"

#include "engine/scene/Node.h"

namespace engine {

namespace content_detail {
struct PrefabSource {
    std::string file;
};
} // namespace content_detail

Prefab::Prefab() = default;
Prefab::~Prefab() = default;

const std::string& Prefab::File() const {
    static const std::string none;
    return _source ? _source->file : none;
}

std::unique_ptr<Node> Prefab::Build(std::string* error) const {
    if (error) *error = "prefab loading is not available yet";
    return nullptr;
}

} // namespace engine
