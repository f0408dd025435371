/*
 * Tests the fighter's automatic play in aiMove. Each frame it is pulled toward the lowest alien's
 * centre, pushed away by live beams and falling enemy shots weighted by their nearness, stopped at
 * the walls, and it fires when its gun is ready. The fixture turns the AI on and keeps the gun
 * unready, so steering tests see no shots of their own. steer places the fighter's centre, sets
 * the lowest alien centre, runs one 20 ms aiMove and reports the way it went. clearThreats must
 * run between cases so beams and shots left by earlier cases add no weight.
 */
#include <gtest/gtest.h>

#include <memory>

#include "aliens/quopType.h"
#include "fighter/fighterFixture.h"
#include "fighter/playerType.h"
#include "play/specialType.h"
#include "shots/shotType.h"

namespace {

// Which way the fighter went: -1 left, 0 stayed, 1 right.
int sideOf(double before, double after)
{
    // The two comparisons are 0 or 1, so their difference is -1, 0 or 1.
    return (after > before) - (after < before);
}

class AutoPlayerTest : public fighterFixture::FighterTest {
protected:
    void SetUp() override
    {
        FighterTest::SetUp();
        fighter->bAI = 1;
        // Firing is tested on its own.
        fighter->lastFired = 1000;
    }

    // One frame of steering with the fighter's centre at centre; the lowest
    // alien level with it unless given.
    int steer(double centre) { return steer(centre, static_cast<int>(centre)); }
    int steer(double centre, int lowest)
    {
        // x is the left edge; the fighter is 30 wide, so centre 200 puts x at 185.
        fighter->x = centre - fighter->width / 2;
        core->lowestEnemyCentreX = lowest;
        const double before = fighter->x;
        fighter->aiMove(20);
        return sideOf(before, fighter->x);
    }

    // Returns the beam so a caller can change it further, as the dead-beam case does.
    BeamType& fireBeam(int slot, double x, int timer, int width = BeamType::width2)
    {
        BeamType& beam = *core->beam[slot];
        beam.bLive = 1;
        beam.x = x;
        beam.width = width;
        beam.timer = timer;
        return beam;
    }

    // Falling at 0.25 px/ms unless given: 4 ms a pixel.
    static std::shared_ptr<shotType> addShot(std::shared_ptr<shotType> shot, double x, double y, double speed)
    {
        shot = fighterFixture::placeShot(shot, x, y);
        shot->speed = speed;
        return shot;
    }
    static std::shared_ptr<shotType> addEnemyShot(double x, double y, double speed = 0.25)
    {
        // A monk shot stands for a falling enemy shot.
        return addShot(monkShotType::Create(0.0, 0.0, 1.0), x, y, speed);
    }

    void clearThreats()
    {
        for (auto& beam : core->beam) beam->bLive = 0;
        // Only slots below shotFirstEmpty are in use; they are killed, but shotFirstEmpty is left
        // as it is.
        for (int i = 0; i < core->shotFirstEmpty; ++i) core->shotArray[i]->bLive = 0;
    }
};

TEST_F(AutoPlayerTest, PulledTowardTheLowestAlienUntilWithinFivePixels)
{
    struct pullCase {
        double centre;
        int lowest;
        int side;
    };
    // Within 5 px of the alien's centre, inclusive, it stays; 5.5 px off, it moves.
    const pullCase cases[] = {{200.0, 190, -1}, {100.0, 150, 1}, {155.0, 150, 0}, {145.0, 150, 0},
                              {155.5, 150, -1}, {144.5, 150, 1}, {150.0, 150, 0}};
    for (const pullCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "centre " << c.centre << ", lowest " << c.lowest);
        EXPECT_EQ(steer(c.centre, c.lowest), c.side);
    }
    steer(200.0, 190);
    // One 20 ms frame moves the full speed * 20 from x 185, with no easing near the target.
    EXPECT_EQ(fighter->x, 185.0 - fighter->speed * 20) << "always at full speed";
}

TEST_F(AutoPlayerTest, WithNothingAroundItSettlesInTheMiddleWhateverTheKeys)
{
    core->alienList->Clear();
    // The alien is off the field, yet lowestEnemyCentreX still becomes its centre, 150.
    gameHarness::addStillAlien(145.0, -100.0);  // centre 150, never in play
    struct driftCase {
        double startX;
        double settledCentre;
    };
    for (const driftCase& c : {driftCase{0.0, 147.0}, driftCase{270.0, 153.0}}) {
        SCOPED_TRACE(c.startX);
        fighter->x = c.startX;
        // Holding both keys for 60 frames of 20 ms: from either side it stops within 5 px of 150,
        // at 147 from the left and at 153 from the right.
        gameHarness::runFramesHolding({KEY_LEFT, KEY_RIGHT}, 60, 20);
        EXPECT_NEAR(fighter->centreX(), c.settledCentre, 1e-4);
        const double settled = fighter->x;
        // Pressing a key after settling moves nothing, since the AI does not read the keys.
        testbackend::PressKey(c.startX == 0.0 ? KEY_LEFT : KEY_RIGHT);
        gameHarness::runFrames(10, 20);
        EXPECT_EQ(fighter->x, settled) << "the keys are not read";
    }
    EXPECT_EQ(core->lowestEnemyCentreX, 150);
}

