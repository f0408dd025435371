/*
 * Tests the off-screen drawing path through the test backend on a 300 by 500 target cleared to
 * grey. The tests cover how rects and queued points are blended with the draw alpha, clamped,
 * clipped and placed by pixel centres. They check that points keep their order with other draws,
 * and that a window's lent pixel buffer takes the frame over and hands it back. They check that
 * draw calls can be recorded, and that frame deadlines keep their cadence. Several tests compare
 * the machine-specific point and picture loops with their portable versions pixel for pixel over
 * patterned backgrounds, so the fast paths cannot drift from the reference.
 */
#include "graphics_internal.h"
#include "internal.h"
#include "offscreen.h"

#include <cmath>
#include <limits>
#include <vector>

using fixtures::closeTo;
using fixtures::grey;
using fixtures::OffScreen;

using GraphicsTest = OffScreen;

TEST_F(GraphicsTest, TargetIsClearedAndKeptAcrossPresents)
{
    EXPECT_EQ(testbackend::ReadPixel(0, 0), grey);
    EXPECT_EQ(testbackend::ReadPixel(299, 499), grey);
    // Reading outside the target gives 0, not grey, which tells the two cases apart.
    EXPECT_EQ(testbackend::ReadPixel(300, 0), 0u) << "outside the target";

    SetDrawColor(0, 0, 255);
    FillRect(0, 0, 1, 1);
    PresentFrame();
    PresentFrame();
    EXPECT_EQ(testbackend::PresentedFrames(), 2);
    // Two presents in a row must neither clear nor swap away the frame that was drawn.
    EXPECT_EQ(testbackend::ReadPixel(0, 0), 0xFF0000FFu) << "presenting keeps the back buffer";

    ClearBackBuffer();
    EXPECT_EQ(testbackend::ReadPixel(0, 0), grey);
}

// A window may lend its own pixels as the back buffer; the frame must move
// with every change of buffer, and drawing go only where it is shown.
TEST_F(GraphicsTest, LentPixelsTakeTheFrameAndGiveItBack)
{
    constexpr uint32_t blue = 0xFF0000FFu;
    constexpr uint32_t red = 0xFFFF0000u;
    constexpr uint32_t green = 0xFF00FF00u;
    SetDrawColor(0, 0, 255);
    FillRect(0, 0, 1, 1);
    SetDrawColor(255, 0, 0);
    // The point is still queued when drawInto runs, so the switch has to flush it into the new
    // buffer.
    PlotPixel(1, 0);  // still queued when the buffer changes

    std::vector<uint32_t> lent(300 * 500, 0);
    // The lent buffer starts as zeros, so any pixel that turns grey or coloured was copied or
    // drawn there.
    platform_internal::drawInto(lent.data());
    SetDrawColor(0, 255, 0);
    FillRect(2, 0, 1, 1);
    EXPECT_EQ(lent[0], blue) << "the frame drawn before lending is in the lent pixels";
    EXPECT_EQ(lent[1], red) << "a queued point lands in the lent pixels";
    EXPECT_EQ(lent[2], green) << "drawing goes into the lent pixels";
    EXPECT_EQ(lent.back(), grey) << "the whole frame moved, to its last pixel";
    EXPECT_EQ(testbackend::ReadPixel(2, 0), green);

    platform_internal::drawInto(nullptr);
    // Zeroing the lent pixels after giving them back shows whether a later draw still reaches
    // them.
    lent.assign(lent.size(), 0);
    FillRect(3, 0, 1, 1);
    EXPECT_EQ(testbackend::ReadPixel(0, 0), blue) << "our own buffer got the frame back";
    EXPECT_EQ(testbackend::ReadPixel(2, 0), green);
    EXPECT_EQ(lent[3], 0u) << "nothing drawn into pixels given back";

    platform_internal::drawInto(lent.data());
    // Clearing while pixels are lent must clear those pixels, not the fixture's own buffer.
    ClearBackBuffer();
    EXPECT_EQ(lent[0], grey) << "clearing clears the lent pixels";
    platform_internal::drawInto(nullptr);
}

