#pragma once
// Rect layout of a UI node inside its parent's rect: anchors (fractions of the
// parent), a pivot (fraction of the own rect), an offset of the pivot from its
// anchor point and a size added to the anchored span. The node's local scale
// scales the rect (and its children) about the pivot, which is what pop-in
// animations animate.
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    void DescribeFields(FieldVisitor& f) override;

    // The rect in the parent's layout frame (canvas units before any scale).
    UiRect Rect() const;
    // Maps this node's layout frame (the frame Rect() is in, after this node's
    // own scale) to canvas units.
    UiXform ToCanvas() const;
    UiRect CanvasRect() const { return ToCanvas().Apply(Rect()); }
    Vec2 CanvasToLocal(Vec2 canvasPoint) const { return ToCanvas().Inverse(canvasPoint); }

    // Rect of the parent this one is laid out in (the canvas rect at the top).
    UiRect ParentRect() const;
    RectTransform* ParentTransform() const;
    Canvas* GetCanvas() const;

    // Sets sizeDelta so the rect gets `size` with the current anchors.
    void SetSize(Vec2 size);
    // Moves the pivot onto a point of the parent's layout frame.
    void SetPivotPosition(Vec2 parentPoint);
    // Fills the parent, optionally inset by `inset` units on every side.
    void Stretch(float inset = 0);
    // Fixed-size rect anchored at one point of the parent.
    void Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotAt = {0.5f, 0.5f});

    // While the UI is painted nothing is laid out: within one pass each rect
    // and canvas mapping is worked out once, where each asks for every
    // ancestor's (a deep tree would work the top ones out for every node below).
    class PaintPass {
    public:
        PaintPass();
        ~PaintPass();
        PaintPass(const PaintPass&) = delete;
        PaintPass& operator=(const PaintPass&) = delete;
    };

private:
    UiXform OwnScale(const UiRect& rect) const;

    static thread_local uint32_t s_paintPass; // 0: none under way
    mutable uint32_t _rectPass = 0, _toCanvasPass = 0;
    mutable UiRect _rect;
    mutable UiXform _toCanvas;
};

} // namespace engine