TEST_F(AutoPlayerTest, BeamsPushItAwayByTheirSignedDistance)
{
    // The beam is 15 wide, its centre 7 right of its x.
    struct beamCase {
        const char* what;
        double centre;
        double beamX;
        int timer;
        int side;
        int width = BeamType::width2;
    };
    const beamCase cases[] = {
        {"level, left half: leans to the middle", 100.0, 93.0, 800, 1},
        {"level, right half", 200.0, 193.0, 800, 1},
        {"10 right, right half", 200.0, 203.0, 800, -1},
        {"10 right, left half", 100.0, 103.0, 800, -1},
        {"near the left wall: under it, not into the wall", 15.0, 10.0, 800, 1},
        {"near the right wall: under it, not into the wall", 285.0, 270.0, 800, -1},
        {"just in reach on the right", 115.0, 149.5, 800, -1},
        {"out of reach on the right", 115.0, 150.0, 800, 0},
        {"just in reach on the left", 115.0, 65.5, 800, 1},
        {"out of reach on the left", 115.0, 65.0, 800, 0},
        {"just fired: no weight yet", 100.0, 93.0, 0, 0},
        {"a growing beam reaches as far as a grown one", 115.0, 65.5, 350, 1, 3},
    };
    for (const beamCase& c : cases) {
        SCOPED_TRACE(c.what);
        clearThreats();
        fireBeam(2, c.beamX, c.timer, c.width);
        EXPECT_EQ(steer(c.centre), c.side);
    }
    clearThreats();
    // Slot 2 is still dead from clearThreats, and slot 0 is made live only to be killed.
    fireBeam(0, 93.0, 800).bLive = 0;
    EXPECT_EQ(steer(100.0), 0) << "a dead beam is no threat";
}

TEST_F(AutoPlayerTest, AGrowingBeamWeighsItsShareOfTheGrowingTimeOverItsDistance)
{
    // Each beam is set against the alien pull of 0.01 from the other side, so
    // the timer at which the beam wins tells its weight over its distance.
    struct growCase {
        const char* what;
        double centre, beamX;
        int lowest;
        int timer;
        int side;
    };
    // The crossovers fit a weight of timer / 700 over the distance: at distance 25 it meets the
    // pull at 0.01 * 25 * 700 = 175, and at 22 at 154, between 150 and 160.
    const growCase cases[] = {
        {"level, left half, distance 25", 100.0, 93.0, 0, 100, -1},
        {"level, left half: 0.25 / 25 cancels the pull", 100.0, 93.0, 0, 175, 0},
        {"level, left half", 100.0, 93.0, 0, 200, 1},
        {"level, left half, grown", 100.0, 93.0, 0, 700, 1},
        {"level, right half, distance 22", 200.0, 193.0, 0, 150, -1},
        {"level, right half", 200.0, 193.0, 0, 160, 1},
        {"10 right, right half, distance -19", 200.0, 203.0, 300, 125, 1},
        {"10 right, right half", 200.0, 203.0, 300, 140, -1},
        {"10 right, left half, distance -22", 100.0, 103.0, 300, 150, 1},
        {"10 right, left half", 100.0, 103.0, 300, 160, -1},
    };
    for (const growCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites slot 1, so no clearing is needed between cases.
        fireBeam(1, c.beamX, c.timer);
        EXPECT_EQ(steer(c.centre, c.lowest), c.side);
    }
}

TEST_F(AutoPlayerTest, FallingEnemyShotsPushItAwayUntilTheyAreTooFarOff)
{
    // The fighter spans x 100 to 130, y 400 to 430, centre 115; shots are 4 x 4
    // at 0.25 px/ms, so each px of height is 4 ms.
    struct shotCase {
        const char* what;
        double x, y, speed;
        int side;
    };
    // A shot counts while it is under 400 ms from the fighter's top: its bottom at 375 is 25 px,
    // or 100 ms, away. Sideways it counts while the gap to the fighter's nearer edge is under 30
    // px; for example 66.5 + 4 = 70.5 leaves a gap of 29.5.
    const shotCase cases[] = {
        {"100 ms away, left of the centre", 105.0, 371.0, 0.25, 1},
        {"399 ms away", 105.0, 296.25, 0.25, 1},
        {"400 ms away", 105.0, 296.0, 0.25, 0},
        {"bottom already past the fighter's top", 105.0, 410.0, 0.25, 1},
        {"top level with the fighter's bottom", 105.0, 430.0, 0.25, 0},
        {"rising", 105.0, 371.0, -0.25, 0},
        {"standing", 105.0, 371.0, 0.0, 0},
        {"just near enough on the left", 66.5, 371.0, 0.25, 1},
        {"30 px off on the left", 66.0, 371.0, 0.25, 0},
        {"just near enough on the right", 159.5, 371.0, 0.25, -1},
        {"30 px off on the right", 160.0, 371.0, 0.25, 0},
    };
    for (const shotCase& c : cases) {
        SCOPED_TRACE(c.what);
        clearThreats();
        addEnemyShot(c.x, c.y, c.speed);
        EXPECT_EQ(steer(115.0), c.side);
    }

    clearThreats();
    // The fighter's own shot adds no weight, even when falling.
    addShot(pShotType::createNorm(0.0, 0.0, 1.0, 0), 105.0, 371.0, 0.25);
    EXPECT_EQ(steer(115.0), 0) << "a fighter's own shot";
    clearThreats();
    addEnemyShot(105.0, 371.0)->bLive = 0;
    EXPECT_EQ(steer(115.0), 0) << "a dead shot";
}

