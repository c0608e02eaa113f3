/*
 * Works out UI rects from anchors, pivot, offset and size, and chains node scales into a mapping
 * to canvas units. Rect() climbs through ParentRect() and ToCanvas() through ParentTransform(), so
 * outside a paint pass every call walks up the ancestors again. While a PaintPass is alive on the
 * thread, both store their result in the node, stamped with the pass number, so a layout field
 * changed during the pass does not refresh a stored result.
 */
#include "engine/ui/RectTransform.h"

#include "engine/content/FieldVisitor.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::DescribeFields(FieldVisitor& f) {
    f("anchorMin", anchorMin);
    f("anchorMax", anchorMax);
    f("pivot", pivot);
    f("anchoredPosition", anchoredPosition);
    f("sizeDelta", sizeDelta);
}

RectTransform* RectTransform::ParentTransform() const {
    Node* p = GetNode().Parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::GetCanvas() const { return GetNode().GetComponentInParent<Canvas>(); }

UiRect RectTransform::ParentRect() const {
    Node* p = GetNode().Parent();
    if (!p) return {};
    if (auto* c = p->GetComponent<Canvas>()) return c->Rect();
    if (auto* rt = p->GetComponent<RectTransform>()) return rt->Rect();
    return {};
}

thread_local uint32_t RectTransform::s_paintPass = 0;

namespace {
thread_local uint32_t g_paintPasses = 0;
} // namespace

RectTransform::PaintPass::PaintPass() {
    s_paintPass = ++g_paintPasses;
    if (s_paintPass == 0) s_paintPass = ++g_paintPasses; // wrapped: 0 means none
}

RectTransform::PaintPass::~PaintPass() { s_paintPass = 0; }

UiRect RectTransform::Rect() const {
    if (s_paintPass && _rectPass == s_paintPass) return _rect;
    UiRect r;
    if (auto* c = GetNode().GetComponent<Canvas>()) {
        r = c->Rect();
    } else {
        const UiRect parent = ParentRect();
        const Vec2 aMin = parent.min + anchorMin * parent.size;
        const Vec2 aMax = parent.min + anchorMax * parent.size;
        const Vec2 size = (aMax - aMin) + sizeDelta;
        // On a parent spanning 0..400 with anchors 0.25 and 0.75, pivot 0.5, offset 10 and
        // sizeDelta 20, the anchored span is 100..300, the size 220 and the pivot lands at 210, so
        // the rect runs from 100 to 320.
        const Vec2 pivotPos = aMin + (aMax - aMin) * pivot + anchoredPosition;
        r = {pivotPos - pivot * size, size};
    }
    if (s_paintPass) {
        _rect = r;
        _rectPass = s_paintPass;
    }
    return r;
}

UiXform RectTransform::OwnScale(const UiRect& rect) const {
    const Vec3& s = GetNode().LocalScale();
    // The offset keeps the pivot in place: a pivot at 50 with scale 2 gets offset -50, and 2 * 50
    // - 50 is 50 again.
    const Vec2 pivotPos = rect.min + pivot * rect.size;
    // translate(pivot) * scale * translate(-pivot)
    return {pivotPos - Vec2{s.x, s.y} * pivotPos, {s.x, s.y}};
}

UiXform RectTransform::ToCanvas() const {
    if (s_paintPass && _toCanvasPass == s_paintPass) return _toCanvas;
    UiXform x;
    // A canvas node keeps the default mapping, which ends the recursion.
    if (!GetNode().GetComponent<Canvas>()) {
        UiXform parent;
        if (RectTransform* p = ParentTransform()) parent = p->ToCanvas();
        x = parent.Then(OwnScale(Rect()));
    }
    if (s_paintPass) {
        _toCanvas = x;
        _toCanvasPass = s_paintPass;
    }
    return x;
}

void RectTransform::SetSize(Vec2 size) {
    const UiRect parent = ParentRect();
    // Stretched anchors on a 400-wide parent need -20 for a width of 380.
    sizeDelta = size - (anchorMax - anchorMin) * parent.size;
}

void RectTransform::SetPivotPosition(Vec2 p) {
    const UiRect parent = ParentRect();
    const Vec2 aMin = parent.min + anchorMin * parent.size;
    const Vec2 aMax = parent.min + anchorMax * parent.size;
    anchoredPosition = p - (aMin + (aMax - aMin) * pivot);
}

void RectTransform::Stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {0, 0};
    sizeDelta = {-2 * inset, -2 * inset};
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotAt) {
    anchorMin = anchorMax = anchor;
    pivot = pivotAt;
    anchoredPosition = position;
    sizeDelta = size;
}

} // namespace engine
