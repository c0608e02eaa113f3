#pragma once
// Base of everything the UI draws (images, texts). A graphic with
// raycastTarget set also catches presses, so a window panel keeps touches
// from reaching the joystick underneath.
#include "engine/scene/Component.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Canvas;
class RectTransform;

struct UiPaintContext {
    UiDrawList& list;
    const Canvas& canvas;
    float alpha = 1; // product of the canvas groups above
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    void DescribeFields(FieldVisitor& f) override;
    virtual void Paint(UiPaintContext& ctx) = 0;

    RectTransform* GetRect() const;
    // Tint applied on top of `color` (buttons set it for pressed/disabled looks).
    void SetTint(Color tint) { _tint = tint; }
    Color Tint() const { return _tint; }
    Color FinalColor(float alpha) const;

private:
    Color _tint = Color::White();
};

} // namespace engine
