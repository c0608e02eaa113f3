/*
 * Checks how quads are merged into draw commands and how clip rectangles nest.
 */
#include <gtest/gtest.h>

#include "engine/render/DrawList.h"

using namespace engine;

TEST(DrawList, QuadsShareACommandUntilTextureOrClipChanges) {
    DrawList d;
    d.AddRect({0, 0}, {10, 10}, Color::White());
    d.AddRect({10, 0}, {20, 10}, Color::Black());
    d.AddImage(7, {0, 0}, {8, 8}, {0, 0}, {1, 1}, Color::White());
    d.PushClipRect({0, 0}, {100, 100});
    d.PushClipRect({50, 50}, {200, 200});
    d.AddImage(7, {0, 0}, {8, 8}, {0, 0}, {1, 1}, Color::White());
    d.PopClipRect();
    d.PopClipRect();
    // The rectangles share one command of 2 x 6 indices, and each image gets its own. Four quads
    // of 4 corners make the 16 vertices.
    ASSERT_EQ(d.Commands().size(), 3u);
    EXPECT_EQ(d.Commands()[0].indexCount, 12u);
    EXPECT_EQ(d.Commands()[1].texture, 7u);
    EXPECT_EQ(d.Commands()[2].clip, Vec4(50, 50, 50, 50)); // nested clips intersect
    EXPECT_EQ(d.Vertices().size(), 16u);
    d.Clear();
    EXPECT_TRUE(d.Empty());
}
