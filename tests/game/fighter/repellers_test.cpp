/*
 * Tests the repellers. Each moveSpikes call adds a fixed step to the xSpeed of every live enemy
 * shot with some part inside the window, away from the fighter's centre, and nothing when centres
 * line up. The nudge ignores frame time, builds up over frames, and the nudges of two fighters
 * add.
 */
#include <gtest/gtest.h>

#include <memory>

#include "fighter/fighterFixture.h"
#include "fighter/playerType.h"
#include "shots/shotType.h"

namespace {

const double step = static_cast<double>(0.0004f);

using fighterFixture::addEnemyShot;
using fighterFixture::placeShot;

// The fighter's centre is at 115.
class RepellerTest : public fighterFixture::FighterTest {
protected:
    void SetUp() override
    {
        FighterTest::SetUp();
        fighter->bSpike = 1;
    }
};

TEST_F(RepellerTest, EnemyShotsArePushedAwayFromTheFightersCentre)
{
    struct nudgeCase {
        const char* what;
        std::shared_ptr<shotType> shot;
        double xSpeed;
    };
    auto dead = addEnemyShot(200.0, 100.0);
    dead->bLive = 0;
    // Shot centres are x + 2: 115.5 is right of the centre 115, 114.5 left, 115 level. At y -3.9
    // the bottom is just inside the window; at -4 nothing is.
    const nudgeCase cases[] = {
        {"right of the centre", addEnemyShot(113.5, 100.0), step},
        {"left of the centre", addEnemyShot(112.5, 100.0), -step},
        {"centred exactly", addEnemyShot(113.0, 100.0), 0.0},
        {"far off, just inside the window's top", addEnemyShot(290.0, -3.9), step},
        {"wholly above the window", addEnemyShot(0.0, -4.0), 0.0},
        {"a heart", placeShot(shotType::createHeart(0.0, 0.0, 1.0), 0.0, 450.0), -step},
        {"the fighter's own shot", placeShot(pShotType::createNorm(0.0, 0.0, 1.0, 0), 200.0, 100.0), 0.0},
        {"a dead shot", dead, 0.0},
    };
    // The frame time plays no part.
    fighter->moveSpikes(50);
    // Two calls nudge twice by the same step despite frame times of 50 and 1.
    fighter->moveSpikes(1);
    for (const nudgeCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.shot->xSpeed, 2 * c.xSpeed);
    }
}

TEST_F(RepellerTest, TheFightersMoveNudgesEveryFrameAndTheShotDrifts)
{
    auto shot = addEnemyShot(200.0, 50.0);
    shot->speed = 0.0;
    gameHarness::runFrames(3, 20);
    EXPECT_EQ(shot->xSpeed, step + step + step);
    // Each frame's nudge comes before the shot moves, so it drifts 1, 2 then 3 steps times 20 ms.
    EXPECT_DOUBLE_EQ(shot->x, 200.0 + (1 + 2 + 3) * step * 20) << "moved by its growing xSpeed";

    fighter->bSpike = 0;
    gameHarness::runFrames(1, 20);
    EXPECT_EQ(shot->xSpeed, 3 * step);
}

TEST_F(RepellerTest, TheShotOutsidePlayInTheLastSlotIsNudgedToo)
{
    for (int i = 0; i < coreType::maxShots; ++i) addEnemyShot(10.0, 100.0);
    // The last add fills the final slot without advancing shotFirstEmpty, yet that shot is nudged
    // too.
    ASSERT_EQ(core->shotFirstEmpty, coreType::maxShots - 1);
    fighter->moveSpikes(16);
    EXPECT_EQ(core->shotArray[coreType::maxShots - 1]->xSpeed, -step);
}

TEST(RepellerTwoPlayers, NudgesOfBothFightersAddUp)
{
    coreType& core = gameHarness::startGame({"-2p"});
    gameHarness::holdWave();
    for (playerType* f : {core.p.get(), core.p2.get()}) {
        f->width = 30;
        f->bSpike = 1;
    }
    core.p->x = 50.0;
    core.p2->x = 200.0;
    auto between = addEnemyShot(140.0, 100.0);
    auto aside = addEnemyShot(280.0, 100.0);
    core.p->moveSpikes(16);
    core.p2->moveSpikes(16);
    // Between centres 65 and 215 the shot is pushed right by one fighter and left by the other.
    EXPECT_EQ(between->xSpeed, 0.0);
    EXPECT_EQ(aside->xSpeed, 2 * step);
}

}  // namespace
