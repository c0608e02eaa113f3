#pragma once
// A sprite or a procedural shape filling its rect, optionally only in part
// (bar or radial fill for progress and cooldown displays).
#include <string>

#include "engine/content/FieldVisitor.h"
#include "engine/ui/Graphic.h"

namespace engine {

class UiImage : public Graphic {
public:
    EUiShape shape = EUiShape::Rect;
    std::string sprite;          // texture key when shape is Sprite
    float cornerRadius = 24;     // canvas units, rounded rects
    float ringThickness = 0.25f; // fraction of the radius
    EImageFill fill = EImageFill::None;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool fillReversed = false;
    bool preserveAspect = false; // keep shapes like circles and stars round in wide rects

    void DescribeFields(FieldVisitor& f) override;
    void Paint(UiPaintContext& ctx) override;
    void SetFillAmount(float amount) { fillAmount = math::Clamp01(amount); }
};

template <> struct EnumInfo<EUiShape> {
    static constexpr const char* names[] = {"Rect", "RoundedRect", "Circle", "Star", "Ring", "Coin", "Gem", "Sprite"};
    static constexpr int32_t values[] = {0, 1, 2, 3, 4, 5, 6, 7};
};
template <> struct EnumInfo<EImageFill> {
    static constexpr const char* names[] = {"None", "Horizontal", "Vertical", "Radial"};
    static constexpr int32_t values[] = {0, 1, 2, 3};
};

} // namespace engine
