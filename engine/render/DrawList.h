#pragma once
// Screen-space drawing for the UI: coloured and textured quads in pixels of
// the drawable (origin top left, y down), drawn over the 3D view in the order
// added. The UI fills the render system's overlay list every frame (after the
// camera brain, before Render); the list is cleared once drawn.
//
//   DrawList& ui = renderSystem.Overlay();
//   ui.AddRect({10, 10}, {200, 60}, Color::Hex(0x2B2B2B, 0.8f));
//   ui.AddImage(fontAtlas, {x0, y0}, {x1, y1}, uv0, uv1, Color::White());
//   ui.PushClipRect({0, 100}, {540, 700}); ...; ui.PopClipRect();
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A texture made by RenderSystem::CreateTexture. 0 is plain white, so an
// untextured quad is just a quad with texture 0.
using TextureId = uint32_t;

struct DrawVertex {
    Vec2 position; // pixels
    Vec2 uv;
    Vec4 color;    // linear RGBA, multiplies the texture
};

struct DrawCommand {
    TextureId texture = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    Vec4 clip{0, 0, -1, -1}; // x, y, width, height in pixels; negative size: no clip
};

class DrawList {
public:
    void AddRect(const Vec2& min, const Vec2& max, const Color& color);
    void AddImage(TextureId texture, const Vec2& min, const Vec2& max, const Vec2& uv0, const Vec2& uv1,
                  const Color& tint);
    // Any four corners (rotated or skewed quads), in order around the quad.
    void AddQuad(TextureId texture, const Vec2 corners[4], const Vec2 uvs[4], const Color& tint);
    // A filled convex polygon (circles, rounded corners): a fan around the first point.
    void AddConvexPolygon(const Vec2* points, size_t count, const Color& color);

    void PushClipRect(const Vec2& min, const Vec2& max);
    void PopClipRect();

    void Clear();
    bool Empty() const { return _commands.empty(); }
    const std::vector<DrawVertex>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    const std::vector<DrawCommand>& Commands() const { return _commands; }

private:
    DrawCommand& CommandFor(TextureId texture);
    std::vector<DrawVertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<DrawCommand> _commands;
    std::vector<Vec4> _clipStack;
};

} // namespace engine
