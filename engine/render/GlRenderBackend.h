#pragma once
// The OpenGL 3.3 core backend (GLES 3.0 feature set). Needs a current context
// (the platform's Application makes one) for its whole life.
#include <memory>
#include <string>

#include "engine/render/IRenderBackend.h"

namespace engine {

struct GlBackendOptions {
    int msaaSamples = 4; // 0 or 1: none
    bool gles = false;   // GLSL ES 3.00 headers instead of 3.30 core
};

// Null with `error` set when the context lacks what the renderer needs.
std::unique_ptr<IRenderBackend> CreateGlRenderBackend(const GlBackendOptions& options, std::string* error);

} // namespace engine