TEST_F(AutoPlayerTest, TheSoonerShotOutweighsTheLater)
{
    // Equally far left and right of the centre 115.
    addEnemyShot(93.0, 395.0);   // 4 ms away on the left
    addEnemyShot(133.0, 356.0);  // 160 ms away on the right
    // The sooner shot on the left outweighs the later one, so the fighter goes right.
    EXPECT_EQ(steer(115.0), 1);
    clearThreats();
    addEnemyShot(93.0, 356.0);
    addEnemyShot(133.0, 395.0);
    EXPECT_EQ(steer(115.0), -1);
    clearThreats();
    addEnemyShot(93.0, 410.0);   // already level: counts as 1 ms
    addEnemyShot(133.0, 395.5);  // 2 ms away
    EXPECT_EQ(steer(115.0), 1);
}

TEST_F(AutoPlayerTest, TheSumIsRoundedToSinglePrecisionAfterEachTerm)
{
    // The pull of 0.01 toward an alien far right, then 400/187 over 34 from a
    // shot on the left and 400/211 over -26 from one on the right. Rounded
    // after each term the sum is exactly 0; worked out exactly it is 1.9e-9.
    addEnemyShot(79.0, 349.2);   // centre 81: 34 left of the fighter's; 187 ms away
    addEnemyShot(139.0, 343.2);  // centre 141: 26 right; 211 ms away
    EXPECT_EQ(steer(115.0, 200), 0) << "a sum of exactly 0 leaves it where it is";
}

TEST_F(AutoPlayerTest, TheWallsStopIt)
{
    // x is held between 0 and 270, the 300 px field less the fighter's 30 px width.
    EXPECT_EQ(steer(15.0, 0), 0) << "at x 0 pulled left";
    EXPECT_EQ(fighter->x, 0.0);
    // Starting 1 px from a wall, the step is cut short at the wall instead of being skipped.
    steer(16.0, 0);
    EXPECT_EQ(fighter->x, 0.0);
    EXPECT_EQ(steer(285.0, 300), 0) << "at the right edge pulled right";
    EXPECT_EQ(fighter->x, 270.0);
    steer(284.0, 300);
    EXPECT_EQ(fighter->x, 270.0);
}

TEST_F(AutoPlayerTest, FiresWhenTheGunIsReadyExceptInASpecialStage)
{
    // A lastFired of 0 means ready; firing adds one shot and resets lastFired to ROF.
    fighter->lastFired = 0;
    steer(115.0);
    EXPECT_EQ(core->shotFirstEmpty, 1);
    EXPECT_EQ(fighter->lastFired, fighter->ROF);

    fighter->lastFired = 1;
    steer(115.0);
    EXPECT_EQ(core->shotFirstEmpty, 1) << "not ready";

    // A special stage fires nothing, yet falling heart shots still push the fighter away.
    core->special = specialType::Create(1);
    fighter->lastFired = 0;
    steer(115.0);
    EXPECT_EQ(core->shotFirstEmpty, 1) << "hearts are only dodged";
    addShot(shotType::createHeart(0.0, 0.0, 1.0), 105.0, 371.0, 0.25);
    EXPECT_EQ(steer(115.0), 1) << "away from a falling heart";
}

TEST_F(AutoPlayerTest, KeepsTheCannonWarmingLikeTheFireKey)
{
    fighter->bCannon = 1;
    fighter->cannonTime = playerType::cannonTimeBoost;
    fighter->lastFired = 0;
    // The lowest alien is level with the fighter, so no steering pull interferes.
    core->lowestEnemyCentreX = static_cast<int>(fighter->centreX());
    // With the cannon fitted, one 20 ms move warms it by 20 instead of firing a shot.
    fighter->move(20);
    EXPECT_EQ(fighter->cannonWarmth, 20.0f);
    EXPECT_EQ(core->shotFirstEmpty, 0) << "no shot with the cannon fitted";
}

}  // namespace
