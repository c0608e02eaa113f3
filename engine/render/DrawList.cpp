/*
 * Turns rectangles, images, quads and convex polygons into one shared vertex and index list, plus
 * commands that each cover a run of indices. Every shape first asks CommandFor for a command
 * matching its texture and the current clip, then appends its geometry and raises that command's
 * index count. Clips affect only shapes added after them.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

DrawCommand& DrawList::CommandFor(TextureId texture) {
    const Vec4 clip = _clipStack.empty() ? Vec4{0, 0, -1, -1} : _clipStack.back();
    // Consecutive quads with the same texture and clip share one draw.
    if (_commands.empty() || _commands.back().texture != texture || _commands.back().clip != clip)
        _commands.push_back({texture, uint32_t(_indices.size()), 0, clip});
    // The reference holds only until the next command is pushed, so callers finish with it before
    // asking again.
    return _commands.back();
}

void DrawList::AddRect(const Vec2& min, const Vec2& max, const Color& color) {
    AddImage(0, min, max, {0, 0}, {1, 1}, color);
}

void DrawList::AddImage(TextureId texture, const Vec2& min, const Vec2& max, const Vec2& uv0, const Vec2& uv1,
                        const Color& tint) {
    const Vec2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
    const Vec2 uvs[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
    AddQuad(texture, corners, uvs, tint);
}

void DrawList::AddQuad(TextureId texture, const Vec2 corners[4], const Vec2 uvs[4], const Color& tint) {
    DrawCommand& cmd = CommandFor(texture);
    const uint32_t base = uint32_t(_vertices.size());
    for (int i = 0; i < 4; ++i) _vertices.push_back({corners[i], uvs[i], tint.ToVec4()});
    // Two triangles share the diagonal from corner 0 to corner 2; indices count from the start of
    // the whole vertex list.
    _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    cmd.indexCount += 6;
}

void DrawList::AddConvexPolygon(const Vec2* points, size_t count, const Color& color) {
    if (count < 3) return;
    DrawCommand& cmd = CommandFor(0);
    const uint32_t base = uint32_t(_vertices.size());
    for (size_t i = 0; i < count; ++i) _vertices.push_back({points[i], {0.5f, 0.5f}, color.ToVec4()});
    // Five points give the triangles 0-1-2, 0-2-3 and 0-3-4, which is (5 - 2) * 3 = 9 indices.
    for (uint32_t i = 1; i + 1 < count; ++i) _indices.insert(_indices.end(), {base, base + i, base + i + 1});
    cmd.indexCount += uint32_t(count - 2) * 3;
}

void DrawList::PushClipRect(const Vec2& min, const Vec2& max) {
    // An inverted rectangle becomes empty: a negative size would mean "no clip" and show
    // everything.
    Vec4 r{min.x, min.y, std::max(0.0f, max.x - min.x), std::max(0.0f, max.y - min.y)};
    if (!_clipStack.empty()) {
        // Nested clips intersect.
        const Vec4& p = _clipStack.back();
        const float x0 = std::max(r.x, p.x), y0 = std::max(r.y, p.y);
        // A parent spanning x 0 to 100 and a child spanning 60 to 150 leave x 60, width 40.
        const float x1 = std::min(r.x + r.z, p.x + p.z), y1 = std::min(r.y + r.w, p.y + p.w);
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    _clipStack.push_back(r);
}

void DrawList::PopClipRect() {
    if (!_clipStack.empty()) _clipStack.pop_back();
}

void DrawList::Clear() {
    _vertices.clear();
    _indices.clear();
    _commands.clear();
    _clipStack.clear();
}

} // namespace engine