TEST_F(GraphicsTest, AlphaBlendsAndIsClampedForRectsAndPoints)
{
    struct Case {
        float alpha;
        uint32_t expected;  // red over grey
    };
    // Expected values for red over 128 grey: at 0.5, red is 128 + 0.5 * 127 ≈ 191 (0xBF) and green
    // and blue are 128 * 0.5 = 64. The table gives 0x3F, so closeTo is used. Alpha above 1 is held
    // at 1, and negative or NaN alpha leaves grey.
    const Case cases[] = {
        {1.0f, 0xFFFF0000}, {0.5f, 0xFFBF3F3F}, {0.25f, 0xFF9F5F5F},
        {1.7f, 0xFFFF0000}, {-0.3f, grey},      {std::numeric_limits<float>::quiet_NaN(), grey},
    };
    SetDrawColor(255, 0, 0);
    int x = 0;
    for (const Case& c : cases) {
        SetDrawAlpha(c.alpha);
        // Rects step 10 pixels apart, so the 4 by 4 rects and the points on row 10 never overlap
        // between cases.
        FillRect(static_cast<float>(x), 0, 4, 4);
        PlotPixel(static_cast<float>(x), 10);
        EXPECT_PRED2(closeTo, testbackend::ReadPixel(x + 1, 1), c.expected) << "rect at alpha " << c.alpha;
        EXPECT_PRED2(closeTo, testbackend::ReadPixel(x, 10), c.expected) << "point at alpha " << c.alpha;
        // Equal pixels show that points and rects share one blend, not two that round differently.
        EXPECT_EQ(testbackend::ReadPixel(x, 10), testbackend::ReadPixel(x + 1, 1)) << "same blend, alpha " << c.alpha;
        x += 10;
    }
}

