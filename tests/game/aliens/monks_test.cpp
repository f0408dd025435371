/*
 * Tests the monk alien. The tests cover how it is created and how it sleeps at the start of a
 * wave. They also cover its sideways pull toward the centre line at x 150, its falling speed under
 * friction and gravity, and the swings that result. The rest covers its two one-handed shots, what
 * it fires when killed, and how a wave places monks. MonkTest adds helpers that pick monk shots
 * out of the shot pool by their set and count the sound channels that hold a sound. Most tests
 * call move directly with a chosen frame length, while the last runs the game loop to watch the
 * monks wake one after another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "aliens/alienFixture.h"
#include "aliens/alienKinds.h"
#include "aliens/monkType.h"

namespace {

class MonkTest : public AlienTest {
protected:
    std::shared_ptr<monkType> addMonk(double x, double y) { return addAlien<monkType>(*core, x, y); }

    // The monk shots in play, in pool order.
    std::vector<std::shared_ptr<shotType>> monkShots() const
    {
        std::vector<std::shared_ptr<shotType>> all;
        for (int i = 0; i < core->shotFirstEmpty; ++i) {
            const auto& s = core->shotArray[i];
            // Empty slots are skipped, and monk shots are told apart from others by sharing the
            // monk shot set.
            if (s && s->set == shotSet::getMonkShotSet()) all.push_back(s);
        }
        return all;
    }

    // The horizontal centre of a shot, used to compare where a shot left with the monk's centre.
    static double centreOf(const shotType& s) { return s.x + s.width / 2; }

    // How many general channels were given the sound.
    static int timesPlayed(const TSoundPtr& sound)
    {
        int n = 0;
        // Each non-empty channel whose backend state holds this sound counts once.
        for (const auto& channel : snd::channels) n += channel && testbackend::QueryChannel(channel).sound == sound;
        return n;
    }

    std::vector<std::shared_ptr<monkType>> monks() { return aliensOf<monkType>(*core); }
};

TEST_F(MonkTest, CreateLoadsBothShotsAndSetsTheFall)
{
    // The only scripted draw is the gun countdown. A new monk is awake and has both hands loaded,
    // bLeft and bRight.
    testbackend::ScriptRandomInts({4000});
    auto m = monkType::Create();
    EXPECT_EQ(m->lastFired, 4000);
    EXPECT_EQ(m->speed, 0.000199999994947575032711029052734375);
    EXPECT_EQ(m->xV, 0.0f);
    EXPECT_EQ(m->yV, 0.02799999900162220001220703125f);
    EXPECT_EQ(m->xA, 0.0f);
    EXPECT_EQ(m->yA, 9.999999974752427078783512115478515625E-7f);
    EXPECT_EQ(m->friction, 0.999970018863677978515625);
    EXPECT_EQ(m->bLeft, 1);
    EXPECT_EQ(m->bRight, 1);
    EXPECT_EQ(m->sleeptime, 0);
    ASSERT_TRUE(m->image);
    EXPECT_EQ(m->image, m->set->setImage);
    EXPECT_TRUE(gameHarness::drawsAsFile(m->image, "resources\\gfx\\monk.png")) << "both hands loaded";
    EXPECT_EQ(m->width, m->image->width);
}

TEST_F(MonkTest, AnAsleepMonkNeitherMovesNorCountsDownItsGun)
{
    auto m = addMonk(100.0, 100.0);
    m->sleeptime = 1500;
    m->lastFired = 5000;
    // 94 frames of 16 ms bring it to -4.
    for (int i = 0; i < 94; ++i) m->move(16);
    EXPECT_EQ(m->sleeptime, -4);
    EXPECT_EQ(m->x, 100.0);
    EXPECT_EQ(m->y, 100.0);
    EXPECT_EQ(m->lastFired, 5000);
    // The frame that took sleeptime below zero was still asleep; only this next one moves and
    // takes 16 off the gun countdown.
    m->move(16);
    EXPECT_EQ(m->lastFired, 4984);
    EXPECT_GT(m->y, 100.0);

    auto awake = addMonk(100.0, 100.0);
    // A monk with no sleep moves in its first frame by its starting fall speed times the frame,
    // because the step uses the velocity from before this frame's update.
    const double fall = awake->yV;
    awake->move(16);
    EXPECT_EQ(awake->y, 100.0 + fall * 16) << "sleeptime 0 moves at once";
}

TEST_F(MonkTest, ThePullPointsAtTheCentreLine)
{
    struct Case {
        double centre;
        float pull;
    };
    const float speed = static_cast<float>(enemySet::getMonkSet()->speed);
    // Half a pixel either side of 150 gives a pull of the set's speed toward the line, and exactly
    // on the line gives none. The pull over 20 ms becomes the new velocity, but x moves on the old
    // velocity of 0.
    for (const Case c : {Case{149.5, speed}, Case{150.0, 0.0f}, Case{150.5, -speed}}) {
        auto m = addMonk(0.0, 100.0);
        m->x = c.centre - m->width / 2;
        m->move(20);
        EXPECT_EQ(m->xA, c.pull) << c.centre;
        EXPECT_EQ(m->xV, c.pull * 20) << c.centre;
        EXPECT_EQ(m->x, c.centre - m->width / 2) << c.centre << ": moved on last frame's velocity";
    }
}

TEST_F(MonkTest, AMonkOnTheCentreLineFallsStraightDownAndSpeedsUpOnlyOnScreen)
{
    auto m = addMonk(0.0, -100.0);
    m->x = 150 - m->width / 2;
    const double x = m->x;
    // Friction acts per millisecond, so one 16 ms frame scales the speed by friction to the 16th
    // power.
    const double slowDown = std::pow(m->friction, 16);
    float want = m->yV;
    // While the bottom edge is above the window, friction alone is expected to slow the fall. The
    // fall acceleration is added only in frames where isOnScreen holds, and the expected value is
    // rounded to float at each step, as yV is.
    while (m->y + m->height < 0.0) {
        m->move(16);
        want = static_cast<float>(want * slowDown);
        if (m->isOnScreen()) want = static_cast<float>(want + static_cast<double>(m->yA) * 16);
        ASSERT_EQ(m->yV, want) << "at y " << m->y;
    }
    EXPECT_LT(m->yV, 0.028f) << "slowed by friction above the window";
    // On screen, speed balances where v * (1 - friction^16) = yA * 16, about 0.0333. Over 600
    // frames the speed must keep rising toward that value without reaching the bound below.
    for (int i = 0; i < 600; ++i) {
        const float before = m->yV;
        m->move(16);
        ASSERT_GT(m->yV, before) << "speeding up toward the balance of friction and fall";
    }
    EXPECT_EQ(m->x, x);
    EXPECT_LT(m->yV, 0.0334f);
}

TEST_F(MonkTest, TheHorizontalSpeedIsBoundInBothDirections)
{
    for (double side : {-1.0, 1.0}) {
        // The monk starts 100 px on the side opposite its push, so the pull adds to the speed.
        // 3.999 plus 0.0002 * 50 = 4.009 would pass 4, and the speed is held at 4 in either
        // direction.
        auto m = addMonk(150.0 - side * 100.0, 100.0);
        m->xV = static_cast<float>(side * 3.999);
        m->move(50);
        EXPECT_EQ(m->xV, static_cast<float>(side * 4.0)) << side;
    }
}

TEST_F(MonkTest, SwingsWidenAtSixtyFramesASecondAndNarrowOnlyWithShortFrames)
{
    struct Case {
        int frameMs;
        bool widens;
    };
    // Starting 60 px left of the line, the swings grow with 16 and 50 ms frames and shrink with 5
    // ms frames, so the result depends on the frame length.
    for (const Case c : {Case{16, true}, Case{50, true}, Case{5, false}}) {
        auto m = addMonk(0.0, 100.0);
        m->x = 90.0 - m->width / 2;
        // Removing the vertical motion leaves only the swing to measure.
        m->yA = 0.0f;
        m->yV = 0.0f;
        // The farthest reach of each swing, measured from the centre line.
        std::vector<double> reach{0.0};
        double lastOffset = 0.0;
        for (int t = 0; t < 30000; t += c.frameMs) {
            m->move(c.frameMs);
            const double offset = m->centreX() - 150.0;
            // A change of sign in the offset starts a new swing.
            if (offset * lastOffset < 0.0) reach.push_back(0.0);
            reach.back() = std::max(reach.back(), std::fabs(offset));
            lastOffset = offset;
        }
        // Frame by frame the reach wobbles, so compare the first three swings
        // with the last three complete ones; the starting point is not a swing.
        ASSERT_GE(reach.size(), 8u) << c.frameMs;
        const size_t n = reach.size();
        const double early = reach[1] + reach[2] + reach[3];
        // The last entry is the swing still under way when time ran out, so it is left out.
        const double late = reach[n - 2] + reach[n - 3] + reach[n - 4];
        EXPECT_EQ(late > early, c.widens) << c.frameMs << " ms: " << early / 3 << " to " << late / 3;
    }
}

TEST_F(MonkTest, ItsTwoShotsLeaveOneSideAtATimeAndThenTheGunIsEmpty)
{
    struct Case {
        double draw;
        int firstSide;  // -1 left, 1 right
    };
    // The scripted real picks the first hand: 0.7 fires left first, while 0.5 and 0.0 fire right
    // first.
    for (const Case c : {Case{0.7, -1}, Case{0.5, 1}, Case{0.0, 1}}) {
        core->shotFirstEmpty = 0;
        auto m = addMonk(100.0, 200.0);
        // The picture of the hand still loaded: monk01 the right, monk10 the left.
        const char* oneLeft = c.firstSide < 0 ? "resources\\gfx\\monk01.png" : "resources\\gfx\\monk10.png";
        testbackend::ScriptRandomReals({c.draw});
        const int playedBefore = timesPlayed(m->set->soundShoot);

        for (int gun = 1; gun <= 3; ++gun) {
            SCOPED_TRACE(testing::Message() << "draw " << c.draw << ", gun " << gun);
            const double centre = m->centreX();
            const double bottom = m->y + m->height;
            // Forcing the countdown to 0 makes every move fire, so the third move finds both hands
            // spent.
            m->lastFired = 0;
            m->move(16);

            const auto shots = monkShots();
            if (gun == 3) {
                EXPECT_EQ(shots.size(), 2u);
                EXPECT_EQ(timesPlayed(m->set->soundShoot), playedBefore + 2) << "silent";
                continue;
            }
            ASSERT_EQ(shots.size(), static_cast<size_t>(gun));
            EXPECT_EQ(timesPlayed(m->set->soundShoot), playedBefore + gun);
            const int side = gun == 1 ? c.firstSide : -c.firstSide;
            const shotType& shot = *shots.back();
            // Each shot leaves a quarter of the monk's width to the side of its centre, taken
            // before the move, and 12 px above its bottom.
            EXPECT_EQ(centreOf(shot), centre + side * (m->width / 4)) << "from where it stood";
            EXPECT_EQ(shot.y, bottom - 12);
            EXPECT_GT(shot.speed, 0.0);
            // After the first shot only the hand on the other side stays loaded; after the second,
            // neither does.
            EXPECT_EQ(m->bLeft, gun == 1 && side > 0 ? 1 : 0);
            EXPECT_EQ(m->bRight, gun == 1 && side < 0 ? 1 : 0);
            EXPECT_TRUE(gameHarness::drawsAsFile(m->image, gun == 1 ? oneLeft : "resources\\gfx\\monk00.png"));
        }
        EXPECT_EQ(m->width, m->set->setImage->width) << "the size stays that of the full picture";
    }
}

TEST_F(MonkTest, AKilledMonkFiresWhatItHasLeftAtAnyFrameRate)
{
    struct Case {
        int fired;  // shots fired before the kill: 0, 1 (left) or 2
        int alertLevel;
        size_t wantShots;
        int wantGroups;
    };
    // The cases have both hands loaded, the left spent, or both spent at alert level 0, and then
    // both loaded at levels 2 and 3. At those levels the burst is dropped but the shots are not.
    const Case cases[] = {{0, 0, 2, 1}, {1, 0, 1, 1}, {2, 0, 0, 1}, {0, 2, 2, 0}, {0, 3, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fired << " fired, alert level " << c.alertLevel);
        core->shotFirstEmpty = 0;
        core->ptFirstEmpty = 0;
        core->fpsAlertLevel = c.alertLevel;
        auto m = addMonk(100.0, -20.0);  // partly above the window
        // Clearing bLeft stands for the left hand having fired, so only the right shot remains.
        if (c.fired >= 1) m->bLeft = 0;
        if (c.fired >= 2) m->bRight = 0;
        addShotOver(*m);
        // The kill comes after this frame's step, so the shots leave from the position one 16 ms
        // step on.
        const double centre = m->centreX() + m->xV * 16;
        const double bottom = m->y + m->yV * 16 + m->height;
        m->move(16);

        ASSERT_EQ(m->bLive, 0);
        const auto shots = monkShots();
        ASSERT_EQ(shots.size(), c.wantShots);
        if (c.wantShots == 2) {
            // With both hands loaded, the left shot enters the pool first.
            EXPECT_EQ(centreOf(*shots[0]), centre - m->width / 4) << "left first";
            EXPECT_EQ(centreOf(*shots[1]), centre + m->width / 4);
        } else if (c.wantShots == 1) {
            EXPECT_EQ(centreOf(*shots[0]), centre + m->width / 4);
        }
        for (const auto& s : shots) EXPECT_EQ(s->y, bottom - 12);
        EXPECT_EQ(core->ptFirstEmpty, c.wantGroups);
        EXPECT_EQ(timesPlayed(m->set->soundShoot), 0) << "the dying shots make no firing sound";
    }
}

TEST_F(MonkTest, AnAsleepMonkCanBeShot)
{
    auto m = addMonk(100.0, 200.0);
    // Sleep stops movement and the gun but not collisions.
    m->sleeptime = 1500;
    addShotOver(*m);
    m->move(16);
    EXPECT_EQ(m->bLive, 0);
    EXPECT_EQ(core->p->kills, 1);
}

TEST_F(MonkTest, TheWaveWakesOneMonkEvery1500msAboveFourColumns)
{
    core->level = 4;  // 3 monks
    // Each monk draws its gun countdown, then its column.
    testbackend::ScriptRandomInts({0, 1, 0, 4, 0, 2});
    core->makeMonkWave();
    const auto all = monks();
    ASSERT_EQ(all.size(), 3u);
    // Column draws 1, 4 and 2 give 60, 240 and 120, so each draw is multiplied by 60.
    const int columns[] = {60, 240, 120};
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->x, columns[i] - all[i]->width / 2) << i;
        EXPECT_EQ(all[i]->y, -50.0) << i;
        // Monk i sleeps 1500 ms times i, so the first is awake at once.
        EXPECT_EQ(all[i]->sleeptime, 1500 * static_cast<int>(i)) << i;
        EXPECT_EQ(all[i]->bLive, 1) << i;
    }

    struct Size {
        int level, count;
    };
    // The wave grows with the level in steps, and these pairs pin down where each step falls.
    for (const Size s : {Size{6, 4}, Size{8, 4}, Size{9, 5}, Size{13, 5}, Size{14, 6}, Size{25, 8}, Size{29, 9}}) {
        core->alienList->Clear();
        core->level = s.level;
        core->makeMonkWave();
        EXPECT_EQ(static_cast<int>(monks().size()), s.count) << s.level;
    }
}

TEST_F(MonkTest, InTheRunningGameTheMonksOfLevelFourWakeOneAfterAnother)
{
    core->level = 3;
    gameHarness::runFrames(1, 16);  // no live alien: level 4 begins
    ASSERT_EQ(core->level, 4);
    const auto all = monks();
    ASSERT_EQ(all.size(), 3u);

    gameHarness::runFrames(94, 16);
    EXPECT_GT(all[0]->y, -50.0);
    EXPECT_EQ(all[1]->y, -50.0) << "the frame that ends its 1500 ms still sleeps";
    gameHarness::runFrames(1, 16);
    EXPECT_GT(all[1]->y, -50.0);
    EXPECT_EQ(all[2]->y, -50.0);
    // The third monk has lost 16 ms in each of 95 frames, so the frame that made the wave did not
    // count down.
    EXPECT_EQ(all[2]->sleeptime, 3000 - 95 * 16);
}

}  // namespace
