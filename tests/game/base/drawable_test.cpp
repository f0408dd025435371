/*
 * Checks drawable's defaults, centre arithmetic, window tests, collision and drawing, plus
 * creatureType's defaults. Most tests build plain objects through box and call their methods with
 * no game started. Only the drawing test starts the program and a window, turns on the backend's
 * draw-call recording, sets colour and alpha, and compares the single recorded call with the
 * expected rectangle or picture.
 */
#include <gtest/gtest.h>

#include "base/drawable.h"
#include "base/windowType.h"
#include "gameHarness.h"

namespace {

// Colour and bLive keep their defaults, so the box is dead (bLive 0, as the first test shows).
drawable box(double x, double y, int width, int height)
{
    drawable d;
    d.x = x;
    d.y = y;
    d.width = width;
    d.height = height;
    return d;
}

TEST(Drawable, NewObjectsStartDeadAtTheOrigin)
{
    const drawable d;
    EXPECT_EQ(d.x, 0.0);
    EXPECT_EQ(d.y, 0.0);
    EXPECT_EQ(d.width + d.height + d.r + d.g + d.b + d.bLive, 0);
    EXPECT_EQ(d.image, nullptr);
    const creatureType c;
    // The default speed is the float 0.1f widened to double.
    EXPECT_EQ(c.speed, 0.10000000149011612);
    EXPECT_EQ(c.direction + c.lastFired + c.ROF, 0);
}

// Halving uses integer division: width 15 gives 7, so centreX is 10 + 7 = 17 and offCentreX(17) is
// 10; height 20 gives 10, so centreY is 40 and offCentreY turns 100 into 110.
TEST(Drawable, HalvingTruncatesAndOffCentreYAddsHalfTheHeight)
{
    const drawable d = box(10.0, 30.0, 15, 20);
    EXPECT_EQ(d.centreX(), 17.0);
    EXPECT_EQ(d.offCentreX(17.0), 10.0);
    EXPECT_EQ(d.centreY(), 40.0);
    EXPECT_EQ(d.offCentreY(100.0), 110.0);
}

// A box and the 0 or 1 that isOnScreen and isFullyOnScreen must return for it.
struct windowCase {
    double x, y;
    int width, height;
    int onScreen, fullyOnScreen;
};

// A 10 x 10 box, unless stated, on and just past each edge.
const windowCase windowCases[] = {
    {300.0, 100, 10, 10, 1, 0}, {300.5, 100, 10, 10, 0, 0},  {-10.0, 100, 10, 10, 1, 0}, {-10.5, 100, 10, 10, 0, 0},
    {100, 500.0, 10, 10, 1, 0}, {100, 500.25, 10, 10, 0, 0}, {100, -10.0, 10, 10, 1, 0}, {100, -10.25, 10, 10, 0, 0},
    {0.0, 0.0, 300, 500, 1, 1}, {-0.5, 0.0, 300, 500, 1, 0}, {0.0, 0.5, 300, 500, 1, 0}, {290.0, 490.0, 10, 10, 1, 1},
};

// Touching counts: boxes at x 300 or -10 still meet the 300-wide window, half a pixel further out
// they do not, and the 300 x 500 box is fully on screen only at the origin.
TEST(Drawable, WindowTestsCountTheEdgesAsInside)
{
    for (const windowCase& c : windowCases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " size " << c.width << " x " << c.height);
        drawable d = box(c.x, c.y, c.width, c.height);
        EXPECT_EQ(d.isOnScreen(), c.onScreen);
        EXPECT_EQ(d.isFullyOnScreen(), c.fullyOnScreen);
        d.bLive = 0;
        EXPECT_EQ(d.isOnScreen(), c.onScreen) << "a dead object answers too";
    }
}

// Edges that only touch, as at x 10, do not collide; half a pixel of overlap does, and a diagonal
// hit needs overlap on both axes.
TEST(Drawable, CollisionNeedsAStrictOverlap)
{
    const drawable a = box(0.0, 0.0, 10, 10);
    struct otherCase {
        double x, y;
        int hit;
    };
    const otherCase others[] = {{10.0, 0.0, 0}, {9.5, 0.0, 1}, {-10.0, 0.0, 0}, {0.0, 10.0, 0},
                                {0.0, -9.5, 1}, {9.5, 9.5, 1}, {10.0, 9.5, 0}};
    for (const otherCase& o : others) {
        SCOPED_TRACE(testing::Message() << o.x << ", " << o.y);
        const drawable b = box(o.x, o.y, 10, 10);
        EXPECT_EQ(a.testCollision(b), o.hit);
        EXPECT_EQ(b.testCollision(a), o.hit) << "symmetric";
    }
}

TEST(Drawable, DrawsItsPictureOrARectangleOnlyWhileLive)
{
    gameHarness::startProgram();
    windowType().SetWindow();
    testbackend::RecordDrawCalls(true);
    SetDrawColor(10, 20, 30);
    SetDrawAlpha(0.5f);

    drawable d = box(10.25, 20.5, 7, 3);
    d.draw(5, -2);
    EXPECT_TRUE(testbackend::DrawCalls().empty()) << "dead objects are not drawn";

    d.bLive = 1;
    d.draw(5, -2);
    ASSERT_EQ(testbackend::DrawCalls().size(), 1u);
    const testbackend::DrawCall rect = testbackend::DrawCalls()[0];
    EXPECT_EQ(rect.kind, testbackend::DrawCall::Rect);
    // Position plus the draw offset: 10.25 + 5 = 15.25 and 20.5 - 2 = 18.5.
    EXPECT_EQ(rect.x, 15.25f);
    EXPECT_EQ(rect.y, 18.5f);
    EXPECT_EQ(rect.w, 7.0f);
    EXPECT_EQ(rect.h, 3.0f);
    EXPECT_EQ(rect.r, 10);
    EXPECT_EQ(rect.g, 20);
    EXPECT_EQ(rect.b, 30);
    EXPECT_EQ(rect.alpha, 0.5f);

    testbackend::ClearDrawCalls();
    d.image = TImage::Load("resources\\gfx\\shot02.png", -1);
    ASSERT_TRUE(d.image) << "resource missing";
    d.draw(0, 0);
    ASSERT_EQ(testbackend::DrawCalls().size(), 1u);
    const testbackend::DrawCall picture = testbackend::DrawCalls()[0];
    EXPECT_EQ(picture.kind, testbackend::DrawCall::Image);
    EXPECT_EQ(picture.image, d.image);
    EXPECT_EQ(picture.x, 10.25f);
    EXPECT_EQ(picture.y, 20.5f);
    testbackend::RecordDrawCalls(false);
}

}  // namespace