TEST_F(GraphicsTest, OtherBlendModesDrawOpaque)
{
    // Mode 1 is checked only as one that ignores the 0.5 alpha and draws opaque.
    SetBlendMode(1);
    SetDrawColor(0, 255, 0);
    SetDrawAlpha(0.5f);
    FillRect(0, 0, 2, 2);
    PlotPixel(5, 5);
    EXPECT_EQ(testbackend::ReadPixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(testbackend::ReadPixel(5, 5), 0xFF00FF00u);
}

TEST_F(GraphicsTest, EveryPointKeepsItsOwnColour)
{
    for (int y = 0; y < 500; ++y) {
        for (int x = 0; x < 300; ++x) {
            SetDrawColor(x % 256, y % 256, (x + y) % 256);
            // 150,000 points, each with its own colour, so every queued point has to carry its
            // colour.
            PlotPixel(static_cast<float>(x), static_cast<float>(y));
        }
    }
    // Steps of 37 and 23 sample a spread grid; ASSERT stops at the first wrong pixel instead of
    // reporting thousands.
    for (int y = 0; y < 500; y += 37) {
        for (int x = 0; x < 300; x += 23) {
            const uint32_t expected = 0xFF000000u | (x % 256) << 16 | (y % 256) << 8 | (x + y) % 256;
            ASSERT_EQ(testbackend::ReadPixel(x, y), expected) << x << ", " << y;
        }
    }
}

TEST_F(GraphicsTest, PointsAndOtherDrawsKeepTheirOrder)
{
    SetDrawColor(255, 0, 0);
    PlotPixel(50, 50);
    SetDrawColor(0, 0, 255);
    // The rect must flush the red point queued before it, or the point would land on top of the
    // rect.
    FillRect(45, 45, 10, 10);
    SetDrawColor(0, 255, 0);
    PlotPixel(51, 51);
    EXPECT_EQ(testbackend::ReadPixel(50, 50), 0xFF0000FFu) << "the rect covers the earlier point";
    EXPECT_EQ(testbackend::ReadPixel(51, 51), 0xFF00FF00u) << "the later point lies on the rect";

    SetDrawColor(255, 255, 0);
    PlotPixel(100, 100);
    ClearBackBuffer();
    // A point queued before a clear never reaches the target.
    EXPECT_EQ(testbackend::ReadPixel(100, 100), grey) << "clearing drops points not yet drawn";
}

TEST_F(GraphicsTest, FractionalPositionsCoverPixelsByTheirCentres)
{
    SetDrawColor(0, 0, 0);
    // x runs 10.4 to 15.4 and y runs 20.6 to 25.6. Row 20's centre at 20.5 lies before 20.6, so
    // rows 21 to 25 and columns 10 to 14 are filled.
    FillRect(10.4f, 20.6f, 5, 5);  // centres 10.5 .. 14.5 and 21.5 .. 25.5 lie inside
    EXPECT_EQ(testbackend::ReadPixel(10, 21), 0xFF000000u);
    EXPECT_EQ(testbackend::ReadPixel(14, 25), 0xFF000000u);
    EXPECT_EQ(testbackend::ReadPixel(9, 21), grey);
    EXPECT_EQ(testbackend::ReadPixel(15, 21), grey);
    EXPECT_EQ(testbackend::ReadPixel(10, 20), grey);
    EXPECT_EQ(testbackend::ReadPixel(10, 26), grey);

    // 3.5 and 3.49 both map to the centre 3.5, so to pixel 3.
    PlotPixel(3.5f, 3.49f);
    // The first centre at or after 6.51 is 7.5, giving column 7. The first at or after 6.0 is 6.5,
    // giving row 6.
    PlotPixel(6.51f, 6.0f);
    EXPECT_EQ(testbackend::ReadPixel(3, 3), 0xFF000000u);
    EXPECT_EQ(testbackend::ReadPixel(7, 6), 0xFF000000u);
    EXPECT_EQ(testbackend::ReadPixel(6, 6), grey);
}

// A position maps to the first pixel whose centre lies on or after it, also
// just right of -0.5, where taking off the half rounds to -1.
TEST(PixelEdges, FirstCentreOnOrAfterThePosition)
{
    struct Case {
        float v;
        int pixel;
    };
    // A position exactly on a centre maps to that pixel, so -0.5 gives -1 and 0.5 gives 0; the
    // next float above each goes one pixel on. 299.5 gives 299, and just above it gives 300, which
    // lies past the last column.
    const Case cases[] = {
        {-0.5f, -1},   {std::nextafter(-0.5f, 0.0f), 0},      {0.5f, 0}, {std::nextafter(0.5f, 1.0f), 1}, {3.49f, 3},
        {299.5f, 299}, {std::nextafter(299.5f, 300.0f), 300},
    };
    for (const Case& c : cases) {
        // Hex floats show the exact value of the nextafter cases, which decimal output would
        // round.
        EXPECT_EQ(platform_internal::pixelEdgeInRange(c.v), c.pixel) << std::hexfloat << c.v;
    }
}

TEST_F(GraphicsTest, PointsJustInsideTheTopOrLeftEdgeLandOnTheFirstPixel)
{
    const float inside = std::nextafter(-0.5f, 0.0f);
    SetDrawColor(0, 0, 0);
    PlotPixel(inside, 0);
    PlotPixel(20, inside);
    PlotPixel(inside, 30);
    EXPECT_EQ(testbackend::ReadPixel(0, 0), 0xFF000000u);
    EXPECT_EQ(testbackend::ReadPixel(20, 0), 0xFF000000u);
    EXPECT_EQ(testbackend::ReadPixel(0, 30), 0xFF000000u);
    // Had the left-edge point at row 30 become column -1, its linear index 30 * 300 - 1 would fall
    // on (299, 29).
    EXPECT_EQ(testbackend::ReadPixel(299, 29), grey) << "not on the row above";
}

TEST_F(GraphicsTest, PositionsOutsideOrNotNumbersDrawNothing)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    SetDrawColor(0, 0, 0);
    for (float p : {1e9f, -1e9f, inf, -inf, nan}) {
        PlotPixel(p, 10);
        PlotPixel(10, p);
        FillRect(p, 10, 3, 3);
        FillRect(10, p, 3, 3);
        // The width is NaN and the height is each bad value, so both sizes are tested for
        // rejection.
        FillRect(10, 10, nan, p);
    }
    // -0.6 maps to pixel -1 and 299.6 to 300, and the rect ends at 0.4, before the centre at 0.5.
    // None of these reach the target.
    PlotPixel(-0.6f, 20);
    PlotPixel(299.6f, 20);
    PlotPixel(20, 499.6f);
    FillRect(-5, -5, 5.4f, 5.4f);
    for (int y = 0; y < 500; ++y) {
        for (int x = 0; x < 300; ++x) ASSERT_EQ(testbackend::ReadPixel(x, y), grey) << x << ", " << y;
    }

    PlotPixel(299.4f, 20);
    // The rect spans -5 to 1.0, which holds only the centre 0.5 on each axis.
    FillRect(-5, -5, 6, 6);  // clipped to the corner pixel
    // A huge size is clipped to the target and reaches the corner pixel 299, 499.
    FillRect(290, 490, 1e9f, 1e9f);
    EXPECT_EQ(testbackend::ReadPixel(299, 20), 0xFF000000u);
    EXPECT_EQ(testbackend::ReadPixel(0, 0), 0xFF000000u);
    EXPECT_EQ(testbackend::ReadPixel(1, 1), grey);
    EXPECT_EQ(testbackend::ReadPixel(299, 499), 0xFF000000u);
}

