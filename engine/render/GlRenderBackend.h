#pragma once
// The OpenGL 3.3 core backend (GLES 3.0 feature set). Needs a current context
// (the platform's Application makes one) for its whole life.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/IRenderBackend.h"

namespace engine {

struct GlBackendOptions {
    int msaaSamples = 4; // 0 or 1: none
    bool gles = false;   // GLSL ES 3.00 headers instead of 3.30 core
    // The window's own framebuffer in pixels. When it has a depth buffer and
    // the frame is its size and single-sampled, the frame is drawn straight
    // into it: on a software rasteriser the copy from a target of our own
    // costs as much as a fifth of the frame. Unset: always our own target.
    std::function<IVec2()> windowPixels;
    // Draws name their first instance where the context can (GL 4.2), so the
    // instance attributes are set once per upload, not once per draw. Off:
    // every draw sets them, as on contexts without it.
    bool baseInstances = true;
};

// Null with `error` set when the context lacks what the renderer needs.
std::unique_ptr<IRenderBackend> CreateGlRenderBackend(const GlBackendOptions& options, std::string* error);

} // namespace engine
