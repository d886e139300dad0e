// Transforms compose and invert, rectangles meet and join.
#include "engine/base/Geometry.h"

#include <cmath>
#include <gtest/gtest.h>

using engine::AffineTransform;
using engine::Rect;
using engine::Vec2;

namespace {
// Rotation by `degrees` clockwise, then scale, then translation, as a node places its content.
AffineTransform place(float degrees, float sx, float sy, float tx, float ty) {
    float r = -degrees * static_cast<float>(M_PI) / 180.0f;
    return {std::cos(r) * sx, std::sin(r) * sx, -std::sin(r) * sy, std::cos(r) * sy, tx, ty};
}
} // namespace

TEST(Geometry, ConcatAppliesTheArgumentFirst) {
    AffineTransform scale{2, 0, 0, 3, 0, 0};
    AffineTransform move{1, 0, 0, 1, 10, 20};
    Vec2 p(1, 1);
    EXPECT_EQ(move.concat(scale).apply(p), move.apply(scale.apply(p)));
    EXPECT_EQ(move.concat(scale).apply(p), Vec2(12, 23));
    EXPECT_EQ(scale.concat(move).apply(p), Vec2(22, 63));
}

TEST(Geometry, InverseUndoesTheTransform) {
    AffineTransform t =
        place(30.0f, 2.0f, 0.5f, 100.0f, -40.0f).concat(place(-75.0f, 1.5f, 1.5f, 3.0f, 4.0f));
    for (Vec2 p : {Vec2(0, 0), Vec2(17.5f, -3.25f), Vec2(640, 960)}) {
        EXPECT_TRUE(t.inverse().apply(t.apply(p)).fuzzyEquals(p, 1e-3f)) << p.x << "," << p.y;
        EXPECT_TRUE(t.concat(t.inverse()).apply(p).fuzzyEquals(p, 1e-3f));
    }
    AffineTransform flat{1, 2, 2, 4, 5, 6};
    EXPECT_EQ(flat.inverse().apply(Vec2(3, 4)), Vec2(3, 4)); // a singular transform inverts to identity
}

TEST(Geometry, RectangleOperations) {
    Rect a(0, 0, 10, 10);
    Rect b(5, 5, 10, 10);
    Rect apart(20, 20, 1, 1);
    EXPECT_TRUE(a.containsPoint({10, 10}));
    EXPECT_FALSE(a.containsPoint({10.01f, 5}));
    EXPECT_TRUE(a.intersectsRect(b));
    EXPECT_TRUE(a.intersectsRect(Rect(10, 0, 5, 5))); // touching edges
    EXPECT_FALSE(a.intersectsRect(apart));
    EXPECT_EQ(a.intersection(b), Rect(5, 5, 5, 5));
    EXPECT_EQ(a.intersection(apart).size, engine::Size::ZERO);
    EXPECT_EQ(a.unionWithRect(apart), Rect(0, 0, 21, 21));
    // A quarter turn moves the box to the other side of the axis.
    Rect turned = place(90.0f, 1, 1, 0, 0).applyToRect(Rect(0, 0, 4, 2));
    EXPECT_TRUE(turned.origin.fuzzyEquals(Vec2(0, -4), 1e-5f));
    EXPECT_NEAR(turned.size.width, 2.0f, 1e-5f);
    EXPECT_NEAR(turned.size.height, 4.0f, 1e-5f);
}