TEST_F(GraphicsTest, DrawingStatePersistsAcrossFrames)
{
    SetDrawColor(10, 20, 30);
    SetDrawAlpha(0.5f);
    PresentFrame();
    ClearBackBuffer();
    FillRect(0, 0, 1, 1);
    SetDrawAlpha(1.0f);
    PlotPixel(2, 0);
    // Colour and alpha survive a present and a clear. (10, 20, 30) at half alpha over 128 gives
    // about (69, 74, 79), which the closeTo check allows as 0x44494E.
    EXPECT_PRED2(closeTo, testbackend::ReadPixel(0, 0), 0xFF44494Eu);
    EXPECT_EQ(testbackend::ReadPixel(2, 0), 0xFF0A141Eu);
}

TEST_F(GraphicsTest, RecordsDrawCallsWithTheirStateWhenAsked)
{
    SetDrawColor(1, 2, 3);
    FillRect(1, 1, 1, 1);
    EXPECT_TRUE(testbackend::DrawCalls().empty()) << "recording is off by default";

    testbackend::RecordDrawCalls(true);
    SetDrawAlpha(0.25f);
    // Recording starts here; the rect drawn before this line must not appear in the list.
    PlotPixel(4.5f, 6.25f);
    FillRect(1, 2, 3, 4);
    DrawString("Hi", 7, 8);
    const auto& calls = testbackend::DrawCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, testbackend::DrawCall::Plot);
    EXPECT_FLOAT_EQ(calls[0].x, 4.5f);
    EXPECT_FLOAT_EQ(calls[0].y, 6.25f);
    EXPECT_EQ(calls[1].kind, testbackend::DrawCall::Rect);
    EXPECT_FLOAT_EQ(calls[1].w, 3.0f);
    EXPECT_FLOAT_EQ(calls[1].h, 4.0f);
    EXPECT_EQ(calls[2].kind, testbackend::DrawCall::Text);
    EXPECT_EQ(calls[2].text, "Hi");
    for (const auto& call : calls) {
        EXPECT_EQ(call.r, 1);
        EXPECT_EQ(call.b, 3);
        EXPECT_FLOAT_EQ(call.alpha, 0.25f);
    }
    EXPECT_NE(testbackend::ReadPixel(4, 6), grey) << "a recorded point is drawn too";
    // A recorded point is still drawn, and blends exactly like the rect of the same colour and
    // alpha.
    EXPECT_EQ(testbackend::ReadPixel(4, 6), testbackend::ReadPixel(1, 2)) << "as the rect of the same colour";

    testbackend::ClearDrawCalls();
    EXPECT_TRUE(testbackend::DrawCalls().empty());
    testbackend::Enable();
    FillRect(1, 1, 1, 1);
    EXPECT_TRUE(testbackend::DrawCalls().empty()) << "Enable switches recording off";
}

