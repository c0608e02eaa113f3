/*
 * Places the rects of a node's direct children in a line or a grid. Both Rebuild methods gather
 * the children, work out the space they need, resize their own rect if fitContent is set, and only
 * then read that rect and write each child through SetChildRect. Without a RectTransform on the
 * group's own node they do nothing. The child list and the linear group's sizes sit in buffers
 * refilled on each rebuild.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// A negative preferred value keeps the child's current size on that axis; zero counts as a real
// size.
Vec2 PreferredSize(RectTransform& child) {
    Vec2 size = child.Rect().size;
    if (auto* le = child.GetNode().GetComponent<LayoutElement>()) {
        if (le->preferredWidth >= 0) size.x = le->preferredWidth;
        if (le->preferredHeight >= 0) size.y = le->preferredHeight;
    }
    return size;
}

// A child without a LayoutElement weighs 1, so plain children share spare space equally.
float Flexible(RectTransform& child, int axis) {
    if (auto* le = child.GetNode().GetComponent<LayoutElement>()) return axis == 0 ? le->flexibleWidth : le->flexibleHeight;
    return 1;
}

} // namespace

void LayoutElement::DescribeFields(FieldVisitor& f) {
    f("ignoreLayout", ignoreLayout);
    f("preferredWidth", preferredWidth);
    f("preferredHeight", preferredHeight);
    f("flexibleWidth", flexibleWidth);
    f("flexibleHeight", flexibleHeight);
}

void LayoutGroup::DescribeFields(FieldVisitor& f) {
    f("padding", padding);
    f("childAlignment", childAlignment);
    f("fitContent", fitContent);
}

// The result refers to the _children buffer, so the next call overwrites it.
const std::vector<RectTransform*>& LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*>& out = _children;
    out.clear();
    for (auto& child : GetNode().Children()) {
        if (!child->ActiveSelf() || child->IsDestroyed()) continue;
        auto* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;
        if (auto* le = child->GetComponent<LayoutElement>(); le && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

void LayoutGroup::SetChildRect(RectTransform& child, const UiRect& rect, const UiRect& parentRect) {
    // With both anchors on the parent's top-left corner, sizeDelta is the full size and the
    // position is the pivot's offset from that corner. In a 100 × 200 parent at the origin, a 40 ×
    // 30 rect at (10, 150) with a centred pivot gets (30, -35).
    child.anchorMin = child.anchorMax = {0, 1};
    child.sizeDelta = rect.size;
    const Vec2 anchorPoint{parentRect.min.x, parentRect.Max().y};
    child.anchoredPosition = rect.min + child.pivot * rect.size - anchorPoint;
}

Vec2 LayoutGroup::AlignmentFraction() const {
    const int a = static_cast<int>(childAlignment);
    // Value 5 is column 2, row 1, giving (1, 0.5): right edge, middle height. Row 0 is the top,
    // hence the subtraction.
    return {(a % 3) * 0.5f, 1.0f - (a / 3) * 0.5f};
}

// ---- Linear -----------------------------------------------------------------

void LinearLayoutGroup::DescribeFields(FieldVisitor& f) {
    LayoutGroup::DescribeFields(f);
    f("spacing", spacing);
    f("controlChildWidth", controlChildWidth);
    f("controlChildHeight", controlChildHeight);
    f("childForceExpandWidth", childForceExpandWidth);
    f("childForceExpandHeight", childForceExpandHeight);
}

void LinearLayoutGroup::Rebuild() {
    auto* self = GetNode().GetComponent<RectTransform>();
    if (!self) return;
    const auto& children = LayoutChildren();
    // These index Vec2 components: 0 is x, 1 is y.
    const int main = _vertical ? 1 : 0, cross = 1 - main;
    const bool controlMain = _vertical ? controlChildHeight : controlChildWidth;
    const bool controlCross = _vertical ? controlChildWidth : controlChildHeight;
    const bool expandMain = _vertical ? childForceExpandHeight : childForceExpandWidth;
    const bool expandCross = _vertical ? childForceExpandWidth : childForceExpandHeight;
    const Vec2 pad{padding.left + padding.right, padding.top + padding.bottom};

    std::vector<Vec2>& sizes = _sizes;
    sizes.clear();
    float sum = 0;
    for (RectTransform* c : children) {
        sizes.push_back(PreferredSize(*c));
        sum += sizes.back()[main];
    }
    // Without the empty check the unsigned size() - 1 would wrap to a huge number.
    const float gaps = children.empty() ? 0 : spacing * static_cast<float>(children.size() - 1);

    // Must come before the rect is read below, so that inner and spare are computed from the
    // fitted size.
    if (fitContent) {
        Vec2 size = self->Rect().size;
        size[main] = sum + gaps + pad[main];
        self->SetSize(size);
    }
    const UiRect r = self->Rect();
    const UiRect inner{r.min + Vec2{padding.left, padding.bottom}, glm::max(r.size - pad, Vec2{0, 0})};

    float spare = inner.size[main] - sum - gaps;
    // Spare length is shared by weight: 90 units over weights 1 and 2 add 30 and 60. Negative
    // weights count as zero.
    if (controlMain && expandMain && spare > 0) {
        float weights = 0;
        for (RectTransform* c : children) weights += std::max(0.0f, Flexible(*c, main));
        if (weights > 0) {
            for (size_t i = 0; i < children.size(); ++i)
                sizes[i][main] += spare * std::max(0.0f, Flexible(*children[i], main)) / weights;
            // The children now fill the line, so nothing is left for alignment to shift.
            spare = 0;
        }
    }
    for (auto& s : sizes)
        if (controlCross && expandCross) s[cross] = inner.size[cross];

    const Vec2 align = AlignmentFraction();
    // When the children overflow, spare is negative and lead is 0: they start at the leading edge
    // and run past the far one. With 60 spare and middle alignment, lead is 30.
    const float lead = std::max(0.0f, spare) * (_vertical ? 1.0f - align.y : align.x);
    float cursor = _vertical ? inner.Max().y - lead : inner.min.x + lead;
    for (size_t i = 0; i < children.size(); ++i) {
        UiRect cell;
        cell.size = sizes[i];
        if (_vertical) {
            // The cursor is the top edge of the next cell and moves down, since +y is up.
            cell.min.y = cursor - sizes[i].y;
            cell.min.x = inner.min.x + align.x * (inner.size.x - sizes[i].x);
            cursor -= sizes[i].y + spacing;
        } else {
            cell.min.x = cursor;
            cell.min.y = inner.min.y + align.y * (inner.size.y - sizes[i].y);
            cursor += sizes[i].x + spacing;
        }
        // Takes the full rect rather than inner, because the anchors refer to the parent's corner
        // without padding.
        SetChildRect(*children[i], cell, r);
    }
}

// ---- Grid -------------------------------------------------------------------

void GridLayoutGroup::DescribeFields(FieldVisitor& f) {
    LayoutGroup::DescribeFields(f);
    f("cellSize", cellSize);
    f("spacing", spacing);
    f("constraint", constraint);
    f("constraintCount", constraintCount);
}

int GridLayoutGroup::ColumnCount(size_t n) const {
    // A count below 1 would divide by zero in the row case.
    const int count = std::max(1, constraintCount);
    switch (constraint) {
    case EGridConstraint::FixedColumnCount: return count;
    // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
    case EGridConstraint::FixedRowCount: return std::max(1, static_cast<int>((n + count - 1) / count));
    case EGridConstraint::Flexible: break;
    }
    auto* self = GetNode().GetComponent<RectTransform>();
    const float width = self ? self->Rect().size.x - padding.left - padding.right : 0;
    const float step = cellSize.x + spacing.x;
    // The last column needs no gap after it, so one spacing is added to the width: 320 wide with
    // cells of 100 and gaps of 10 gives 330 / 110 = 3. The small bias keeps an exact fit from
    // rounding down to one column fewer.
    return std::max(1, step > 0 ? static_cast<int>(std::floor((width + spacing.x) / step + 1e-4f)) : 1);
}

void GridLayoutGroup::Rebuild() {
    auto* self = GetNode().GetComponent<RectTransform>();
    if (!self) return;
    const auto& children = LayoutChildren();
    const int n = static_cast<int>(children.size());
    const int columns = ColumnCount(children.size());
    const int rows = n == 0 ? 0 : (n + columns - 1) / columns;
    // With fewer children than columns, only the occupied ones count, so a short single row is
    // still aligned as a block.
    const int usedColumns = std::min(columns, n);
    const Vec2 block{usedColumns * cellSize.x + std::max(0, usedColumns - 1) * spacing.x,
                     rows * cellSize.y + std::max(0, rows - 1) * spacing.y};
    // Only the height is fitted; the width stays, as a Flexible column count was derived from it.
    if (fitContent) {
        Vec2 size = self->Rect().size;
        size.y = block.y + padding.top + padding.bottom;
        self->SetSize(size);
    }
    const UiRect r = self->Rect();
    const UiRect inner{r.min + Vec2{padding.left, padding.bottom},
                       r.size - Vec2{padding.left + padding.right, padding.top + padding.bottom}};
    const Vec2 align = AlignmentFraction();
    // A block larger than the inner area starts at its left and top edges whatever the alignment.
    const float left = inner.min.x + align.x * std::max(0.0f, inner.size.x - block.x);
    const float top = inner.Max().y - (1.0f - align.y) * std::max(0.0f, inner.size.y - block.y);
    for (int i = 0; i < n; ++i) {
        const int col = i % columns, row = i / columns;
        // Cells fill row by row: with 3 columns, child 4 lands in column 1, row 1. The cell height
        // is subtracted because min is the lower edge.
        const UiRect cell{{left + col * (cellSize.x + spacing.x), top - cellSize.y - row * (cellSize.y + spacing.y)}, cellSize};
        SetChildRect(*children[i], cell, r);
    }
}

} // namespace engine
