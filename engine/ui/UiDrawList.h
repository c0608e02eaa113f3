#pragma once
// What the UI wants drawn this frame, in window pixels (origin top-left, +y
// down), back to front. The renderer's overlay pass turns it into quads; tests
// read it directly, so nothing here needs a GPU.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace engine {

struct FontAtlas;

enum class EUiShape : int32_t { Rect = 0, RoundedRect = 1, Circle = 2, Star = 3, Ring = 4, Coin = 5, Gem = 6, Sprite = 7 };
enum class EImageFill : int32_t { None = 0, Horizontal = 1, Vertical = 2, Radial = 3 };
enum class EUiDrawKind : int32_t { Shape = 0, Glyph = 1, PushClip = 2, PopClip = 3 };

struct UiDrawCommand {
    EUiDrawKind kind = EUiDrawKind::Shape;
    UiRect rect;
    Color color;
    EUiShape shape = EUiShape::Rect;
    float cornerRadius = 0;   // pixels, rounded rects
    float thickness = 0.25f;  // rings: band width as a fraction of the radius
    EImageFill fill = EImageFill::None;
    float fillAmount = 1;     // 0..1 of the shape shown
    bool fillClockwise = true;
    bool fillReversed = false;  // bars: fill from the right / top instead
    const std::string* sprite = nullptr; // texture key for EUiShape::Sprite (owned by the UiImage)
    const FontAtlas* atlas = nullptr;    // glyph quads
    Vec4 uv{0, 0, 1, 1};                 // u0, v0, u1, v1 in the atlas
};

class UiDrawList {
public:
    void Clear() { _commands.clear(); }
    UiDrawCommand& Add(EUiDrawKind kind) {
        _commands.emplace_back();
        _commands.back().kind = kind;
        return _commands.back();
    }
    const std::vector<UiDrawCommand>& Commands() const { return _commands; }
    size_t Size() const { return _commands.size(); }

private:
    std::vector<UiDrawCommand> _commands;
};

} // namespace engine
