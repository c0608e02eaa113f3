#include "engine/render/MeshLibrary.h"

namespace engine {

int32_t MeshLibrary::Acquire(const MeshDesc& desc) {
    // A few dozen distinct meshes at most; renderers cache their id.
    for (size_t i = 0; i < _descs.size(); ++i)
        if (_descs[i] == desc) return int32_t(i);
    _descs.push_back(desc);
    _meshes.push_back(std::make_unique<MeshData>(BuildMesh(desc)));
    return int32_t(_descs.size() - 1);
}

} // namespace engine