TEST(GraphicsWithoutTarget, DrawingBeforeTheWindowIsHarmless)
{
    // Enable with no window open leaves no target; drawing must not crash, and reads give 0.
    testbackend::Enable();
    SetDrawColor(255, 0, 0);
    PlotPixel(1, 1);
    FillRect(0, 0, 10, 10);
    DrawString("no window", 0, 0);
    ClearBackBuffer();
    PresentFrame();
    EXPECT_EQ(testbackend::ReadPixel(1, 1), 0u);
    // A present with no target still counts.
    EXPECT_EQ(testbackend::PresentedFrames(), 1);
}

TEST(FramePacing, DeadlinesFollowOnWithoutDriftAndResynchroniseAfterAStall)
{
    const int64_t period = 16'666'666;
    struct Case {
        int64_t now;       // when the frame is presented, after a deadline at 0
        int64_t deadline;  // when it is shown
    };
    // With the last deadline at 0, the next is one period on, unless now is more than one period
    // past that. Then the schedule restarts at now; for example 2 * period + 1 gives itself.
    const Case cases[] = {
        {1'000'000, period},               // early: wait for the deadline
        {period + 5'000'000, period},      // a little late: keep the cadence
        {2 * period, period},              // late by exactly a frame still keeps it
        {2 * period + 1, 2 * period + 1},  // later than that: start again from now
        {1'000'000'000, 1'000'000'000},
    };
    for (const Case& c : cases) EXPECT_EQ(platform_internal::nextFrameDeadline(0, c.now, period), c.deadline) << c.now;
}

// The point blend the machine uses must leave exactly the pixels of the
// portable loop: over a patterned background, for tiny to full alphas, with
// points on the same pixel back to back and apart.
TEST_F(GraphicsTest, PointBlendMatchesThePortableLoop)
{
    for (int band = 0; band < 10; ++band) {
        SetDrawColor(band * 28, 255 - band * 25, (band * 97) % 256);
        // Ten 50-row bands of different colours, so each point blends over a known, varied
        // background.
        FillRect(0, static_cast<float>(band * 50), 300, 50);
    }
    // Opaque ones first: they would hide what the others left.
    const float alphas[] = {1.0f, 3.0f, 0.999f, -1.0f, 0.0f, 0.001f, 0.002f, 1.0f / 255, 1.5f / 255, 0.25f, 0.5f, 0.7f};
    const uint32_t colours[] = {0xFFFFFF, 0x000000, 0x123456, 0xFF0080, 0x7F7F7F, 0x01FE80};
    // Places include the corners, spots just inside and outside each edge, a far-off row and one
    // repeated place, so plots stack on the same pixel.
    const float places[][2] = {{0, 0},       {299, 499},   {0.49f, 0.51f}, {150.5f, 250.5f},
                               {-0.49f, 10}, {299.49f, 3}, {-0.5f, 10},    {300, 10},
                               {10, -7},     {10, 1e9f},   {77.7f, 33.3f}, {77.7f, 33.3f}};
    // The snapshot is taken before any point is plotted, so it holds only the bands for the
    // portable loop to blend over.
    std::vector<uint32_t> expected(300 * 500);
    for (int y = 0; y < 500; ++y) {
        for (int x = 0; x < 300; ++x) {
            expected[static_cast<size_t>(y) * 300 + x] = testbackend::ReadPixel(x, y);
        }
    }
    int n = 0;
    for (float alpha : alphas) {
        SetDrawAlpha(alpha);
        for (uint32_t colour : colours) {
            SetDrawColor(colour >> 16, (colour >> 8) & 0xFF, colour & 0xFF);
            for (const auto& place : places) {
                PlotPixel(place[0], place[1]);
                PlotPixel(place[0], place[1]);
                // n % 7 and n % 5 shift the third point differently each time, spreading plots
                // around every place.
                PlotPixel(place[0] + static_cast<float>(n % 7), place[1] + static_cast<float>(n % 5));
                ++n;
            }
        }
    }
    size_t count = 0;
    // The queue must be read before any ReadPixel, since reading the target draws the queued
    // points; a count of zero would mean they were already drawn.
    const platform_detail::QueuedPoint* queued = platform_internal::queuedPoints(count);
    ASSERT_GT(count, 0u);
    // The portable loop blends the same queue into the snapshot; the target itself is blended by
    // the machine's loop.
    platform_internal::blendPointsPortable(queued, count, expected.data());
    for (int y = 0; y < 500; ++y) {
        for (int x = 0; x < 300; ++x) {
            ASSERT_EQ(testbackend::ReadPixel(x, y), expected[static_cast<size_t>(y) * 300 + x])
                << "the machine's blend and the portable loop differ at " << x << ", " << y;
        }
    }
}

