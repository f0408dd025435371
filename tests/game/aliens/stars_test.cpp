/*
 * Tests the star alien: its rest-and-jump motion, how each jump aims and slides to a stop under
 * friction, how its rests shorten, and its gun that never fires. It also checks how a star wave is
 * laid out and scaled by level. StarTest's jumpNext fills the current rest so the next move jumps,
 * and scripts the column that jump draws. The last test runs one whole frame to see which newly
 * made stars jump at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "aliens/alienFixture.h"
#include "aliens/alienKinds.h"
#include "aliens/starType.h"

namespace {

class StarTest : public AlienTest {
protected:
    std::shared_ptr<starType> addStar(double x, double y) { return addAlien<starType>(*core, x, y); }

    // Makes the star jump in its next frame, toward the column drawn.
    static void jumpNext(starType& s, int drawnColumn)
    {
        s.stillTime = s.maxStillTime;
        testbackend::ScriptRandomInts({drawnColumn});
    }

    std::vector<std::shared_ptr<starType>> stars() { return aliensOf<starType>(*core); }
};

TEST_F(StarTest, CreateStartsAtRestPartWayThroughItsFirstRest)
{
    for (int drawn : {1, 200}) {
        // Create draws the gun countdown first, then how much of the first rest is already spent.
        testbackend::ScriptRandomInts({6000, drawn});
        auto s = starType::Create();
        EXPECT_EQ(s->lastFired, 6000) << "the gun countdown is drawn first";
        EXPECT_EQ(s->stillTime, drawn);
        EXPECT_EQ(s->maxStillTime, 200);
        EXPECT_EQ(s->maxJumpDist, 300);
        EXPECT_EQ(s->xV, 0.0f);
        EXPECT_EQ(s->yV, 0.0f);
        EXPECT_EQ(s->friction, 0.99500000476837158203125f);
        EXPECT_EQ(s->bLive, 1);
        EXPECT_EQ(s->image, s->set->setImage);
    }
}

TEST_F(StarTest, AJumpAimsAtAPointAJumpLengthBelow)
{
    struct Case {
        const char* what;
        double x, y;
        int drawn;
        int tx, ty;  // the target point
    };
    // The target x is the drawn column limited to 150 px from the star's x truncated toward zero,
    // and the target lies about one 300 px jump away. For example, 80 across gives the root of
    // 300² - 80² = 289.1, and with y 0 that gives 289.
    const Case cases[] = {
        {"limited to half a jump right", 10.0, 0.0, 200, 160, 259},
        {"limited to half a jump left", 290.0, 0.0, 50, 140, 259},
        {"within reach", 100.0, 0.0, 180, 180, 289},
        {"straight down", 100.0, 20.0, 100, 100, 320},
        {"fractions truncated", 10.5, 0.7, 300, 160, 260},
        {"truncated toward zero left of the window", -160.5, 0.0, 0, -10, 259},
    };
    for (const Case& c : cases) {
        auto s = addStar(c.x, c.y);
        jumpNext(*s, c.drawn);
        s->move(16);
        EXPECT_EQ(s->stillTime, 0) << c.what;
        EXPECT_EQ(s->x, c.x) << c.what << ": a star at rest does not move in the frame it jumps";
        // The velocity is the distance to the target over 300, scaled by 10 / 18.
        EXPECT_EQ(s->xV, static_cast<float>((c.tx - c.x) / 300 * 10.0 / 18.0)) << c.what;
        EXPECT_EQ(s->yV, static_cast<float>((c.ty - c.y) / 300 * 10.0 / 18.0)) << c.what;
    }
}

TEST_F(StarTest, AJumpSlidesAboutAThirdOfTheWayAndThenTheRestIsCounted)
{
    auto s = addStar(100.0, 0.0);
    jumpNext(*s, 100);
    s->move(16);
    // Straight down, 300 / 300 * 10 / 18 gives about 0.5556 px per ms.
    ASSERT_NEAR(s->yV, 0.5556, 1e-4);

    int frames = 0;
    while (s->yV != 0.0f && frames < 1000) {
        s->move(16);
        ++frames;
        // stillTime starts counting only in the frame where the velocity reaches zero.
        EXPECT_EQ(s->stillTime, s->yV == 0.0f ? 1 : 0) << "frame " << frames;
    }
    EXPECT_EQ(s->x, 100.0);
    EXPECT_GE(s->y, 90.0);
    EXPECT_LE(s->y, 105.0);
    EXPECT_NEAR(frames * 16, 800, 50);
}

TEST_F(StarTest, FrictionActsBeforeTheStepAndEachSlowComponentStopsOnItsOwn)
{
    auto s = addStar(100.0, 100.0);
    s->stillTime = 0;
    s->xV = 0.0105f;  // below 0.01 after one 16 ms frame
    s->yV = 0.3f;
    s->move(16);
    // Friction acts per millisecond with the single-precision 0.995, so 16 ms scales the speed by
    // 0.995 to the 16th power.
    const double slowDown = std::pow(static_cast<double>(0.995f), 16);
    // xV fell below 0.01 and was zeroed, but only after x took its step, while yV, well above,
    // just slows.
    EXPECT_EQ(s->xV, 0.0f);
    EXPECT_EQ(s->yV, static_cast<float>(0.3f * slowDown));
    EXPECT_EQ(s->x, 100.0 + static_cast<float>(0.0105f * slowDown) * 16.0) << "moved before it was stopped";
    EXPECT_EQ(s->y, 100.0 + static_cast<double>(s->yV) * 16);
    EXPECT_EQ(s->stillTime, 0) << "still moving down";
}

TEST_F(StarTest, RestsShortenByTheSinglePrecisionFactorDownToZero)
{
    // Each jump shortens the limit by a truncated product, so small limits drop by one at a time
    // and 0 stays 0.
    const std::vector<int> want{179, 161, 144, 129, 116, 104, 93, 83, 74, 66, 59, 53, 47, 42, 37, 33, 29, 26,
                                23,  20,  17,  15,  13,  11,  9,  8,  7,  6,  5,  4,  3,  2,  1,  0,  0};
    auto s = addStar(100.0, 0.0);
    std::vector<int> limits;
    for (size_t i = 0; i < want.size(); ++i) {
        jumpNext(*s, 100);
        s->move(16);
        limits.push_back(s->maxStillTime);
        // Stopping the slide and resetting y makes every jump start from the same place.
        s->xV = s->yV = 0.0f;
        s->y = 0.0;
    }
    EXPECT_EQ(limits, want);

    // At 0 it jumps in its first frame at rest.
    s->stillTime = 0;
    testbackend::ScriptRandomInts({100});
    s->move(16);
    EXPECT_GT(s->yV, 0.0f);
}

TEST_F(StarTest, AStarsGunRunsOutSilentlyAndFiresNothing)
{
    auto s = addStar(100.0, 100.0);
    // A countdown of 0 runs out in this move, and it restarts at 6000 with no shot added.
    s->lastFired = 0;
    const int shotsBefore = core->shotFirstEmpty;
    testbackend::ClearDebugLog();
    s->move(17);
    EXPECT_EQ(s->lastFired, 6000);
    EXPECT_EQ(core->shotFirstEmpty, shotsBefore);
    EXPECT_TRUE(testbackend::DebugLog().empty()) << "not even an attempt at a sound";
}

TEST_F(StarTest, AStarIsShotDownAtRestOrMoving)
{
    // The shot hits both at rest and mid-jump, and the kills add up over the two cases, hence 1
    // and then 2.
    for (float yV : {0.0f, 0.4f}) {
        auto s = addStar(100.0, 100.0);
        s->stillTime = 0;
        s->yV = yV;
        auto shot = addShotOver(*s);
        s->move(16);
        EXPECT_EQ(s->bLive, 0) << yV;
        EXPECT_EQ(shot->bLive, 0) << yV;
        EXPECT_EQ(core->p->kills, yV == 0.0f ? 1 : 2);
        // The spent shot is cleared from the pool before the next case.
        core->shotFirstEmpty = 0;
    }
}

TEST_F(StarTest, TheWaveStandsInRowsOfFourWithTheLastStarsHigher)
{
    core->level = 26;  // 10 stars, rests scaled by 0.3
    core->makeStarWave();
    const auto all = stars();
    ASSERT_EQ(all.size(), 10u);
    const int w = all[0]->width;
    struct Place {
        int column;
        double y;
    };
    // Columns are 60 px apart, and rows of four rise 60 px at a time from -60. Stars 0 to 2 are
    // lifted to -310, while star 3 stays in the first row.
    const Place want[] = {{1, -310.0}, {2, -310.0}, {3, -310.0}, {4, -60.0},  {1, -120.0},
                          {2, -120.0}, {3, -120.0}, {4, -120.0}, {1, -180.0}, {2, -180.0}};
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->x, want[i].column * 60 - w / 2) << i;
        EXPECT_EQ(all[i]->y, want[i].y) << i;
        EXPECT_EQ(all[i]->maxStillTime, 60) << i;
    }
}

TEST_F(StarTest, TheWaveScalesTheRestLimitButNotTheFirstRest)
{
    struct Case {
        int level;
        int count;
        int maxStillTime;
    };
    // The rest limit is 200 at level 9, 100 at levels 13 and 14, and 60 from 15. The first rest
    // keeps the drawn 150 even above the limit.
    for (const Case c : {Case{9, 7, 200}, Case{13, 7, 100}, Case{14, 7, 100}, Case{15, 8, 60}, Case{23, 9, 60}}) {
        core->alienList->Clear();
        core->level = c.level;
        testbackend::ScriptRandomInts({0, 150});
        core->makeStarWave();
        const auto all = stars();
        ASSERT_EQ(static_cast<int>(all.size()), c.count) << c.level;
        EXPECT_EQ(all[0]->stillTime, 150) << c.level;
        for (const auto& s : all) EXPECT_EQ(s->maxStillTime, c.maxStillTime) << c.level;
    }
}

TEST_F(StarTest, InTheRunningGameStarsPastTheirHalvedRestJumpAtOnce)
{
    // Level 11 halves the rest limit to 100: first rests of 100 and 101 are over.
    gameHarness::holdWave();
    core->alienList->Clear();
    core->level = 11;
    std::vector<int> draws;
    for (int first : {99, 100, 101, 1, 200, 50, 99}) {
        draws.push_back(0);  // gun countdown
        draws.push_back(first);
    }
    testbackend::ScriptRandomInts(draws);
    core->makeStarWave();
    // Three draws of 150 are the columns for the three stars that jump.
    testbackend::ScriptRandomInts({150, 150, 150});
    gameHarness::runFrames(1, 16);

    std::string jumped;
    for (const auto& s : stars()) jumped += s->yV > 0.0f ? 'J' : '.';
    // In this frame a first rest of 99 waits while 100 jumps, so the rest is compared before this
    // frame's time is added to it.
    EXPECT_EQ(jumped, ".JJ.J..");
}

}  // namespace
