/*
 * Checks that vertical, horizontal and grid layout groups place their children where padding,
 * spacing, alignment and cell sizes say. Each test makes one group, sets its fields, has it
 * rebuilt, and then compares the children's canvas rectangles with the group's. Rectangles have to
 * be read after the rebuild, since the children are all created at the same spot.
 */
#include <gtest/gtest.h>

#include "engine/ui/LayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using engine::test::UiFixture;

namespace {

class Layout : public UiFixture {
protected:
    Node* group = nullptr;
    std::vector<RectTransform*> kids;

    // Within this template G is the layout type, not the method G() below. Children are appended
    // to kids, which is not cleared, so R(i) matches the group's children only with one call per
    // test.
    template <class G> G* MakeGroup(Vec2 size, int children, Vec2 childSize) {
        group = Box("Group", {540, 960}, size);
        G* g = group->AddComponent<G>();
        for (int i = 0; i < children; ++i) kids.push_back(Box(group, "Child", {0, 0}, childSize)->GetComponent<RectTransform>());
        return g;
    }
    UiRect R(int i) const { return kids[i]->CanvasRect(); }
    UiRect G() const { return group->GetComponent<RectTransform>()->CanvasRect(); }
};

TEST_F(Layout, VerticalStacksFromTheTopWithPaddingAndSpacing) {
    auto* v = MakeGroup<VerticalLayoutGroup>({600, 1000}, 3, {200, 100});
    // The third number is the top inset: the group's top is at 1460, so the first child spans 1440
    // to 1340 and the second starts at 1335.
    v->padding = {10, 10, 20, 0};
    v->spacing = 5;
    v->Rebuild();
    const UiRect g = G();
    EXPECT_NEAR(R(0).Max().y, g.Max().y - 20, 1e-3f);
    EXPECT_NEAR(R(0).min.x, g.min.x + 10, 1e-3f);
    EXPECT_NEAR(R(1).Max().y, R(0).min.y - 5, 1e-3f);
    EXPECT_NEAR(R(2).Max().y, R(1).min.y - 5, 1e-3f);

    kids[1]->GetNode().SetActive(false); // inactive children leave no gap
    v->Rebuild();
    // The third child moves up into the second's place, with one spacing and not two.
    EXPECT_NEAR(R(2).Max().y, R(0).min.y - 5, 1e-3f);
}

TEST_F(Layout, HorizontalExpandsAndCentres) {
    auto* h = MakeGroup<HorizontalLayoutGroup>({600, 200}, 3, {100, 100});
    h->childAlignment = EChildAlignment::MiddleCenter;
    h->Rebuild();
    const UiRect g = G();
    EXPECT_NEAR(R(0).min.x, g.min.x + 150, 1e-3f); // 300 of content centred in 600
    // Centred vertically as well: (200 - 100) / 2 = 50.
    EXPECT_NEAR(R(0).min.y, g.min.y + 50, 1e-3f);

    h->controlChildWidth = h->childForceExpandWidth = true;
    h->controlChildHeight = h->childForceExpandHeight = true;
    h->spacing = 30;
    h->Rebuild();
    EXPECT_NEAR(R(0).size.x, 180, 1e-3f); // (600 - 60) / 3
    EXPECT_NEAR(R(2).Max().x, g.Max().x, 1e-3f);
    EXPECT_NEAR(R(1).size.y, 200, 1e-3f);
}

TEST_F(Layout, GridFillsRowsAndFitsItsHeight) {
    auto* grid = MakeGroup<GridLayoutGroup>({690, 100}, 5, {10, 10});
    grid->cellSize = {200, 150};
    grid->spacing = {50, 10};
    grid->fitContent = true;
    grid->Rebuild();
    EXPECT_EQ(grid->ColumnCount(5), 2); // three columns would need 700
    // Five cells in two columns make three rows, so the height grows from 100 to 470.
    EXPECT_NEAR(G().size.y, 3 * 150 + 2 * 10, 1e-3f);
    EXPECT_NEAR(R(1).min.x, R(0).min.x + 250, 1e-3f);
    EXPECT_NEAR(R(2).Max().y, R(0).min.y - 10, 1e-3f);
    // The last cell is alone in its row and still keeps the cell's width, not the child's own 10.
    EXPECT_NEAR(R(4).size.x, 200, 1e-3f);

    grid->constraint = EGridConstraint::FixedRowCount;
    grid->constraintCount = 1;
    EXPECT_EQ(grid->ColumnCount(5), 5);
}

TEST_F(Layout, UiSystemRebuildsBeforeHitTesting) {
    MakeGroup<VerticalLayoutGroup>({600, 1000}, 2, {600, 100});
    // Late is not in kids, so R(1) is still the child just above it.
    Node* late = Box(group, "Late", {0, 0}, {600, 100});
    // not laid out yet: sits at the group's bottom-left
    ui.RebuildLayouts();
    EXPECT_NEAR(late->GetComponent<RectTransform>()->CanvasRect().Max().y, R(1).min.y, 1e-3f);
}

} // namespace
