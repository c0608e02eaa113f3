#pragma once
// Turns the UI's draw list into the renderer's overlay quads: procedural
// shapes are tessellated here (rounded rects, circles, rings, stars, coins,
// gems, bar and radial fills), glyphs are quads from font atlases (textures
// the renderer uploads once and shares with the world's text), sprites are
// textures registered by key.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class RenderSystem;

class UiOverlayPainter {
public:
    explicit UiOverlayPainter(RenderSystem* renderer = nullptr) : _renderer(renderer) {}
    ~UiOverlayPainter();
    UiOverlayPainter(const UiOverlayPainter&) = delete;
    UiOverlayPainter& operator=(const UiOverlayPainter&) = delete;

    void Paint(const UiDrawList& list, DrawList& out);
    void SetRenderer(RenderSystem* renderer) { _renderer = renderer; }
    // Texture drawn for Image components with shape Sprite and this key.
    void RegisterSprite(std::string key, TextureId texture) { _sprites[std::move(key)] = texture; }

private:
    void Shape(const UiDrawCommand& c, DrawList& out);
    void Glyph(const UiDrawCommand& c, DrawList& out);
    TextureId AtlasTexture(const FontAtlas& atlas);
    // Filled disc sector between angles (radians, 0 = up, clockwise positive).
    void Sector(DrawList& out, Vec2 center, Vec2 radius, float a0, float a1, const Color& color);
    void Band(DrawList& out, Vec2 center, Vec2 outer, Vec2 inner, float a0, float a1, const Color& color);

    RenderSystem* _renderer;
    std::unordered_map<std::string, TextureId> _sprites;
    std::vector<Vec2> _points; // scratch
};

} // namespace engine
