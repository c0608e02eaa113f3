#pragma once
// Root of a UI tree. Lays its children out in reference units (1080 × 1920
// portrait by default) and maps them onto the window: the scale blends the
// width and height ratios geometrically, so a canvas stays readable on any
// aspect ratio. Higher sortingOrder draws later and receives pointers first.
#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas : public Component {
public:
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f; // 0: follow the width ratio, 1: the height ratio
    int sortingOrder = 0;

    void DescribeFields(FieldVisitor& f) override;
    void OnEnable() override;
    void OnDisable() override;

    // Window size in pixels and the safe area inside it (pixels, +y down).
    void SetScreen(Vec2 screenSize, const UiRect& safeAreaPixels);
    void SetScreen(Vec2 screenSize) { SetScreen(screenSize, {{0, 0}, screenSize}); }
    Vec2 ScreenSize() const { return _screen; }

    float ScaleFactor() const;
    // Canvas size in reference units.
    Vec2 Size() const;
    UiRect Rect() const { return {{0, 0}, Size()}; }
    // Safe area in canvas units (+y up).
    UiRect SafeArea() const;

    Vec2 ScreenToCanvas(Vec2 pixels) const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;
    // A canvas rect as window pixels with the origin at the top-left.
    UiRect CanvasToScreen(const UiRect& r) const;

private:
    Vec2 _screen{1080, 1920};
    UiRect _safePixels{{0, 0}, {1080, 1920}};
};

} // namespace engine
