#pragma once
// Procedural meshes by description, built once and kept for the run. Ids are
// dense and stable, so backends index their GPU buffers by them.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/ProceduralMesh.h"

namespace engine {

class MeshLibrary {
public:
    int32_t Acquire(const MeshDesc& desc);
    const MeshData& Get(int32_t id) const { return *_meshes[size_t(id)]; }
    const MeshDesc& Desc(int32_t id) const { return _descs[size_t(id)]; }
    size_t Count() const { return _meshes.size(); }

private:
    std::vector<MeshDesc> _descs;
    std::vector<std::unique_ptr<MeshData>> _meshes;
};

} // namespace engine
