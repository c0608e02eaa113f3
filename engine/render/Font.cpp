/*
 * Loads a TrueType file, measures text with it and bakes its glyphs into coverage atlases, one per
 * rung of the height ladder. Measuring reads the font's own metrics and needs no atlas. Atlas
 * bakes bitmap and glyph places together on first use; afterwards the bitmap alone can be dropped
 * by ReleaseCoverage and rebuilt by Coverage. Both paths go through Bake, whose layout depends
 * only on the font, the code ranges and the height, so stored glyph places still fit a rebuilt
 * bitmap.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <fstream>

#include <stb_rect_pack.h>
#include <stb_truetype.h>

namespace engine {

namespace {
// Latin text, the game's symbols and a few typographic marks.
struct CodeRange {
    uint32_t first, count;
};
// These are pairs of first code point and count, so {0x2190, 4} covers 0x2190 to 0x2193. Keep
// 0xFFFD in the list: FontAtlas::Find falls back to it for code points that were not baked.
constexpr CodeRange kRanges[] = {
    {32, 95}, {160, 224}, {0x2013, 2}, {0x2018, 2}, {0x201C, 2}, {0x2022, 1}, {0x2026, 1},
    {0x20AC, 1}, {0x2190, 4}, {0x2605, 2}, {0x2713, 2}, {0x2764, 1}, {0xFFFD, 1},
};
// Shared by all fonts, so two atlases never get the same id even when their fonts or heights
// differ.
uint64_t g_nextAtlasId = 1;
} // namespace

struct Font::Impl {
    // stb_truetype does not copy the file: info points into these bytes, so they must stay
    // unchanged as long as the font lives.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    float Scale(float px) const { return stbtt_ScaleForPixelHeight(&info, px); }
};

Font::~Font() = default;

const FontGlyph* FontAtlas::Find(uint32_t cp) const {
    auto it = glyphs.find(cp);
    if (it != glyphs.end()) return &it->second;
    it = glyphs.find(0xFFFD);
    return it != glyphs.end() ? &it->second : nullptr;
}

std::unique_ptr<Font> Font::LoadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot open the font file";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    // Read at its size: the font stays in memory for every later bake.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        impl->data.resize(size_t(size));
        in.read(reinterpret_cast<char*>(impl->data.data()), size);
        // A short read is treated like an empty file and ends in the "not a TrueType font" error
        // below.
        if (!in) impl->data.clear();
    }
    const int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    if (impl->data.size() < 12 || offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
        if (error) *error = path + ": not a TrueType font";
        return nullptr;
    }
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    std::unique_ptr<Font> font(new Font());
    font->_impl = std::move(impl);
    font->_path = path;
    return font;
}

// A failed load is remembered too, because the static is initialised only once. Bold falls back to
// the regular face, so the result is null only when neither could be loaded.
Font* Font::Default(bool bold) {
    // Each face is read the first time it is asked for (about 0.7 MB, kept for later bakes).
    if (!bold) {
        static std::unique_ptr<Font> regular = LoadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        return regular.get();
    }
    static std::unique_ptr<Font> heavy = LoadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    return heavy ? heavy.get() : Default(false);
}

float Font::Ascent(float px) const { return _impl->ascent * _impl->Scale(px); }
// The font stores its descent as a negative number below the baseline; the sign is turned here.
float Font::Descent(float px) const { return -_impl->descent * _impl->Scale(px); }
// The scale maps ascent minus descent to px, so the result is px plus the scaled line gap.
// Subtracting the negative descent adds it.
float Font::LineHeight(float px) const {
    return (_impl->ascent - _impl->descent + _impl->lineGap) * _impl->Scale(px);
}

float Font::Advance(uint32_t cp, float px) const {
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&_impl->info, static_cast<int>(cp), &advance, &lsb);
    return advance * _impl->Scale(px);
}

float Font::Kerning(uint32_t left, uint32_t right, float px) const {
    return stbtt_GetCodepointKernAdvance(&_impl->info, static_cast<int>(left), static_cast<int>(right)) *
           _impl->Scale(px);
}

float Font::MeasureWidth(std::string_view text, float px) const {
    float width = 0;
    // Zero stands for "no previous character", so the first one gets no kerning.
    uint32_t prev = 0;
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = DecodeUtf8(text, i);
        if (prev) width += Kerning(prev, cp, px);
        width += Advance(cp, px);
        prev = cp;
    }
    return width;
}

// Above 24 each rung is the last one times 9/8, rounded up: 24, 27, 31, 35, 40 and so on. A
// request for 30 therefore gets 31. Rungs stop at 256, so taller text is enlarged from that atlas
// instead of shrunk.
int Font::AtlasHeightFor(int pixelHeight) {
    if (pixelHeight < 4) return 4;
    if (pixelHeight <= 24) return pixelHeight;
    // Shrinking by at most an eighth keeps glyphs as sharp as a bake of their own.
    int rung = 24;
    while (rung < pixelHeight) rung = (rung * 9 + 7) / 8;
    return std::min(rung, 256);
}

const FontAtlas& Font::Atlas(int pixelHeight) {
    pixelHeight = AtlasHeightFor(pixelHeight);
    // The map holds pointers, so atlas references already handed out stay valid when it grows.
    auto& slot = _atlases[pixelHeight];
    if (slot) return *slot;
    auto atlas = std::make_unique<FontAtlas>();
    atlas->pixelHeight = pixelHeight;
    atlas->id = g_nextAtlasId++;
    atlas->font = this;
    Bake(*atlas, true);
    slot = std::move(atlas);
    return *slot;
}

const std::vector<uint8_t>& Font::Coverage(const FontAtlas& atlas) {
    // Throws std::out_of_range if this font has no atlas at that height.
    FontAtlas& own = *_atlases.at(atlas.pixelHeight);
    if (own.coverage.empty()) Bake(own, false);
    return own.coverage;
}

void Font::ReleaseCoverage(const FontAtlas& atlas) {
    auto it = _atlases.find(atlas.pixelHeight);
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    // The address check ignores an atlas of the same height that belongs to another font.
    if (it != _atlases.end() && it->second.get() == &atlas) std::vector<uint8_t>().swap(it->second->coverage);
}

void Font::Bake(FontAtlas& atlas, bool glyphs) {
    std::vector<uint8_t>& coverage = atlas.coverage;
    size_t glyphCount = 0;
    for (auto& r : kRanges) glyphCount += r.count;

    std::vector<stbtt_packedchar> packed(glyphCount);
    std::vector<stbtt_pack_range> ranges;
    size_t at = 0;
    for (auto& r : kRanges) {
        stbtt_pack_range pr{};
        pr.font_size = static_cast<float>(atlas.pixelHeight);
        pr.first_unicode_codepoint_in_range = static_cast<int>(r.first);
        pr.num_chars = static_cast<int>(r.count);
        // Each range writes into its own stretch of packed, in kRanges order; packed must not be
        // resized while these pointers are in use.
        pr.chardata_for_range = packed.data() + at;
        ranges.push_back(pr);
        at += r.count;
    }

    // Grow the bitmap until every glyph fits; two pixels of padding keep
    // bilinear sampling from bleeding neighbours into each other.
    constexpr int kPadding = 2;
    // Sizes go 256x256, 512x256, 512x512, 1024x512 and so on, ending with 4096x2048. Every attempt
    // starts from a blank bitmap.
    int w = 256, h = 256;
    for (;;) {
        coverage.assign(static_cast<size_t>(w) * h, 0);
        stbtt_pack_context pc;
        bool ok = stbtt_PackBegin(&pc, coverage.data(), w, h, 0, kPadding, nullptr) != 0;
        if (ok) {
            ok = stbtt_PackFontRanges(&pc, _impl->data.data(), 0, ranges.data(), static_cast<int>(ranges.size())) != 0;
            stbtt_PackEnd(&pc);
        }
        if (ok) {
            // The glyphs fill rows from the top; the rows below the last one's
            // padding hold nothing (up to half the bitmap, and the texture made of it).
            int used = 0;
            for (const stbtt_packedchar& c : packed) used = std::max(used, int(c.y1));
            h = std::min(h, used + kPadding);
            // Only the height shrinks. The row length stays the same, so cutting the tail of the
            // array drops whole rows from the bottom.
            coverage.resize(static_cast<size_t>(w) * h);
            coverage.shrink_to_fit();
            break;
        }
        if (w >= 4096) break;
        if (w <= h) w *= 2;
        else h *= 2;
    }
    atlas.width = w;
    atlas.height = h;
    // A rebuild after a release stops here, as the glyph table was never dropped.
    if (!glyphs) return;

    // Walks the ranges in the order they were packed, so at stays in step with the code points.
    // The uv values divide by the trimmed height and must be computed after it is settled.
    at = 0;
    for (auto& r : kRanges) {
        for (uint32_t k = 0; k < r.count; ++k, ++at) {
            const stbtt_packedchar& pcg = packed[at];
            FontGlyph g;
            g.advance = pcg.xadvance;
            g.offset = {pcg.xoff, pcg.yoff};
            g.size = {pcg.xoff2 - pcg.xoff, pcg.yoff2 - pcg.yoff};
            g.uv = {pcg.x0 / float(w), pcg.y0 / float(h), pcg.x1 / float(w), pcg.y1 / float(h)};
            atlas.glyphs[r.first + k] = g;
        }
    }
}

// Needs i to be inside the text. The lead byte gives the number of bytes that follow, or -1 if it
// cannot start a character. For E2 82 AC that is 2: the lead contributes 2, then 82 makes it 0x82
// and AC makes it 0x20AC, with i moved on by 3.
uint32_t DecodeUtf8(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra == 0) {
        ++i;
        return c;
    }
    // A stray or cut-off sequence uses up one byte, so i always advances and loops over the text
    // end.
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const unsigned char cc = byte(i + k);
        if ((cc & 0xC0) != 0x80) {
            // Skip just the lead byte: the one that broke the sequence may itself start a valid
            // character.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += extra + 1;
    return cp;
}

} // namespace engine
