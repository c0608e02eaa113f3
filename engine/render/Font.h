#pragma once
// TrueType text measuring and glyph atlases (stb_truetype underneath). Sizes
// are pixel heights from the top of the tallest glyph to the bottom of the
// deepest; atlases are 8-bit coverage bitmaps baked on first use, so the UI
// can lay text out without a GPU. They are baked on a ladder of heights (each
// one up to 24 px, then about an eighth apart): a request gets the nearest rung
// at or above it and is drawn shrunk by pixel height / atlas.pixelHeight, so
// text that grows and shrinks in an animation does not bake an atlas a frame.
// A renderer that has uploaded an atlas may release its bitmap (the driver
// keeps its own copy); the metrics stay, and the bitmap is baked again,
// identically, if another renderer asks for it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Font;

struct FontGlyph {
    float advance = 0;  // pixels
    Vec2 offset{0, 0};  // top-left of the bitmap from the pen on the baseline, +y down
    Vec2 size{0, 0};    // bitmap size in pixels
    Vec4 uv{0, 0, 0, 0};
};

struct FontAtlas {
    int pixelHeight = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage; // width * height, row 0 at the top; empty once released
    std::unordered_map<uint32_t, FontGlyph> glyphs;
    uint64_t id = 0; // unique per atlas, for texture caches
    Font* font = nullptr; // that baked it
    const FontGlyph* Find(uint32_t codepoint) const;
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Null with `error` set ("path: why") when the file is missing or not a font.
    static std::unique_ptr<Font> LoadFile(const std::string& path, std::string* error = nullptr);
    // DejaVu Sans (regular or bold) from the system font folder, loaded once;
    // null when it is not installed.
    static Font* Default(bool bold = false);

    float Ascent(float px) const;   // above the baseline, positive
    float Descent(float px) const;  // below the baseline, positive
    float LineHeight(float px) const;
    float Advance(uint32_t codepoint, float px) const;
    float Kerning(uint32_t left, uint32_t right, float px) const;
    float MeasureWidth(std::string_view utf8, float px) const;

    // The atlas for text `pixelHeight` high; its own pixelHeight is the rung it was baked at.
    const FontAtlas& Atlas(int pixelHeight);
    // The rung of the ladder a pixel height is drawn from (4 ... 256).
    static int AtlasHeightFor(int pixelHeight);
    // The coverage bitmap of an atlas of this font, baked again if it was released.
    const std::vector<uint8_t>& Coverage(const FontAtlas& atlas);
    // Frees an atlas's bitmap once a renderer holds it as a texture.
    void ReleaseCoverage(const FontAtlas& atlas);
    const std::string& Path() const { return _path; }

private:
    Font() = default;
    struct Impl;
    // Packs every glyph at the atlas's height into its coverage bitmap (which
    // grows until they fit); with `glyphs`, their places in it.
    void Bake(FontAtlas& atlas, bool glyphs);
    std::unique_ptr<Impl> _impl;
    std::string _path;
    std::unordered_map<int, std::unique_ptr<FontAtlas>> _atlases;
};

// Next code point of UTF-8 text at `i`, advancing `i`; malformed bytes read as U+FFFD.
uint32_t DecodeUtf8(std::string_view text, size_t& i);

} // namespace engine
