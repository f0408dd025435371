/*
 * Tests the quop alien and its beam. The quop walks sideways, steps down at the walls, turns at
 * the row bands, and stands still while it fires a beam. The tests also cover how the game core
 * picks a free beam, how the beam grows in width and height, its push on fighters, and how it is
 * drawn. BeamPushTest fires beam 0 from a quop and sets it to the end of its growth, so each of
 * its tests starts with a beam about to burn. The last test runs whole frames, where beams move
 * before aliens.
 */
#include <gtest/gtest.h>

#include <vector>

#include "aliens/alienFixture.h"
#include "base/snd.h"

namespace {

using QuopTest = AlienTest;

// 0.25 px/ms over 16 ms: exactly 4 pixels a frame.
constexpr double quarter = 0.25;

TEST_F(QuopTest, TurnsAtTheWallsAndBandsCarryTheDistanceOn)
{
    struct Case {
        const char* what;
        double x, y;
        int direction, row;
        double wantX, wantY;
        int wantDirection, wantRow;
    };
    const int w = quopType::Create()->width;
    // The right wall is 295 minus the quop's width, so its right edge stops at 295, while the left
    // wall is at x 5.
    const double right = 295 - w;
    // At 4 px a frame, a walk that passes a wall stops on it and spends the rest going down, as
    // direction 2. A downward walk that crosses the band at y 50 stops on it and carries the rest
    // sideways: left from the right half and right from the left half, with 150 counting as right.
    // A quop above the window in row -1 meets the band at 0 and enters row 0 heading right.
    const Case cases[] = {
        {"walks left", 100.0, 10.0, -1, 0, 96.0, 10.0, -1, 0},
        {"3 past the left wall", 6.0, 10.0, -1, 0, 5.0, 13.0, 2, 0},
        {"onto the left wall", 9.0, 10.0, -1, 0, 5.0, 10.0, 2, 0},
        {"3 past the right wall", right - 1.0, 10.0, 1, 0, right, 13.0, 2, 0},
        {"down, not yet at the band", 100.0, 40.0, 2, 0, 100.0, 44.0, 2, 0},
        {"4 past the band, right half", 200.0, 50.0, 2, 0, 196.0, 50.0, -1, 1},
        {"4 past the band, left half", 100.0, 50.0, 2, 0, 104.0, 50.0, 1, 1},
        {"exactly 150 turns left", 150.0, 48.0, 2, 0, 148.0, 50.0, -1, 1},
        {"from above the window", 100.0, -4.0, 2, -1, 100.0, 0.0, 1, 0},
    };
    for (const Case& c : cases) {
        auto q = addQuop(c.x, c.y, c.direction, c.row);
        q->speed = quarter;
        q->move(16);
        EXPECT_DOUBLE_EQ(q->x, c.wantX) << c.what;
        EXPECT_DOUBLE_EQ(q->y, c.wantY) << c.what;
        EXPECT_EQ(q->direction, c.wantDirection) << c.what;
        EXPECT_EQ(q->row, c.wantRow) << c.what;
    }
}

TEST_F(QuopTest, AFiringQuopStandsUntilMoreThan1700msHavePassed)
{
    core->maxBeams = 0;
    auto q = addQuop(100.0, 100.0);
    q->speed = quarter;
    // A countdown of 10 runs out in the first 16 ms frame.
    q->lastFired = 10;

    q->move(16);
    ASSERT_EQ(q->bFire, 1);
    EXPECT_EQ(q->x, 100.0) << "no step in the frame it fires";
    const BeamType& beam = *core->beam[0];
    EXPECT_EQ(beam.bLive, 1);
    EXPECT_EQ(beam.parent, q);
    // The beam starts at the quop's centre, with x truncated to int and then moved 1 left, and the
    // quop is its parent.
    EXPECT_EQ(beam.x, static_cast<int>(q->centreX()) - 1);
    EXPECT_EQ(beam.y, static_cast<int>(q->centreY()));
    EXPECT_TRUE(isPlaying(q->set->soundShoot));

    // 34 frames of 50 ms leave lastFired at 4300, not yet below 6000 - 1700.
    for (int i = 0; i < 34; ++i) q->move(50);
    EXPECT_EQ(q->bFire, 1);
    // The 35th frame passes the 1700 ms, but it still takes no step. Walking resumes the frame
    // after, at 50 ms * 0.25 = 12.5 px.
    q->move(50);
    EXPECT_EQ(q->bFire, 0);
    EXPECT_EQ(q->x, 100.0) << "the frame that ends the stand does not move";
    q->move(50);
    EXPECT_EQ(q->x, 100.0 - 50 * quarter);
}

TEST_F(QuopTest, WithoutAFreeBeamAQuopWalksOnAndWaitsAFullInterval)
{
    // maxBeams -1 offers no beam, and 0 offers only beam 0, which is busy. Either way the shot is
    // dropped, the walk goes on and the full 6000 ms restarts.
    for (int maxBeams : {-1, 0}) {
        core->maxBeams = maxBeams;
        core->beam[0]->fire(10, 10, nullptr);  // busy
        auto q = addQuop(100.0, 100.0);
        q->speed = quarter;
        q->lastFired = 10;
        q->move(16);
        EXPECT_EQ(q->bFire, 0) << maxBeams;
        EXPECT_EQ(q->lastFired, 6000) << maxBeams;
        EXPECT_EQ(q->x, 96.0) << maxBeams;
        EXPECT_FALSE(isPlaying(q->set->soundShoot)) << maxBeams;
    }
}

TEST_F(QuopTest, GetFreeBeamTakesTheLowestIdleUsableBeam)
{
    auto& beams = core->beam;
    // Beams 0 to maxBeams can be used, capped at the last beam, and the lowest one whose bLive is
    // 0 is returned.
    core->maxBeams = -1;
    EXPECT_EQ(core->getFreeBeam(), nullptr);

    core->maxBeams = 1;
    EXPECT_EQ(core->getFreeBeam(), beams[0]);
    beams[0]->bLive = 1;
    EXPECT_EQ(core->getFreeBeam(), beams[1]);
    beams[1]->bLive = 1;
    EXPECT_EQ(core->getFreeBeam(), nullptr) << "beams 2 and 3 are not usable";

    core->maxBeams = 9;  // never past the last beam
    EXPECT_EQ(core->getFreeBeam(), beams[2]);
    beams[2]->bLive = 1;
    beams[3]->bLive = 1;
    EXPECT_EQ(core->getFreeBeam(), nullptr);

    beams[3].reset();
    beams[1]->bLive = 0;
    EXPECT_EQ(core->getFreeBeam(), beams[1]);
}

// The width, x and height expected once the beam's timer reaches timer.
struct BeamPoint {
    int timer;
    int width;
    double x;
    int height;
};

// Fires a beam from (100, 50) and moves it in equal frames, checking it
// whenever its timer reaches one of the points.
void expectBeamLife(int frameMs, const std::vector<BeamPoint>& points)
{
    auto q = quopType::Create();
    auto beam = BeamType::Create();
    // Fired at x 100, the beam starts 2 wide at x 99.
    beam->fire(100, 50, q);
    ASSERT_EQ(beam->x, 99.0);
    ASSERT_EQ(beam->width, 2);
    for (const BeamPoint& point : points) {
        while (beam->timer < point.timer) beam->move(frameMs, nullptr, nullptr);
        ASSERT_EQ(beam->timer, point.timer);
        EXPECT_EQ(beam->width, point.width) << frameMs << " ms frames, at " << point.timer;
        EXPECT_EQ(beam->x, point.x) << frameMs << " ms frames, at " << point.timer;
        EXPECT_EQ(beam->height, point.height) << frameMs << " ms frames, at " << point.timer;
        EXPECT_EQ(beam->y, 50.0);
    }
}

TEST_F(QuopTest, ABeamWidensAboutItsCentreLineAndGrowsByWholePixels)
{
    // Onto the centre line, then 2 pixels at a time; from 14 the full width keeps x.
    expectBeamLife(16, {{16, 0, 100.0, 10},
                        {80, 0, 100.0, 50},
                        {96, 2, 99.0, 60},
                        {192, 4, 98.0, 120},
                        {640, 12, 94.0, 400},
                        {656, 14, 93.0, 410},
                        {704, 15, 93.0, 440}});
    // The first width is odd, and a width of 12 jumps to 15: -3/2 moves 1 left.
    expectBeamLife(50, {{50, 2, 99.0, 33},
                        {100, 2, 99.0, 66},
                        {200, 4, 98.0, 132},
                        {600, 12, 94.0, 396},
                        {650, 12, 94.0, 429},
                        {700, 12, 94.0, 462},
                        {750, 15, 93.0, 495}});
    // Each frame's fraction of a pixel is lost.
    expectBeamLife(17, {{17, 0, 100.0, 11}, {34, 0, 100.0, 22}});
}

class BeamPushTest : public QuopTest {
protected:
    void SetUp() override
    {
        // Beam 0 is fired at (150, 100) and then set by hand to timer 700, so one move crosses
        // into burning. snd::envCountdown is zeroed so that a burning beam's reset of it shows.
        QuopTest::SetUp();
        quop = addQuop(100.0, 100.0);
        beam = core->beam[0];
        beam->fire(150, 100, quop);
        // As grown: 14 wide about x 150, at the end of its harmless time.
        beam->x = 143.0;
        beam->width = 14;
        beam->timer = 700;
        snd::envCountdown = 0;
    }
    // One move of the burning beam; the push each fighter got.
    std::vector<double> push(int frameMs)
    {
        // Player two may be absent, and its push is then reported as 0.
        std::vector<double> before{core->p->shake, core->p2 ? core->p2->shake : 0.0};
        beam->move(frameMs, core->p.get(), core->p2.get());
        // The push is read as the change in each fighter's shake.
        return {core->p->shake - before[0], core->p2 ? core->p2->shake - before[1] : 0.0};
    }

