#pragma once
// Where frames go: the OpenGL backend in a window, or nothing at all in
// headless runs. Game code never sees which.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/Image.h"

namespace engine {

struct RenderFrame;
struct RenderPrograms;
class MeshLibrary;

enum class ETextureFormat : int32_t {
    Rgba8 = 0,
    Alpha8 = 1, // one channel, read as white with that alpha (font atlases, masks)
};

class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;
    // The 3D view of the frame.
    virtual void Draw(const RenderFrame& frame, const MeshLibrary& meshes) = 0;
    // The screen overlay on top, then the frame is complete (readable and shown).
    virtual void Finish(const DrawList& overlay) = 0;
    // The last frame drawn, top row first. False when there is none (null backend).
    virtual bool ReadPixels(Image& out) = 0;
    virtual TextureId CreateTexture(int width, int height, ETextureFormat format, const uint8_t* pixels) = 0;
    virtual void UpdateTexture(TextureId id, int width, int height, const uint8_t* pixels) = 0;
    virtual void DestroyTexture(TextureId id) = 0;
    virtual std::string Description() const = 0; // e.g. the GL renderer string
    // Builds those programs now; whatever is not built here is built when first drawn.
    virtual void Prepare(const RenderPrograms& programs) {}
    // Blocks until the GPU has finished every command given so far (benchmarks).
    virtual void WaitIdle() {}
    virtual bool IsNull() const { return false; }
};

// Draws nothing; hands out texture ids so UI code runs unchanged headless.
class NullRenderBackend : public IRenderBackend {
public:
    void Draw(const RenderFrame&, const MeshLibrary&) override { ++_frames; }
    void Finish(const DrawList&) override {}
    bool ReadPixels(Image&) override { return false; }
    TextureId CreateTexture(int, int, ETextureFormat, const uint8_t*) override { return ++_nextTexture; }
    void UpdateTexture(TextureId, int, int, const uint8_t*) override {}
    void DestroyTexture(TextureId) override {}
    std::string Description() const override { return "null"; }
    bool IsNull() const override { return true; }
    uint64_t FramesDrawn() const { return _frames; }

private:
    TextureId _nextTexture = 0;
    uint64_t _frames = 0;
};

} // namespace engine