// Pictures drawn by the machine's loops must leave exactly the pixels of the
// portable ones: filtered between texels and snapped, tinted and faded or
// plain, clipped at every edge, over runs of clear, opaque and part-clear
// texels, in widths that leave every remainder of a four-texel step.
TEST_F(GraphicsTest, PictureDrawingMatchesThePortableLoops)
{
    constexpr int stride = 14;
    std::vector<uint32_t> atlas(stride * 12);
    for (size_t i = 0; i < atlas.size(); ++i) {
        // Runs of five texels cycle through clear, opaque and part-clear alpha.
        const size_t run = i / 5 % 3;
        const uint32_t a = run == 0 ? 0 : run == 1 ? 255 : static_cast<uint32_t>(i * 37 % 256);
        atlas[i] = a << 24 | (static_cast<uint32_t>(i * 2654435761u) >> 8);
    }
    struct Case {
        int width, height;
        float x, y;
        bool filtered;
        float alpha;
        uint32_t tint;
    };
    // Widths 1 to 13 leave every remainder of a four-texel step. Positions cover whole and
    // fractional corners and all four target edges. Alphas include 0.003, and tints include black.
    const Case cases[] = {
        {13, 11, 20.0f, 30.0f, true, 1.0f, 0xFFFFFF},    {13, 11, 20.25f, 30.75f, true, 1.0f, 0xFFFFFF},
        {12, 10, 7.5f, 9.1f, true, 0.7f, 0xFFFFFF},      {11, 9, 100.9f, 40.0f, true, 1.0f, 0x80FF20},
        {10, 11, 40.0f, 200.3f, true, 0.003f, 0x123456}, {1, 1, 50.5f, 50.5f, true, 1.0f, 0xFFFFFF},
        {5, 3, -2.6f, -1.3f, true, 1.0f, 0xFFFFFF},      {9, 7, 293.7f, 495.2f, true, 0.5f, 0xFF00FF},
        {13, 11, -12.5f, 100.0f, true, 1.0f, 0xFFFFFF},  {13, 11, 20.0f, 30.0f, false, 1.0f, 0xFFFFFF},
        {13, 11, 20.6f, 30.4f, false, 0.7f, 0x00FF80},   {6, 4, -3.0f, 496.0f, false, 1.0f, 0xFFFFFF},
        {7, 11, 296.0f, -5.0f, false, 0.25f, 0xFFFFFF},  {3, 2, 150.0f, 250.0f, false, 1.0f, 0x000000},
    };
    // The same patterned ground under each drawing.
    const auto drawWith = [](void (*draw)(const platform_internal::Texels&, float, float, bool),
                             const platform_internal::Texels& texels, const Case& c) {
        // Every call repaints the same 25 bands, each 12 wide (300 in all), so the portable and
        // machine draws start from identical pixels.
        SetDrawAlpha(1.0f);
        for (int band = 0; band < 25; ++band) {
            SetDrawColor(band * 10, 255 - band * 9, band * 97 % 256);
            FillRect(static_cast<float>(band * 12), 0, 12, 500);
        }
        SetDrawAlpha(c.alpha);
        SetDrawColor(static_cast<int>(c.tint >> 16), static_cast<int>(c.tint >> 8 & 0xFF),
                     static_cast<int>(c.tint & 0xFF));
        draw(texels, c.x, c.y, c.filtered);
        int width = 0, height = 0;
        // The front pixels are copied out; the next drawWith repaints the same target.
        const uint32_t* pixels = platform_internal::frontPixels(width, height);
        return std::vector<uint32_t>(pixels, pixels + static_cast<size_t>(width) * height);
    };
    for (const Case& c : cases) {
        // A corner of the atlas, so rows lie a stride apart as in a font.
        const platform_internal::Texels texels{&atlas[stride + 1], stride, c.width, c.height};
        const std::vector<uint32_t> expected = drawWith(platform_internal::drawTexelsPortable, texels, c);
        const std::vector<uint32_t> actual = drawWith(platform_internal::drawTexels, texels, c);
        for (size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(actual[i], expected[i])
                << "the machine's loops and the portable ones differ at " << i % 300 << ", " << i / 300 << " drawing "
                << c.width << " x " << c.height << " at " << c.x << ", " << c.y << (c.filtered ? " filtered" : "");
        }
    }
}