    std::shared_ptr<quopType> quop;
    std::shared_ptr<BeamType> beam;
};

// A burning beam pushes 0.15 per millisecond (single precision), and the push
// shakes the screen 6.67 times as much (single precision too).
const double shakeOf16ms = 0.1500000059604644775390625 * 16 * 6.6700000762939453125;

TEST_F(BeamPushTest, TheBeamCatchesAFighterAnywhereInItsColumn)
{
    playerType& p = *core->p;
    // Burning, the beam spans x 143 to 158.
    struct Case {
        double x, y;
        bool pushed;
    };
    // A fighter at any y is caught if it overlaps the column by even half a pixel; one that only
    // touches an edge is not.
    const Case cases[] = {
        {150.0, 480.0, true},
        {150.0, 0.0, true},
        {150.0, -200.0, true},
        {143.0 - p.width, 300.0, false},
        {143.0 - p.width + 0.5, 300.0, true},
        {158.0, 300.0, false},
        {157.5, 300.0, true},
    };
    for (const Case& c : cases) {
        // Rewinding to 700 for each case makes every move the beam's first burning frame.
        beam->timer = 700;
        beam->bLive = 1;
        p.x = c.x;
        p.y = c.y;
        const double y0 = p.y;
        const double got = push(16)[0];
        ASSERT_EQ(beam->x, 143.0);
        // Passing 700 widens the beam from 14 to its full 15 without moving x.
        ASSERT_EQ(beam->width, 15);
        if (c.pushed) {
            EXPECT_DOUBLE_EQ(got, shakeOf16ms) << c.x << "," << c.y;
            EXPECT_GT(p.y, y0) << c.x << "," << c.y;
        } else {
            EXPECT_EQ(got, 0.0) << c.x << "," << c.y;
            EXPECT_EQ(p.y, y0) << c.x << "," << c.y;
        }
    }
}

TEST_F(BeamPushTest, AGrowingBeamIsHarmless)
{
    core->p->x = 145.0;
    // From 600, a 16 ms move reaches 616 and an 84 ms move exactly 700. Both still count as
    // growing, so the beam burns only once the timer is past 700.
    beam->timer = 600;
    EXPECT_EQ(push(16)[0], 0.0);
    EXPECT_EQ(snd::envCountdown, 0);
    EXPECT_EQ(push(84)[0], 0.0) << "at exactly 700 still growing";
    EXPECT_GT(push(1)[0], 0.0);
}

TEST_F(BeamPushTest, TwoFightersAreBothPushedWithOneKeepAlive)
{
    core->p2 = playerType::create2();
    core->p->x = 145.0;
    core->p2->x = 148.0;
    core->p->anyBonus = 1;
    const auto got = push(16);
    EXPECT_DOUBLE_EQ(got[0], shakeOf16ms);
    EXPECT_DOUBLE_EQ(got[1], shakeOf16ms);
    EXPECT_EQ(core->p->anyBonus, 0) << "a beam costs the upgrades";
    // A burn sets envCountdown to its maximum, once, for both fighters.
    EXPECT_EQ(snd::envCountdown, snd::envCountdownMax);

    core->p2->bLive = 0;
    EXPECT_EQ(push(16)[1], 0.0) << "a dead fighter is not pushed";
}

TEST_F(BeamPushTest, InItsLastFrameABeamStillPushesButIsNotDrawn)
{
    core->p->x = 145.0;
    // From 1390, a 16 ms move ends the beam: it still pushes in that move and then clears bLive.
    // After that it neither pushes nor draws.
    beam->timer = 1390;
    EXPECT_GT(push(16)[0], 0.0);
    EXPECT_EQ(beam->bLive, 0);
    EXPECT_EQ(push(16)[0], 0.0);

    testbackend::RecordDrawCalls(true);
    testbackend::ClearDrawCalls();
    beam->draw(0, 0);
    EXPECT_TRUE(testbackend::DrawCalls().empty());
}

TEST_F(BeamPushTest, ABeamFadesInOverItsGrowth)
{
    testbackend::RecordDrawCalls(true);
    // Alpha is timer / 700 while growing and 1 from 700 on, and the rectangle is offset by the x
    // given to draw.
    for (int timer : {350, 699, 700}) {
        testbackend::ClearDrawCalls();
        beam->timer = timer;
        beam->height = 40;
        beam->draw(3, 0);
        ASSERT_EQ(testbackend::DrawCalls().size(), 1u);
        const auto& rect = testbackend::DrawCalls()[0];
        EXPECT_EQ(rect.kind, testbackend::DrawCall::Rect);
        EXPECT_EQ(rect.x, static_cast<float>(beam->x + 3));
        EXPECT_EQ(rect.h, 40.0f);
        EXPECT_EQ(rect.alpha, timer < 700 ? static_cast<float>(timer) / 700.0f : 1.0f) << timer;
    }
    testbackend::ClearDrawCalls();
    // A later fill must draw fully opaque, so draw restores the alpha it changed.
    FillRect(0, 0, 1, 1);
    EXPECT_EQ(testbackend::DrawCalls()[0].alpha, 1.0f) << "the alpha is set back";
}

// Through the real frame: the beams move before the aliens.
TEST_F(BeamPushTest, ABeamEndsInTheFrameAfterItsQuopIsKilled)
{
    playerType& p = *core->p;
    p.x = 145.0;
    // The shot kills the quop in the alien pass, but beams move first, so the beam has already
    // pushed in this frame.
    addShotOver(*quop);
    addQuop(20.0, 300.0);  // keeps the level from ending

    p.anyBonus = 1;
    gameHarness::runFrames(1, 16);
    EXPECT_EQ(quop->bLive, 0);
    EXPECT_EQ(beam->bLive, 1);
    EXPECT_EQ(p.anyBonus, 0) << "pushed before its quop died";

    p.anyBonus = 1;
    testbackend::RecordDrawCalls(true);
    testbackend::ClearDrawCalls();
    // In the next frame the beam still pushes once more, then ends and is not drawn.
    gameHarness::runFrames(1, 16);
    EXPECT_EQ(beam->bLive, 0);
    EXPECT_EQ(p.anyBonus, 0) << "still pushes in the frame it ends";
    for (const auto& call : testbackend::DrawCalls()) {
        EXPECT_FALSE(call.kind == testbackend::DrawCall::Rect && call.w == 15.0f) << "the ended beam is drawn";
    }

    p.anyBonus = 1;
    // By the third frame nothing pushes.
    gameHarness::runFrames(1, 16);
    EXPECT_EQ(p.anyBonus, 1);
}

}  // namespace
