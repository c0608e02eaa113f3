#pragma once
// A label in DejaVu Sans: size in canvas units, alignment, wrapping inside the
// rect, rich-text colour tags, and an outline or drop shadow so it stays
// readable over the 3D world.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Font;

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 48;
    bool bold = false;
    ETextAlign align = ETextAlign::Center;
    ETextVerticalAlign verticalAlign = ETextVerticalAlign::Middle;
    bool wrap = true;
    bool richText = true;
    float lineSpacing = 1;
    bool outline = false;
    Color outlineColor = Color::Black();
    float outlineWidth = 3; // canvas units
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.5f};
    Vec2 shadowOffset{4, -4}; // canvas units, +y up

    Text() { raycastTarget = false; } // labels rarely catch touches; buttons behind them do

    void DescribeFields(FieldVisitor& f) override;
    void Paint(UiPaintContext& ctx) override;

    void SetText(std::string value) { text = std::move(value); }
    // Lines and glyph positions for the current rect (canvas units); laid out
    // again only when the text, rect or settings changed, so a steady frame
    // does not allocate.
    const TextLayoutResult& Layout() const;
    // Size the text needs on one line per paragraph, or wrapped at `maxWidth`.
    Vec2 PreferredSize(float maxWidth = 1e9f) const;
    Font* GetFont() const;

private:
    TextLayoutSettings Settings() const;

    mutable TextLayoutResult _layout;
    mutable std::string _layoutText;
    mutable UiRect _layoutRect;
    mutable TextLayoutSettings _layoutSettings;
    mutable bool _layoutBold = false;
    mutable bool _layoutValid = false;
};

} // namespace engine