// Past the outer texel centres a filtered picture is held at its edge: the
// pixels there take the edge column or row, still mixed along the other axis.
TEST_F(GraphicsTest, FilteredPicturesAreHeldAtTheirEdges)
{
    // Levels of a 3 by 2 grey picture, each repeated into red, green and blue by * 0x010101.
    const int levels[2][3] = {{0, 60, 120}, {180, 240, 30}};
    std::vector<uint32_t> texels;
    for (const auto& row : levels) {
        for (int level : row) {
            texels.push_back(0xFF000000u | static_cast<uint32_t>(level) * 0x010101u);
        }
    }
    const platform_internal::Texels picture{texels.data(), 3, 3, 2};
    const float corners[][2] = {{10.25f, 20.25f}, {40.75f, 60.75f}};
    for (const auto& corner : corners) {
        platform_internal::drawTexels(picture, corner[0], corner[1], true);
        for (int py = static_cast<int>(corner[1]) - 1; py <= static_cast<int>(corner[1]) + 3; ++py) {
            for (int px = static_cast<int>(corner[0]) - 1; px <= static_cast<int>(corner[0]) + 4; ++px) {
                // Where the pixel's centre falls among the texel centres.
                const float u = static_cast<float>(px) - corner[0], v = static_cast<float>(py) - corner[1];
                const bool covered = px + 0.5f >= corner[0] && px + 0.5f < corner[0] + 3 && py + 0.5f >= corner[1] &&
                                     py + 0.5f < corner[1] + 2;
                // Clamping holds the sample at the edge columns and rows; capping c at 1 keeps c +
                // 1 within the three columns.
                const float cu = std::clamp(u, 0.0f, 2.0f), cv = std::clamp(v, 0.0f, 1.0f);
                const int c = std::min(static_cast<int>(cu), 1);
                const float fu = cu - static_cast<float>(c);
                const float level = (levels[0][c] * (1 - fu) + levels[0][c + 1] * fu) * (1 - cv) +
                                    (levels[1][c] * (1 - fu) + levels[1][c + 1] * fu) * cv;
                const uint32_t expected =
                    covered ? 0xFF000000u | static_cast<uint32_t>(level + 0.5f) * 0x010101u : grey;
                EXPECT_PRED2(closeTo, testbackend::ReadPixel(px, py), expected) << px << ", " << py;
            }
        }
    }
}
