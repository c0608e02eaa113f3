#pragma once
// Automatic placement of a node's active children: a row, a column or a grid.
// Rebuild() applies the layout at once (call it after adding children when the
// rects are needed in the same frame); the UI system also rebuilds every
// group before routing pointers and drawing.
#include <vector>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

class RectTransform;

enum class EChildAlignment : int32_t {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};

struct UiPadding {
    float left = 0, right = 0, top = 0, bottom = 0;
    void DescribeFields(FieldVisitor& f) {
        f("left", left);
        f("right", right);
        f("top", top);
        f("bottom", bottom);
    }
};

// Per-child layout overrides; optional.
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1;  // < 0: use the child's current size
    float preferredHeight = -1;
    float flexibleWidth = 1;    // share of spare space when the group expands children
    float flexibleHeight = 1;
    void DescribeFields(FieldVisitor& f) override;
};

class LayoutGroup : public Component {
public:
    UiPadding padding;
    EChildAlignment childAlignment = EChildAlignment::UpperLeft;
    // Grow or shrink the own rect along the layout's main axis to fit the
    // children (scroll view content).
    bool fitContent = false;

    void DescribeFields(FieldVisitor& f) override;
    virtual void Rebuild() = 0;

protected:
    // The active children in order, in a list reused between rebuilds.
    const std::vector<RectTransform*>& LayoutChildren() const;
    // Places `child` so its rect is `rect` in this node's layout frame.
    static void SetChildRect(RectTransform& child, const UiRect& rect, const UiRect& parentRect);
    // 0, 0.5 or 1 along x (left..right) and y (bottom..top) for the alignment.
    Vec2 AlignmentFraction() const;

    mutable std::vector<RectTransform*> _children; // scratch: rebuilds run every frame
    std::vector<Vec2> _sizes;
};

// A row (horizontal) or a column (vertical) of children.
class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void DescribeFields(FieldVisitor& f) override;
    void Rebuild() override;

protected:
    explicit LinearLayoutGroup(bool vertical) : _vertical(vertical) {}

private:
    bool _vertical;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

enum class EGridConstraint : int32_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

// Equal cells filled row by row from the upper left.
class GridLayoutGroup : public LayoutGroup {
public:
    Vec2 cellSize{200, 200};
    Vec2 spacing{0, 0};
    EGridConstraint constraint = EGridConstraint::Flexible;
    int constraintCount = 2;

    void DescribeFields(FieldVisitor& f) override;
    void Rebuild() override;
    // Columns the grid uses for `childCount` children in its current rect.
    int ColumnCount(size_t childCount) const;
};

template <> struct EnumInfo<EChildAlignment> {
    static constexpr const char* names[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                            "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
    static constexpr int32_t values[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
};
template <> struct EnumInfo<EGridConstraint> {
    static constexpr const char* names[] = {"Flexible", "FixedColumnCount", "FixedRowCount"};
    static constexpr int32_t values[] = {0, 1, 2};
};

} // namespace engine
