#pragma once
// Text standing in the world (the depth sign, price tags): glyphs from a font
// atlas on quads in the node's local XY plane, +X along the line, +Y up,
// readable from the node's -Z side (a sign turned towards the camera faces
// -Z). Colour tags "<color=#RRGGBB>" / "<color=#RRGGBBAA>" ... "</color>"
// nest; a malformed tag stays in the text as written, so typos show.
//
//   auto* sign = node->AddComponent<WorldText>();
//   sign->SetText("DEPTH <color=#FFD24A>12</color> m");
//   sign->size = 0.6f; // world units per line
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/FieldVisitor.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Font;
class RenderSystem;
struct FontAtlas;

enum class ETextAlign : int32_t { Left = 0, Center = 1, Right = 2 };
template <> struct EnumInfo<ETextAlign> {
    static constexpr const char* names[] = {"Left", "Center", "Right"};
    static constexpr int32_t values[] = {0, 1, 2};
};


class WorldText : public Component {
public:
    std::string text;
    float size = 0.5f;       // line height in world units
    Color color = Color::White();
    ETextAlign align = ETextAlign::Center;
    int resolution = 64;     // glyph atlas pixel height: sharper when bigger
    bool bold = true;

    struct Quad {
        Vec2 min, max; // local XY, world units
        Vec4 uv;       // u0 v0 (top left), u1 v1
        Color color;
    };

    void SetText(std::string value) { text = std::move(value); }
    void DescribeFields(FieldVisitor& f) override;
    void OnEnable() override;
    void OnDisable() override;
    bool OnlyDraws() const override { return true; }

    // The laid-out glyphs (cached until a field changes); empty without a font.
    const std::vector<Quad>& Layout();
    const FontAtlas* Atlas() const { return _atlas; }
    // Local bounds of the laid-out text.
    Vec2 BoundsMin() const { return _boundsMin; }
    Vec2 BoundsMax() const { return _boundsMax; }

private:
    friend class RenderSystem;
    void Rebuild(Font& font);

    std::vector<Quad> _quads;
    const FontAtlas* _atlas = nullptr;
    Vec2 _boundsMin{0, 0}, _boundsMax{0, 0};
    // What the cache was built from.
    std::string _builtText;
    float _builtSize = -1;
    Color _builtColor;
    ETextAlign _builtAlign = ETextAlign::Center;
    int _builtResolution = 0;
    bool _builtBold = false;
    RenderSystem* _system = nullptr;
};

} // namespace engine
